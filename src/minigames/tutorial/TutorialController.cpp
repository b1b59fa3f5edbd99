/*
 * Runs a scripted tutorial over a battle: game events arrive at onTutorialEvent, are matched
 * against the step now waited for, and a match makes trigger carry out the step's commands and
 * show its text, card, arrow, spotlight and sounds before moveOn advances the pointer. With no
 * list running on the local player's turn, an event may start one of the situational hint lists
 * instead. The lit areas in _cutOuts are shared state: buildSpotlight fills them, and drawDim,
 * showArrow, placeTextBox and the card read them, so a spotlight has to be built first. Timers and
 * fades run on the tutorial clock, and clean ends everything for good.
 */
#include "minigames/tutorial/TutorialController.h"

#include <algorithm>
#include <cmath>

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "manager/TutorialManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/interfaces/ISpellView.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/common/observer/EngineSpecialSwap.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/tutorial/CustomTextField.h"
#include "minigames/tutorial/TutorialCard.h"
#include "minigames/ui/SpellView.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundObject.h"

namespace vortalis {

namespace {

constexpr double ARROW_GAP = 32;
constexpr double ARROW_STEP = 64;
// A lit health bar: this much around the bar, and as high as the header it sits in.
constexpr double BAR_MARGIN = 10;
constexpr double BAR_HEIGHT = 64;
constexpr double PI = 3.14159265358979323846;

// Halved towards zero to a whole number, then doubled: spotlights sit on even units.
double even(double v) { return std::trunc(v / 2) * 2; }

// The corner is rounded, not the centre, so neighbouring centres can share one cut-out. A centre
// of (100, 200) gives a corner of (66, 164) and an area up to (134, 236), which is centred on the
// gem; a centre of (101, 200) gives the very same area, since 63 rounds to 62.
engine::Rectangle cellCutOut(const engine::Point& centre) {
    return {even(centre.x - 38) + 4, even(centre.y - 38) + 2, 68, 72};
}

// The smallest rectangle around all areas, the gaps between them included: (0, 0, 68, 72) and
// (100, 50, 68, 72) give (0, 0, 168, 122). With no areas it is the default rectangle, so callers
// test _cutOuts themselves where that matters.
engine::Rectangle boundsOf(const std::vector<engine::Rectangle>& areas) {
    if (areas.empty()) return {};
    double l = areas[0].left(), t = areas[0].top(), r = areas[0].right(), b = areas[0].bottom();
    for (const auto& a : areas) {
        l = std::min(l, a.left());
        t = std::min(t, a.top());
        r = std::max(r, a.right());
        b = std::max(b, a.bottom());
    }
    return {l, t, r - l, b - t};
}

}  // namespace

// Only the names are kept here; the steps are made in init. The other constructor takes a finished
// list, which init prefers to a named one.
TutorialController::TutorialController(std::optional<std::string> mainListName, std::vector<std::string> situationalNames)
    : _mainListName(std::move(mainListName)), _situationalNames(std::move(situationalNames)) {}

TutorialController::TutorialController(TutorialSteps mainList) : _givenList(std::move(mainList)) {}

TutorialController::~TutorialController() { clean(); }

// Null before init, after clean, with no list and once the pointer has passed the list's end. The
// event handling reads null as "no list is running", which is what lets a situational list start.
std::shared_ptr<TutorialStep> TutorialController::currentStep() const {
    if (!_started || _cleaned || !_current || _pointer >= _current->size()) return nullptr;
    return (*_current)[_pointer];
}

void TutorialController::init(IGameEngine* engine, engine::DisplayObjectContainer* container, MinigameManager* minigame,
                              bool showSkip) {
    (void)showSkip;  // the exit is reached through the settings popup; no button of its own
    // Works once per controller: a second call, or one after clean, changes nothing. The
    // controller must already be held by a shared_ptr, because the callbacks made below reach it
    // through weak_from_this and do nothing if that is empty. The engine, container and minigame
    // are kept as plain pointers and so must stay alive until clean.
    if (_started || _cleaned || !engine || !container || !minigame) return;
    _started = true;
    _engine = engine;
    _container = container;
    _minigame = minigame;
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();

    // The order of adding is the order of drawing and touch: the dim lies lowest, then the input
    // overlay, the card, the arrow and the text box. Cards and the text box stand above the
    // overlay and so can still be tapped while the battle is locked.
    _layer = engine::Sprite::create();
    _layer->setX(-LayoutHelper::getShiftX());
    _dim = engine::Sprite::create();
    _dim->setTouchable(false);
    _dim->setVisible(false);
    _layer->addChild(_dim);
    // Takes touches only while locked, and so blocks the battle below it.
    _inputOverlay = engine::Quad::create(width + 2, height + 2, 0xFFFFFF);
    // One unit beyond the screen on each side, which is why the size above has 2 added; onResize
    // keeps the same margin.
    _inputOverlay->setPosition(-1, -1);
    _inputOverlay->setAlpha(0);
    _inputOverlay->setTouchable(false);
    _layer->addChild(_inputOverlay);
    _cardHolder = engine::Sprite::create();
    _layer->addChild(_cardHolder);
    // The arrow is a holder with the icon as its child. The holder carries the place, rotation and
    // fade, the icon only the repeated motion, so the two tweens in showArrow never work on the
    // same object.
    _arrow = engine::Sprite::create();
    _arrow->setVisible(false);
    _arrow->setTouchable(false);
    if (auto texture = GameAssetManager::instance().getTexture("tapIcon", GameAssetManager::COMMON)) {
        auto icon = engine::Image::create(texture);
        icon->setPivotX(20);
        icon->setPivotY(3);
        icon->setRotation(-PI / 2);
        _arrow->addChild(icon);
    }
    _layer->addChild(_arrow);
    buildTextBox();
    container->addChild(_layer);

    // A list given to the constructor wins over the named one. The reset afterwards drops whatever
    // the move has left behind in the member.
    _current = _givenList ? std::move(_givenList) : TutorialStepFactory::createSteps(_mainListName);
    _givenList.reset();
    if (auto lists = TutorialStepFactory::createparallelSteps(_situationalNames)) _situational = std::move(*lists);
    // With nothing to play, no listeners are added, so no event or resize reaches the controller.
    // The layer has been added by now and stays until clean.
    if (!_current && _situational.empty()) return;
    std::weak_ptr<TutorialController> weak = weak_from_this();
    // The dispatcher keeps this callback, so it holds the controller weakly; a strong pointer
    // would keep the controller alive for as long as the listener stays.
    _engineListener = engine->eventDispatcher()->addEventListener(TutorialEvent::TUTORIAL_EVENT, [weak](engine::Event& event) {
        auto self = weak.lock();
        const auto* tutorialEvent = dynamic_cast<const TutorialEvent*>(&event);
        if (self && tutorialEvent) self->onTutorialEvent(*tutorialEvent);
    });
    _resizeListener = CustomEventDispatcher::instance().addEventListener(engine::Event::RESIZE, [weak] {
        if (auto self = weak.lock()) self->onResize();
    });
    Debug::log("Tutorial started: " + _mainListName.value_or("(no list)"), Debug::LOG_CHANNEL_TUTORIAL);
}

// True only when the current player is controlled by the user and has no AI controller as well. It
// is false when there is no minigame, player manager or current player.
bool TutorialController::localTurn() const {
    const auto& current = _minigame && _minigame->playerManager() ? _minigame->playerManager()->currentPlayer() : nullptr;
    return current && current->userControlled() && !current->AIController();
}

// The running list comes first: its step is tried, then that step's alternative. Situational lists
// are looked at only when no step is current and it is the local player's turn, so a hint cannot
// break into a running lesson.
void TutorialController::onTutorialEvent(const TutorialEvent& event) {
    if (!_started || _cleaned) return;
    if (auto step = currentStep()) {
        if (step->matches(event, localTurn())) {
            trigger(step, event.data(), false);
        } else if (step->ifStep() && step->ifStep()->matches(event, localTurn())) {
            // The alternative is carried out with the pointer left where it is, so the list goes
            // on waiting for the main step's own event.
            trigger(step->clearIfStep(), event.data(), true);
        }
    } else if (localTurn()) {
        for (auto it = _situational.begin(); it != _situational.end(); ++it) {
            if (it->second.empty() || !it->second.front()->matches(event, true)) continue;
            // Copied because the erase below destroys the map entry that holds the key. The erase
            // also invalidates the iterator, so the loop has to end with the break after the
            // trigger.
            const std::string name = it->first;
            _current = std::move(it->second);
            _situational.erase(it);
            _pointer = 0;
            // Marked when the list starts, not when it ends: a hint broken off halfway counts as
            // marked too.
            TutorialManager::instance().markSituationalStep(name);
            trigger((*_current)[0], event.data(), false);
            break;
        }
    }
    // Asked again after the handling above, because the same event may just have started a list or
    // finished one.
    if (!currentStep() && localTurn() && event.gameplayEventName() == ACTIONS_COMPLETE) raiseDynamicEvents();
}

// What the settled board offers, told as events of their own (a hint list may wait for one):
// a match with a power gem, each possible swap with a special gem, each amplifier on the board.
// All are collected first, then raised one by one; the first hint list one starts takes the
// events after it.
void TutorialController::raiseDynamicEvents() {
    const auto& refill = _engine ? _engine->engineSettings()->refillLogic() : nullptr;
    if (!refill) return;
    std::vector<std::string> names;
    if (!refill->getMovesCreatingGroupsWithPropertyAndGroup(std::string(MATCH_ACTION), 3).empty())
        names.push_back("MATCH_AVAILABLE|" + std::string(MATCH_ACTION));
    // Gives the gem's swap action as text, or nothing for an empty place or a gem without that
    // property. The swap loop and the amplifier search below both rely on this to pass over
    // ordinary gems.
    auto swapAction = [](const BlockPtr& gem) -> std::optional<std::string> {
        if (!gem || !gem->hasProperty(BlockProperties::SWAP_ACTION)) return std::nullopt;
        return gem->getPropertyParam(BlockProperties::SWAP_ACTION).toText();
    };
    for (const Move& swap : refill->getAvailableSwaps()) {
        if (swap.size() < 2) continue;
        const auto a = swapAction(swap[0]), b = swapAction(swap[1]);
        // One special gem in the pair is enough. sortParams receives both values, so the event's
        // name is built from the pair and not from one gem alone.
        if (a || b) names.push_back("SWAP_AVAILABLE|" + EngineSpecialSwap::sortParams(a, b));
    }
    for (const auto& cell : _engine->engineSettings()->nodesList())
        if (cell && swapAction(cell->block()) == std::string("amplifier")) names.push_back("BLOCK_ON_BOARD|amplifier");
    for (const std::string& name : names) {
        // Checked before each event because a listener to the one before may have ended the
        // tutorial, and clean sets _engine to null.
        if (_cleaned || !_engine) return;
        TutorialEvent raised(name);
        _engine->eventDispatcher()->dispatchEvent(raised);
    }
}

// Carries out one step in a fixed order: it undoes what the last step held, applies the commands,
// then replaces arrow, text, card and voice-over. With alternative set it does all this without
// moving on in the list.
void TutorialController::trigger(const std::shared_ptr<TutorialStep>& step, const engine::Value& data, bool alternative) {
    Debug::log("Tutorial step " + step->toString(), Debug::LOG_CHANNEL_TUTORIAL);
    // A spotlight still waiting for the last step must be dropped first, or it would appear in the
    // middle of this one. Unlocking and unfreezing then give the commands below a clean start,
    // whatever the last step had held back.
    stopWaitingForTheBoard();
    setLocked(false);
    freezeAll(false);
    auto card = std::dynamic_pointer_cast<TutorialCard>(step->additionalGraphics());
    if (card) {
        std::weak_ptr<TutorialController> weak = weak_from_this();
        // Set before startAnims, since a card may play its sound as soon as it starts. The capture
        // is weak because the controller holds the shown card through its layer, and a strong
        // pointer back would keep both alive in a circle.
        card->setTextSound([weak] {
            if (auto self = weak.lock(); self && !self->_cleaned) self->playSound("TutorialText", false);
        });
        card->startAnims();
        playSound("TutorialText", false);
    }
    if (step->hasCommand("UNFREZZE")) freezeAll(false);
    auto& bus = CustomEventDispatcher::instance();
    if (step->hasCommand("PAUSE")) {
        _paused = true;
        bus.dispatchEventWith(PAUSE);
    }
    if (step->hasCommand("RESUME")) {
        _paused = false;
        bus.dispatchEventWith(RESUME);
    }
    // The spotlight has to precede the arrow and the card, which take their places from _cutOuts.
    // A step that must wait for the board gets its spotlight and arrow later, from
    // waitForTheBoard.
    if (waitsForTheBoard(*step)) waitForTheBoard(step, data);
    else if (step->hasCommand("MASK")) buildSpotlight(step, data);
    if (step->hasCommand("UNMASK")) _dim->setVisible(false);
    // Comes after the spotlight because several highlights unlock the battle while they are built;
    // locking earlier would be undone by them.
    if (step->hasCommand("LOCK")) setLocked(true);
    if (step->hasCommand("CHARGE_PLAYER_SPELL")) chargeSpells(*step);
    showContinueButton(false);
    hideArrow();
    if (step->arrow() && !_waitingStep) showArrow(*step);
    // The last card's listener goes before the card itself is removed, so a card that is still
    // fading out cannot continue the step that follows it.
    if (_cardListened) {
        _cardListened->removeEventListener(_cardListener);
        _cardListened.reset();
    }
    _cardHolder->removeChildren();
    _textBox->setVisible(false);
    if (step->text() && !step->text()->empty()) {
        playSound("TutorialText", false);
        showText(*step->text());
    }
    if (card) {
        playSound("TutorialText", false);
        // During a wait for the board _cutOuts is still empty, so this call has nothing to avoid;
        // buildSpotlight calls keepClear again on the shown card once the areas are known.
        card->keepClear(_cutOuts);
        _cardHolder->addChild(card);
        // Only a step with a continue button listens for the card's closing. For other steps the
        // closing raises no event here, and the list waits for the event its next step names.
        if (step->continueButton()) {
            std::weak_ptr<TutorialController> weak = weak_from_this();
            _cardListened = card;
            _cardListener = card->addEventListener(TutorialCard::CONTINUE, [weak](engine::Event&) {
                if (auto self = weak.lock()) self->continueTutorial();
            });
        }
    }
    if (_voiceOver) {
        _voiceOver->stop();
        _voiceOver.reset();
    }
    const auto config = ResourceManager::config();
    // Without a loaded config the voice-over plays; only a config that turns it off silences it.
    if (step->sound() && (!config || config->tutorialVOenabled())) playSound(*step->sound(), true);
    if (!alternative) moveOn();
}

// Advances past the step just done and prepares the next one. SAVE steps wait for no event: their
// parameters go to _saveList and they are skipped, so from the first step of (match, SAVE, SAVE,
// CONTINUE) the pointer goes from 0 to 3 and the continue button appears. A SAVE at the very end
// leaves no current step.
void TutorialController::moveOn() {
    ++_pointer;
    while (_current && _pointer < _current->size() && (*_current)[_pointer]->stepName() == TutorialStep::SAVE) {
        const auto& params = (*_current)[_pointer]->stepParams();
        _saveList.insert(_saveList.end(), params.begin(), params.end());
        ++_pointer;
    }
    auto next = currentStep();
    if (next && next->stepName() == TutorialStep::DELAY) {
        std::weak_ptr<TutorialController> weak = weak_from_this();
        // When the time is up, the DELAY event is handed straight to onTutorialEvent instead of
        // going through the engine's dispatcher, and is matched there like any other event. The
        // call's handle is kept so that clean can cancel it.
        if (const auto& clock = JugglerController::instance().tutorial())
            _delayCall = clock->delayCall(
                [weak] {
                    if (auto self = weak.lock()) self->onTutorialEvent(TutorialEvent(TutorialStep::DELAY));
                },
                next->delay());
    }
    if (next && next->stepName() == TutorialStep::CONTINUE) showContinueButton(true);
}

// The OK button, a touch on the text box and a closed card all come through here. The event goes
// through the engine's dispatcher and back to onTutorialEvent, so it has an effect only if a step
// is waiting for it.
void TutorialController::continueTutorial() {
    if (!_engine || _cleaned) return;
    TutorialEvent event(TutorialStep::CONTINUE);
    _engine->eventDispatcher()->dispatchEvent(event);
}

// The state is kept in _locked as well as on the overlay, because onResize has to restore it after
// rebuilding a spotlight.
void TutorialController::setLocked(bool on) {
    _locked = on;
    if (_inputOverlay) _inputOverlay->setTouchable(on);
}

// Holds or releases gems, players and the turn timer together, and tells the hints to pause or
// resume. The highlights freeze everything with this and then release only what the player may
// use, so the freeze must come before those single unfreezes.
void TutorialController::freezeAll(bool frozen) {
    if (!_minigame || !_engine) return;
    for (const auto& cell : _engine->engineSettings()->nodesList())
        if (cell && cell->block()) frozen ? cell->block()->freeze() : cell->block()->unfreeze();
    if (PlayerManager* players = _minigame->playerManager())
        for (const auto& player : players->playerList())
            if (player) frozen ? player->freeze() : player->unfreeze();
    if (IHud* hud = _minigame->hud())
        if (ITurnTimer* timer = hud->timer()) frozen ? timer->pause() : timer->resume();
    CustomEventDispatcher::instance().dispatchEventWith(frozen ? PAUSE_HINT : RESUME_HINT);
}

// Turns a step's highlight into lit areas, in the layer's own coordinates, and draws the dim
// around them. Some kinds also freeze the battle except for what they light. The zoom flag is
// false when onResize rebuilds a spotlight that is already showing, so that it does not fade in
// again.
void TutorialController::buildSpotlight(const std::shared_ptr<TutorialStep>& lit, const engine::Value& data, bool zoom) {
    const TutorialStep& step = *lit;
    _cutOuts.clear();
    // Kept so that onResize can build the same spotlight again from the same step and event data.
    _highlightStep = lit;
    _highlightData = data;
    if (!step.highlight()) {
        drawDim();
        return;
    }
    const std::string& kind = *step.highlight();
    PlayerManager* players = _minigame->playerManager();
    const auto player = players ? players->currentPlayer() : nullptr;
    const auto opponent = players && player ? players->playersOpponent(player.get()) : nullptr;
    // A gem stands at its cell's centre.
    auto gemArea = [this](const BlockPtr& gem) { return cellCutOut(_layer->globalToLocal(gem->globalCoordinates())); };
    // Nothing comes back for a spell whose touch mask is not on the stage, as its place in the
    // layer cannot be measured. The area gains 5 at the top and 5 at the right: (10, 100, 60, 80)
    // becomes (10, 95, 65, 85), with the left and bottom edges unchanged.
    auto spellArea = [this](const std::shared_ptr<Spell>& spell) -> std::optional<engine::Rectangle> {
        auto view = std::dynamic_pointer_cast<SpellView>(spell->view());
        if (!view || !view->touchMask() || !view->touchMask()->stage()) return std::nullopt;
        const engine::Rectangle r = view->touchMask()->getBounds(_layer.get());
        return engine::Rectangle{r.x, r.y - 5, r.width + 5, r.height + 5};
    };
    if (kind == "HIGHLIGHT_HINT") {
        const std::string type = step.highlightParam(0).value_or(std::string());
        const int size = std::atoi(step.highlightParam(1).value_or("0").c_str());
        const auto property = step.highlightParam(2);
        const auto& refill = _engine->engineSettings()->refillLogic();
        std::vector<BlockList> move;
        // A property, if the step gives one as its third parameter, takes precedence over the gem
        // type.
        if (refill && property) move = refill->getMovesCreatingGroupsWithPropertyAndGroup(*property, size);
        else if (refill && !type.empty()) move = refill->getMovesCreatingGroupsOfTypeAndGroup(type, size);
        if (move.size() >= 2) {
            // Everything is frozen, then only the gems of the first group are released; the second
            // group is lit but stays frozen. With no move found, nothing is frozen and nothing is
            // lit.
            freezeAll(true);
            for (const auto& gem : move[0]) {
                gem->unfreeze();
                // A gem in both groups is left to the loop below, so it gets one cut-out, not two.
                if (std::find(move[1].begin(), move[1].end(), gem) == move[1].end()) _cutOuts.push_back(gemArea(gem));
            }
            for (const auto& gem : move[1]) _cutOuts.push_back(gemArea(gem));
            setLocked(false);
        }
    } else if (kind == "HIGHLIGHT_LONG_MATCH") {
        // The matched cells the event names: their gems, or the cells themselves once emptied.
        const auto& cells = _engine->engineSettings()->nodesList();
        for (std::size_t i = 0; data.isArray() && i < data.size(); ++i) {
            const auto id = static_cast<std::uint32_t>(data.at(i).toNumber());
            const auto cell = std::find_if(cells.begin(), cells.end(), [id](const auto& c) { return c && c->id() == id; });
            // An id that matches no cell is passed over and the others are still lit. Data that is
            // not an array lights nothing.
            if (cell == cells.end()) continue;
            _cutOuts.push_back((*cell)->block() ? gemArea((*cell)->block())
                                                : cellCutOut(_layer->globalToLocal((*cell)->globalPosition())));
        }
    } else if (kind == "HIGHLIGHT_GEM_PROP") {
        // property [: value] [: "neighbours"]: the gems with that property (and value), and with
        // "neighbours" the gems beside them too; only they stay movable.
        const auto& params = step.highlightParams();
        // The word may stand second or later, so the second parameter is a value only if it is
        // something else: (P, neighbours) lights every gem with P, while (P, v, neighbours) asks
        // for P with the value v.
        const bool neighbours = std::find(params.begin(), params.end(), "neighbours") != params.end();
        const std::optional<std::string> value =
            params.size() > 1 && params[1] != "neighbours" ? std::optional<std::string>(params[1]) : std::nullopt;
        freezeAll(true);
        std::vector<const Node*> lit;
        // Each cell is taken once, though two matching gems side by side name each other as
        // neighbours. Cells without a gem are left out, so the loop that unfreezes below can use
        // the block without a check.
        auto light = [&lit](const Node* cell) {
            if (cell && cell->block() && std::find(lit.begin(), lit.end(), cell) == lit.end()) lit.push_back(cell);
        };
        if (!params.empty())
            for (const auto& cell : _engine->engineSettings()->nodesList()) {
                const BlockPtr gem = cell ? cell->block() : nullptr;
                if (!gem || !gem->hasProperty(params[0])) continue;
                if (value && gem->getPropertyParam(params[0]).toText() != *value) continue;
                light(cell.get());
                if (neighbours)
                    for (const Node* next : cell->neighbours()) light(next);
            }
        for (const Node* cell : lit) {
            cell->block()->unfreeze();
            _cutOuts.push_back(gemArea(cell->block()));
        }
        setLocked(false);
    } else if (kind == "HIGHLIGHT_SWAP_PAIR") {
        // The first possible swap between a gem with one property and a gem with the other, in
        // either order; only those two stay movable.
        const auto a = step.highlightParam(0), b = step.highlightParam(1);
        const auto& refill = _engine->engineSettings()->refillLogic();
        if (a && b && refill)
            for (const Move& swap : refill->getAvailableSwaps()) {
                if (swap.size() < 2 || !swap[0] || !swap[1]) continue;
                const bool forward = swap[0]->hasProperty(*a) && swap[1]->hasProperty(*b);
                const bool backward = swap[0]->hasProperty(*b) && swap[1]->hasProperty(*a);
                if (!forward && !backward) continue;
                // The freeze waits until a pair is found; without one the board stays as it was.
                freezeAll(true);
                for (const BlockPtr& gem : {swap[0], swap[1]}) {
                    gem->unfreeze();
                    _cutOuts.push_back(gemArea(gem));
                }
                setLocked(false);
                break;
            }
    } else if (kind == "HIGHLIGHT_BOARD") {
    } else if (kind == "HIGHLIGHT_TIMER") {
        // A square of 75 placed 37 up and left of the point 30 below the screen's top, so it runs
        // from -7 to 68. drawDim clamps the part above the screen.
        _cutOuts.push_back({LayoutHelper::getCenterX() - 37.0, 30 - 37.0, 75, 75});
    } else if (kind == "HIGHLIGHT_ALL_GEMS") {
        const auto type = step.highlightParam(0);
        // Without a type every gem is lit. Nothing is frozen for this kind.
        for (const auto& cell : _engine->engineSettings()->nodesList())
            if (cell && cell->block() && (!type || cell->block()->isType(*type))) _cutOuts.push_back(gemArea(cell->block()));
    } else if (kind == "HIGHLIGHT_PLAYER_BAR" || kind == "HIGHLIGHT_OPPONENT_BAR") {
        const auto& who = kind == "HIGHLIGHT_PLAYER_BAR" ? player : opponent;
        if (who && players) {
            // The bar as the battle draws it, with a margin; an undrawn battle has only its
            // start point, from which the bar is taken to run as the lessons were written.
            if (const auto drawn = who->view() ? who->view()->healthBarArea(*_layer) : std::nullopt) {
                // The added 1 makes an odd whole width round up instead of down. A bar at x 100, y
                // 20, 241 wide and 24 high gives x 90, y 0 and a width of 262, so the area reaches
                // 352 and covers the bar's end at 341 with its margin.
                _cutOuts.push_back({even(drawn->x - BAR_MARGIN), even(drawn->y + drawn->height / 2 - BAR_HEIGHT / 2),
                                    even(drawn->width + 2 * BAR_MARGIN + 1), BAR_HEIGHT});
            } else {
                // The player with index 1 has the bar running left from the start point, the other
                // one to the right. With the point at x 500 the area is 264 to 520 for the first
                // case and 540 to 796 for the second.
                const engine::Point p = who->hpBarStartPoint();
                const bool right = players->playerIndex(who.get()) == 1;
                _cutOuts.push_back({right ? p.x - 236 : p.x + 40, p.y - 20, 256, BAR_HEIGHT});
            }
        }
    } else if (kind == "HIGHLIGHT_PLAYER_SPELL" || kind == "HIGHLIGHT_OPPONENT_SPELL") {
        const auto& who = kind == "HIGHLIGHT_PLAYER_SPELL" ? player : opponent;
        if (who) {
            freezeAll(true);
            const auto use = step.highlightParam(0);
            for (const auto& spell : who->spells()) {
                // No parameter and "ANY" both take in all the player's spells. A spell without a
                // measurable area is still released below if it has a view; it is just not lit.
                if (use && *use != "ANY" && spell->abilityUseType() != *use) continue;
                if (auto area = spellArea(spell)) _cutOuts.push_back(*area);
                if (spell->view()) spell->view()->unfreeze();
            }
        }
    } else if (kind == "HIGHLIGHT_ALL_PLAYER_SPELLS") {
        if (player) {
            freezeAll(true);
            // The whole block of spells is worked out from the offensive one, taken as its lower
            // left corner: four areas wide and two high. An area of (10, 95, 65, 85) gives (10,
            // 15, 270, 170). Because assign replaces the list, the last offensive spell with an
            // area decides.
            for (const auto& spell : player->spells())
                if (spell->abilityUseType() == "offensive")
                    if (auto r = spellArea(spell)) _cutOuts.assign(1, {r->x, r->y - r->height + 5, 4 * r->width + 10, 2 * r->height});
        }
    } else {
        // An unknown kind goes on with no areas, so the dim covers the whole screen.
        Debug::warning("Can't find highlight like: " + kind);
    }
    playSound("TutorialSpotlight", false);
    // Serves a card that is already up when the spotlight comes late or is rebuilt after a resize.
    // During trigger the card found here is still the last step's; the new one is kept clear when
    // it is added.
    if (auto card = std::dynamic_pointer_cast<TutorialCard>(shownCard())) card->keepClear(_cutOuts);
    drawDim();
    _dim->setVisible(true);
    // The spotlight closes in on the lit area.
    if (const auto& clock = JugglerController::instance().tutorial(); clock && zoom) {
        // Only the alpha runs, from 0 to 1 in 0.4 seconds; the lit areas have their full size from
        // the start.
        _dim->setAlpha(0);
        auto tween = engine::Tween::create(_dim, 0.4, "easeIn");
        tween->fadeTo(1);
        clock->add(tween);
    }
}

bool TutorialController::waitsForTheBoard(const TutorialStep& step) const {
    // A held board is lit where it stands.
    if (_paused || !_minigame || !step.hasCommand("MASK") || !step.highlight()) return false;
    const std::string& kind = *step.highlight();
    // Only these two kinds wait for running actions to end; every other highlight is built at
    // once, whatever the board is doing.
    return (kind == "HIGHLIGHT_HINT" || kind == "HIGHLIGHT_ALL_GEMS") && _minigame->anyActionsInProgress();
}

// Looks again every sixtieth of a second on the tutorial clock, each call arranging the next,
// until the board has settled. Without that clock nothing could call back, so the spotlight is
// built at once.
void TutorialController::waitForTheBoard(const std::shared_ptr<TutorialStep>& step, const engine::Value& data) {
    const auto& clock = JugglerController::instance().tutorial();
    if (!clock) {
        buildSpotlight(step, data);
        return;
    }
    _cutOuts.clear();
    _dim->setVisible(false);
    _waitingStep = step;
    _waitingData = data;
    std::weak_ptr<TutorialController> weak = weak_from_this();
    _boardWait = clock->delayCall(
        [weak] {
            auto self = weak.lock();
            if (!self || self->_cleaned || !self->_waitingStep) return;
            // Both are copied out of the members, which waitForTheBoard writes again when the wait
            // goes on and which are cleared when it ends.
            const auto waiting = self->_waitingStep;
            const engine::Value data = self->_waitingData;
            if (self->waitsForTheBoard(*waiting)) {
                self->waitForTheBoard(waiting, data);
                return;
            }
            self->_waitingStep.reset();
            // The same order as in trigger: spotlight, then lock, since the build may unlock the
            // battle, then the arrow, which needs the new areas.
            self->buildSpotlight(waiting, data);
            if (waiting->hasCommand("LOCK")) self->setLocked(true);
            if (waiting->arrow()) self->showArrow(*waiting);
        },
        1.0 / 60);
}

// Cancels the timed call and forgets the step. The callback also checks _waitingStep, so it does
// nothing once this has run.
void TutorialController::stopWaitingForTheBoard() {
    if (const auto& clock = JugglerController::instance().tutorial()) clock->remove(_boardWait);
    _boardWait = {};
    _waitingStep.reset();
    _waitingData = engine::Value();
}

// The dim darkens the screen everywhere but the lit areas: the screen is cut into horizontal
// bands at the areas' top and bottom edges, and each band is dark outside the areas it meets.
void TutorialController::drawDim() {
    _dim->removeChildren(0, -1, true);
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    // On a screen of 800 by 600 with one area (100, 200, 68, 72) the edges are 0, 200, 272 and
    // 600. The first and last bands are dark all across; the middle one is dark from 0 to 100 and
    // from 168 to 800. No two dark pieces overlap, which would show as a darker patch.
    std::vector<double> edges = {0, height};
    for (const auto& a : _cutOuts) {
        edges.push_back(std::clamp(a.top(), 0.0, height));
        edges.push_back(std::clamp(a.bottom(), 0.0, height));
    }
    std::sort(edges.begin(), edges.end());
    // Gems in one row share their edges; without this, equal edges would make bands of no height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    auto dark = [this](double x, double y, double w, double h) {
        if (w <= 0 || h <= 0) return;
        auto quad = engine::Quad::create(w, h, 0x000000);
        quad->setAlpha(DIM_ALPHA);
        quad->setPosition(x, y);
        _dim->addChild(quad);
    };
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double top = edges[i], bottom = edges[i + 1];
        std::vector<std::pair<double, double>> lit;
        // Since every area's edges are also band edges, an area covers a band's full height or
        // none of it, and this test misses no partial overlap.
        for (const auto& a : _cutOuts)
            if (a.top() <= top && a.bottom() >= bottom) lit.emplace_back(std::max(0.0, a.left()), std::min(width, a.right()));
        std::sort(lit.begin(), lit.end());
        // x is how far the band is done. For lit spans 100 to 168 and 150 to 218, the first dark
        // piece is 0 to 100; the second would be 18 below zero in width and is dropped, and the
        // rest starts at 218. Taking the larger value keeps a span inside another from moving x
        // back.
        double x = 0;
        for (const auto& [from, to] : lit) {
            dark(x, top, from - x, bottom - top);
            x = std::max(x, to);
        }
        dark(x, top, width - x, bottom - top);
    }
}

