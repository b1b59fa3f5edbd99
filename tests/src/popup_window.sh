#!/usr/bin/env bash
# Walks the login popup the game signs in through (walkLoginPopup), then opens every popup the
# game data describes over the main menu of a signed-in guest, through the developers'
# console, and closes each with real input through xdotool: by Escape and by Enter (each must
# answer as the game says that key answers the popup, or leave it up), by a click outside
# (which closes only an easy-close popup) and by its close control (clicked where the game says
# it is). After each close a click on an empty part of the main menu must reach the
# main menu, not a popup left over it. A picture of each popup is kept ("<type id>.png") and
# what was seen is written to "walk.txt", one line a popup: "<type id> <answers seen>".
# Arguments: the game's executable, a scratch folder, then any arguments for the game (ports of
# its own). Exit status 0 when every popup was walked and the game closed cleanly.
set -u
# shellcheck source=window_steps.sh
. "$(dirname "$0")/window_steps.sh"
failName="popup walk"
repository="$(cd "$(dirname "$0")/../.." && pwd)"
startGame "$@" --log-input
awaitWindow

# A field of the last controls line: "ok" gives "x,y" or "none".
field() { sed -n "s/.* $1:\([^ ]*\).*/\1/p" <<<"$controls"; }
count() { grep -c "$1" "$out/game.log"; }

# The data the game's own opener passes, for the popups that show it (the rest get {}).
openerData() {
    case "$1" in
    popup-settings) echo '{"from":"mainMenu"}' ;;
    popup-shardsRewardPopup) echo '{"amount":25,"from":"mainMenu"}' ;;
    popup-spellInfo) echo '{"header":"Ember Lance","description":"Hurls a lance of fire for 12 damage.","canCast":true}' ;;
    popup-auraInfo) echo '{"typeId":"aura-ConcentrationAura"}' ;;
    popup-confirmTransaction) echo '{"cost":[{"typeId":"shards","value":50}],"action":"Buy"}' ;;
    popup-notEnough) echo '{"missing":[{"typeId":"shards","value":120}],"noStore":null}' ;;
    popup-challenge*) echo '{"userName":"Ann","uid":"42","type":1}' ;;
    popup-quickfightPending) echo '{"type":1}' ;;
    popup-opponentDisconnected) echo '{"userName":"Opponent","uid":"42"}' ;;
    popup-levelUp) echo '{"level":2,"reward":[{"typeId":"shards","value":30}]}' ;;
    popup-heroLevelUp) echo '{"hero":"knight","reward":[{"typeId":"shards","value":15}]}' ;;
    popup-skinUnlockedPopup) echo '{"desc":"skin-knight-default","overridetextbig":"bonus-skin","overridetextsmall":"steam-reward"}' ;;
    popup-skinRewardPopup | popup-trialComplete) echo '{"reward":[{"typeId":"skin-knight-default","value":1}]}' ;;
    popup-auraLevelupPopup) echo '{"aura":"aura-FuryAura","level":2}' ;;
    popup-achievementComplete | popup-questComplete | popup-questInfo) echo '{"item":"potion-healing","reward":[{"typeId":"shards","value":20}]}' ;;
    popup-dailyRewardShardsPopup) echo '{"reward":[{"typeId":"shards","value":20}],"from":"mainMenu"}' ;;
    popup-dailyRewardSkinPopup) echo '{"reward":[{"typeId":"skin-knight-default","value":1}],"from":"mainMenu"}' ;;
    popup-onFriendRequest) echo '{"username":"Ann","uid":"42","user":{"name":"Ann","gameId":"42"}}' ;;
    popup-unfollowFriend) echo '{"username":"Ann"}' ;;
    popup-levelComplete | popup-pvpResult) echo '{"result":true,"rankChange":5,"heroXp":{"change":40,"prev":0.1,"current":0.3}}' ;;
    *) echo '{}' ;;
    esac
}

