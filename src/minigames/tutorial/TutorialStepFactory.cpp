/*
 * Turns tables of rows into the step lists that a tutorial runs on. Each list is a function
 * returning its rows. createSteps picks one of them by name, createparallelSteps picks several,
 * and both hand the rows to build, which makes one step per row in table order. The tables hold
 * only keys; texts are looked up and cards made inside build, so every call gives its caller steps
 * of its own.
 */
#include "minigames/tutorial/TutorialStepFactory.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "minigames/tutorial/TutorialCard.h"
#include "socialTemplate/localization/Text.h"

namespace vortalis {

namespace {

// One row of a list's table: the awaited event, its commands, highlight, card (variant, text
// key), whether the card's continue moves on, voice-over, arrow, delay, text.
struct Row {
    // Handed to the step as written. Qualifiers after ':' or '|', as in "PRE_CAST_SPELL:player" or
    // "LONG_MATCH|4|none", are not parsed here.
    std::string_view waitsFor;
    // Added to the step in the order written. It may be empty, and the step then only waits for
    // its event.
    std::vector<std::string_view> commands;
    // From here on, an empty view means the row doesn't use the field, and build then skips the
    // matching setter.
    std::string_view highlight = {};
    // When empty, the card's text key serves as the variant too.
    std::string_view cardVariant = {};
    std::string_view cardText = {};
    // Read only when a card is built, so it has no effect in a row without cardText or when the
    // cards are left out.
    bool withContinue = false;
    std::string_view sound = {};
    std::string_view arrow = {};
    // In seconds. Only a value above 0 reaches the step.
    double delay = 0;
    // Text set on the step itself instead of on a card, so it is kept even when the cards are left
    // out.
    std::string_view text = {};
};

// The step that waits for the player's continue, then lifts the spotlight, resumes play and
// thaws the board.
Row continueRow(bool lock = false) {
    // LOCK comes last, after the three commands that release the board, so the board is locked
    // again while the mask is gone and play goes on.
    if (lock) return Row{"CONTINUE", {"UNMASK", "RESUME", "UNFREZZE", "LOCK"}};
    return Row{"CONTINUE", {"UNMASK", "RESUME", "UNFREZZE"}};
}

// Gives exactly one step per row, in the same order, even for a row without commands or card. An
// empty table gives an empty list.
TutorialSteps build(const std::vector<Row>& rows, TutorialStepFactory::Cards cards) {
    TutorialSteps steps;
    for (const Row& row : rows) {
        auto step = std::make_shared<TutorialStep>(row.waitsFor);
        for (std::string_view command : row.commands) step->addCommand(command);
        if (!row.highlight.empty()) step->addHighlight(row.highlight);
        // Leaving the cards out drops the card and its continue flag and nothing else. Commands,
        // highlights, sound, arrow, delay and text are set all the same, so a caller after
        // voice-overs finds the full set of sounds.
        if (!row.cardText.empty() && cards == TutorialStepFactory::Cards::Built) {
            // The row of "tut-02-01" names the variant "lower", while "tut-07-01" names none and
            // so is both variant and text key.
            const std::string_view variant = row.cardVariant.empty() ? row.cardText : row.cardVariant;
            step->setAdditionalGraphics(TutorialCard::create(variant, Text::byKey(row.cardText)), row.withContinue);
        }
        if (!row.sound.empty()) step->setSound(std::string(row.sound));
        if (!row.arrow.empty()) step->setArrow(std::string(row.arrow));
        if (row.delay > 0) step->setDelay(row.delay);
        if (!row.text.empty()) step->setText(Text::byKey(row.text));
        steps.push_back(std::move(step));
    }
    return steps;
}

// The one numbered list without voice-overs, and its cards name no variant. The cards "tut-07-03"
// and "tut-07-04" have no continue: the rows after them wait for what the player does instead,
// SWAP_START and AFTER_CAST_SPELL.
std::vector<Row> steps07() {
    return {
        {"GAME_INIT", {"MASK", "PAUSE", "LOCK"}, {}, {}, "tut-07-01", true},
        continueRow(),
        {"GAME_START", {"MASK", "PAUSE", "LOCK"}, "HIGHLIGHT_ALL_PLAYER_SPELLS", {}, "tut-07-02", true},
        {"CONTINUE", {"RESUME", "MASK"}, "HIGHLIGHT_HINT:air:3", {}, "tut-07-03", false, {}, "ARROW_LEFT:-1:0:false"},
        {"SWAP_START", {"UNMASK", "LOCK"}},
        {"SPELL_READY", {"RESUME", "MASK"}, "HIGHLIGHT_PLAYER_SPELL:offensive", {}, "tut-07-04", false, {}, "ARROW_TOP:0:-1:true"},
        {"AFTER_CAST_SPELL", {"UNMASK", "LOCK"}},
        {"DAMAGE", {"RESUME", "MASK", "LOCK"}, "HIGHLIGHT_OPPONENT_BAR", {}, "tut-07-05", true},
        {"CONTINUE", {"MASK", "PAUSE", "LOCK"}, "HIGHLIGHT_TIMER", {}, "tut-07-06", true},
        continueRow(),
    };
}

// Each card's voice-over has the same key as its text. Both continueRow(true) rows stand before a
// wait for something other than the player, GAME_START and the 1.5 second DELAY, so the board
// stays locked until then.
std::vector<Row> steps01() {
    return {
        {"GAME_INIT", {"PAUSE", "MASK", "LOCK"}, {}, {}, "tut-01-01", true, "tut-01-01"},
        continueRow(true),
        {"GAME_START", {"MASK"}, "HIGHLIGHT_HINT:swords:3", {}, "tut-01-02", true, "tut-01-02", "ARROW_BOTTOM"},
        {"SWAP_START", {"LOCK"}},
        {"SWAP_COMPLETE", {"LOCK", "PAUSE"}, "HIGHLIGHT_OPPONENT_BAR", {}, "tut-01-03", true, "tut-01-03"},
        continueRow(true),
        {"DELAY", {"MASK", "LOCK", "PAUSE"}, "HIGHLIGHT_TIMER", {}, "tut-01-04", true, "tut-01-04", {}, 1.5},
        continueRow(),
        {"SWITCH_PLAYERS", {"MASK", "PAUSE", "LOCK"}, "HIGHLIGHT_PLAYER_SPELL", {}, "tut-01-06", true, "tut-01-06"},
        continueRow(),
        {"PRE_CAST_SPELL", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_ALL_GEMS:water", {}, "tut-01-07", true, "tut-01-07"},
        continueRow(),
    };
}

// A row that waits for CONTINUE and brings a card of its own chains two cards. "tut-02-04" leads
// straight to "tut-02-05" with no UNMASK in between, and the continueRow after the last card of
// the chain lifts the mask.
std::vector<Row> steps02() {
    return {
        {"GAME_START", {"MASK", "LOCK", "PAUSE"}, "HIGHLIGHT_PLAYER_SPELL:offensive", "lower", "tut-02-01", true, "tut-02-01", "ARROW_RIGHT"},
        {"CONTINUE", {"RESUME", "MASK"}, "HIGHLIGHT_HINT:air:3", "swap", "tut-02-02", true, "tut-02-02"},
        {"SWAP_START", {"RESUME", "UNMASK"}},
        {"SPELL_READY", {"MASK"}, "HIGHLIGHT_PLAYER_SPELL:offensive", "lower", "tut-02-03", false, "tut-02-03"},
        {"PRE_CAST_SPELL", {"LOCK", "UNMASK"}},
        {"DAMAGE", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_OPPONENT_BAR", "lower", "tut-02-04", true, "tut-02-04"},
        {"CONTINUE", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_HINT", "swapbigface", "tut-02-05", true, "tut-02-05"},
        continueRow(),
        {"SWITCH_PLAYERS", {"MASK"}},
        {"HEAL", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_PLAYER_BAR", "swapbigface", "tut-02-06", true, "tut-02-06"},
        continueRow(),
    };
}

// Follows the pattern of steps02 with the defensive spell, so the cast is followed by SHIELD_READY
// instead of DAMAGE. DAMAGE is awaited only after the SWITCH_PLAYERS card has been continued.
std::vector<Row> steps03() {
    return {
        {"GAME_START", {"MASK", "LOCK", "PAUSE"}, "HIGHLIGHT_PLAYER_SPELL:defensive", "lower", "tut-03-01", true, "tut-03-01"},
        {"CONTINUE", {"MASK"}, "HIGHLIGHT_HINT:earth:3", "lower", "tut-03-02", true, "tut-03-02"},
        {"SWAP_START", {"RESUME", "UNMASK"}},
        {"SPELL_READY", {"RESUME", "MASK"}, "HIGHLIGHT_PLAYER_SPELL:defensive", "lower", "tut-03-03", false, "tut-03-03"},
        {"PRE_CAST_SPELL", {"LOCK", "UNMASK", "UNFREZZE"}},
        {"SHIELD_READY", {"LOCK", "MASK", "PAUSE"}, "HIGHLIGHT_PLAYER_BAR", "swap", "tut-03-04", true, "tut-03-04"},
        continueRow(),
        {"SWITCH_PLAYERS", {"MASK", "PAUSE", "LOCK"}, "HIGHLIGHT_PLAYER_SPELL", "swapbigface", "tut-03-05", true, "tut-03-05"},
        continueRow(),
        {"DAMAGE", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_OPPONENT_BAR", "lower", "tut-03-06", true, "tut-03-06"},
        continueRow(),
    };
}

// The card keys run 01, 02, 04, 05; no row uses "tut-04-03". Sound and text keys therefore can't
// be derived from a row's position or from each other.
std::vector<Row> steps04() {
    // The two cards of steps 4 and 6 carry each other's voice-over, as recorded.
    return {
        {"GAME_START", {"MASK", "LOCK", "PAUSE"}, "HIGHLIGHT_PLAYER_SPELL:control", "lower", "tut-04-01", true, "tut-04-01"},
        {"CONTINUE", {"MASK"}, "HIGHLIGHT_HINT:water:3", "lower", "tut-04-02", true, "tut-04-02"},
        {"SWAP_START", {"RESUME", "UNMASK"}},
        {"SWITCH_PLAYERS", {"MASK", "PAUSE", "LOCK"}, "HIGHLIGHT_HINT", "swapbigface", "tut-04-04", true, "tut-04-05"},
        continueRow(),
        {"PRE_CAST_SPELL", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_OPPONENT_SPELL", "swap", "tut-04-05", true, "tut-04-04"},
        continueRow(),
    };
}

// SWITCH_PLAYERS is awaited twice. The first row has no commands and only marks the passing of the
// turn; the second charges the ultimate spell and lights it. The last row waits for
// PRE_CAST_SPELL:player, unlike the unqualified wait before it, and clears the mask itself, so no
// continueRow closes the list.
std::vector<Row> steps05() {
    return {
        {"GAME_START", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_PLAYER_SPELL:ultimate", "lower", "tut-05-01", true, "tut-05-01"},
        {"CONTINUE", {"LOCK", "MASK"}, "HIGHLIGHT_HINT", "swap", "tut-05-02", true, "tut-05-02"},
        continueRow(),
        {"SWITCH_PLAYERS", {}},
        {"PRE_CAST_SPELL", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_TIMER", "lower", "tut-05-03", true, "tut-05-03"},
        continueRow(),
        {"SWITCH_PLAYERS", {"MASK", "CHARGE_PLAYER_SPELL:ultimate"}, "HIGHLIGHT_PLAYER_SPELL:ultimate", "lower", "tut-05-04", true, "tut-05-04"},
        {"PRE_CAST_SPELL:player", {"UNMASK", "UNFREZZE"}},
    };
}

// Explains only, with no move asked of the player: each of the two cards is followed directly by
// its continueRow.
std::vector<Row> steps06() {
    return {
        {"GAME_INIT", {"MASK", "PAUSE", "LOCK"}, "HIGHLIGHT_BOARD", "swapbigface", "tut-06-01", true, "tut-06-01"},
        continueRow(),
        {"GAME_START", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_TIMER", "upper", "tut-06-02", true, "tut-06-02"},
        continueRow(),
    };
}

// Has a text and no card, so its steps are the same whether cards are built or left out. The empty
// fields and the 0 only fill the places before the text, which is the last field.
std::vector<Row> firstLevel() {
    return {
        {"GAME_INIT", {"PAUSE", "LOCK"}, {}, {}, {}, false, {}, {}, 0, "tut-firstLevel-01"},
        continueRow(),
    };
}

// Waits for an event no part of the battle raises.
std::vector<Row> auraStep() { return {Row{"AURA_SELECT", {}}}; }

// The hint lists that start by themselves, once, the first time their situation arises on the
// player's turn. A created gem's list pauses on the matched cells; the player's continue lets the
// group turn into its gem, which the second card then lights.
std::vector<Row> powerBlockCreated() {
    // The 0.25 second delay puts the second card after that change. Without it, the highlight
    // would ask for a powerBlock gem as soon as play resumes. This list is served under two names,
    // so an edit here changes both.
    return {
        {"LONG_MATCH|4|none", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_LONG_MATCH", "swap", "tut-powerBlockCreated-01", true, "tut-powerBlockCreated-01"},
        continueRow(),
        {"DELAY", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_GEM_PROP:MATCH_ACTION:powerBlock", "swapbigface", "tut-powerBlockCreated-02", true, "tut-powerBlockCreated-02", {}, 0.25},
        continueRow(),
    };
}

// Same four rows as powerBlockCreated, but for a match of 5 marked notInline, and the second
// highlight looks for the gem by DESTROY_ACTION instead of MATCH_ACTION.
std::vector<Row> bombCreated() {
    return {
        {"LONG_MATCH|5|notInline", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_LONG_MATCH", "swap", "tut-bombCreated-01", true, "tut-bombCreated-01"},
        continueRow(),
        {"DELAY", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_GEM_PROP:DESTROY_ACTION:bomb", "swap", "tut-bombCreated-02", true, "tut-bombCreated-02", {}, 0.25},
        continueRow(),
    };
}

// Lights the move that matches a power gem and lets the player make it; half a second after the
// swap it pauses on a move hint.
std::vector<Row> powerBlockMatch() {
    // The first card has no continue, as the swap itself leads on. Its highlight leaves the slot
    // after HIGHLIGHT_HINT empty, where "HIGHLIGHT_HINT:air:3" names an element, and adds
    // MATCH_ACTION at the end.
    return {
        {"MATCH_AVAILABLE|MATCH_ACTION", {"MASK"}, "HIGHLIGHT_HINT::3:MATCH_ACTION", "swap", "tut-powerBlockMatch-01", false, "tut-powerBlockMatch-01"},
        {"SWAP_START", {"UNMASK", "LOCK"}},
        {"SWAP_COMPLETE", {"LOCK"}},
        {"DELAY", {"PAUSE", "LOCK", "MASK"}, "HIGHLIGHT_HINT", "swap", "tut-powerBlockMatch-02", true, "tut-powerBlockMatch-02", {}, 0.5},
        continueRow(),
    };
}

// Borrows the text and voice-over keys of steps02 but sets them as plain step text, so it needs no
// card pictures. Renaming "tut-02-03" or "tut-02-04" affects both lists.
std::vector<Row> preRegisterSpellCharged() {
    return {
        {"SPELL_READY:offensive", {"MASK"}, "HIGHLIGHT_PLAYER_SPELL:offensive", {}, {}, false, "tut-02-03", {}, 0, "tut-02-03"},
        {"PRE_CAST_SPELL", {"LOCK", "UNMASK"}},
        {"DAMAGE", {"LOCK", "PAUSE", "MASK"}, "HIGHLIGHT_OPPONENT_BAR", {}, {}, false, "tut-02-04", {}, 0, "tut-02-04"},
        continueRow(),
    };
}

}  // namespace

// The name must match exactly, including case. A missing name and an unknown one both give
// nullopt, so the caller can't tell them apart.
std::optional<TutorialSteps> TutorialStepFactory::createSteps(const std::optional<std::string>& name, Cards cards) {
    // Holds functions, not finished rows, so a call makes only the table it asks for. A new list
    // can be requested once it is entered here.
    static const std::map<std::string, std::vector<Row> (*)(), std::less<>> lists = {
        {"steps-01", steps01}, {"steps-02", steps02}, {"steps-03", steps03},   {"steps-04", steps04},
        {"steps-05", steps05}, {"steps-06", steps06}, {"steps-07", steps07},   {"firstLevel", firstLevel},
        {"auraStep", auraStep},
    };
    if (!name) return std::nullopt;
    auto found = lists.find(*name);
    if (found == lists.end()) return std::nullopt;
    return build(found->second(), cards);
}

// The order of the names and any repeats don't matter, because the loop runs over the table and
// the result is a map. {"bombCreated", "bombCreated", "steps-01"} gives one entry, "bombCreated".
std::optional<std::map<std::string, TutorialSteps>> TutorialStepFactory::createparallelSteps(
    const std::vector<std::string>& names, Cards cards) {
    // Only an empty request gives nullopt. Names that all lack a list give an empty map instead.
    if (names.empty()) return std::nullopt;
    // The names with a list, in the order they are looked for; the others are left out.
    static const std::pair<std::string_view, std::vector<Row> (*)()> buildable[] = {
        {"powerBlockCreated", powerBlockCreated},
        {"bombCreated", bombCreated},
        {"powerBlockMatch", powerBlockMatch},
        {"preRegisterSpellCharged", preRegisterSpellCharged},
        {"preRegisterPowerBlockCreated", powerBlockCreated},
        {"preRegisterPowerBlockMatch", powerBlockMatch},
    };
    std::map<std::string, TutorialSteps> lists;
    // The entry is keyed by the requested name, so "powerBlockCreated" and
    // "preRegisterPowerBlockCreated" together give two entries with separate steps made from the
    // same rows.
    for (const auto& [name, makeList] : buildable)
        if (std::find(names.begin(), names.end(), name) != names.end()) lists.emplace(std::string(name), build(makeList(), cards));
    return lists;
}

}  // namespace vortalis
