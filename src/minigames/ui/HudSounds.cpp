/*
 * Packs each request into a Value object for SoundManager. play reads the volume from the account
 * on every call, so a changed setting reaches the next sound; with no transform the volume is 1.0.
 */
#include "minigames/ui/HudSounds.h"

#include "engine/core/Value.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

void HudSounds::play(std::string_view name, std::string_view sceneName, bool duplicate) {
    const auto& transform = AccountCache::instance().soundsTransform();
    SoundManager::instance().playSound(engine::Value::object({
        {"name", name},
        {"sceneName", sceneName},
        {"duplicate", duplicate},
        {"transform", transform ? transform->volume : 1.0},
    }));
}

void HudSounds::stop(std::string_view name) { SoundManager::instance().stopSound(engine::Value::object({{"name", name}})); }

}  // namespace vortalis