void TutorialController::showArrow(const TutorialStep& step) {
    // The text holds a direction and, optionally, a motion, split by colons. By default the arrow
    // stands outside the bounds of all lit areas, on the side its direction names.
    const auto parts = TutorialStep::split(*step.arrow(), ':');
    engine::Rectangle lit = boundsOf(_cutOuts);
    double gap = ARROW_GAP;
    engine::Point point{lit.x + lit.width / 2, lit.y + lit.height / 2};
    if (step.highlight() == std::string("HIGHLIGHT_HINT")) {
        const auto& refill = _engine->engineSettings()->refillLogic();
        const std::string type = step.highlightParam(0).value_or(std::string());
        const auto move = refill ? refill->getMovesCreatingGroupsOfTypeAndGroup(type, std::atoi(step.highlightParam(1).value_or("0").c_str()))
                                 : std::vector<BlockList>{};
        if (!move.empty() && move[0].size() >= 2) {
            point = _layer->globalToLocal(move[0][1]->globalCoordinates());
            // For a hint the arrow aims at one gem, the second of the move's first group, and
            // stands half a cell from its centre. The gap of 0 also serves as the sign that a move
            // was found, which the test below relies on.
            gap = 0;
            lit = {0, 0, CELL, CELL};
        }
    }
    // Nothing lit and no move to point at: an arrow would point at the screen's corner.
    if (_cutOuts.empty() && gap != 0) return;
    playSound("TutorialText", false);
    double rotation = 0;
    // With lit bounds from x 90 to 350, the left arrow stands at 220 - 130 - 32 = 58, which is 32
    // outside the edge. Any direction other than left, right and top is placed below.
    if (parts[0] == "ARROW_LEFT") {
        rotation = PI;
        point.x -= lit.width / 2 + gap;
    } else if (parts[0] == "ARROW_RIGHT") {
        point.x += lit.width / 2 + gap;
    } else if (parts[0] == "ARROW_TOP") {
        rotation = -PI / 2;
        point.y -= lit.height / 2 + gap;
    } else {
        rotation = PI / 2;
        point.y += lit.height / 2 + gap;
    }
    _arrow->setPosition(point.x, point.y);
    _arrow->setRotation(rotation);
    _arrow->setVisible(true);
    _arrow->setAlpha(0);
    const auto& clock = JugglerController::instance().tutorial();
    if (!clock) {
        _arrow->setAlpha(1);
        return;
    }
    auto fade = engine::Tween::create(_arrow, 0.5);
    fade->fadeTo(1);
    fade->setDelay(0.2);
    clock->add(fade);
    // The motion needs all four parts: the second is the distance up, the third the distance to
    // the right, in steps of 64, and the fourth tells whether it runs back. "ARROW_TOP:1:2:true"
    // starts the icon at (128, -64) within the holder and brings it to (0, 0) in two seconds, over
    // and over until hideArrow removes it.
    if (parts.size() > 3 && _arrow->numChildren() > 0) {
        auto icon = _arrow->getChildAt(0);
        icon->setPosition(std::atof(parts[2].c_str()) * ARROW_STEP, -std::atof(parts[1].c_str()) * ARROW_STEP);
        auto motion = engine::Tween::create(icon, 2, "easeOut");
        motion->moveTo(0, 0);
        motion->setRepeatCount(9999999);
        motion->setReverse(parts[3] == "true");
        clock->add(motion);
    }
}

