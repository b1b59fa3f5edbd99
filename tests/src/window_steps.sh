# The steps the window tests share, for a game started by startGame: it sets $out (the scratch
# folder, holding game.log) and $pid (the game's process); the script sets $failName (how a
# failure is headed); the game saves its picture to "$out/shot.png" on F12.

# Starts the game in the background with a home of its own in the scratch folder. Arguments:
# the game's executable, the scratch folder, then any arguments for the game (the test gives
# the local environment's ports, so that window tests side by side each have a server of
# their own).
startGame() {
    local game=$1
    out=$2
    shift 2
    export HOME="$out/home" XDG_DATA_HOME="$out/data" SDL_AUDIODRIVER=dummy
    # In the sanitizer build the window's system libraries (D-Bus, and the X client libraries
    # SDL loads and unloads at quit) leave allocations that the leak checker cannot attribute
    # or free; memory errors are still caught, and the game's own lifetimes are leak-checked
    # headless.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    # The window tests walk the menus and a duel; the first run's tutorial battle has its own
    # test (freshPlayer=yes), so the others' device remembers the tutorial as already started.
    mkdir -p "$HOME" "$XDG_DATA_HOME/vortalis"
    [ "${freshPlayer:-no}" = yes ] || echo '{"TUTORIAL_SHOWN":true}' >"$XDG_DATA_HOME/vortalis/Vrt_Account.json"
    "$game" "$@" --screenshot "$out/shot.png" >"$out/game.log" 2>&1 &
    pid=$!
}

fail() {
    echo "$failName: $1" | tee "$out/failure.txt" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    crashTrace | tee -a "$out/failure.txt" >&2
    exit 1
}
# A game that crashed wrote its call stack to its log ("program(+0xoffset)" a frame): named here
# function by function, with file and line where the build has them.
crashTrace() {
    grep -q "^Crash: signal" "$out/game.log" 2>/dev/null || return 0
    grep -m1 "^Crash: signal" "$out/game.log"
    sed -n '/^Crash: signal/,/^Crash: end/p' "$out/game.log" | grep -o "^[^(]*(+0x[0-9a-f]*)" |
        while IFS='(' read -r module offset; do
            named=$(addr2line -C -f -p -e "$module" "${offset%)}" 2>/dev/null)
            case "$named" in "??"* | "") echo "  ${module##*/}(${offset}" ;; *) echo "  $named" ;; esac
        done
}
# F12 saves the window's picture; wait until the file is there. A loaded machine may answer
# slowly or miss the first key press: press again every two seconds, for up to half a minute.
screenshot() {
    rm -f "$out/shot.png"
    for _ in $(seq 1 15); do
        xdotool key F12
        for _ in $(seq 1 20); do
            [ -s "$out/shot.png" ] && { sleep 0.2; mv "$out/shot.png" "$out/$1"; return 0; }
            sleep 0.1
        done
    done
    fail "no screenshot for $1"
}
# Waits until the log holds a line, for up to the seconds given (30 by default).
waitFor() {
    for _ in $(seq 1 $((${2:-30} * 10))); do
        grep -q "$1" "$out/game.log" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}
