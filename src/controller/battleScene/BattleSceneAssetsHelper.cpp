/*
 * Works out which optional sounds and avatar files a battle needs, from its configuration and the
 * resource descriptions that it names. Both entry points split on the game type: a multiplayer
 * battle reads heroes and skins, any other battle starts from its level. For the sounds, each side
 * is gathered into one Side record, flattened by addSoundsOf in a fixed order and stripped of
 * repeats at the end. Avatars turn into four file ids per side. Nothing is kept between calls.
 */
#include "controller/battleScene/BattleSceneAssetsHelper.h"

#include <algorithm>

#include "config/GameConfig.h"
#include "manager/TutorialManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/tutorial/TutorialStepFactory.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/AuraBehavior.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

// One side's sound sources, whether they come from a hero or from a level, so that addSoundsOf
// need not know the difference. levelSide leaves emotes unset, and addSoundsOf then skips them
// because they are no object.
struct Side {
    engine::Value skills;
    std::string aura;
    engine::Value voice;
    engine::Value emotes;
};

// Gives null for an empty id as well as when there is no resource store yet, so callers have a
// single pointer to test.
std::shared_ptr<ResourceDescription> descriptionOf(const std::string& typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
}

std::string textOf(const engine::Value& record, std::string_view key) {
    return DataUtils::safeValue(record, key).toTextOrNull().value_or(std::string());
}

std::shared_ptr<SkinBehavior> skinOf(const engine::Value& skinTypeId) {
    auto description = descriptionOf(skinTypeId.toTextOrNull().value_or(std::string()));
    return description ? description->skinBehavior() : nullptr;
}

// A list that is present but empty counts as missing here. This lets a skin without voice lines or
// emotes fall back to those of the hero.
bool holds(const engine::Value& value) { return !value.isNullish() && value.size() > 0; }

void addSoundsOf(const Side& side, std::vector<std::string>& sounds) {
    auto append = [&](const std::vector<std::string>& names) { sounds.insert(sounds.end(), names.begin(), names.end()); };
    if (auto aura = descriptionOf(side.aura); aura && aura->auraBehavior())
        append(BattleSceneAssetsHelper::outcomeSounds(aura->auraBehavior()->outcomeData()));
    for (std::size_t i = 0; i < side.skills.size(); ++i) {
        // A skill text may carry its pre-charge after a colon.
        std::string skillId = side.skills.at(i).toText();
        // "frost:3" becomes "frost". Without a colon find returns npos, and substr then keeps the
        // whole text.
        skillId = skillId.substr(0, skillId.find(':'));
        if (auto skill = descriptionOf(skillId); skill && skill->skillBehavior())
            append(BattleSceneAssetsHelper::outcomeSounds(skill->skillBehavior()->outcomeData()));
    }
    append(SoundProxy::parseSoundData(side.voice));
    if (side.emotes.isObject()) {
        for (const auto& [name, emote] : side.emotes.asObject()) {
            const engine::Value list = DataUtils::safeValue(emote, "sounds", engine::Value::array());
            for (std::size_t i = 0; i < list.size(); ++i) sounds.push_back(list.at(i).toText());
        }
    }
}

// A described hero supplies skills and voice; otherwise the level's own entries for the slot are
// used. The aura is chosen apart from that: the caller's aura wins, and an empty one falls back to
// the level's, even when the slot has a hero.
Side levelSide(const LevelBehavior& level, std::string_view slot, const engine::Value& skin, const std::string& aura) {
    Side side;
    const auto heroId = level.getHeroIdByPlayerId(slot);
    auto description = heroId ? descriptionOf(*heroId) : nullptr;
    if (description && description->heroBehavior()) {
        side.skills = description->heroBehavior()->skills();
        side.voice = BattleSceneAssetsHelper::getSoundsBySkinId(*description->heroBehavior(), skin);
    } else {
        side.skills = level.getSkillsByPlayerId(slot);
        side.voice = level.getSoundsDataByPlayerId(slot);
    }
    side.aura = aura.empty() ? level.getAuraByPlayerId(slot).value_or(std::string()) : aura;
    return side;
}

}  // namespace

