/*
 * Pauses the clip during construction, so it starts out holding one frame.
 */
#include "minigames/match3/managers/display/BlockImage.h"

namespace vortalis {

BlockImage::BlockImage(const std::vector<std::shared_ptr<engine::Texture>>& frames) : engine::MovieClip(frames) {
    pause();
}

}  // namespace vortalis
