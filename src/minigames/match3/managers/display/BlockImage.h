#pragma once

#include <memory>
#include <vector>

#include "engine/display/MovieClip.h"
#include "minigames/match3/managers/objects/IFrameClip.h"

namespace vortalis {

// A gem's picture: one texture per frame, frame 0 normally and frame 1 on a drained board.
// It never plays on its own; the gem and the cover code pick the frame they need.
class BlockImage : public engine::MovieClip, public IFrameClip {
public:
    // The textures must not be empty (see engine::MovieClip).
    explicit BlockImage(const std::vector<std::shared_ptr<engine::Texture>>& frames);
    static std::shared_ptr<BlockImage> create(const std::vector<std::shared_ptr<engine::Texture>>& frames) {
        return std::make_shared<BlockImage>(frames);
    }

    int numFrames() const override { return engine::MovieClip::numFrames(); }
    int currentFrame() const override { return engine::MovieClip::currentFrame(); }
    void setCurrentFrame(int frame) override { engine::MovieClip::setCurrentFrame(frame); }
};

}  // namespace vortalis