# Opens the popup by its type id and waits for the game to say where its controls are, in
# $controls ("closed" when it closed itself first). The keys go to the game in order, so the
# console is open for the text that follows its key; the console hides as the popup shows.
openPopup() {
    local id=$1 before closes
    before=$(count "Popup controls: $id ")
    closes=$(count "Popup closed: $id exitBy")
    xdotool key grave
    sleep 0.1
    xdotool type --delay 2 "/showPopup $id $(openerData "$id")"
    xdotool key Return
    for _ in $(seq 1 300); do
        if [ "$(count "Popup controls: $id ")" -gt "$before" ]; then
            controls=$(grep "Popup controls: $id " "$out/game.log" | tail -1)
            case "$controls" in *" not shown") fail "$id was made but never shown" ;; esac
            return 0
        fi
        if [ "$(count "Popup closed: $id exitBy")" -gt "$closes" ]; then
            controls=closed
            return 0
        fi
        sleep 0.1
    done
    fail "$id never opened"
}
# The popup closed, with the answer given ("ok", "cancel" or "none").
expectClosed() {
    local id=$1 answer=$2 before=$3 last
    waitForMore "Popup closed: $id exitBy" "$before"
    last=$(grep "Popup closed: $id exitBy" "$out/game.log" | tail -1)
    [ "$last" = "Popup closed: $id exitBy: $answer" ] || fail "$id closed with \"${last##*exitBy: }\", not \"$answer\""
}
# A real key or click was taken by the game (logged), and the popup is still up. (A close the
# game were still to make would show at the end: the answer logged would not be the control's.)
expectStillOpen() {
    local id=$1 closes=$2 how=$3
    sleep 0.1
    [ "$(count "Popup closed: $id exitBy")" -eq "$closes" ] || fail "$id closed by $how"
}
pressEscape() {
    local keys
    keys=$(count "Input: key 27$")
    xdotool key Escape
    waitForMore "Input: key 27$" "$keys"
}
# A text field that has the keyboard takes its Enter before the game's keys hear it (nothing is
# logged then): a short wait, no more.
pressEnter() {
    local keys
    keys=$(count "Input: key 13$")
    xdotool key Return
    for _ in $(seq 1 20); do
        [ "$(count "Input: key 13$")" -gt "$keys" ] && return 0
        sleep 0.1
    done
}
# A click the stage hears; its log line names what it landed on, in $landed.
clickHeard() {
    local touches
    touches=$(count "Input: touch began")
    xdotool mousemove --sync "${1%,*}" "${1#*,}" click 1
    waitForMore "Input: touch began" "$touches"
    landed=$(grep "Input: touch began" "$out/game.log" | tail -1)
}
# After a close: a click on an empty part of the main menu reaches the main menu.
expectMenuTakesInput() {
    clickHeard 20,400
    case "$landed" in *PopupLayer*) fail "after $1 closed a click still lands on a popup: $landed" ;; esac
    case "$landed" in *mainMenuLayer*) ;; *) fail "after $1 closed a click lands off the main menu: $landed" ;; esac
}
# Clicks the control at "x,y" until the popup closes (a click missed on a loaded machine is
# tried again).
clickToClose() {
    local id=$1 at=$2
    clickUntil "${at%,*}" "${at#*,}" "Popup closed: $id exitBy"
}

# The control that closes each popup without acting: its close cross, else its cancel (a "no"),
# else its OK. Where the cancel button acts (buys shards, deletes the player), its OK.
closeControl() {
    case "$1" in
    popup-notEnough | popup-stats) echo ok ;;
    *)
        if [ "$(field cross)" != none ]; then echo cross
        elif [ "$(field cancel)" != none ]; then echo cancel
        else echo ok; fi
        ;;
    esac
}