// Repeats are kept, so an outcome that names one sound twice gives it twice. getDynamicSoundAssets
// removes them once both sides are gathered.
std::vector<std::string> BattleSceneAssetsHelper::outcomeSounds(const engine::Value& outcomeData) {
    std::vector<std::string> sounds;
    for (std::size_t i = 0; i < outcomeData.size(); ++i) {
        const engine::Value outcome = outcomeData.at(i);
        const engine::Value actions = DataUtils::safeValue(outcome, "actions", engine::Value::array());
        for (std::size_t a = 0; a < actions.size(); ++a) {
            const std::string sound = textOf(actions.at(a), "sound");
            if (!sound.empty()) sounds.push_back(sound);
        }
        for (const char* key : {"castSound", "triggerSound", "removeSound"}) {
            const std::string sound = textOf(outcome, key);
            if (!sound.empty()) sounds.push_back(sound);
        }
    }
    return sounds;
}

engine::Value BattleSceneAssetsHelper::getSoundsBySkinId(const HeroBehavior& hero, const engine::Value& skinTypeId) {
    if (auto skin = skinOf(skinTypeId); skin && holds(skin->soundData())) return skin->soundData();
    return hero.soundsData();
}

std::vector<std::string> BattleSceneAssetsHelper::getHeroAnim(const std::string& avatarId) {
    return {avatarId + "-texture", avatarId + "-json", avatarId + "-atlas", avatarId + "-settings"};
}

std::vector<std::string> BattleSceneAssetsHelper::getDynamicSoundAssets(const std::shared_ptr<GameConfig>& config) {
    if (!config) return {};
    const engine::Value& gameData = config->gameData();
    const engine::Value& remote = config->remotePlayerGameData();
    std::vector<std::string> sounds;
    // A missing or unknown game type also takes this level branch. Without a level description
    // there is nothing to read, and the list stays empty.
    if (textOf(gameData, GameConfig::GAME_TYPE) != GameConfig::MULTI_PLAYER) {
        auto level = descriptionOf(textOf(gameData, GameConfig::LEVEL_TYPE_ID));
        if (!level || !level->levelBehavior()) return {};
        // The level's second side speaks with its own voice: a scripted opponent has no skin.
        addSoundsOf(levelSide(*level->levelBehavior(), LevelBehavior::PLAYER_1, gameData.get(GameConfig::SKIN),
                              textOf(gameData, GameConfig::AURA)),
                    sounds);
        addSoundsOf(levelSide(*level->levelBehavior(), LevelBehavior::PLAYER_2, engine::Value(), {}), sounds);
        const auto config = ResourceManager::config();
        // Without a resource configuration the voice-overs count as switched on. The config tested
        // here is the resource store's, not the game configuration passed to the method.
        if (!config || config->tutorialVOenabled()) {
            // The coach's lists are built here only to read their voice-overs, so that the lines
            // are loaded with the battle and start the moment their step fires. Their cards are
            // left out: the battle's pictures they are made of are not loaded yet.
            const std::optional<std::string>& mainList = level->levelBehavior()->tutorialSteps();
            constexpr auto NO_CARDS = TutorialStepFactory::Cards::Left;
            std::vector<TutorialSteps> lists;
            if (auto steps = TutorialStepFactory::createSteps(mainList, NO_CARDS)) lists.push_back(std::move(*steps));
            if (auto situational = TutorialStepFactory::createparallelSteps(
                    TutorialManager::instance().getSituationalStepIds(mainList), NO_CARDS))
                for (auto& [name, steps] : *situational) lists.push_back(std::move(steps));
            const std::vector<std::string> voiceOvers = TutorialController::findSoundsInSteps(lists);
            sounds.insert(sounds.end(), voiceOvers.begin(), voiceOvers.end());
        }
    } else {
        const std::string heroId = textOf(gameData, GameConfig::PLAYER);
        std::string opponentId = textOf(gameData, GameConfig::AI_TYPE_ID);
        // The computer's hero id goes first, and the remote player's hero is read when there is
        // none. getDynamicAvatarAssets chooses in the same way, so sounds and avatar belong to the
        // same opponent.
        if (opponentId.empty()) opponentId = textOf(remote, GameConfig::PLAYER);
        auto hero = descriptionOf(heroId);
        auto opponent = descriptionOf(opponentId);
        const bool heroFound = hero && hero->heroBehavior();
        const bool opponentFound = opponent && opponent->heroBehavior();
        if (!heroFound) Debug::error("Can't find Player hero/bot with typeId: " + heroId);
        if (!opponentFound) Debug::error("Can't find Opponent hero/bot with typeId: " + opponentId);
        if (heroFound && opponentFound) Debug::log("Optional sounds by champions: " + heroId + " vs " + opponentId);
        // Voice and emotes fall back separately: a skin that brings voice lines but no emotes
        // gives its own voice together with the hero's emotes. The aura is the one chosen in the
        // side's record, not one from the hero.
        auto sideOf = [](const HeroBehavior& behavior, const engine::Value& side) {
            Side result;
            result.skills = behavior.skills();
            result.aura = textOf(side, GameConfig::AURA);
            const engine::Value skinId = side.get(GameConfig::SKIN);
            result.voice = getSoundsBySkinId(behavior, skinId);
            auto skin = skinOf(skinId);
            result.emotes = skin && holds(skin->emotions()) ? skin->emotions() : behavior.emotions();
            return result;
        };
        // Each side stands alone. If the opponent's hero is not described, the player's sounds are
        // still loaded, and the error above tells which id failed.
        if (heroFound) addSoundsOf(sideOf(*hero->heroBehavior(), gameData), sounds);
        if (opponentFound) addSoundsOf(sideOf(*opponent->heroBehavior(), remote), sounds);
    }
    std::vector<std::string> kept;
    for (const std::string& sound : sounds) {
        // Keeps the place where a sound first appears: "a", "b", "", "a" becomes "a", "b". The
        // search is linear, which suits the short lists of one battle.
        if (sound.empty() || std::find(kept.begin(), kept.end(), sound) != kept.end()) continue;
        kept.push_back(sound);
        Debug::log("optional soundId: " + sound);
    }
    return kept;
}

