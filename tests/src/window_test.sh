#!/usr/bin/env bash
# Runs the game in a window on the X display it is given (xvfb-run), drives it with real input
# events through xdotool, and keeps screenshots: the first-load screen, the login popup, the main
# menu, the preparation screen with a hero chosen by keyboard (left again with Escape), the
# practice's preparation screen on its aura step, the battle against the computer it starts, a
# swap by two clicks that makes a line, the developers' console over the battle, the offensive
# spell cast by its key, the battle's settings opened and closed by Escape, the concede question
# by keys (Enter leaves it up, Escape closes it and the battle goes on), the concession by
# clicks (settings button, concede, its confirmation), the result screen's ways on and its
# main-menu button back to the main menu.
# Arguments: the game's executable, a scratch folder, then any arguments for the game (the test
# gives the local environment's ports, so that window tests side by side each have a server of
# their own). The test answers the questions of ask() about the board from beside it. Exit
# status 0 when every step was seen and the game closed cleanly.
set -u
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"
failName="window test"
startGame "$@"
awaitWindow
signInAsGuest

# The moves tile's preparation screen first, where Escape goes back to the play screen; then
# the practice tile, and a moves duel against the computer.
chooseAHeroForTheMovesDuel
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

# The duel goes on. The computer may move first, and a turn may run out: the board's hint marks the player's turn
# with the gems at rest. A gem the opponent froze or locked does not move: another swap on the
# same board, then on the next turn.
hints=$(grep -c "hint a " "$out/game.log")
moved=no
for attempt in 1 2 3 4; do
    for _ in $(seq 1 300); do
        [ "$(grep -c "hint a " "$out/game.log")" -gt "$hints" ] && break
        sleep 0.1
    done
    hints=$(grep -c "hint a " "$out/game.log")
    sleep 0.3
    swapOnce && { moved=yes; break; }
done
[ "$moved" = yes ] || fail "the swap was never taken"

# The console makes every spell ready at once; "`" closes it again.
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

# Escape opens the battle's settings, as its button does, and Escape closes them again.
keysUntil "Battle settings shown from:" Escape
sleep 1.5
screenshot settingsByKey.png
keysUntil "Popup closed: popup-settings" Escape
sleep 1

# The concede question by keys: Enter must not give the duel up (a stray key cannot be taken
# back), and Escape answers it as "keep on playing".
keysUntil "Battle settings shown from:" Escape
sleep 1.5
clickUntil 90 673 "Popup shown: concedeConfirm"
sleep 1.5
xdotool key Return
sleep 1.5
! grep -q "Concede answered" "$out/game.log" || fail "Enter answered the concede question"
keysUntil "Concede answered: $" Escape
grep -q "Popup closed: concedeConfirm exitBy: none" "$out/game.log" || fail "Escape did not close the concede question"
! grep -q "BattleResult:" "$out/game.log" || fail "the battle ended without a concede"
sleep 1

# The end by concession, all by clicks; then the result screen, and its main-menu button back
# to the menu.
menus=$(grep -c "initScene: mainMenuScene" "$out/game.log")
concedeByClicks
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

closeGame
