#!/usr/bin/env bash
# Runs the game in a window on the X display it is given (xvfb-run), drives it with real input
# events through xdotool, and keeps screenshots: the first-load screen, the login popup, the main
# menu, the preparation screen with a hero chosen by keyboard (left again with Escape), the
# practice's preparation screen on its aura step, the battle against the computer it starts, a
# swap by two clicks that makes a line, the developers' console over the battle, the offensive
# spell cast by its key, the defeat the console ends the battle with, the result screen's ways
# on and its main-menu button back to the main menu.
# Arguments: the game's executable, a scratch folder, then any arguments for the game (the test
# gives the local environment's ports, so that window tests side by side each have a server of
# their own). The test answers the questions of ask() about the board from beside it. Exit
# status 0 when every step was seen and the game closed cleanly.
set -u
game=$1
out=$2
shift 2
export HOME="$out/home" XDG_DATA_HOME="$out/data" SDL_AUDIODRIVER=dummy
# In the sanitizer build the window's system libraries (D-Bus, and the X client libraries SDL
# loads and unloads at quit) leave allocations that the leak checker cannot attribute or free;
# memory errors are still caught, and the game's own lifetimes are leak-checked headless.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$HOME" "$XDG_DATA_HOME"
# This window walks the menus and a duel; the first run's tutorial battle is played headless
# (its own test), so the device remembers the tutorial as already started.
mkdir -p "$XDG_DATA_HOME/vortalis"
echo '{"TUTORIAL_SHOWN":true}' >"$XDG_DATA_HOME/vortalis/Vrt_Account.json"