std::vector<std::string> BattleSceneAssetsHelper::getDynamicAvatarAssets(const std::shared_ptr<GameConfig>& config) {
    if (!config) return {};
    const engine::Value& gameData = config->gameData();
    const engine::Value& remote = config->remotePlayerGameData();
    const bool multiPlayer = textOf(gameData, GameConfig::GAME_TYPE) == GameConfig::MULTI_PLAYER;
    auto level = descriptionOf(textOf(gameData, GameConfig::LEVEL_TYPE_ID));
    const LevelBehavior* levelBehavior = level ? level->levelBehavior().get() : nullptr;
    // The skin decides first, then the hero, then the level's avatar for the slot. Once a skin id
    // is given, the hero and the level are no longer asked.
    auto avatarOf = [&](std::string_view slot, const std::string& heroId, const engine::Value& skinId) {
        if (!skinId.isNullish() && !skinId.toText().empty()) {
            auto skin = skinOf(skinId);
            return skin ? skin->avatar() : std::string();
        }
        if (auto hero = descriptionOf(heroId); hero && hero->heroBehavior()) return hero->heroBehavior()->avatar();
        return levelBehavior ? levelBehavior->getAvatarIdByPlayerId(slot).value_or(std::string()) : std::string();
    };
    std::string hero1, hero2;
    if (multiPlayer) {
        hero1 = textOf(gameData, GameConfig::PLAYER);
        hero2 = textOf(gameData, GameConfig::AI_TYPE_ID);
        if (hero2.empty()) hero2 = textOf(remote, GameConfig::PLAYER);
    } else if (levelBehavior) {
        hero1 = levelBehavior->getHeroIdByPlayerId(LevelBehavior::PLAYER_1).value_or(std::string());
        hero2 = levelBehavior->getHeroIdByPlayerId(LevelBehavior::PLAYER_2).value_or(std::string());
    }
    std::vector<std::string> ids;
    // A braced list is evaluated from left to right, so the four ids of side 1 come first. Two
    // players with the same avatar still give eight entries.
    for (const std::string& avatar : {avatarOf(LevelBehavior::PLAYER_1, hero1, gameData.get(GameConfig::SKIN)),
                                      avatarOf(LevelBehavior::PLAYER_2, hero2, remote.get(GameConfig::SKIN))}) {
        Debug::log("optional avatarId: " + avatar);
        const auto four = getHeroAnim(avatar);
        ids.insert(ids.end(), four.begin(), four.end());
    }
    return ids;
}

}  // namespace vortalis
