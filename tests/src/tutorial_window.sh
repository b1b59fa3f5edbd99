#!/usr/bin/env bash
# A new player's first run in a window, with real input events through xdotool: the game opens
# on the short tutorial battle, and the player follows its coach's first lesson by clicks: the
# welcome card's OK, the skills card's OK, the lit swap (read from the dimmed board's picture),
# the lit spell, then the OK of the cards on the foe's bar and on the clock; then it leaves the
# tutorial by keys (Escape, the settings' quit button, Enter on the question). It keeps a picture
# of each of the coach's steps for the test beside it to read, and writes nothing it decides
# itself.
# Arguments: the game's executable, a scratch folder, then any arguments for the game (ports of
# its own). Exit status 0 when every step was seen and the game closed cleanly.
set -u
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"
failName="tutorial window"
freshPlayer=yes
startGame "$@"
awaitWindow

# The coach's cards in the window (1280 x 720, the stage of 1024 x 576 drawn 1.25 times as
# large): every card's OK stands at the screen's bottom right.
ok="1151 662"
# The offensive spell's button, at the bottom left.
offensiveSpell="52 668"

# A first run signs in first: the player takes the guest account in the login popup. The popup
# comes up before the loader has brought the fonts in; its picture is taken once they are there.
waitFor "Server Connected: MS"
waitFor "Commons ready"
sleep 1.5
screenshot login.png
xdotool mousemove --sync 640 505 click 1
waitFor "Tutorial step \\[ GAME_INIT \\]" 60
# The welcome comes in layer by layer, its OK last (about 1.5 s).
sleep 2.5
screenshot welcome.png
# shellcheck disable=SC2086
clickUntil $ok "Tutorial step \\[ CONTINUE \\]"
waitFor "Tutorial step \\[ GAME_START \\]" 30
# The skills card's OK comes in after its title (about 2.3 s).
sleep 3
screenshot skills.png
# shellcheck disable=SC2086
clickUntil $ok "Tutorial step \\[ CONTINUE \\]"
# The hinted move is lit once the opening cascade has settled; the rest of the board is dimmed
# and frozen, so the only line the picture shows is the lit one.
sleep 3
screenshot hint.png
# The swap by two clicks on the cells the picture shows; the board then dims again (the spell is
# lit), so the coach's log, not the picture, tells that it was taken.
# The coach's arrow points at the swap's second gem and slides in along the line every 2 s, so
# one picture may show it over a gem of the lit line: a player looks again, and so does this.
# On a loaded machine the opening cascade may settle, and the hint light up, well after the
# card is gone: the picture is read again for up to some 15 s before it counts as unlit.
for _ in 1 2 3; do
    for _ in $(seq 20); do
        ask board
        read -r x1 y1 x2 y2 <"$out/board.txt"
        [ "$x1" != none ] && break
        sleep 0.7
    done
    [ "$x1" != none ] || fail "no lit swap on the board"
    xdotool mousemove --sync "$x1" "$y1" click 1
    sleep 0.4
    xdotool mousemove --sync "$x2" "$y2" click 1
    sleep 2
    grep -q "Tutorial step \\[ SWAP_START \\]" "$out/game.log" && break
done
waitFor "Tutorial step \\[ SWAP_START \\]" 2
# The swap charges the offensive spell: the coach lights it, and a click casts it.
waitFor "Tutorial step \\[ SPELL_READY \\]" 30
sleep 1.5
screenshot spell.png
# shellcheck disable=SC2086
clickUntil $offensiveSpell "Tutorial step \\[ AFTER_CAST_SPELL \\]"
waitFor "Tutorial step \\[ DAMAGE \\]" 30
sleep 1.5
screenshot damage.png
# shellcheck disable=SC2086
clickUntil $ok "Tutorial step \\[ CONTINUE \\]"
sleep 1.5
screenshot clock.png
# shellcheck disable=SC2086
clickUntil $ok "Tutorial step \\[ CONTINUE \\]"
sleep 1.5
screenshot played.png

# The player leaves by keys: Escape opens the battle's settings, its quit button asks whether to
# leave, and Enter answers that question's OK (the tutorial can be played again), which leads to
# the play screen.
keysUntil "Battle settings shown from: tutorial" Escape
sleep 1.5
clickUntil 90 673 "Popup shown: skipTutorialConfirm"
sleep 1.5
keysUntil "Skip tutorial answered: ok" Return
waitFor "changeScene: playScene" 30

closeGame
