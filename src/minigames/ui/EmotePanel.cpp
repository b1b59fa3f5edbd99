/*
 * Turns a wheel button or a digit key into an emote: chooseEmotion applies the cooldown, draws a
 * variation and hands it to showEmote, which fills a bubble and plays a voice line. The choice
 * then either goes out as an event or, in single player, may schedule an answer from the computer.
 * A peer's emote enters through remoteEmotion, is checked there and ends in the same showEmote
 * with the opponent's table. init has to come first, since it builds the children that the other
 * methods test for or use; clean drops them and lets init run again. Tweens and delayed calls
 * capture weak pointers, so a callback that outlives the panel does nothing.
 */
#include "minigames/ui/EmotePanel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/text/TextFormat.h"
#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "minigames/interfaces/ICharacterAnimation.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/players/Player.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {

constexpr std::uint32_t FIRST_DIGIT_KEY = 49;  // "1" of the main row
constexpr double WHEEL_RADIUS_X = 90;
constexpr double WHEEL_RADIUS_Y = 75;
// Degrees for slot 0 before its correction. With the corrections the slots land on the angles
// listed in EMOTIONS: slot 0 gives 250 + 3 = 253 for "joke", slot 3 gives 135 + 250 + 4 = 389,
// which is 29 for "laugh".
constexpr double WHEEL_FIRST_ANGLE = 250;
constexpr std::array<double, 8> SLOT_CORRECTION = {3, -2, -2, 4, 2, -2, -2, 4};
constexpr double FADE_SECONDS = 0.1;
// Each button starts this much after the one before it, so the eighth begins at 0.14 s and the
// whole fade lasts 0.24 s.
constexpr double FADE_STAGGER = 0.02;

// A button that a touch hits only near its centre: the wheel's buttons stand close together.
class CircleButton final : public engine::Button {
public:
    // The distance is taken from the middle of the button's own box, so a corner of a wide picture
    // no longer counts as a hit. A point exactly on the radius still goes on to the base test,
    // which can refuse it too.
    engine::DisplayObject* hitTest(const engine::Point& localPoint) override {
        const double dx = localPoint.x - width() / 2;
        const double dy = localPoint.y - height() / 2;
        if (std::hypot(dx, dy) > EmotePanel::BUTTON_TOUCH_RADIUS) return nullptr;
        return engine::Button::hitTest(localPoint);
    }
};

// Makes a new image for each button state over one shared texture, so tint and shift of one state
// leave the others alone. Without a tint the image keeps its default colour.
std::shared_ptr<engine::Image> skin(const std::shared_ptr<engine::Texture>& texture, std::optional<std::uint32_t> tint,
                                    double shift) {
    auto image = engine::Image::create(texture);
    if (tint) image->setColor(*tint);
    // A positive shift lifts the picture.
    image->setPivotY(shift);
    return image;
}

std::string emotionWarning(std::string_view part, std::string_view emotion, int variation, bool opponent) {
    return "Can't find  " + std::string(part) + "  for emotion: " + std::string(emotion) + " variation: " +
           std::to_string(variation) + " opponent: " + (opponent ? "true" : "false");
}

}  // namespace

EmotePanel::EmotePanel() = default;

EmotePanel::~EmotePanel() = default;

// The result points into the constexpr table, so it and its string views stay valid for the whole
// program. The match is exact and case-sensitive; an unknown name gives null, which callers use as
// their validity check.
const EmotePanel::Emotion* EmotePanel::find(std::string_view emotion) {
    for (const Emotion& entry : EMOTIONS)
        if (entry.name == emotion) return &entry;
    return nullptr;
}

// In seconds, while nowMs counts milliseconds: comparisons between the two need the factor 1000.
// It is read afresh at each use, so a configuration that arrives later takes effect without
// another init.
double EmotePanel::emoteDelay() const {
    const auto& config = ResourceManager::config();
    return config ? config->emoteDelay() : DEFAULT_EMOTE_DELAY;
}

