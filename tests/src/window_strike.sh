#!/usr/bin/env bash
# Runs the game in a window on the X display it is given (xvfb-run) and changes the window's
# shape under a strike in the air: from the main menu the console starts a moves duel of a hero
# against the computer's Emily with the next hero strike held; on the player's turn, with every
# spell made ready, the player casts the hero's spell by real input (its key or a click on its
# button). The battle pauses halfway through the strike's flight (game time: the same point
# however slow the frames), the window is made 4:3 (960 x 720) while it is held, and the console
# lets the battle run on: the strike lands where the 4:3 layout now puts its target.
# Which strike comes from the environment: strikeHero (tarkin by default: his ultimate's void
# bolt flies from him to Emily's body), strikeAction (the action whose strike is held; empty:
# the first to set off), strikeCast ("key K", r by default, or "click X Y" in the window's
# pixels at 16:9).
# Pictures: strikeHeldWide.png (held, at 16:9), strikeHeldNarrow.png (held, made 4:3),
# strikeLanded.png.
# Arguments: the game's executable, a scratch folder, then any arguments for the game. Exit
# status 0 when every step was seen and the game closed cleanly.
set -u
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"
failName="strike window test"
read -r -a cast <<<"${strikeCast:-key r}"
startGame "$@"
awaitWindow
signInAsGuest
console vexor "/match3holdStrike on ${strikeAction:-}" "/battle ${strikeHero:-tarkin} emily moves"
waitFor "initScene: battleScene"
xdotool key grave
waitFor "play: Fight" 60
# On the player's turn, when the board's hint marks it (the computer may move first), every
# spell made ready: made so before, it would have let the computer cast its own for ever.
waitFor "hint a " 120
console "/match3spellReady on"
xdotool key grave
sleep 0.3
case "${cast[0]}" in
key) keysUntil "cast spel dependency map" "${cast[1]}" ;;
click) clickUntil "${cast[1]}" "${cast[2]}" "cast spel dependency map" ;;
*) fail "no way to cast: ${strikeCast}" ;;
esac
waitFor "Strike held in flight at"
# The battle stands still now: no picture below races the strike.
sleep 1
screenshot strikeHeldWide.png
reshape 960 720
screenshot strikeHeldNarrow.png
console "/match3holdStrike off"
xdotool key grave
waitFor "Strike held in flight landed at"
sleep 0.5
screenshot strikeLanded.png
closeGame
