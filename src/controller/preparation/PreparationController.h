#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/BaseController.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Juggler;
}

namespace vortalis {

class GameConfig;
class PreparationMatchFinder;
class PreparationView;

// The controller of the preparation screen "preparationScene" (PreparationView). It leads the
// player through the phases and writes every choice into the battle's configuration:
//
//   against a person:  PHASE_HERO -> PHASE_SIDEKICK (aura and potions) -> PHASE_WAIT
//   in a trial:        PHASE_TRIAL_HERO -> PHASE_TRIAL_AURA -> PHASE_TRIAL_OPPONENT -> battle
//
// Ready in the last choosing phase starts the match: a trial or computer opponent (the
// configuration names "aiTypeId") gets a random look and the battle starts at once, sending
// nothing to any server; a person is searched for by PreparationMatchFinder while the screen
// waits. Back steps one phase back, and leaves the screen from the first phase (the play
// screen, or the practice screen after a practice battle); Escape does the same.
//
// The chosen hero's (or skin's) "ready" voice lines are loaded for the battle at every hero or
// skin choice, and one of them is said when ready takes the hero on to the aura.
//
// First picks: the configuration's own hero, skin, aura and potions when it names them (a
// rematch, a return from a store screen), else the player's last choices (kept on the device
// when a battle starts), else the game's default hero and aura; an aura or a potion the player
// cannot take is dropped, so the configuration never names what the game server would refuse.
class PreparationController : public BaseController {
public:
    static constexpr std::string_view PHASE_HERO = "PHASE_HERO";
    static constexpr std::string_view PHASE_SIDEKICK = "PHASE_SIDEKICK";
    static constexpr std::string_view PHASE_WAIT = "PHASE_WAIT";
    static constexpr std::string_view PHASE_TRIAL_HERO = "PHASE_TRIAL_HERO";
    static constexpr std::string_view PHASE_TRIAL_AURA = "PHASE_TRIAL_AURA";
    static constexpr std::string_view PHASE_TRIAL_OPPONENT = "PHASE_TRIAL_OPPONENT";
    static constexpr int SIDEKICK_POTION = 1;
    static constexpr int SIDEKICK_AURA = 2;
    static constexpr int SIDEKICK_AURA_POTION = 3;
    static constexpr std::string_view SEND_CONCEDE = "SEND_CONCEDE";
    static constexpr std::string_view OPPONENT_PVE = "PVE";
    static constexpr std::string_view OPPONENT_PVP = "PVP";
    // The device's record of the last choices that went into a battle.
    static constexpr std::string_view LAST_CHOICES_KEY = "PREP_LAST_CHOICES";

    // The root clock carries the tutorial clock attached here and the finder's exit check.
    explicit PreparationController(std::shared_ptr<engine::Juggler> rootClock = nullptr);
    ~PreparationController() override;

    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    void transitionComplete() override;
    void reconnect() override;
    void cleanBeforeTransition() override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;

    // The player's steps, as the ready and back buttons (and Escape) take them.
    void next();
    void back();

    const std::string& phase() const { return _preparationPhase; }
    const std::string& opponentType() const { return _opponentType; }
    const std::shared_ptr<GameConfig>& gameConfig() const { return _gameConfig; }
    const std::shared_ptr<PreparationView>& view() const { return _currentView; }
    const std::shared_ptr<PreparationMatchFinder>& matchFinder() const { return _matchFinder; }

private:
    void build();
    void listenToView();
    void changePhase(std::string_view phase);
    void startBattle();
    void handOver();
    void leaveScreen(bool dropGameServer);
    void toStore(std::string_view returnPhase, std::string_view sceneName, const engine::Value& data, bool removeHud);
    void randomLookOfOpponent();
    // The chosen hero's (and skin's) "ready" lines: loaded for the battle, and one said.
    void preloadReadyLines() const;
    void playReadyLine() const;
    void rememberChoices() const;
    void openMatchFinder();
    void dropMatchFinder(bool cancel);
    void stopListening();

    std::shared_ptr<engine::Juggler> _rootClock;
    std::shared_ptr<PreparationView> _currentView;
    std::shared_ptr<GameConfig> _gameConfig;
    std::shared_ptr<PreparationMatchFinder> _matchFinder;
    std::optional<std::string> _initPhase;
    std::string _preparationPhase;
    std::string _startPhase;
    std::string _opponentType;
    int _sidekickType = SIDEKICK_AURA;
    std::optional<std::string> _aiTypeId;
    engine::Value _serverConfig;
    std::vector<engine::ListenerId> _viewListeners;
    engine::ListenerId _readyListener = 0;
    engine::ListenerId _backListener = 0;
    engine::ListenerId _concedeListener = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