// Holder and icon have tweens of their own, so both are removed; the icon's repeated motion would
// otherwise go on running on the clock while hidden.
void TutorialController::hideArrow() {
    if (!_arrow) return;
    _arrow->setVisible(false);
    if (const auto& clock = JugglerController::instance().tutorial()) {
        clock->removeTweens(_arrow);
        if (_arrow->numChildren() > 0) clock->removeTweens(_arrow->getChildAt(0));
    }
}

void TutorialController::chargeSpells(const TutorialStep& step) {
    PlayerManager* players = _minigame->playerManager();
    const auto player = players ? players->currentPlayer() : nullptr;
    if (!player) return;
    // The first parameter is the kind of spell, the second the fraction: with none, all the
    // current player's spells are charged with 1.0; with "offensive" and "0.5" only the offensive
    // ones, with 0.5.
    const auto* params = step.commandParams("CHARGE_PLAYER_SPELL");
    const std::string use = params && !params->empty() ? (*params)[0] : std::string("ANY");
    const double fraction = params && params->size() > 1 ? std::atof((*params)[1].c_str()) : 1.0;
    for (const auto& spell : player->spells())
        if (use == "ANY" || spell->abilityUseType() == use) spell->forceCharge(fraction);
}

void TutorialController::playSound(const std::string& name, bool voiceOver) {
    SoundProxy* sounds = _minigame ? _minigame->soundProxy() : nullptr;
    if (!sounds) return;
    if (voiceOver) {
        // Kept so that the next step or clean can stop a voice-over that is still speaking. The
        // short sounds below are not kept and play out.
        _voiceOver = sounds->playSoundByName(name);
        return;
    }
    // The variations take turns: the tutorial draws no random numbers at all.
    static constexpr int TEXT_SOUNDS = 7, SPOTLIGHT_SOUNDS = 3;
    const int variations = name == "TutorialText" ? TEXT_SOUNDS : SPOTLIGHT_SOUNDS;
    int& turn = name == "TutorialText" ? _textSoundTurn : _spotlightSoundTurn;
    // Counts from 1 up to the number of variations and starts again: for the text sound 6 is
    // followed by 7 and 7 by 1. Each of the two sounds has its own count, and its number is added
    // to the name.
    turn = turn % variations + 1;
    sounds->playSoundByName(name + std::to_string(turn), true);
}