# Waits until the log holds a line more often than the count given, for up to 30 s.
waitForMore() {
    for _ in $(seq 1 300); do
        [ "$(grep -c "$1" "$out/game.log")" -gt "$2" ] && return 0
        sleep 0.1
    done
    fail "never saw again: $1"
}
# A click on a screen still fading in (the screen is locked then) does nothing: click again
# every two seconds until the line is logged once more, for up to half a minute. The line is
# the scene change the click asks for, logged as the click is taken, so that no second click
# lands on the next screen.
clickUntil() {
    local before
    before=$(grep -c "$3" "$out/game.log")
    for _ in $(seq 1 15); do
        xdotool mousemove --sync "$1" "$2" click 1
        for _ in $(seq 1 20); do
            [ "$(grep -c "$3" "$out/game.log")" -gt "$before" ] && return 0
            sleep 0.1
        done
    done
    fail "never saw: $3"
}
# Keys may be missed as clicks are: press again until the screen logs that it took them (Home
# first, so that a second try focuses the same hero).
keysUntil() {
    local pattern=$1 before
    shift
    before=$(grep -c "$pattern" "$out/game.log")
    for _ in $(seq 1 15); do
        xdotool key "$@"
        for _ in $(seq 1 20); do
            [ "$(grep -c "$pattern" "$out/game.log")" -gt "$before" ] && return 0
            sleep 0.1
        done
    done
    fail "never saw: $pattern"
}
# The test reads a picture the script takes and answers in a file of the same name: "board"
# with the two cells of a swap that makes a line (or "none"), "swapped" with "moved" when the
# board is no longer the one it read.
ask() {
    # The last picture goes before its answer: with the answer gone and the picture still there,
    # the test would answer the old picture again, and the script would take that stale answer.
    rm -f "$out/$1.png"
    rm -f "$out/$1.txt"
    screenshot "$1.png"
    for _ in $(seq 1 100); do
        [ -s "$out/$1.txt" ] && return 0
        sleep 0.1
    done
    fail "no answer about $1"
}
# One swap read from the board's picture, by two clicks; up to three on the same board (a gem
# the opponent froze or locked does not move). True when the board took one. With
# oneSwapPerTurn=yes a swap the battle recorded counts as taken even when the picture after it
# does not show the change (a dimmed or covered board): another try would be a second move of
# the turn.
swapOnce() {
    local sent
    for _ in 1 2 3; do
        ask board
        read -r x1 y1 x2 y2 <"$out/board.txt"
        [ "$x1" != none ] || return 1
        sent=$(grep -c "SEND_MOVE_COORDINATES" "$out/game.log")
        xdotool mousemove --sync "$x1" "$y1" click 1
        sleep 0.4
        xdotool mousemove --sync "$x2" "$y2" click 1
        # The line's gems leave and others fall in; on a loaded machine that takes a while,
        # so a swap the game sent is looked at again until the board shows it.
        for _ in 1 2 3 4 5; do
            sleep 2
            ask swapped
            [ "$(cat "$out/swapped.txt")" = moved ] && return 0
            [ "$(grep -c "SEND_MOVE_COORDINATES" "$out/game.log")" -gt "$sent" ] || break
        done
        [ "${oneSwapPerTurn:-no}" = yes ] && [ "$(grep -c "SEND_MOVE_COORDINATES" "$out/game.log")" -gt "$sent" ] && return 0
    done
    return 1
}
# The window of the game, focused, once the first-load screen is up; its picture "loader.png".
awaitWindow() {
    window=$(timeout 20 xdotool search --sync --name '^Vortalis$' | head -1)
    [ -n "$window" ] || fail "no window"
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    for _ in $(seq 1 100); do
        grep -q "Scene Controller Ready" "$out/game.log" && break
        sleep 0.05
    done
    sleep 0.2
    screenshot loader.png
}
# A first run signs in through the login popup: the player takes the guest account, then the
# first main menu's offers are put away. Pictures "login.png" and "menu.png".
signInAsGuest() {
    waitFor "Server Connected: MS"
    sleep 1.5
    screenshot login.png
    xdotool mousemove --sync "${guestButton%,*}" "${guestButton#*,}" click 1
    putAwayFirstMenuOffers
}
# The login popup's guest button, where a player finds it.
guestButton=640,505
# After the guest account was taken: the first main menu with its offers put away, pictured
# as "menu.png".
putAwayFirstMenuOffers() {
    waitFor "initScene: mainMenuScene"
    # The first-load screen fades out over 1.6 s.
    sleep 2.5
    # A real click on an empty part of the screen; it also takes away the day's reward popup,
    # which closes on any touch.
    xdotool mousemove --sync 20 400 click 1
    # A new account's first main menu offers the social-network link: its small cross, near
    # the top left of the middle, closes the offer. The day's reward may have waited behind it:
    # one more click on the empty part, then the picture.
    waitFor "Social-network offer shown"
    clickUntil 427 46 "Social-network offer declined"
    sleep 0.8
    xdotool mousemove --sync 20 400 click 1
    sleep 0.8
    screenshot menu.png
}
# The developers' console (its password, then commands): "`" opens it.
console() {
    xdotool key grave
    sleep 0.5
    for line in "$@"; do
        xdotool type --delay 30 "$line"
        xdotool key Return
        sleep 0.3
    done
}
# Waits up to the tenths of a second given for the game to end, else fails saying the message;
# the game's exit status is then in $exitStatus.
awaitExit() {
    for _ in $(seq 1 "$1"); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$2"
    wait "$pid"
    exitStatus=$?
}
# Asks the game to quit as the system would, and waits for it to close; gives its exit status.
closeGame() {
    kill -TERM "$pid"
    awaitExit 50 "the game did not close with its window"
    return "$exitStatus"
}
# Destroys the game's window from outside, as any client may where no window manager runs
# (xdotool windowkill, which is XKillClient), and waits for the game to close as for a closed
# window: by itself, with status 0.
destroyWindow() {
    xdotool windowkill "$window"
    awaitExit 300 "the game did not close when its window was destroyed"
    [ "$exitStatus" -eq 0 ] || fail "the game closed with status $exitStatus when its window was destroyed"
    grep -q "display connection was lost: the game closes" "$out/game.log" || fail "the game did not say its window was lost"
}
# A click that changes to a screen, then its coming up (initScene) once more than before.
enterScene() {
    local before
    before=$(grep -c "initScene: $3" "$out/game.log")
    clickUntil "$1" "$2" "changeScene: $3"
    waitForMore "initScene: $3" "$before"
}
# Escape until the screen it leads back to comes up once more than before.
backTo() {
    local before
    before=$(grep -c "initScene: $1" "$out/game.log")
    keysUntil "changeScene: $1" Escape
    waitForMore "initScene: $1" "$before"
}
# From the main menu: Play, then the tile at the top right (a moves duel) opens the preparation
# screen, where the keys choose the second hero. Its picture "preparation.png".
chooseAHeroForTheMovesDuel() {
    clickUntil 640 215 "changeScene: playScene"
    waitFor "initScene: playScene"
    sleep 1
    clickUntil 980 360 "changeScene: preparationScene"
    waitFor "initScene: preparationScene"
    sleep 2
    keysUntil "PREP champion change: emily" Home Tab Return
    sleep 1
    screenshot preparation.png
}
# Gives the running battle up by clicks: the battle's settings button at the top left opens the
# settings popup, its concede button at the bottom left asks the question, and its OK at the bottom right
# gives the battle up. Pictures "settings.png" and "concede.png" (the question).
concedeByClicks() {
    clickUntil 42 45 "Battle settings shown from: battle"
    sleep 1.5
    screenshot settings.png
    clickUntil 90 673 "Concede asked from: battle"
    sleep 1.5
    screenshot concede.png
    clickUntil 1188 672 "Concede answered: ok"
    waitFor "BattleResult: won:false"
}
# The window changes shape as a player drags its corner; the game logs the new viewport.
reshapeNow() {
    local before
    before=$(grep -c "resize viewport: (x=0, y=0, w=$1, h=$2)" "$out/game.log")
    xdotool windowsize "$window" "$1" "$2"
    waitForMore "resize viewport: (x=0, y=0, w=$1, h=$2)" "$before"
}
reshape() {
    reshapeNow "$@"
    sleep 1.5
}
# On the player's turn, when the board's hint marks it: the board is not dimmed then. The
# computer may move first, or a turn run out: up to a minute and a half.
awaitTheHint() {
    local hints
    hints=$(grep -c "hint a " "$out/game.log")
    for _ in $(seq 1 900); do
        [ "$(grep -c "hint a " "$out/game.log")" -gt "$hints" ] && return 0
        sleep 0.1
    done
    fail "the player's turn never came"
}
