#!/usr/bin/env bash
# One of the two windows of a quick fight between two players on one machine: the game runs in
# a window on the X display it is given (xvfb-run), signs in as a guest of its own (its own home
# and data folders), opens the play screen's quick fight, chooses a hero on the preparation
# screen by keyboard, is ready, and waits until the server pairs it with the other window. In
# the battle the player on turn swaps by two clicks (the other waits to see it done), then
# concedes by real clicks (the battle's settings popup, its concede, the question's OK) while
# still on turn, and both windows show their results. Pictures of every step are kept in the
# scratch folder.
# Arguments: the game's executable, this window's scratch folder, a folder both windows share
# (where the one that swapped leaves "swapped"), the window's name, then any arguments for the
# game (the test gives both windows the same ports, those of the one server it started). The
# test answers the questions of ask() about the board from beside it. Exit status 0 when every
# step was seen and the game closed cleanly.
set -u
game=$1
out=$2
shared=$3
name=$4
shift 4
failName="pvp window test ($name)"
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"

startGame "$game" "$out" "$@"
awaitWindow
signInAsGuest
# The quick-fight tile of moves duels.
chooseAHeroForTheMovesDuel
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
# swap is done. A turn may run out before the swap: then the other player is on turn. One swap
# of the turn: the concession follows it.
oneSwapPerTurn=yes
hints=0
swapped=no
for _ in $(seq 1 900); do
    [ -e "$shared/swapped" ] && break
    if [ "$(grep -c "hint a " "$out/game.log")" -gt "$hints" ]; then
        hints=$(grep -c "hint a " "$out/game.log")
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

# The player who swapped gives the battle up by clicks, still on its turn; both see the result.
if [ "$swapped" = yes ]; then
    concedeByClicks
else
    waitFor "BattleResult: won:" 120
fi
sleep 14
screenshot result.png
closeGame