// The box stands over its 1 x 1 anchor, the text centred on it on a dark backing; the continue
// button stands at the screen's bottom right wherever the box is.
void TutorialController::buildTextBox() {
    constexpr double TEXT_WIDTH = 420, TEXT_HEIGHT = 90, MARGIN = 20;
    _textBox = engine::Sprite::create();
    _textBox->setVisible(false);
    _textAnchor = engine::Quad::create(1, 1, 0xFFFFFF);
    _textAnchor->setAlpha(0);
    _textBox->addChild(_textAnchor);
    // The pivot is the middle of the 1 x 1 anchor, so the box's position is the anchor's centre.
    // placeTextBox adds 0.5 to the button's place to make up for it.
    _textBox->setPivotX(0.5);
    _textBox->setPivotY(0.5);
    auto backing = engine::Quad::create(TEXT_WIDTH + 2 * MARGIN, TEXT_HEIGHT + 2 * MARGIN, 0x1B1530);
    backing->setAlpha(0.88);
    backing->setPosition(-TEXT_WIDTH / 2 - MARGIN, -TEXT_HEIGHT / 2 - MARGIN);
    backing->setTouchable(false);
    _textBox->addChild(backing);
    _textField = CustomTextField::create(TEXT_WIDTH, TEXT_HEIGHT, {}, "OpenSans-Light", 20, 0xFFFFFF);
    _textField->setAutoScale(true);
    _textField->setTouchable(false);
    _textField->setPosition(-TEXT_WIDTH / 2, -TEXT_HEIGHT / 2);
    _textBox->addChild(_textField);
    _continueButton = engine::Button::create(Text::byKey("BUTTON-OK"));
    _continueButton->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    _continueButton->setSize(180, 60);
    _continueButton->setVisible(false);
    std::weak_ptr<TutorialController> weak = weak_from_this();
    _continueButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto self = weak.lock()) self->continueTutorial();
    });
    // As a child of the box the button is seen only while the box is, fades with it, and has its
    // position counted from it.
    _textBox->addChild(_continueButton);
    _textBox->addEventListener(engine::TouchEvent::TOUCH, [weak](engine::TouchEvent& event) {
        if (auto self = weak.lock()) self->onTextBoxTouch(event);
    });
    _layer->addChild(_textBox);
}

