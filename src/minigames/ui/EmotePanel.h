#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Button;
class Scale9Image;
class Stage;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

class ICharacterAnimation;
class Player;

// The local player's emotes: a wheel of eight emote buttons opened by tapping one's own (the
// left-hand) hero, the digit keys 1 to 8 at any time, a speech bubble on each side with a voice
// line, and a computer opponent that sometimes answers.
//
// Own emotes are held to one per cooldown (the game configuration's "emoteDelay", 5 s without
// one), measured on the runtime's millisecond clock, which runs on while a battle is paused; a
// choice within the cooldown is ignored quietly. In a battle against another player each own
// emote is raised as "sendEmotion" {"type", "variation"} on the panel for the match flow to
// send; the peer's come back through remoteEmotion.
//
// The peer's emotes are outside input: remoteEmotion shows only an object naming one of the
// eight emotions with a whole variation, and no more than one per cooldown (what an honest
// peer's own panel lets through); the rest are dropped and logged, so a flooding peer cannot
// keep the bubble and the voice lines going.
//
// Everything of the panel runs on the battle's clocks (the bubbles and the wheel's fades on the
// gameplay clock, the buttons' re-enabling on the menu clock) and holds the panel weakly; clean
// stops all of it.
class EmotePanel final : public engine::DisplayObjectContainer {
public:
    static constexpr std::string_view SEND_EMOTION = "sendEmotion";
    static constexpr std::string_view SELECT_PANEL_SHOWN = "SELECT_PANEL_SHOWN";
    static constexpr std::string_view SELECT_PANEL_HIDDEN = "SELECT_PANEL_HIDDEN";
    static constexpr int RESPONSE_CHANCE = 33;
    static constexpr double RESPONSE_TIME_MIN = 3;
    static constexpr double RESPONSE_TIME_MAX = 4;
    static constexpr double DEFAULT_EMOTE_DELAY = 5;
    static constexpr std::string_view SOUND_SCENE = "battleScene";
    static constexpr std::string_view VOICE_GROUP = "vo";
    static constexpr std::string_view BUBBLE_TEXTURE = "commonTooltipBackground";
    static constexpr std::string_view BUBBLE_ARROW_TEXTURE = "commonTooltipArrowBottom";
    static constexpr std::string_view FONT = "vozEzEvoGameplay";
    static constexpr double BUTTON_TOUCH_RADIUS = 30;
    static constexpr double BUBBLE_SHOW_SECONDS = 3;

    struct Emotion {
        std::string_view name;
        std::string_view texture;
        double angle;  // degrees on the wheel, screen y downward
        std::string_view answer;
    };
    // In the order of the digit keys.
    static constexpr std::array<Emotion, 8> EMOTIONS = {{
        {"greeting", "emote1Hi", 209, "greeting"},
        {"joke", "emote2Joke", 253, "threaten"},
        {"ops", "emote3Oops", 293, "joke"},
        {"sorry", "emote4Sorry", 338, "threaten"},
        {"thanks", "emote5Thankyou", 158, "ops"},
        {"threaten", "emote6Threat", 113, "laugh"},
        {"wellPlay", "emote7WellPlayed", 72, "thanks"},
        {"laugh", "emote8Laugh", 29, "joke"},
    }};
    // The wheel's buttons, clockwise from the top.
    static constexpr std::array<std::string_view, 8> SLOT_ORDER = {"joke", "ops", "sorry", "laugh",
                                                                   "wellPlay", "threaten", "thanks", "greeting"};

    static std::shared_ptr<EmotePanel> create() { return std::make_shared<EmotePanel>(); }
    EmotePanel();
    ~EmotePanel() override;

    // After the panel is in its container (on the stage, for the keys). The player's hero, if
    // it has one, places the wheel at its head.
    void init(const std::shared_ptr<Player>& player, engine::Value ownEmotions, engine::Value opponentEmotions,
              bool singlePlayer);
    // The peer's emote, as the match flow received it.
    void remoteEmotion(const engine::Value& payload);
    // An own emote by emotion name (a wheel button, a digit key).
    void chooseEmotion(std::string_view emotion);
    // The computer's answer to an own emote, sometimes, a few seconds later.
    void processOpponentResponse(std::string_view emotion);
    void emoteResponseHandler();
    // A bubble with the text of a text key.
    void showMessage(bool leftSide, std::string_view textKey);

    // The area over one's own hero that opens the wheel, sized for the stage as it is now: the
    // hero stands lower on a taller stage.
    void fitToStage();
    // The wheel stands at the hero's head, placed when it opens: it goes with the hero, by as
    // far as the hero went, when the window changes shape.
    void followHero(double offset);

    void toggleWheel();
    bool wheelVisible() const;
    bool buttonsEnabled() const;
    // The bubble of a side and its text, for the views that follow them.
    const std::shared_ptr<engine::DisplayObjectContainer>& bubble(bool leftSide) const;
    std::string bubbleText(bool leftSide) const;

    void clean();

private:
    struct Bubble {
        std::shared_ptr<engine::DisplayObjectContainer> root;
        std::shared_ptr<engine::TextField> text;
        std::weak_ptr<engine::Tween> grow;
        std::weak_ptr<engine::Tween> shrink;
    };

    static const Emotion* find(std::string_view emotion);
    double emoteDelay() const;
    double nowMs() const;
    void buildShowButton();
    void buildBubble(bool leftSide);
    void buildWheel();
    void openWheel();
    void closeWheel();
    void setButtonsEnabled(bool enabled);
    void onStageKey(std::uint32_t keyCode);
    void onParentTouch(engine::Event& event);
    // The emote of a side: its text in the bubble and its voice line.
    void showEmote(bool leftSide, const engine::Value& emotions, std::string_view emotion, int variation);
    void showText(bool leftSide, std::string text);
    int drawVariation(const engine::Value& emotions, std::string_view emotion) const;

    std::weak_ptr<Player> _player;
    engine::Point _headOffset;
    engine::Value _ownEmotions;
    engine::Value _opponentEmotions;
    bool _singlePlayer = false;
    bool _initialised = false;
    std::optional<double> _lastOwnEmote;
    std::optional<double> _lastRemoteEmote;
    int _droppedRemote = 0;
    std::string _pendingAnswer;
    engine::DelayedCallHandle _answerCall;
    engine::DelayedCallHandle _enableCall;

    std::shared_ptr<engine::Button> _showButton;
    std::shared_ptr<engine::DisplayObjectContainer> _wheel;
    std::array<std::shared_ptr<engine::Button>, 8> _buttons{};
    std::array<Bubble, 2> _bubbles{};
    bool _wheelOpen = false;
    std::weak_ptr<engine::DisplayObjectContainer> _listenedParent;
    engine::ListenerId _parentTouch = 0;
    std::weak_ptr<engine::DisplayObject> _listenedStage;
    engine::ListenerId _stageKeys = 0;
};

}  // namespace vortalis
