#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
}

namespace vortalis {

class TutorialEvent;

// One step of a tutorial script: the gameplay event it waits for and what the coach does when
// it comes. A name text is cut at ":": the event name, then its parameters cut at ";" (parts
// after a second ":" are dropped). Highlights, commands and arrows are cut at every ":" (empty
// parts kept). "CONTINUE", "DELAY" and "SAVE" are steps no gameplay raises.
class TutorialStep {
public:
    static constexpr std::string_view CONTINUE = "CONTINUE";
    static constexpr std::string_view DELAY = "DELAY";
    static constexpr std::string_view SAVE = "SAVE";

    explicit TutorialStep(std::string_view nameText, std::shared_ptr<TutorialStep> ifStep = nullptr);

    const std::string& stepName() const { return _stepName; }
    const std::vector<std::string>& stepParams() const { return _stepParams; }

    TutorialStep& addHighlight(std::string_view highlightText);
    const std::optional<std::string>& highlight() const { return _highlight; }
    const std::vector<std::string>& highlightParams() const { return _highlightParams; }
    std::optional<std::string> highlightParam(int index) const;

    TutorialStep& addCommand(std::string_view commandText);
    const std::vector<std::string>& commandList() const { return _commandList; }
    bool hasCommand(std::string_view name) const;
    // None when the command had no parameters.
    const std::vector<std::string>* commandParams(std::string_view name) const;

    // The card and whether its own continue moves the script on.
    TutorialStep& setAdditionalGraphics(std::shared_ptr<engine::DisplayObject> card, bool withContinue);
    const std::shared_ptr<engine::DisplayObject>& additionalGraphics() const { return _card; }
    bool continueButton() const { return _continueButton; }

    // The alternative step, detached (a second call gives none).
    std::shared_ptr<TutorialStep> clearIfStep() { return std::move(_ifStep); }
    const std::shared_ptr<TutorialStep>& ifStep() const { return _ifStep; }

    TutorialStep& setText(std::string text) { _text = std::move(text); return *this; }
    const std::optional<std::string>& text() const { return _text; }
    TutorialStep& setArrow(std::string arrow) { _arrow = std::move(arrow); return *this; }
    const std::optional<std::string>& arrow() const { return _arrow; }
    TutorialStep& setDelay(double seconds) { _delay = seconds; return *this; }
    double delay() const { return _delay; }
    TutorialStep& setSound(std::string sound) { _sound = std::move(sound); return *this; }
    const std::optional<std::string>& sound() const { return _sound; }

    // Whether the event is the one this step waits for. localTurn: the player whose turn it is
    // is the local user.
    bool matches(const TutorialEvent& event, bool localTurn) const;

    std::string toString() const { return "[ " + _stepName + " ]"; }

    // Cut at every separator, empty parts kept.
    static std::vector<std::string> split(std::string_view text, char separator);

private:
    std::string _stepName;
    std::vector<std::string> _stepParams;
    std::shared_ptr<TutorialStep> _ifStep;
    std::optional<std::string> _highlight;
    std::vector<std::string> _highlightParams;
    std::vector<std::string> _commandList;
    std::map<std::string, std::vector<std::string>, std::less<>> _commandParams;
    std::optional<std::string> _text;
    std::optional<std::string> _arrow;
    double _delay = 0;
    std::optional<std::string> _sound;
    std::shared_ptr<engine::DisplayObject> _card;
    bool _continueButton = false;
};

using TutorialSteps = std::vector<std::shared_ptr<TutorialStep>>;

}  // namespace vortalis
