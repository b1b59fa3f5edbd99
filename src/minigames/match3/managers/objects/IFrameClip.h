#pragma once

namespace vortalis {

// A graphic made of frames (a cell cover shows one frame per armour level). The cover code
// finds it on a display object by dynamic_cast.
class IFrameClip {
public:
    virtual ~IFrameClip() = default;
    virtual int numFrames() const = 0;
    virtual int currentFrame() const = 0;
    // Frames are counted from 0.
    virtual void setCurrentFrame(int frame) = 0;
};

}  // namespace vortalis