double EmotePanel::nowMs() const { return engine::Clock::source().msSinceStart(); }

void EmotePanel::init(const std::shared_ptr<Player>& player, engine::Value ownEmotions, engine::Value opponentEmotions,
                      bool singlePlayer) {
    // A second call changes nothing until clean has cleared the flag; otherwise the children and
    // the key listener would be added twice.
    if (_initialised) return;
    _initialised = true;
    _player = player;
    if (player) _headOffset = LayoutHelper::getHeadAnimationOffset(player->heroType());
    // Anything but an object becomes an empty one, so later lookups simply find no messages or
    // sounds and end in a warning.
    _ownEmotions = ownEmotions.isObject() ? std::move(ownEmotions) : engine::Value::object();
    _opponentEmotions = opponentEmotions.isObject() ? std::move(opponentEmotions) : engine::Value::object();
    _singlePlayer = singlePlayer;
    _lastOwnEmote.reset();

    // The show button has to exist before buildWheel, which reads its position as the wheel's
    // first place.
    buildShowButton();
    buildBubble(true);
    buildBubble(false);
    buildWheel();

    if (engine::Stage* stage = this->stage()) {
        // The stage is remembered weakly because clean must remove the key listener from this same
        // stage. When the panel is not on a stage yet, no listener is added and the digit keys do
        // nothing.
        _listenedStage = stage->weak_from_this();
        std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
        _stageKeys = stage->addEventListener(engine::KeyboardEvent::KEY_DOWN, [weak](engine::KeyboardEvent& key) {
            if (auto self = weak.lock()) self->onStageKey(key.keyCode());
        });
    }
}

void EmotePanel::buildShowButton() {
    _showButton = engine::Button::create();
    // Styled by the theme, the area would take the menu button's skins (120 x 48) for its hover
    // and down states: after a mouse click it shrank to them, and a second click missed it.
    _showButton->setStyleName(ThemeNames::NONE);
    _showButton->setHasLabelTextRenderer(false);
    // Gives the button its skin and thereby its size; the same method resizes it later, when the
    // stage changes.
    fitToStage();
    // The area is there for taps alone and is not meant to be seen.
    _showButton->setAlpha(0);
    _showButton->setPosition(40, 90);
    std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
    _showButton->addEventListener(engine::Button::EVENT_TRIGGERED, [weak] {
        if (auto self = weak.lock()) self->toggleWheel();
    });
    addChild(_showButton);
}

// Replaces the skin instead of resizing it. A modifier of 1 gives a height of 464 - 100 = 364, a
// modifier of 0 the full 464. Before init and after clean there is no button and the call does
// nothing.
void EmotePanel::fitToStage() {
    if (!_showButton) return;
    _showButton->setDefaultSkin(engine::Quad::create(224, 464 - 100 * LayoutHelper::getAspectRatioModifier(), 0));
}

void EmotePanel::followHero(double offset) {
    if (_wheel) _wheel->setY(_wheel->y() + offset);
}

