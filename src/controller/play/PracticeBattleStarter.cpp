#include "controller/play/PracticeBattleStarter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/GameConfig.h"
#include "controller/play/PracticeViewController.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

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
    if (candidates.empty()) return {};
    const auto index =
        static_cast<std::size_t>(std::floor(engine::UnseededRandom::next() * static_cast<double>(candidates.size())));
    return candidates[std::min(index, candidates.size() - 1)];
}

std::string textOf(const engine::Value& data, std::string_view key) {
    const engine::Value value = DataUtils::safeValue(data, key);
    return value.isString() ? value.toText() : std::string();
}

void start(const engine::Value& request) {
    auto config = GameConfig::fromValue(DataUtils::safeValue(request, GameConfig::SCENE_DATA_KEY));
    if (!config || !DataUtils::booleanValue(config->gameData(), GameConfig::PRACTICE, false)) return;
    const engine::Value& data = config->gameData();
    const ResourceManager* store = ResourceManager::instance();
    std::string opponent = textOf(data, GameConfig::AI_TYPE_ID);
    if (opponent.empty()) opponent = drawFromGameData();
    auto description = store && !opponent.empty() ? store->getResourceDescriptionByTypeId(opponent) : nullptr;
    if (!description || !description->heroBehavior()) {
        Debug::error("A practice battle needs an easy computer opponent; the game data has none.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    data.set(std::string(GameConfig::AI_TYPE_ID), opponent);
    data.set(std::string(GameConfig::OPPONENT_NAME), "");
    const auto& settings = ResourceManager::config();
    if (textOf(data, GameConfig::PLAYER).empty())
        data.set(std::string(GameConfig::PLAYER), std::string(settings ? settings->defaultHero() : "hero-ki-player"));
    if (textOf(data, GameConfig::AURA).empty())
        data.set(std::string(GameConfig::AURA),
                 std::string(settings ? settings->defaultAura() : "aura-ConcentrationAura"));
    if (textOf(data, GameConfig::LOGIN).empty())
        data.set(std::string(GameConfig::LOGIN), RemoteUserData::userLogin.value_or(std::string()));
    const HeroBehavior& hero = *description->heroBehavior();
    const engine::Value& remote = config->remotePlayerGameData();
    const auto skin = hero.getRandomSkinTypeId();
    const auto aura = hero.getRandomAuraTypeId();
    remote.set(std::string(GameConfig::SKIN), skin ? engine::Value(*skin) : engine::Value(nullptr));
    remote.set(std::string(GameConfig::AURA), aura ? engine::Value(*aura) : engine::Value(nullptr));

    auto& bus = CustomEventDispatcher::instance();
    bus.executeChangeOverlaySceneCommand(
        "", engine::Value::object({{"transition", false}, {"previousScene", "MainHudController"}}));
    bus.executeChangeSceneCommand("battleScene",
                                  engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)},
                                                         {"transition", false}}));
}

}  // namespace

PracticeBattleStarter::~PracticeBattleStarter() { clean(); }

void PracticeBattleStarter::listen() {
    if (_listener) return;
    _listener = CustomEventDispatcher::instance().addEventListener(
        PracticeViewController::CHALLENGE_AI_REQUEST, [](engine::Event& event) { start(event.data()); });
}

void PracticeBattleStarter::clean() {
    if (!_listener) return;
    CustomEventDispatcher::instance().removeEventListener(_listener);
    _listener = 0;
}

}  // namespace vortalis