void TutorialController::showText(const std::string& text) {
    _textBox->setVisible(true);
    _layer->addChild(_textBox);  // on top
    _textField->setMarkedText(text);
    placeTextBox();
    const auto& clock = JugglerController::instance().tutorial();
    if (!clock) return;
    // An earlier text's fade may still be running and would work against the new one. The new text
    // is fully visible after 0.8 seconds, the delay of 0.6 and the fade of 0.2; without the clock
    // it shows at once.
    clock->removeTweens(_textBox);
    _textBox->setAlpha(0);
    auto fade = engine::Tween::create(_textBox, 0.2, "easeOut");
    fade->fadeTo(1);
    fade->setDelay(0.6);
    std::weak_ptr<TutorialController> weak = weak_from_this();
    fade->onComplete([weak] {
        if (auto self = weak.lock()) self->playSound("TutorialText", false);
    });
    clock->add(fade);
}

// Over a spotlight the box climbs from near the bottom in steps of 70 until its anchor is clear
// of the lit areas; with every height taken it stays at the highest tried.
void TutorialController::placeTextBox() {
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    auto toLayer = [this](double x, double y) {
        // Off the stage the layer stands where the screen does.
        return _layer->stage() ? _layer->globalToLocal({x, y}) : engine::Point{x, y};
    };
    engine::Point at = toLayer(LayoutHelper::getCenterX(), height / 2);
    // Without a dim the box stays in the middle of the screen. With one, on a screen 600 high, the
    // heights tried are 340, 270, 200 and 130. The test uses the bounds of all areas together, so
    // a gap between two lit areas counts as taken.
    if (dimVisible()) {
        const engine::Rectangle lit = boundsOf(_cutOuts);
        for (double y = height - 260; y > 80; y -= 70) {
            at = toLayer(LayoutHelper::getCenterX(), y);
            const engine::Rectangle anchor{at.x - 0.5, at.y - 0.5, 1, 1};
            if (_cutOuts.empty() || !anchor.intersects(lit)) break;
        }
    }
    _textBox->setPosition(at.x, at.y);
    const engine::Point corner = toLayer(width - 193, height - 74);
    // Takes the box's own place away again, so the button stays in the corner. With the box at
    // (400, 300) on a screen of 800 by 600 and no shift, the corner is (607, 526) and the button's
    // place in the box (207.5, 226.5).
    _continueButton->setPosition(corner.x - at.x + 0.5, corner.y - at.y + 0.5);
}