// Slot 0 is the left, own side and slot 1 the opponent's; the other methods index with the same
// expression. The bubble is left hidden at a tenth of its size, which is where the grow tween of
// showText starts and where its shrink tween ends.
void EmotePanel::buildBubble(bool leftSide) {
    Bubble& bubble = _bubbles[leftSide ? 0 : 1];
    bubble.root = engine::DisplayObjectContainer::create();
    bubble.root->setTouchable(false);
    if (auto texture = GameAssetManager::instance().getTexture(BUBBLE_TEXTURE, GameAssetManager::COMMON)) {
        // The rectangle is the part that stretches: 8 by 8 units starting at (15, 14). The borders
        // around it keep their size when the picture is widened to 340.
        auto background = engine::Scale9Image::create(texture, engine::Rectangle{15, 14, 8, 8});
        background->setWidth(340);
        background->setHeight(65);
        background->setPosition(-5, -7);
        bubble.root->addChild(background);
    }
    engine::TextFormat format;
    format.font = std::string(FONT);
    format.size = 18;
    format.color = 0xFFFFFF;
    bubble.text = engine::TextField::create(330, 50, {}, format);
    bubble.text->setAutoScale(true);
    bubble.root->addChild(bubble.text);
    if (auto arrow = GameAssetManager::instance().getTexture(BUBBLE_ARROW_TEXTURE, GameAssetManager::COMMON)) {
        auto pointer = engine::Image::create(arrow);
        pointer->setPosition(leftSide ? 5 : 260, 48);
        bubble.root->addChild(pointer);
    }
    const engine::Point place = LayoutHelper::getEmoteBubblePosition(leftSide);
    // Scaled about the pointer's tip.
    const engine::Point pivot = leftSide ? engine::Point{32, 63} : engine::Point{300, 63};
    bubble.root->setPivot(pivot.x, pivot.y);
    // Adding the pivot to the place cancels its effect at full size: the left bubble, with pivot
    // (32, 63), stands at place + (32, 63), so its own origin falls exactly on place once the
    // scale is 1.
    bubble.root->setPosition(place.x + pivot.x, place.y + pivot.y);
    bubble.root->setScale(0.1);
    bubble.root->setVisible(false);
    addChild(bubble.root);
}

void EmotePanel::buildWheel() {
    _wheel = engine::DisplayObjectContainer::create();
    _wheel->setVisible(false);
    // A fallback place, kept when openWheel finds no hero or no head bone.
    _wheel->setPosition(_showButton->x(), _showButton->y());
    std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
    for (std::size_t slot = 0; slot < SLOT_ORDER.size(); ++slot) {
        // Used below without a null check, so each name in SLOT_ORDER must also stand in EMOTIONS.
        const Emotion* emotion = find(SLOT_ORDER[slot]);
        auto button = std::make_shared<CircleButton>();
        // The emote pictures are the skins: the theme's would replace them.
        button->setStyleName(ThemeNames::NONE);
        button->setHasLabelTextRenderer(false);
        if (auto texture = BlockAssets::instance().getTexture(emotion->texture)) {
            button->setDefaultSkin(skin(texture, 0xCACACA, 0));
            button->setHoverSkin(skin(texture, std::nullopt, 2));
            button->setDownSkin(skin(texture, 0x999999, -2));
            button->setDisabledSkin(skin(texture, 0x666666, -2));
            // With the pivot in the middle of the picture, the position set below is the button's
            // centre and not its corner.
            button->setPivot(texture->width() / 2, texture->height() / 2);
        }
        // Slot 1 gives 45 + 250 - 2 = 293 degrees, the angle of "ops". Its centre lies at about
        // (35, -69), to the upper right because y grows downward. The two radii differ, so the
        // ring is an ellipse wider than it is tall.
        const double angle = (static_cast<double>(slot) / 8 * 360 + WHEEL_FIRST_ANGLE + SLOT_CORRECTION[slot]) *
                             std::numbers::pi / 180;
        button->setPosition(std::cos(angle) * WHEEL_RADIUS_X, std::sin(angle) * WHEEL_RADIUS_Y);
        button->setAlpha(0);
        // The captured name is a view into the constexpr table and so outlives the listener. The
        // wheel closes first, whether or not chooseEmotion then accepts the choice.
        button->addEventListener(engine::Button::EVENT_TRIGGERED, [weak, name = emotion->name] {
            auto self = weak.lock();
            if (!self) return;
            self->closeWheel();
            self->chooseEmotion(name);
        });
        _buttons[slot] = button;
        _wheel->addChild(button);
    }
    addChild(_wheel);
}

// Not the same as _wheelOpen: during the fade-out the wheel is still visible although it already
// counts as closed.
bool EmotePanel::wheelVisible() const { return _wheel && _wheel->visible(); }

