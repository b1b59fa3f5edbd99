/*
 * Turns the colon-separated texts of a tutorial script into a step's fields and decides whether a
 * battle event is the one that step awaits. The constructor fixes the event name and parameters,
 * then the add and set calls fill in the rest and return the step itself, so a script can chain
 * them. Matching reads only the name and its parameters, never the highlight, commands or card.
 */
#include "minigames/tutorial/TutorialStep.h"

#include <algorithm>

#include "engine/display/DisplayObject.h"
#include "minigames/match3/events/TutorialEvent.h"

namespace vortalis {

// The result has at least one part, even for empty text, which is why callers read parts[0]
// unchecked; "a::b" gives "a", "" and "b".
std::vector<std::string> TutorialStep::split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

TutorialStep::TutorialStep(std::string_view nameText, std::shared_ptr<TutorialStep> ifStep) : _ifStep(std::move(ifStep)) {
    const auto parts = split(nameText, ':');
    _stepName = parts[0];
    // A name ending in a bare ":" leaves the parameters empty, so the step matches on its name
    // alone.
    if (parts.size() > 1 && !parts[1].empty()) _stepParams = split(parts[1], ';');
}

// A second call replaces the earlier highlight and its parameters.
TutorialStep& TutorialStep::addHighlight(std::string_view highlightText) {
    auto parts = split(highlightText, ':');
    _highlight = parts[0];
    _highlightParams.assign(parts.begin() + 1, parts.end());
    return *this;
}

// An index out of range gives nullopt, while a part left empty in the text gives an empty string.
std::optional<std::string> TutorialStep::highlightParam(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _highlightParams.size()) return std::nullopt;
    return _highlightParams[static_cast<std::size_t>(index)];
}

TutorialStep& TutorialStep::addCommand(std::string_view commandText) {
    auto parts = split(commandText, ':');
    _commandList.push_back(parts[0]);
    // Adding a command again with parameters overwrites the old ones; adding it again without any
    // keeps them.
    if (parts.size() > 1) _commandParams[parts[0]] = std::vector<std::string>(parts.begin() + 1, parts.end());
    return *this;
}

bool TutorialStep::hasCommand(std::string_view name) const {
    return std::find(_commandList.begin(), _commandList.end(), name) != _commandList.end();
}

const std::vector<std::string>* TutorialStep::commandParams(std::string_view name) const {
    auto found = _commandParams.find(name);
    return found == _commandParams.end() ? nullptr : &found->second;
}

TutorialStep& TutorialStep::setAdditionalGraphics(std::shared_ptr<engine::DisplayObject> card, bool withContinue) {
    _card = std::move(card);
    _continueButton = withContinue;
    return *this;
}

bool TutorialStep::matches(const TutorialEvent& event, bool localTurn) const {
    if (_stepName != event.gameplayEventName()) return false;
    if (_stepParams.empty()) return true;
    // The gem fields of an event are never filled by the battle, so only the turn and the
    // spell's use type can satisfy a parameter.
    if (_stepName == "PRE_CAST_SPELL") return _stepParams[0] == "player" && localTurn;
    // Only the first parameter is compared: "SPELL_READY:a;b" matches data "a" but not "b".
    if (_stepName == "SPELL_READY") return event.data().isString() && event.data().toText() == _stepParams[0];
    return false;
}

}  // namespace vortalis
