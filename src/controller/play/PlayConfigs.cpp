/*
 * Builds battle configurations as keyed data in a GameConfig and finds easy computer opponents
 * among the player's items. trials, quickFight and practice all start from the entries that
 * multiplayer sets (game type, level, battle type and mode) and add their own keys on top. The
 * level id comes from the game data's config, with a built-in id in reserve. drawEasyComputerHero
 * works on the list that easyComputerHeroes collects anew at each call.
 */
#include "controller/play/PlayConfigs.h"

#include <algorithm>
#include <cmath>

#include "config/GameConfig.h"
#include "engine/core/UnseededRandom.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

namespace {

// Stand in when the game data has no config or leaves the matching level id empty.
const std::string DEFAULT_TIME_LEVEL = "level-multiplayer-time";
const std::string DEFAULT_MOVES_LEVEL = "level-multiplayer-moves";

std::shared_ptr<GameConfig> multiplayer(std::int32_t battleType, std::int32_t battleMode) {
    auto config = std::make_shared<GameConfig>();
    // The reference is const, yet set through it changes the configuration itself: the callers
    // fetch gameData() again and add to the same entries.
    const engine::Value& data = config->gameData();
    data.set(std::string(GameConfig::GAME_TYPE), GameConfig::MULTI_PLAYER);
    data.set(std::string(GameConfig::LEVEL_TYPE_ID), PlayConfigs::levelTypeId(battleType));
    data.set(std::string(GameConfig::BATTLE_TYPE), battleType);
    data.set(std::string(GameConfig::BATTLE_MODE), battleMode);
    return config;
}

}  // namespace

std::string PlayConfigs::levelTypeId(std::int32_t battleType) {
    const auto& config = ResourceManager::config();
    // Each id falls back by itself: a config that names a moves level but no timed one gives its
    // own moves level and the default timed level.
    const std::string& moves = config && !config->multiplayerLevelTypeId_movesMode().empty()
                                   ? config->multiplayerLevelTypeId_movesMode()
                                   : DEFAULT_MOVES_LEVEL;
    const std::string& time = config && !config->multiplayerLevelTypeId_timeMode().empty()
                                  ? config->multiplayerLevelTypeId_timeMode()
                                  : DEFAULT_TIME_LEVEL;
    return GameConfig::levelTypeIdForBattleType(battleType, moves, time);
}

std::shared_ptr<GameConfig> PlayConfigs::trials() {
    auto config = multiplayer(GameConfig::BATTLE_TYPE_TIME, GameConfig::BATTLE_MODE_CASUAL);
    config->gameData().set(std::string(GameConfig::TRIAL), true);
    return config;
}

std::shared_ptr<GameConfig> PlayConfigs::quickFight(std::int32_t battleType, std::int32_t battleMode) {
    auto config = multiplayer(battleType, battleMode);
    const engine::Value& data = config->gameData();
    data.set(std::string(GameConfig::AI_TYPE_ID), nullptr);
    data.set(std::string(GameConfig::FIGHT_TYPE), GameConfig::QUICK_FIGHT);
    // A user name that is not set is stored as empty text, so the key is present either way.
    data.set(std::string(GameConfig::LOGIN), RemoteUserData::userLogin.value_or(std::string()));
    return config;
}

std::shared_ptr<GameConfig> PlayConfigs::practice(std::int32_t battleType, const std::string& aiTypeId) {
    auto config = multiplayer(battleType, GameConfig::BATTLE_MODE_CASUAL);
    const engine::Value& data = config->gameData();
    // PracticeBattleStarter reads the null as "no opponent chosen" and draws one from the game
    // data.
    data.set(std::string(GameConfig::AI_TYPE_ID), aiTypeId.empty() ? engine::Value(nullptr) : engine::Value(aiTypeId));
    data.set(std::string(GameConfig::PRACTICE), true);
    return config;
}

std::vector<std::string> PlayConfigs::easyComputerHeroes() {
    std::vector<std::string> heroes;
    const ResourceManager* store = ResourceManager::instance();
    if (!store) return heroes;
    for (const auto& item : store->getResourceItemListByBehaviour(BehaviorNames::HERO_BEHAVIOR)) {
        // An entry without an item, a description or a hero behaviour is passed over and the scan
        // goes on, so one incomplete item does not hide the heroes after it.
        const auto& description = item ? item->itemDescription() : nullptr;
        const HeroBehavior* hero = description ? description->heroBehavior().get() : nullptr;
        if (!hero || hero->critter() || !hero->isAI() || hero->difficulty() != GameConfig::DIFFICULTY_EASY) continue;
        heroes.push_back(description->typeId());
    }
    return heroes;
}

std::string PlayConfigs::drawEasyComputerHero() {
    const auto heroes = easyComputerHeroes();
    // Also protects the size() - 1 below, which would wrap round to a huge index for an empty
    // list.
    if (heroes.empty()) return {};
    // Scales the draw to the list: with 4 heroes, 0.6 gives 2.4 and so index 2, the third hero.
    const auto index = static_cast<std::size_t>(std::floor(engine::UnseededRandom::next() * static_cast<double>(heroes.size())));
    // The upper bound matters if the draw is 1.0: with 4 heroes that gives index 4, which becomes
    // 3.
    return heroes[std::min(index, heroes.size() - 1)];
}

}  // namespace vortalis
