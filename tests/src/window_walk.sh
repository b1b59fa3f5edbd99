#!/usr/bin/env bash
# Walks every menu screen of the game in a window, as a new player would, with real input
# events through xdotool: the first main menu with the day's reward popup and the daily chest it
# presents, the leaderboards, the how-to-play guide (a page turned by its arrow), the quest log,
# the play screen, the trials road (its heroes, then its opponents) and the practice screen;
# each left again by Escape or its back button, down to the main menu; then the trial's aura
# step once more, where an upgrade is bought through the purchase confirmation. The window is
# then destroyed from outside, and the game must close by itself as for a closed window. It
# keeps a picture of each screen for the test beside it to read, and writes nothing it decides
# itself.
# Arguments: the game's executable, a scratch folder, then any arguments for the game (ports of
# its own). Exit status 0 when every step was seen and the game closed cleanly with its window
# gone.
set -u
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"
failName="window walk"
startGame "$@"
awaitWindow

# A new guest's first main menu: the day's reward comes first (any touch closes it), then the
# social-network offer; the first day of the calendar also slides up the daily chest.
waitFor "Server Connected: MS"
sleep 1.5
xdotool mousemove --sync 640 505 click 1
waitFor "initScene: mainMenuScene"
sleep 2.5
screenshot daily.png
xdotool mousemove --sync 640 700 click 1
waitFor "Social-network offer shown"
clickUntil 427 46 "Social-network offer declined"
sleep 1
screenshot chest.png
# The big panel's bottom strip slides it down again.
xdotool mousemove --sync 200 690 click 1
sleep 1
screenshot menu.png

# The ranked button: the leaderboards, back by Escape.
enterScene 640 371 leaderboardsScene
sleep 1.5
screenshot leaderboards.png
backTo mainMenuScene

# The "?" button: the guide; its right arrow turns the page. Its back leads to the play screen,
# and Escape from there to the main menu.
enterScene 1220 580 tutorialScene
sleep 1
screenshot guide.png
xdotool mousemove --sync 1207 322 click 1
sleep 1.5
screenshot guideNext.png
backTo playScene
sleep 1
backTo mainMenuScene

# The quests button: the quest log.
enterScene 640 294 questLog
sleep 1.5
screenshot quests.png
backTo mainMenuScene

# The play button: the play screen; its trials tile leads through the trial's heroes and its
# aura to its opponents, and back step by step to the play screen.
enterScene 640 216 playScene
sleep 1
screenshot play.png
enterScene 640 615 preparationScene
sleep 2
screenshot trialHeroes.png
clickUntil 1140 665 "PREP ready. PHASE_TRIAL_HERO"
sleep 1
clickUntil 1140 665 "PREP ready. PHASE_TRIAL_AURA"
sleep 1.5
screenshot trialOpponents.png
keysUntil "PREP goBack." Escape
sleep 0.5
keysUntil "PREP goBack." Escape
sleep 0.5
backTo playScene
sleep 1
# The practice tile: the practice screen, back to the play screen and the main menu.
enterScene 980 615 practiceScene
sleep 1
screenshot practice.png
backTo playScene
sleep 1
backTo mainMenuScene
sleep 1
screenshot menuAgain.png

# The trial's aura step again, with the shards for its upgrade: the server's record of them is
# set in its file, the game's own by the console. The upgrade button opens the purchase
# confirmation, whose confirm buys the next aura once through the server; the celebration's
# ready leads back to the aura step with the new aura. The game is closed from there.
enterScene 640 216 playScene
sleep 1
enterScene 640 615 preparationScene
sleep 2
clickUntil 1140 665 "PREP ready. PHASE_TRIAL_HERO"
python3 - "$out/data/vortalis-server/vortalis.sqlite" <<'PY' || fail "the server's shards could not be set"
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=10)
db.execute("UPDATE items SET amount = 200 WHERE type_id = 'shards'")
db.commit()
PY
console vexor "/setRes shards 200"
xdotool key grave
sleep 1.5
screenshot auraStep.png
enterScene 887 665 confirmationScene
sleep 2
screenshot confirm.png
clickUntil 1180 670 "Try to Send Command: BuyItem"
waitFor "MS: recive: BuyItem"
sleep 2
screenshot celebration.png
preparations=$(grep -c "initScene: preparationScene" "$out/game.log")
clickUntil 1180 670 "changeScene: preparationScene"
waitForMore "initScene: preparationScene" "$preparations"
sleep 2
screenshot auraBought.png
# What the server holds now, "type amount" a line, for the test to read.
python3 - "$out/data/vortalis-server/vortalis.sqlite" >"$out/held.txt" <<'PY' || fail "the server's items could not be read"
import sqlite3, sys
for type_id, amount in sqlite3.connect(sys.argv[1], timeout=10).execute("SELECT type_id, amount FROM items ORDER BY type_id"):
    print(type_id, int(amount))
PY

destroyWindow
