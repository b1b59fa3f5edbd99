/*
 * Chooses one entry of a fixed table for a battle and applies it as background, music and passive
 * skills. init() comes first, since the other methods read the entry it picked. Without it the
 * background and music fall back to the defaults and registerPassives() adds nothing. initMusic()
 * remembers the name it started, so that stopMusic() or another initMusic() fades out that very
 * sound.
 */
#include "controller/environment/EnvironmentController.h"

#include <cmath>

#include "engine/core/UnseededRandom.h"
#include "engine/core/Value.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/PassiveAbility.h"
#include "minigames/players/PlayerManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/sounds/SoundFade.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

const std::vector<EnvironmentController::Environment>& EnvironmentController::environments() {
    // Built once and never changed, so the pointer init() keeps into it stays valid. Each entry
    // here has an empty ambience and no board effects, so with this table initMusic() starts music
    // alone and the skill loop of registerPassives() has nothing to go through.
    static const std::vector<Environment> table = {
        {"volcano", "battleScreenBackgroundVolcano", "VRT-music-fire", "", {}},
        {"default", "battleScreenBackgroundDefault", "VRT-music-01", "", {}},
        {"temple", "battleScreenBackgroundTemple", "VRT-music-palace", "", {}},
        {"desert", "battleScreenBackgroundDesert", "VRT-music-desert", "", {}},
    };
    return table;
}

const EnvironmentController::Environment& EnvironmentController::getRandomEnvironment() {
    const auto& table = environments();
    // With four entries a draw of 0.6 gives 2.4, floored to index 2, "temple".
    auto index = static_cast<std::size_t>(std::floor(engine::UnseededRandom::next() * static_cast<double>(table.size())));
    // Guards the end of the table: a draw of exactly 1 would give index 4, which becomes 3.
    if (index >= table.size()) index = table.size() - 1;
    return table[index];
}

void EnvironmentController::init(const std::optional<std::string>& environmentName) {
    // Cleared first, so that an unknown name on a second init() leads to a random entry and not to
    // the one chosen before.
    _environment = nullptr;
    if (environmentName) {
        for (const Environment& entry : environments()) {
            if (entry.name == *environmentName) _environment = &entry;
        }
    }
    if (!_environment) _environment = &getRandomEnvironment();
    _boardEffects = _environment->boardEffects;
}

std::string_view EnvironmentController::getBackgroundTexture() const {
    if (!_environment || _environment->backgroundTexture.empty()) return DEFAULT_BACKGROUND;
    return _environment->backgroundTexture;
}

double EnvironmentController::musicVolume() {
    const auto& transform = AccountCache::instance().musicTransform();
    // Full volume when the account has no music setting.
    return transform ? transform->volume : 1;
}

void EnvironmentController::fadeOut(const std::string& soundName) {
    // No name means nothing was started yet, and a sound that has already ended needs no fade.
    if (soundName.empty() || !SoundManager::instance().isPlaying(soundName)) return;
    auto fade = std::make_shared<SoundFade>(FADE_SECONDS, musicVolume(), 0);
    SoundManager::instance().stopSound(engine::Value::object({{"name", soundName}, {"fade", engine::Value::native(fade)}}));
}

void EnvironmentController::initMusic() {
    fadeOut(_startedMusic);
    const std::string music(_environment && !_environment->music.empty() ? _environment->music : DEFAULT_MUSIC);
    const std::string ambience(_environment ? _environment->ambience : std::string_view());
    auto play = [](const std::string& name, std::string_view group) {
        // The sound starts silent, with transform 0, and the fade raises it to the volume read at
        // this moment. Both ends matter: the fade's own start is 0 too.
        auto fade = std::make_shared<SoundFade>(FADE_SECONDS, 0, musicVolume());
        engine::Value request = engine::Value::object({{"name", name},
                                                       {"loops", LOOP_FOREVER},
                                                       {"transform", 0},
                                                       {"fade", engine::Value::native(fade)},
                                                       {"duplicate", false},
                                                       {"sceneName", SCENE_NAME}});
        if (!group.empty()) request.set("group", group);
        SoundManager::instance().playSound(request);
    };
    play(music, SoundManager::GROUP_MUSIC);
    // Kept after the start, because the fadeOut() at the top needs the previous name until then.
    _startedMusic = music;
    // An empty ambience names nothing, and the sound manager plays nothing for it.
    if (!ambience.empty()) play(ambience, {});
    _startedAmbience = ambience;
}

void EnvironmentController::stopMusic() { fadeOut(_startedMusic); }

void EnvironmentController::registerPassives(MinigameManager* board) {
    _board = board;
    // The board is remembered even when it has no abilities controller or player manager yet, but
    // no passive is added then.
    if (!board || !board->abilitiesController() || !board->playerManager()) return;
    ResourceManager* store = ResourceManager::instance();
    for (const std::string_view skillId : _boardEffects) {
        Debug::log(std::string(skillId), std::string(LOG_CHANNEL));
        auto description = store ? store->getResourceDescriptionByTypeId(skillId) : nullptr;
        const SkillBehavior* skill = description ? description->skillBehavior().get() : nullptr;
        // A skill id without a description or behaviour is passed over, and the remaining ids are
        // still registered.
        if (!skill) continue;
        // Each outcome of a skill becomes a passive of its own for each player, so a skill with
        // two outcomes adds four when both players are present. The players get separate objects
        // and share no passive.
        for (std::size_t index = 0; index < skill->outcomeData().size(); ++index) {
            for (const auto& player : {board->playerManager()->currentPlayer(), board->playerManager()->currentEnemy()}) {
                if (!player) continue;
                board->abilitiesController()->addPassiveAbility(std::make_shared<PassiveAbility>(*skill, board, index),
                                                                player);
            }
        }
    }
}

}  // namespace vortalis
