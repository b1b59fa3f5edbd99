#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/display/Rectangle.h"
#include "minigames/interfaces/ITutorialController.h"
#include "minigames/tutorial/TutorialStep.h"
#include "minigames/tutorial/TutorialStepFactory.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Button;
class Quad;
class Sprite;
class TouchEvent;
}  // namespace engine

namespace vortalis {

class CustomTextField;
class IGameEngine;
class MinigameManager;
class SoundObject;
class TutorialEvent;

// The coach over one tutorial battle. It walks the level's script (and the hint lists still to
// show) on the battle's tutorial events: each awaited event triggers its step, which may pause
// or resume the battle (bus "pause" / "resume"), lock the player's input, dim the screen around
// a spotlight and freeze everything else, show a card or a text and point an arrow, charge the
// current player's spells and play a voice-over. Everything it animates runs on the tutorial
// clock, which keeps running while it holds the battle paused.
//
// Made for every battle whose level names a script (or has hints left); only the tutorial's own
// battle start calls init, so in any other battle it stays inert: no step, never locked.
// clean resumes a battle it paused, removes its layer and stops listening; a second clean is
// harmless.
class TutorialController : public ITutorialController, public std::enable_shared_from_this<TutorialController> {
public:
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view RESUME = "resume";
    static constexpr std::string_view PAUSE_HINT = "PAUSE_HINT";
    static constexpr std::string_view RESUME_HINT = "RESUME_HINT";
    static constexpr std::string_view ACTIONS_COMPLETE = "ACTIONS_COMPLETE";
    // The property of the gems whose match the hints light (the power gems).
    static constexpr std::string_view MATCH_ACTION = "MATCH_ACTION";
    static constexpr double DIM_ALPHA = 0.75;
    static constexpr double CELL = 76;

    TutorialController(std::optional<std::string> mainListName, std::vector<std::string> situationalNames);
    // A coach over a script of its own rather than a named one (hand-written scripts and tests).
    explicit TutorialController(TutorialSteps mainList);
    ~TutorialController() override;

    void init(IGameEngine* engine, engine::DisplayObjectContainer* container, MinigameManager* minigame, bool showSkip);
    void clean() override;

    bool hasCurrentStep() const override { return currentStep() != nullptr; }
    std::shared_ptr<TutorialStep> currentStep() const;
    std::size_t pointer() const { return _pointer; }
    bool locked() const { return _locked; }
    bool paused() const { return _paused; }
    const std::vector<std::string>& saveList() const { return _saveList; }
    // The lit areas of the last spotlight, in the layer's coordinates; the dim is visible.
    // A spotlight on gems asked for while the board moves is cut once it has settled.
    const std::vector<engine::Rectangle>& cutOuts() const { return _cutOuts; }
    bool dimVisible() const;
    bool arrowVisible() const;
    // The card on screen, if any.
    std::shared_ptr<engine::DisplayObject> shownCard() const;
    const std::shared_ptr<engine::Sprite>& layer() const { return _layer; }
    const std::shared_ptr<engine::Sprite>& arrow() const { return _arrow; }
    // The text box of a step's own text, its field and its continue button (shown while the
    // step after it waits for the player's continue).
    const std::shared_ptr<engine::Sprite>& textBox() const { return _textBox; }
    const std::shared_ptr<CustomTextField>& textField() const { return _textField; }
    const std::shared_ptr<engine::Button>& continueButton() const { return _continueButton; }
    bool textBoxVisible() const;
    // A question over the battle (whether to leave the tutorial) covers the coach: its layer,
    // card, text and spotlight, is hidden while the question stands, so that none of it reads
    // through the question, and uncovered it shows again as it was (nothing else hides the
    // layer, and the steps go on beneath it unchanged).
    void setCovered(bool covered);
    bool covered() const;

    // Raises "CONTINUE", as the player's continue does.
    void continueTutorial();

    static std::vector<std::string> findSoundsInSteps(const std::vector<TutorialSteps>& lists);

private:
    void onTutorialEvent(const TutorialEvent& event);
    void raiseDynamicEvents();
    void trigger(const std::shared_ptr<TutorialStep>& step, const engine::Value& data, bool alternative);
    void moveOn();
    bool localTurn() const;
    void setLocked(bool on);
    void freezeAll(bool frozen);
    void buildSpotlight(const std::shared_ptr<TutorialStep>& step, const engine::Value& data, bool zoom = true);
    // A spotlight on gems cut while they still fall or burst would light cells they are about
    // to leave (or find no move at all): on a running board it waits until the board settles.
    // The step's card, lock and sounds do not wait.
    bool waitsForTheBoard(const TutorialStep& step) const;
    void waitForTheBoard(const std::shared_ptr<TutorialStep>& step, const engine::Value& data);
    void stopWaitingForTheBoard();
    void drawDim();
    void buildTextBox();
    void showText(const std::string& text);
    void placeTextBox();
    void showContinueButton(bool shown);
    void onTextBoxTouch(engine::TouchEvent& event);
    // A new stage size: the layer, the dim and the last spotlight, the arrow and the text box
    // follow it.
    void onResize();
    double tutorialMilliseconds() const;
    void showArrow(const TutorialStep& step);
    void hideArrow();
    void chargeSpells(const TutorialStep& step);
    void playSound(const std::string& name, bool voiceOver);

    std::optional<std::string> _mainListName;
    std::optional<TutorialSteps> _givenList;
    std::vector<std::string> _situationalNames;
    std::optional<TutorialSteps> _current;
    std::size_t _pointer = 0;
    std::map<std::string, TutorialSteps> _situational;
    IGameEngine* _engine = nullptr;
    engine::DisplayObjectContainer* _container = nullptr;
    MinigameManager* _minigame = nullptr;
    bool _started = false;
    bool _cleaned = false;
    bool _paused = false;
    bool _locked = false;
    std::vector<std::string> _saveList;
    std::vector<engine::Rectangle> _cutOuts;
    std::shared_ptr<engine::Sprite> _layer;
    std::shared_ptr<engine::Sprite> _dim;
    std::shared_ptr<engine::Quad> _inputOverlay;
    std::shared_ptr<engine::Sprite> _cardHolder;
    std::shared_ptr<engine::Sprite> _arrow;
    std::shared_ptr<engine::Sprite> _textBox;
    std::shared_ptr<engine::Quad> _textAnchor;
    std::shared_ptr<CustomTextField> _textField;
    std::shared_ptr<engine::Button> _continueButton;
    double _continueTime = 0;
    // The last spotlight built, to build again after a resize.
    std::shared_ptr<TutorialStep> _highlightStep;
    engine::Value _highlightData;
    engine::ListenerId _resizeListener = 0;
    engine::DelayedCallHandle _delayCall;
    engine::DelayedCallHandle _boardWait;
    std::shared_ptr<TutorialStep> _waitingStep;
    engine::Value _waitingData;
    std::shared_ptr<engine::DisplayObject> _cardListened;
    engine::ListenerId _cardListener = 0;
    engine::ListenerId _engineListener = 0;
    std::shared_ptr<SoundObject> _voiceOver;
    int _textSoundTurn = 0;
    int _spotlightSoundTurn = 0;
};

}  // namespace vortalis
