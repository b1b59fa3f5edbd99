#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "engine/skeleton/SkeletonColor.h"
#include "minigames/interfaces/IBattleSceneGraphics.h"
#include "minigames/interfaces/IHud.h"

namespace engine {
class Button;
class ParticleSystem;
class Sprite;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

class BaseTimer;
class BattleManager;
class EmotePanel;
class NotificationView;
class Player;

// The battle's heads-up display: the owner of the turn timer, the builder of each player's
// health bar and spell buttons from the battle screen's graphics, the player of the big centre
// texts (the 3-2-1 start, the turn banners, the no-more-moves text, the result), the keeper of
// the players' property badges and of the settings button.
//
// Every text grows in ("easeOutElastic") and shrinks away ("easeInBack") at the screen's
// centre, each at its own speed, at a moment fixed from the call. The events the battle waits
// for are not raised by the pictures but by calls on the gameplay clock at IHud's moments, as
// the headless HUD raises them: a chain of tweens ends up to a frame late at every link, and
// the turn must start at the same step of play on every device. The texts, their sounds and
// the result particles run on the gameplay clock too, so a paused battle holds them (and the
// turn that waits for them).
class Hud final : public IHud, public std::enable_shared_from_this<Hud> {
public:
    static constexpr std::string_view FONT = "vozEzEvoGameplay";
    static constexpr std::string_view MULTI_PLAYER = "multiPlayer";
    static constexpr std::string_view UPDATE_BATTLE_SCENE_CONTROLLER = "updateBattleSceneController";
    static constexpr std::string_view OPPONENT_FLAG = "opponentFlag";
    static constexpr std::string_view SETTINGS_POPUP = "popup-settings";
    static constexpr double SOUND_DELAY = 0.1;
    static constexpr double MIN_SHOWN_SCALE = 0.01;
    // Half the width of a spell button's frame: how far its rim reaches from its charge point.
    static constexpr double POTION_BUTTON_RADIUS = 32;
    static constexpr double DIM_STRENGTH = 0.6;
    static constexpr double TEXT_Y = 320;
    static constexpr double RESULT_Y = 340;
    static constexpr double RESULT_SWEEP = 170;
    static constexpr std::uint32_t PLAYER_COLOUR = 0xFFE04F;
    static constexpr std::uint32_t OPPONENT_COLOUR = 0xFC3F3F;

    // Opens the settings popup with its data ({"from": "battle"} or {"from": "tutorial"}) and
    // gives back what closes it, if it is still open.
    using SettingsPopupOpener = std::function<std::function<void()>(const engine::Value& data)>;

    // `gameData` is the battle's game data: "levelTypeId" and "gameType" are read.
    explicit Hud(engine::Value gameData = {});
    ~Hud() override;

    void initView(std::shared_ptr<engine::Sprite> topContainer, std::shared_ptr<engine::Sprite> bottomContainer,
                  bool movesBased, std::string gameType);
    void registerBattleManager(BattleManager* battleManager) { _battleManager = battleManager; }
    ITurnTimer* timer() override;
    const std::shared_ptr<BaseTimer>& turnTimer() const { return _timer; }
    const std::shared_ptr<EmotePanel>& emotes() const { return _emotes; }
    // Puts the emote panel on the top container and sets it up (battles against the computer
    // and against a remote player; never the tutorial's).
    void initEmotePanel(const std::shared_ptr<Player>& player, engine::Value ownEmotions, engine::Value opponentEmotions,
                        bool singlePlayer);

    void setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second, IBattleSceneGraphics& scene);
    void setPlayerSoloMode(const std::shared_ptr<Player>& player, IBattleSceneGraphics& scene);
    void initSettings(std::shared_ptr<engine::Button> settingsButton);
    void setSettingsPopupOpener(SettingsPopupOpener opener) { _openSettings = std::move(opener); }

    void showStartSequence(bool opponent, double delay) override;
    void showTurnSignal(bool opponent) override { showTurnSignal(opponent, 0); }
    void showTurnSignal(bool opponent, double delay);
    void showNoMovesText() override;
    void showResultText(bool won);
    void updatePlayerPropertyIcons() override;
    void closeSettings();
    void showEmoPanel() {}
    void clean();

    const std::shared_ptr<engine::Sprite>& topContainer() const { return _topContainer; }
    const std::shared_ptr<engine::Button>& settingsButton() const { return _settingsButton; }
    // The badge of a player's property, or nullptr.
    std::shared_ptr<NotificationView> badge(const Player& player, std::string_view property) const;
    const std::shared_ptr<engine::ParticleSystem>& resultParticles() const { return _resultParticles; }

private:
    // The level's tint for the player's hero (its "tintPerPlayer" entry), channels defaulting to 1.
    std::optional<engine::SkeletonColor> levelTint(const std::string& playerId) const;
    std::shared_ptr<engine::TextField> makeText(std::string text, std::uint32_t colour, double size, double boxHeight) const;
    // Shows the text after the delay at the speed; the picture only.
    void centreText(std::shared_ptr<engine::TextField> text, double delay, double speed);
    // Raises the event with its data on the HUD after the delay, on the gameplay clock.
    void raiseAfter(std::string_view event, engine::Value eventData, double delay);
    // A text of its own: shown at once, its event raised on the HUD once it has gone.
    void singleText(std::shared_ptr<engine::TextField> text, std::string_view event, engine::Value eventData);
    void playLater(std::string_view sound, double delay);
    void dimBoard(bool dim);
    void setUpPlayer(const std::shared_ptr<Player>& player, IBattleSceneGraphics& scene, bool solo);
    // The emote panel's area over the hero follows the stage's height.
    void fitEmotesToStage(IBattleSceneGraphics& scene);
    void onSettingsPressed();
    void schedule(std::function<void()> step, double delay);

    engine::Value _gameData;
    std::string _gameType;
    BattleManager* _battleManager = nullptr;
    std::shared_ptr<BaseTimer> _timer;
    std::shared_ptr<EmotePanel> _emotes;
    std::shared_ptr<engine::Sprite> _topContainer;
    std::shared_ptr<engine::Sprite> _bottomContainer;
    std::shared_ptr<engine::Button> _settingsButton;
    engine::ListenerId _settingsListener = 0;
    engine::ListenerId _settingsKeyListener = 0;
    SettingsPopupOpener _openSettings;
    std::function<void()> _closeSettingsPopup;
    std::shared_ptr<engine::ParticleSystem> _resultParticles;
    std::weak_ptr<engine::Tween> _resultTween;
    std::vector<std::shared_ptr<engine::TextField>> _shownTexts;
    std::vector<engine::DelayedCallHandle> _pending;
    std::map<std::string, std::shared_ptr<NotificationView>, std::less<>> _badges;
    std::vector<std::weak_ptr<Player>> _players;
    bool _settingsClosed = false;
};

}  // namespace vortalis