void TutorialController::showContinueButton(bool shown) {
    if (!_continueButton) return;
    // Only showing sets the time; the reading delay in onTextBoxTouch is counted from here.
    if (shown) _continueTime = tutorialMilliseconds();
    _continueButton->setVisible(shown);
}

// A touch ending on the box goes on, once the box has stood long enough to be read (a tap
// meant for what was there before does not skip it).
void TutorialController::onTextBoxTouch(engine::TouchEvent& event) {
    if (!event.getTouch(*_textBox, engine::TouchPhase::Ended)) return;
    if (event.getTouch(*_continueButton)) return;  // the button's own trigger goes on, once
    // Shown at 5000, the box ignores a touch at 6200 and accepts one at 6201. The button has no
    // such wait, since it goes on through its own listener.
    if (tutorialMilliseconds() - _continueTime <= 1200) return;
    event.stopPropagation();
    continueTutorial();
}

// Time on the tutorial clock, not real time, in milliseconds; 0 when there is no such clock.
double TutorialController::tutorialMilliseconds() const {
    const auto& clock = JugglerController::instance().tutorial();
    return clock ? clock->elapsedTime() * 1000 : 0;
}

void TutorialController::onResize() {
    if (!_started || _cleaned || !_layer) return;
    // Read before the dim is hidden below, since it decides whether the spotlight is built again.
    const bool dimWasVisible = dimVisible();
    _layer->setX(-LayoutHelper::getShiftX());
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    _inputOverlay->setWidth(width + 2);
    _inputOverlay->setHeight(height + 2);
    // A fade in progress is cut off and the alpha set to 1, or the dim would stay at whatever
    // strength the fade had reached.
    if (const auto& clock = JugglerController::instance().tutorial()) clock->removeTweens(_dim);
    _dim->setAlpha(1);
    _dim->setVisible(false);
    _cutOuts.clear();
    drawDim();
    if (dimWasVisible && _highlightStep) {
        // The board may have moved: the cut-outs are taken anew where the lit things now stand.
        const auto step = _highlightStep;
        const engine::Value data = _highlightData;
        // The step's own lock stands; the spotlight's unlocking was for its first build.
        const bool locked = _locked;
        buildSpotlight(step, data, false);
        setLocked(locked);
    }
    // The arrow and the text box come after the spotlight, as both are placed by the new areas.
    // Hiding the arrow first removes its old tweens before showArrow adds new ones.
    if (arrowVisible() && _highlightStep && _highlightStep->arrow()) {
        hideArrow();
        showArrow(*_highlightStep);
    }
    if (textBoxVisible()) placeTextBox();
}