// Also false before init and after clean, when the slots are empty.
bool EmotePanel::buttonsEnabled() const {
    return std::all_of(_buttons.begin(), _buttons.end(), [](const auto& button) { return button && button->isEnabled(); });
}

void EmotePanel::toggleWheel() {
    if (!_initialised) return;
    // Decided by the flag and not by visibility, so a tap during the fade-out opens the wheel
    // again.
    if (_wheelOpen) closeWheel();
    else openWheel();
}

void EmotePanel::setButtonsEnabled(bool enabled) {
    for (const auto& button : _buttons)
        if (button) button->setEnabled(enabled);
}

void EmotePanel::openWheel() {
    if (!_wheel) return;
    _wheelOpen = true;
    _wheel->setVisible(true);
    Debug::log("emote wheel open");
    // Before the first own emote the full delay counts as elapsed, so the buttons are enabled.
    // With a delay of 5 s and an emote 2 s ago, they are disabled and the call below is set for
    // the remaining 3 s.
    const double sinceLast = _lastOwnEmote ? (nowMs() - *_lastOwnEmote) / 1000 : emoteDelay();
    if (sinceLast < emoteDelay()) {
        setButtonsEnabled(false);
        // An earlier opening may have left a call waiting; cancelling it keeps a single one
        // pending.
        if (auto call = _enableCall.lock()) call->cancel();
        if (const auto& menu = JugglerController::instance().menu()) {
            std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
            _enableCall = menu->delayCall(
                [weak] {
                    if (auto self = weak.lock()) self->setButtonsEnabled(true);
                },
                emoteDelay() - sinceLast);
        }
    } else {
        setButtonsEnabled(true);
    }
    // The hero is looked up through the player's view each time: the view owns it.
    auto player = _player.lock();
    ICharacterAnimation* hero = player && player->view() ? player->view()->getAnim() : nullptr;
    if (hero) {
        const std::string head = hero->headBone();
        if (auto bone = head.empty() ? std::nullopt : hero->boneWorldPosition(head)) {
            const engine::Point at = hero->position();
            // The lower limits keep the ring clear of the left and top edges when the head is near
            // them: at x = 130 with a radius of 90, no button's centre lies left of 40.
            _wheel->setPosition(std::max(130.0, at.x + bone->x + _headOffset.x),
                                std::max(160.0, at.y + bone->y + _headOffset.y));
        }
    }
    if (const auto& clock = JugglerController::instance().gameplay()) {
        for (std::size_t slot = 0; slot < _buttons.size(); ++slot) {
            // Drops what is left of a fade-out from a wheel closed a moment ago, which would
            // otherwise work against the fade-in.
            clock->removeTweens(_buttons[slot]);
            clock->tween(_buttons[slot], FADE_SECONDS, {{engine::TweenProperties::ALPHA, 1}})
                ->setDelay(FADE_STAGGER * static_cast<double>(slot));
        }
    }
    // A tap beside the panel does not reach the panel itself, so the listener that closes the
    // wheel sits on the parent. Any earlier one is removed first, so that at most one is
    // registered.
    if (auto* parentContainer = parent()) {
        auto shared = std::static_pointer_cast<engine::DisplayObjectContainer>(parentContainer->shared_from_this());
        if (_parentTouch && !_listenedParent.expired())
            if (auto listened = _listenedParent.lock()) listened->removeEventListener(_parentTouch);
        _listenedParent = shared;
        std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
        _parentTouch = shared->addEventListener(engine::TouchEvent::TOUCH, [weak](engine::Event& event) {
            if (auto self = weak.lock()) self->onParentTouch(event);
        });
    }
}

void EmotePanel::onParentTouch(engine::Event& event) {
    auto* touch = dynamic_cast<engine::TouchEvent*>(&event);
    if (!touch || !_wheelOpen) return;
    // Touches on the panel are left to its own buttons. Closing here on a tap of the show button
    // as well could let toggleWheel find the wheel closed and open it again.
    if (touch->getTouchOutside(*this, engine::TouchPhase::Ended)) closeWheel();
}

