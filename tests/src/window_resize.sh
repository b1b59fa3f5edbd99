#!/usr/bin/env bash
# Runs the game in a window on the X display it is given (xvfb-run) and changes the window's
# shape under a battle against the computer: made 16:10 (1152 x 720) while the first gems drop and
# back, the battle at 16:9, the same battle with the window made 4:3 (960 x 720), then a swap
# whose line leaves and whose gems fall while the window is made 16:10, back at 16:9 a spell
# whose strike is in the air as the window is made 4:3, back at 16:9 the concession by clicks, then the result popup with the window made 4:3 again, where its OK
# button is clicked at the place the 4:3 layout gives it.
# Pictures: dropTall.png, battleWide.png, battleNarrow.png, cascadeTall.png, battleWideAgain.png,
# strikeNarrow.png, strikeLanded.png, resultNarrow.png.
# Arguments: the game's executable, a scratch folder, then any arguments for the game. Exit
# status 0 when every step was seen and the game closed cleanly.
set -u
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"
failName="resize window test"
startGame "$@"
awaitWindow
signInAsGuest
chooseAHeroForTheMovesDuel
clickUntil 1140 665 "PREP ready. PHASE_HERO"
sleep 1
clickUntil 1140 665 "changeScene: battleScene"
waitFor "initScene: battleScene"

# The cover fades and the count-down runs before the gems drop: the window is made 16:10 as
# they begin to fall and they land in the board where the 16:10 layout puts it. Pictured on the
# player's first turn, however slow the machine: the board is dimmed in the computer's.
waitFor "play: Fight" 60
reshapeNow 1152 720
waitFor "hint a " 120
sleep 0.5
screenshot dropTall.png
reshape 1280 720
screenshot battleWide.png
reshape 960 720
screenshot battleNarrow.png
# The area over one's own hero that opens the emote wheel reaches down to the hero's lower
# half at 4:3 (stage 150, 540): the first shape's area stopped 100 higher. A second click at
# the same place, the pointer not moved, closes it again.
clickUntil 141 506 "emote wheel open"
sleep 0.5
closed=$(grep -c "emote wheel closed" "$out/game.log")
xdotool mousemove 141 506 click 1
waitForMore "emote wheel closed" "$closed"
reshape 1280 720

# A swap read from the board at 16:9; as its line leaves and the gems fall in, the window is
# made 16:10. Pictured on the player's next turn, when the board is not dimmed.
awaitTheHint
ask board
read -r x1 y1 x2 y2 <"$out/board.txt"
[ "$x1" != none ] || fail "no swap on the board"
xdotool mousemove --sync "$x1" "$y1" click 1
sleep 0.4
xdotool mousemove --sync "$x2" "$y2" click 1
reshapeNow 1152 720
awaitTheHint
screenshot cascadeTall.png
reshape 1280 720
screenshot battleWideAgain.png

# The offensive spell by its key on the player's turn (the console makes every spell ready),
# and the window made 4:3 while its strike is in the air: it lands on the opponent (player-2).
awaitTheHint
console vexor "/match3spellReady on"
xdotool key grave
sleep 0.3
hits=$(grep -c "enemy:\[player-2" "$out/game.log")
keysUntil "cast spel dependency map" q
reshapeNow 960 720
screenshot strikeNarrow.png
waitForMore "enemy:\[player-2" "$hits"
sleep 1.5
screenshot strikeLanded.png
reshape 1280 720

concedeByClicks
sleep 14
reshape 960 720
screenshot resultNarrow.png
# The 4:3 layout's OK: 13 from the right and 14 from the bottom of a 1024 x 768 stage, 180 x 48,
# drawn at 960 / 1024 of its size.
clickUntil 863 684 "changeScene: battleResultScene"
waitFor "initScene: battleResultScene"
closeGame