// Hides the layer as a whole and leaves the parts' own visible flags alone, so the dim, arrow and
// text box come back as they were and their queries give the same answers while covered.
void TutorialController::setCovered(bool covered) {
    if (_layer) _layer->setVisible(!covered);
}

bool TutorialController::covered() const { return _layer && !_layer->visible(); }

bool TutorialController::textBoxVisible() const { return _textBox && _textBox->visible(); }

bool TutorialController::dimVisible() const { return _dim && _dim->visible(); }
bool TutorialController::arrowVisible() const { return _arrow && _arrow->visible(); }

// trigger empties the holder before it adds a card, so the first child is the only one.
std::shared_ptr<engine::DisplayObject> TutorialController::shownCard() const {
    return _cardHolder && _cardHolder->numChildren() > 0 ? _cardHolder->getChildAt(0) : nullptr;
}

// Collects the voice-over names of each step and of its alternative, in list order. A sound used
// twice is listed twice, and empty names are left out.
std::vector<std::string> TutorialController::findSoundsInSteps(const std::vector<TutorialSteps>& lists) {
    std::vector<std::string> sounds;
    for (const auto& list : lists)
        for (const auto& step : list) {
            if (step->sound() && !step->sound()->empty()) sounds.push_back(*step->sound());
            if (step->ifStep() && step->ifStep()->sound() && !step->ifStep()->sound()->empty())
                sounds.push_back(*step->ifStep()->sound());
        }
    return sounds;
}