// May be called when the wheel is already closed: the listener id is 0 by then, and the buttons
// just fade towards the alpha they have.
void EmotePanel::closeWheel() {
    if (!_wheel) return;
    if (_wheelOpen) Debug::log("emote wheel closed");
    _wheelOpen = false;
    if (auto listened = _listenedParent.lock(); listened && _parentTouch) listened->removeEventListener(_parentTouch);
    _parentTouch = 0;
    _listenedParent.reset();
    const auto& clock = JugglerController::instance().gameplay();
    // With no clock to run a fade, the wheel disappears at once.
    if (!clock) {
        _wheel->setVisible(false);
        return;
    }
    std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
    for (std::size_t slot = 0; slot < _buttons.size(); ++slot) {
        clock->removeTweens(_buttons[slot]);
        auto fade = clock->tween(_buttons[slot], FADE_SECONDS, {{engine::TweenProperties::ALPHA, 0}});
        fade->setDelay(FADE_STAGGER * static_cast<double>(slot));
        // The last button has the longest delay and finishes after the others, so it alone hides
        // the wheel. The flag is checked again on completion because the wheel may have been
        // opened in the meantime.
        if (slot + 1 == _buttons.size())
            fade->onComplete([weak] {
                auto self = weak.lock();
                if (self && !self->_wheelOpen && self->_wheel) self->_wheel->setVisible(false);
            });
    }
}

void EmotePanel::onStageKey(std::uint32_t keyCode) {
    // Accepts the codes 49 to 56 and ignores the rest; the lower bound also protects the unsigned
    // subtraction below. Code 51, the digit 3, gives index 2, which is "ops".
    if (keyCode < FIRST_DIGIT_KEY || keyCode >= FIRST_DIGIT_KEY + EMOTIONS.size()) return;
    chooseEmotion(EMOTIONS[keyCode - FIRST_DIGIT_KEY].name);
}

// Picks an index into the messages: with three of them a draw of 0.5 gives floor(1.5) = 1. Without
// messages the result is 0, which showEmote then finds out of range and reports. The same index
// selects the sound, so the two lists have to run in parallel.
int EmotePanel::drawVariation(const engine::Value& emotions, std::string_view emotion) const {
    const engine::Value messages = emotions.get(emotion).get("messages");
    const std::size_t count = messages.isArray() ? messages.size() : 0;
    return static_cast<int>(std::floor(engine::UnseededRandom::next() * static_cast<double>(count)));
}

void EmotePanel::chooseEmotion(std::string_view emotion) {
    if (!_initialised || !find(emotion)) return;
    const double now = nowMs();
    // No cooldown before the first own emote, however soon after the program started.
    if (_lastOwnEmote && now - *_lastOwnEmote < emoteDelay() * 1000) return;
    // Stamped before anything is shown, so an emote whose text or sound is missing uses up the
    // cooldown as well.
    _lastOwnEmote = now;
    const int variation = drawVariation(_ownEmotions, emotion);
    showEmote(true, _ownEmotions, emotion, variation);
    if (_singlePlayer) {
        processOpponentResponse(emotion);
        return;
    }
    // What goes out is the emotion's name and the index, not the text; the receiving side looks
    // both up in its own tables.
    dispatchEventWith(SEND_EMOTION, false,
                      engine::Value::object({{"type", engine::Value(std::string(emotion))}, {"variation", variation}}));
}

void EmotePanel::processOpponentResponse(std::string_view emotion) {
    // A draw of 0.2 becomes 20 and is answered, a draw of 0.5 becomes 50 and is not: about one
    // emote in three gets a reply.
    if (engine::UnseededRandom::next() * 100 >= RESPONSE_CHANCE) return;
    // Spread evenly between the two limits; a draw of 0.5 waits 3.5 s.
    const double delay = RESPONSE_TIME_MIN + engine::UnseededRandom::next() * (RESPONSE_TIME_MAX - RESPONSE_TIME_MIN);
    const Emotion* known = find(emotion);
    // Only one answer is remembered: a later one changes what a waiting call shows.
    _pendingAnswer = std::string(known ? known->answer : std::string_view("greeting"));
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) return;
    std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
    _answerCall = clock->delayCall(
        [weak] {
            if (auto self = weak.lock()) self->emoteResponseHandler();
        },
        delay);
}

