#!/usr/bin/env bash
# One of the two windows of a quick fight between two players on one machine: the game runs in
# a window on the X display it is given (xvfb-run), signs in as a guest of its own (its own home
# and data folders), opens the play screen's quick fight, chooses a hero on the preparation
# screen by keyboard, is ready, and waits until the server pairs it with the other window. In
# the battle the player on turn swaps by two clicks (the other waits to see it done); then the
# leaving window opens the battle's settings popup and its concede by real clicks and closes
# the game, and the staying window shows its result. Pictures of every step are kept in the
# scratch folder.
# Arguments: the game's executable, this window's scratch folder, a folder both windows share
# (where the one that swapped leaves "swapped"), "leave" or "stay", then any arguments for the
# game (the test gives both windows the same ports, those of the one server it started). The
# test answers the questions of ask() about the board from beside it. Exit status 0 when every
# step was seen and the game closed cleanly.
set -u
game=$1
out=$2
shared=$3
part=$4
shift 4
failName="pvp window test ($part)"
export HOME="$out/home" XDG_DATA_HOME="$out/data" SDL_AUDIODRIVER=dummy
# See window_test.sh: the window's system libraries leave allocations the leak checker cannot
# attribute.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$HOME" "$XDG_DATA_HOME/vortalis"
# The first run's tutorial battle is played headless (its own test).
echo '{"TUTORIAL_SHOWN":true}' >"$XDG_DATA_HOME/vortalis/Vrt_Account.json"
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"

"$game" "$@" --screenshot "$out/shot.png" >"$out/game.log" 2>&1 &
pid=$!
awaitWindow
signInAsGuest

# Play, then the quick-fight tile of moves duels: the preparation screen, where the keys choose
# the second hero.
clickUntil 640 215 "changeScene: playScene"
waitFor "initScene: playScene"
sleep 1
clickUntil 980 360 "changeScene: preparationScene"
waitFor "initScene: preparationScene"
sleep 2
keysUntil "PREP champion change: emily" Home Tab Return
sleep 1
screenshot preparation.png
# Ready twice (the hero, then aura and potions) puts the player in the queue; the battle comes
# when the server has paired both windows.
clickUntil 1140 665 "PREP ready. PHASE_HERO"
sleep 1
clickUntil 1140 665 "PREP startBattle."
sleep 1
screenshot searching.png
waitFor "initScene: battleScene" 90
# The cover fades and the count-down runs before the gems drop.
sleep 7
screenshot battle.png

# The player on turn sees the board's hint (the gems at rest); the other waits until that
# swap is done. A turn may run out before the swap: then the other player is on turn.
hints=0
swapped=no
for _ in $(seq 1 900); do
    [ -e "$shared/swapped" ] && break
    if [ "$(grep -c "hint a match" "$out/game.log")" -gt "$hints" ]; then
        hints=$(grep -c "hint a match" "$out/game.log")
        sleep 0.3
        if swapOnce; then
            swapped=yes
            touch "$shared/swapped"
            break
        fi
    fi
    sleep 0.1
done
[ -e "$shared/swapped" ] || fail "neither player's swap was taken"
echo "$swapped" >"$out/swapper.txt"
sleep 2
screenshot afterSwap.png

if [ "$part" = leave ]; then
    # The settings button at the top left of the battle opens the settings popup (its lower
    # half: the developers' console takes touches in the screen's very corner); its concede
    # button asks the question. The player then leaves the running match by closing the game.
    clickUntil 42 45 "Battle settings shown from: battle"
    sleep 1.5
    screenshot settings.png
    clickUntil 90 673 "Concede asked from: battle"
    sleep 2
    screenshot concede.png
    closeGame
    exit 0
fi
waitFor "BattleResult: won:" 120
sleep 14
screenshot result.png
closeGame