"$game" "$@" --screenshot "$out/shot.png" >"$out/game.log" 2>&1 &
pid=$!
fail() {
    echo "window test: $1" | tee "$out/failure.txt" >&2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    exit 1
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

window=$(timeout 20 xdotool search --sync --name '^Vortalis$' | head -1)
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in $(seq 1 100); do
    grep -q "Scene Controller Ready" "$out/game.log" && break
    sleep 0.05
done
sleep 0.2
screenshot loader.png

# A first run signs in through the login popup: the player takes the guest account.
for _ in $(seq 1 300); do
    grep -q "Server Connected: MS" "$out/game.log" && break
    sleep 0.1
done
sleep 1.5
screenshot login.png
xdotool mousemove --sync 640 505 click 1

for _ in $(seq 1 300); do
    grep -q "initScene: mainMenuScene" "$out/game.log" && break
    sleep 0.1
done
grep -q "initScene: mainMenuScene" "$out/game.log" || fail "the main menu scene never came"
waitFor() {
    for _ in $(seq 1 300); do
        grep -q "$1" "$out/game.log" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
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
# The first-load screen fades out over 1.6 s.
sleep 2.5
# A real click on an empty part of the screen; it also takes away the day's reward popup, which
# closes on any touch.
xdotool mousemove --sync 20 400 click 1
# A new account's first main menu offers the social-network link: its small cross, near the top
# left of the middle, closes the offer. The day's reward may have waited behind it: one more
# click on the empty part, then the picture.
waitFor "Social-network offer shown"
clickUntil 427 46 "Social-network offer declined"
sleep 0.8
xdotool mousemove --sync 20 400 click 1
sleep 0.8
screenshot menu.png

# Play, then the practice tile, then a moves duel against the computer.
clickUntil 640 215 "changeScene: playScene"
waitFor "initScene: playScene"
sleep 1
# The moves tile opens the preparation screen; the keys choose the second hero, Escape goes
# back to the play screen.
clickUntil 980 360 "changeScene: preparationScene"
waitFor "initScene: preparationScene"
sleep 2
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
keysUntil "PREP champion change: emily" Home Tab Return
sleep 1
screenshot preparation.png
keysUntil "PREP goBack." Escape
for _ in $(seq 1 300); do
    [ "$(grep -c "initScene: playScene" "$out/game.log")" -ge 2 ] && break
    sleep 0.1
done
[ "$(grep -c "initScene: playScene" "$out/game.log")" -ge 2 ] || fail "Escape did not lead back to the play screen"
sleep 1
clickUntil 980 615 "changeScene: practiceScene"
waitFor "initScene: practiceScene"
sleep 1
# The moves practice opens the preparation screen: ready twice (hero, then aura and potions)
# starts the duel against the computer.
clickUntil 980 360 "changeScene: preparationScene"
for _ in $(seq 1 300); do
    [ "$(grep -c "initScene: preparationScene" "$out/game.log")" -ge 2 ] && break
    sleep 0.1
done
sleep 2
clickUntil 1140 665 "PREP ready. PHASE_HERO"
sleep 1
screenshot practice-aura.png
clickUntil 1140 665 "changeScene: battleScene"
waitFor "initScene: battleScene"
# The cover fades and the count-down runs before the gems drop.
sleep 7
screenshot battle.png

# The duel goes on. The test reads a picture the script takes and answers in a file of the same
# name: "board" with the two cells of a swap that makes a line (or "none"), "swapped" with
# "moved" when the board is no longer the one it read.
ask() {
    rm -f "$out/$1.txt"
    screenshot "$1.png"
    for _ in $(seq 1 100); do
        [ -s "$out/$1.txt" ] && return 0
        sleep 0.1
    done
    fail "no answer about $1"
}
# The computer may move first, and a turn may run out: the board's hint marks the player's turn
# with the gems at rest. A gem the opponent froze or locked does not move: another swap on the
# same board, then on the next turn.
hints=$(grep -c "hint a match" "$out/game.log")
moved=no
for attempt in 1 2 3 4; do
    for _ in $(seq 1 300); do
        [ "$(grep -c "hint a match" "$out/game.log")" -gt "$hints" ] && break
        sleep 0.1
    done
    hints=$(grep -c "hint a match" "$out/game.log")
    sleep 0.3
    for _ in 1 2 3; do
        ask board
        read -r x1 y1 x2 y2 <"$out/board.txt"
        [ "$x1" != none ] || break
        xdotool mousemove --sync "$x1" "$y1" click 1
        sleep 0.4
        xdotool mousemove --sync "$x2" "$y2" click 1
        sleep 2
        ask swapped
        [ "$(cat "$out/swapped.txt")" = moved ] && { moved=yes; break 2; }
    done
done
[ "$moved" = yes ] || fail "the swap was never taken"

# The developers' console (its password, then a command) makes every spell ready at once; "`"
# opens it and closes it again.
console() {
    xdotool key grave
    sleep 0.5
    for line in "$@"; do
        xdotool type --delay 30 "$line"
        xdotool key Return
        sleep 0.3
    done
}
console vexor "/match3spellReady on"
screenshot console.png
xdotool key grave
sleep 0.3
# The offensive spell by its key, on the player's turn: the opponent (player-2) takes damage.
hits=$(grep -c "enemy:\[player-2" "$out/game.log")
keysUntil "cast spel dependency map" q
for _ in $(seq 1 100); do
    [ "$(grep -c "enemy:\[player-2" "$out/game.log")" -gt "$hits" ] && break
    sleep 0.1
done
[ "$(grep -c "enemy:\[player-2" "$out/game.log")" -gt "$hits" ] || fail "the spell did not hit the opponent"
sleep 1.5
screenshot spell.png

# The end by the console: the result screen, then its main-menu button back to the menu.
menus=$(grep -c "initScene: mainMenuScene" "$out/game.log")
# The command closes the console itself.
console "/match3end lose"
waitFor "BattleResult: won:false"
sleep 14
screenshot result.png
clickUntil 1188 672 "changeScene: battleResultScene"
waitFor "initScene: battleResultScene"
sleep 2
screenshot exits.png
# Its main-menu button leads to the main menu.
clickUntil 880 643 "changeScene: mainMenuScene"
for _ in $(seq 1 300); do
    [ "$(grep -c "initScene: mainMenuScene" "$out/game.log")" -gt "$menus" ] && break
    sleep 0.1
done
[ "$(grep -c "initScene: mainMenuScene" "$out/game.log")" -gt "$menus" ] || fail "the main menu never came back"
sleep 2
screenshot menuAgain.png

kill -TERM "$pid"
for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the game did not close with its window"
wait "$pid"