void EmotePanel::emoteResponseHandler() {
    // Empty when no answer was ever chosen or clean has cleared it.
    if (_pendingAnswer.empty()) return;
    showEmote(false, _opponentEmotions, _pendingAnswer, drawVariation(_opponentEmotions, _pendingAnswer));
}

void EmotePanel::remoteEmotion(const engine::Value& payload) {
    if (!_initialised) return;
    const engine::Value type = payload.get("type");
    const engine::Value variation = payload.get("variation");
    // A missing variation is allowed and counts as 0 further down. The finite, whole and size
    // tests make the later cast to int exact and in range: 2.5 and 1e6 are refused, while -1
    // passes here and ends in showEmote's warnings.
    const bool wholeVariation = variation.isUndefined() ||
                                (variation.isNumber() && std::isfinite(variation.toNumber()) &&
                                 variation.toNumber() == std::trunc(variation.toNumber()) &&
                                 std::abs(variation.toNumber()) < 1e6);
    // A refused payload leaves the cooldown untouched, so it cannot delay a valid emote that
    // follows.
    if (!payload.isObject() || !type.isString() || !find(type.toText()) || !wholeVariation) {
        Debug::warning("An emote from the opponent was refused: " + engine::Json::stringify(payload));
        return;
    }
    const double now = nowMs();
    // Dropped emotes do not restart the cooldown: with 5 s and arrivals at 0, 3 and 6 s, the first
    // and the third are shown.
    if (_lastRemoteEmote && now - *_lastRemoteEmote < emoteDelay() * 1000) {
        // Logged once per burst: a flooding peer must not flood the log either.
        if (_droppedRemote++ == 0) Debug::warning("Emotes from the opponent come faster than one per cooldown: dropped");
        return;
    }
    _lastRemoteEmote = now;
    _droppedRemote = 0;
    showEmote(false, _opponentEmotions, type.toText(), variation.isUndefined() ? 0 : static_cast<int>(variation.toNumber()));
}

// Text and sound are checked separately, so one still appears when the other is missing. With
// three entries the indexes 0 to 2 are accepted; others lead to a warning.
void EmotePanel::showEmote(bool leftSide, const engine::Value& emotions, std::string_view emotion, int variation) {
    const engine::Value entry = emotions.get(emotion);
    const engine::Value messages = entry.get("messages");
    const engine::Value sounds = entry.get("sounds");
    const bool opponent = !leftSide;
    if (variation >= 0 && messages.isArray() && static_cast<std::size_t>(variation) < messages.size())
        showText(leftSide, Text::byKey(messages.at(static_cast<std::size_t>(variation)).toText()));
    else Debug::warning(emotionWarning("message", emotion, variation, opponent));
    if (variation >= 0 && sounds.isArray() && static_cast<std::size_t>(variation) < sounds.size()) {
        const auto& voice = AccountCache::instance().voTransform();
        SoundManager::instance().playSound(engine::Value::object({
            {"name", sounds.at(static_cast<std::size_t>(variation)).toText()},
            {"sceneName", std::string(SOUND_SCENE)},
            {"group", std::string(VOICE_GROUP)},
            {"transform", voice ? voice->volume : 1.0},
        }));
    } else {
        Debug::warning(emotionWarning("sound", emotion, variation, opponent));
    }
}

void EmotePanel::showMessage(bool leftSide, std::string_view textKey) { showText(leftSide, Text::byKey(textKey)); }