// Also run by the destructor; a second call does nothing. The flag is set first, so that callbacks
// set off by the cleaning itself find the controller closed. Called before init, it leaves a
// controller that init will refuse to start.
void TutorialController::clean() {
    if (_cleaned) return;
    _cleaned = true;
    if (_engine && _engineListener) _engine->eventDispatcher()->removeEventListener(_engineListener);
    if (_resizeListener) CustomEventDispatcher::instance().removeEventListener(_resizeListener);
    _resizeListener = 0;
    if (const auto& clock = JugglerController::instance().tutorial()) {
        clock->remove(_delayCall);
        if (_dim) clock->removeTweens(_dim);
        if (_textBox) clock->removeTweens(_textBox);
    }
    _highlightStep.reset();
    stopWaitingForTheBoard();
    hideArrow();
    if (!_started) return;
    // Balances a PAUSE whose RESUME step was not reached; otherwise whatever stopped on PAUSE
    // would not be told to go on.
    if (_paused) {
        _paused = false;
        CustomEventDispatcher::instance().dispatchEventWith(RESUME);
    }
    if (_voiceOver) _voiceOver->stop();
    _voiceOver.reset();
    if (_cardListened) _cardListened->removeEventListener(_cardListener);
    _cardListened.reset();
    if (_layer) {
        _layer->removeChildren(0, -1, true);
        _layer->removeFromParent(true);
    }
    _layer.reset();
    // These are not owned, only forgotten. The null checks in methods such as continueTutorial,
    // freezeAll and playSound then turn late calls into no-ops.
    _engine = nullptr;
    _container = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
