/*
 * Turns a practice request on the bus into a preparation screen with a named opponent. listen
 * registers one callback, which passes the event's data to start. start checks the configuration,
 * settles the opponent, fills in the names and only then sends the scene commands, so a refused
 * request leaves the current screen as it was. The object's only state is the listener id, where 0
 * means not listening.
 */
#include "controller/play/PracticeBattleStarter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "config/SceneConfig.h"
#include "controller/play/PracticeViewController.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// The same conditions as in PlayConfigs::easyComputerHeroes, applied to descriptions instead of
// the player's items. A change to what counts as an easy opponent has to be made in both places.
bool isEasyComputerHero(const ResourceDescription& description) {
    const HeroBehavior* hero = description.heroBehavior().get();
    return hero && !hero->critter() && hero->isAI() && hero->difficulty() == GameConfig::DIFFICULTY_EASY;
}

// The game data's easy computer heroes, for a player whose items hold none.
std::string drawFromGameData() {
    const ResourceManager* store = ResourceManager::instance();
    if (!store) return {};
    std::vector<std::string> candidates;
    for (const auto& description : store->getAllDescriptions()) {
        if (description && isEasyComputerHero(*description)) candidates.push_back(description->typeId());
    }
    // Keeps size() - 1 below from wrapping round on an empty list.
    if (candidates.empty()) return {};
    // With 5 candidates a draw of 0.99 gives 4.95 and index 4; a draw of 1.0 would give 5, which
    // the min brings back to 4.
    const auto index =
        static_cast<std::size_t>(std::floor(engine::UnseededRandom::next() * static_cast<double>(candidates.size())));
    return candidates[std::min(index, candidates.size() - 1)];
}

// Whatever is not a string, such as the null opponent of PlayConfigs::practice, reads as empty
// text, so callers need one test for "not given".
std::string textOf(const engine::Value& data, std::string_view key) {
    const engine::Value value = DataUtils::safeValue(data, key);
    return value.isString() ? value.toText() : std::string();
}

void start(const engine::Value& request) {
    auto config = GameConfig::fromValue(DataUtils::safeValue(request, GameConfig::SCENE_DATA_KEY));
    // A configuration without the practice key counts as no practice battle, and the request is
    // ignored without a log line.
    if (!config || !DataUtils::booleanValue(config->gameData(), GameConfig::PRACTICE, false)) return;
    const engine::Value& data = config->gameData();
    const ResourceManager* store = ResourceManager::instance();
    std::string opponent = textOf(data, GameConfig::AI_TYPE_ID);
    // The draw happens only when no opponent was named; an id that was given is never replaced.
    if (opponent.empty()) opponent = drawFromGameData();
    auto description = store && !opponent.empty() ? store->getResourceDescriptionByTypeId(opponent) : nullptr;
    // Refuses a given id that is unknown or not a hero, and also an empty draw. The difficulty of
    // a given hero is not tested here.
    if (!description || !description->heroBehavior()) {
        Debug::error("A practice battle needs an easy computer opponent; the game data has none.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    // Written into the configuration's own data, so that the toValue below carries the opponent
    // and names on to the preparation screen.
    data.set(std::string(GameConfig::AI_TYPE_ID), opponent);
    data.set(std::string(GameConfig::OPPONENT_NAME), "");
    // A login that came with the request is kept; the signed-in name fills in only for an empty
    // one.
    if (textOf(data, GameConfig::LOGIN).empty())
        data.set(std::string(GameConfig::LOGIN), RemoteUserData::userLogin.value_or(std::string()));

    // The player chooses hero, aura and potions on the preparation screen, whose ready starts
    // the battle against the computer (with its random look) at once.
    auto& bus = CustomEventDispatcher::instance();
    bus.executeChangeOverlaySceneCommand(
        "", engine::Value::object({{"transition", false}, {"previousScene", "MainHudController"}}));
    bus.executeChangeSceneCommand(SceneConfig::PREPARATION_SCENE,
                                  engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)},
                                                         {"transition", false}}));
}

}  // namespace

// The starter that MenuScreens keeps is never destroyed, so its listener ends through uninstall
// and not here.
PracticeBattleStarter::~PracticeBattleStarter() { clean(); }

void PracticeBattleStarter::listen() {
    if (_listener) return;
    _listener = CustomEventDispatcher::instance().addEventListener(
        PracticeViewController::CHALLENGE_AI_REQUEST, [](engine::Event& event) { start(event.data()); });
}

void PracticeBattleStarter::clean() {
    if (!_listener) return;
    CustomEventDispatcher::instance().removeEventListener(_listener);
    // Without the reset, listen would take the old id for a live registration and never register
    // again.
    _listener = 0;
}

}  // namespace vortalis