void EmotePanel::showText(bool leftSide, std::string text) {
    Bubble& bubble = _bubbles[leftSide ? 0 : 1];
    if (!bubble.root) return;
    const auto& clock = JugglerController::instance().gameplay();
    // Both tweens of the previous text have to go: a shrink still waiting out its delay would hide
    // the new text too early. The bubble then grows on from whatever scale it had.
    if (auto tween = bubble.grow.lock(); tween && clock) clock->remove(tween);
    if (auto tween = bubble.shrink.lock(); tween && clock) clock->remove(tween);
    bubble.text->setText(std::move(text));
    bubble.root->setVisible(true);
    // Without a clock the bubble appears at full size and nothing here hides it again.
    if (!clock) {
        bubble.root->setScale(1);
        return;
    }
    auto grow = clock->tween(bubble.root, 0.4, {{engine::TweenProperties::SCALE_X, 1}, {engine::TweenProperties::SCALE_Y, 1}},
                             engine::Transitions::EASE_OUT_BOUNCE);
    std::weak_ptr<engine::DisplayObjectContainer> root = bubble.root;
    std::weak_ptr<EmotePanel> weak = std::static_pointer_cast<EmotePanel>(shared_from_this());
    // The shrink is created only once the growth has ended, so a bubble lasts 0.4 + 3 + 0.3 = 3.7
    // s. The clock is fetched again because the battle's clock may be gone by then.
    grow->onComplete([weak, leftSide, root] {
        auto self = weak.lock();
        auto shown = root.lock();
        const auto& gameplay = JugglerController::instance().gameplay();
        if (!self || !shown || !gameplay) return;
        auto shrink = gameplay->tween(shown, 0.3, {{engine::TweenProperties::SCALE_X, 0.1}, {engine::TweenProperties::SCALE_Y, 0.1}},
                                      engine::Transitions::EASE_IN_BACK);
        shrink->setDelay(BUBBLE_SHOW_SECONDS);
        shrink->onComplete([root] {
            if (auto gone = root.lock()) gone->setVisible(false);
        });
        // Stored so that the next showText on this side can remove it, even during its delay.
        self->_bubbles[leftSide ? 0 : 1].shrink = shrink;
    });
    bubble.grow = grow;
}

// Refers to the panel's own slot, which is null before init and after clean; copy the pointer to
// keep the bubble longer.
const std::shared_ptr<engine::DisplayObjectContainer>& EmotePanel::bubble(bool leftSide) const {
    return _bubbles[leftSide ? 0 : 1].root;
}

std::string EmotePanel::bubbleText(bool leftSide) const {
    const Bubble& bubble = _bubbles[leftSide ? 0 : 1];
    return bubble.text ? bubble.text->text() : std::string();
}

// Calls, listeners and tweens are stopped while the pointers that identify them are still set; the
// members are released after that.
void EmotePanel::clean() {
    if (auto call = _answerCall.lock()) call->cancel();
    if (auto call = _enableCall.lock()) call->cancel();
    _pendingAnswer.clear();
    if (auto listened = _listenedParent.lock(); listened && _parentTouch) listened->removeEventListener(_parentTouch);
    _parentTouch = 0;
    if (auto stage = _listenedStage.lock(); stage && _stageKeys) stage->removeEventListener(_stageKeys);
    _stageKeys = 0;
    if (const auto& clock = JugglerController::instance().gameplay()) {
        for (const auto& button : _buttons)
            if (button) clock->removeTweens(button);
        for (const Bubble& bubble : _bubbles)
            if (bubble.root) clock->removeTweens(bubble.root);
    }
    removeFromParent();
    removeChildren(0, -1, true);
    // Removes listeners others put on the panel too, among them any for SEND_EMOTION, so they must
    // be added again after a new init.
    removeEventListeners();
    _showButton.reset();
    _wheel.reset();
    _buttons = {};
    _bubbles = {};
    _player.reset();
    _initialised = false;
}

}  // namespace vortalis