walkPopup() {
    local id=$1 control at answer easy outside closes key seen=""
    openPopup "$id"
    if [ "$controls" = closed ]; then
        # The network popup waits for the network, which is there: it goes by itself.
        expectMenuTakesInput "$id"
        echo "$id closes-itself" >>"$out/walk.txt"
        return 0
    fi
    screenshot "$id.png"
    [ "$(field inside)" = 1 ] || fail "$id has a control off the screen: $controls"
    control=$(closeControl "$id")
    at=$(field "$control")
    [ "$at" != none ] || fail "$id has no control to close it: $controls"
    answer=ok
    [ "$control" = ok ] || answer=cancel
    easy=$(field easy)
    outside=$(field outside)
    # Each key as the game says it answers the popup: closed with that answer, or left up.
    for key in escape enter; do
        local said
        said=$(field "$key")
        closes=$(count "Popup closed: $id exitBy")
        if [ "$key" = escape ]; then pressEscape; else pressEnter; fi
        if [ "$said" = none ]; then
            expectStillOpen "$id" "$closes" "$key"
            seen="$seen $key-stays"
            continue
        fi
        [ "$said" = back ] && said=none
        expectClosed "$id" "$said" "$closes"
        expectMenuTakesInput "$id"
        seen="$seen $key-$said"
        openPopup "$id"
    done
    if [ "$easy" = 0 ] && [ "$outside" != none ]; then
        closes=$(count "Popup closed: $id exitBy")
        clickHeard "$outside"
        case "$landed" in *PopupLayer*) ;; *) fail "$id: a click outside its controls went past it: $landed" ;; esac
        expectStillOpen "$id" "$closes" "a click outside"
        seen="$seen outside-stays"
    fi
    closes=$(count "Popup closed: $id exitBy")
    clickToClose "$id" "$at"
    expectClosed "$id" "$answer" "$closes"
    expectMenuTakesInput "$id"
    seen="$seen $control-$answer"
    # The e-mail link popup is answered as a player does: the address typed (it has the focus),
    # Enter to the password, the password typed, Enter. It closes with "ok", and the password
    # is nowhere in the log.
    if [ "$id" = popup-linkWebPopup ]; then
        local password=Walk-Link-7431
        openPopup "$id"
        closes=$(count "Popup closed: $id exitBy")
        xdotool type --delay 20 "ann@example.org"
        xdotool key Return
        xdotool type --delay 20 "$password"
        screenshot "$id-typed.png"
        xdotool key Return
        expectClosed "$id" ok "$closes"
        expectMenuTakesInput "$id"
        ! grep -q "$password" "$out/game.log" || fail "$id: the password is in the log"
        seen="$seen typed-ok"
    fi
    if [ "$easy" = 1 ]; then
        [ "$outside" != none ] || fail "$id closes on any touch but shows no place away from its controls"
        openPopup "$id"
        closes=$(count "Popup closed: $id exitBy")
        xdotool mousemove --sync "${outside%,*}" "${outside#*,}" click 1
        expectClosed "$id" ok "$closes"
        expectMenuTakesInput "$id"
        seen="$seen outside-ok"
    fi
    echo "$id${seen}" >>"$out/walk.txt"
}

# The login popup the first run signs in through, used as a player does: neither Escape nor a
# click away from its controls closes it; a name typed into the field that has the focus, a
# click into the e-mail field and an address typed there; then its guest button takes the
# guest account and closes it. Nothing typed reaches the log.
walkLoginPopup() {
    local id=popup-login closes name=Walker-Nine address=walker.nine@example.org
    waitFor "Server Connected: MS"
    sleep 1.5
    screenshot "$id.png"
    closes=$(count "Popup closed: $id exitBy")
    pressEscape
    expectStillOpen "$id" "$closes" Escape
    clickHeard 20,400
    case "$landed" in *PopupLayer*) ;; *) fail "$id: a click away from its controls went past it: $landed" ;; esac
    expectStillOpen "$id" "$closes" "a click outside"
    xdotool type --delay 20 "$name"
    xdotool mousemove --sync 640 255 click 1
    xdotool type --delay 20 "$address"
    screenshot "$id-typed.png"
    expectStillOpen "$id" "$closes" typing
    clickToClose "$id" "$guestButton"
    expectClosed "$id" none "$closes"
    ! grep -q -e "$name" -e "$address" "$out/game.log" || fail "$id: what was typed is in the log"
    echo "$id escape-stays outside-stays typed guest-none" >>"$out/walk.txt"
}

: >"$out/walk.txt"
walkLoginPopup
putAwayFirstMenuOffers
# A developer may walk the popups in a window of another shape: POPUP_WALK_WINDOW "960x720"
# (4:3; the X screen must hold it). The picture of the main menu is taken again at that size.
if [ -n "${POPUP_WALK_WINDOW:-}" ]; then
    xdotool windowsize --sync "$window" "${POPUP_WALK_WINDOW%x*}" "${POPUP_WALK_WINDOW#*x}"
    waitFor "resize viewport: (x=0, y=0, w=${POPUP_WALK_WINDOW%x*}, h=${POPUP_WALK_WINDOW#*x})"
    sleep 1
    screenshot menu.png
fi
# The console's password, once.
console vexor
xdotool key grave
python3 - "$repository/content/descriptions.json" >"$out/popups.txt" <<'PY' || fail "the game data could not be read"
import json, sys
for description in json.load(open(sys.argv[1])):
    type_id = description.get("typeId", "")
    if type_id.startswith("popup-") and "Popup" in description.get("behavior_list", {}):
        print(type_id)
PY
# Games can share the walk: POPUP_WALK_PART "k/n" walks the k-th of every n popups (by
# their order in the game data). A developer may walk some only: POPUP_WALK_ONLY holds a
# pattern of their type ids.
part=${POPUP_WALK_PART:-1/1}
index=0
while read -r id; do
    if [ $((index % ${part#*/})) -eq $((${part%/*} - 1)) ] && [[ "$id" =~ ${POPUP_WALK_ONLY:-.} ]]; then
        walkPopup "$id"
    fi
    index=$((index + 1))
done <"$out/popups.txt"

closeGame
