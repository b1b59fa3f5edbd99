#pragma once

#include <memory>
#include <vector>

#include "engine/animation/IAnimatable.h"
#include "engine/display/Mesh.h"

namespace engine {

// An image that shows a list of textures one after the other, each for its own duration (1 /
// fps unless set), driven by the clock it is added to (a Juggler holds it as any animatable).
//
// Timing: `currentTime` runs from 0 to `totalTime`; frame i is shown from the sum of the
// durations before it. An advance that reaches the end of the last frame raises "complete"
// (Event::COMPLETE, not bubbling). A looping clip then starts again at frame 0 with the rest of
// the time; one that does not loop stays on its last frame and ignores later advances until it
// is rewound, stopped or told to play from another frame. An advance that would run through
// several whole loops skips the whole ones and reports them as one "complete". Listeners of
// "complete" may change the clip; the advance goes on only as far as their changes allow.
//
// A paused clip keeps its place; `stop` also rewinds to frame 0. A disposed clip reports
// itself finished, so its clock lets it go. The frame size follows the shown texture, as an
// Image's does.
//
// Programming errors: an empty texture list, a null texture, fps or a duration not above 0,
// a frame index out of range, removing the last frame (std::invalid_argument, std::out_of_range).
class MovieClip : public Image, public IAnimatable {
public:
    explicit MovieClip(const std::vector<std::shared_ptr<Texture>>& textures, double fps = 12);
    static std::shared_ptr<MovieClip> create(const std::vector<std::shared_ptr<Texture>>& textures, double fps = 12) {
        return std::make_shared<MovieClip>(textures, fps);
    }

    // A duration of 0 or less (the default) gives the frame 1 / fps.
    void addFrame(std::shared_ptr<Texture> texture, double duration = -1);
    // `index` may be numFrames() to append.
    void addFrameAt(int index, std::shared_ptr<Texture> texture, double duration = -1);
    void removeFrameAt(int index);
    const std::shared_ptr<Texture>& getFrameTexture(int index) const;
    void setFrameTexture(int index, std::shared_ptr<Texture> texture);
    double getFrameDuration(int index) const;
    void setFrameDuration(int index, double duration);

    // Rescales every frame's duration (and the current time) to the new rate.
    double fps() const { return _fps; }
    void setFps(double fps);

    void play() { _playing = true; }
    void pause() { _playing = false; }
    void stop();
    // Playing and not stuck at the end of a clip that does not loop.
    bool isPlaying() const;
    // At the end of the last frame without looping.
    bool isComplete() const;
    bool loop() const { return _loop; }
    void setLoop(bool value) { _loop = value; }

    int numFrames() const { return static_cast<int>(_frames.size()); }
    int currentFrame() const { return _currentFrame; }
    // Shows the frame from its start.
    void setCurrentFrame(int index);
    double currentTime() const { return _currentTime; }
    double totalTime() const;

    void advanceTime(double seconds) override;
    bool isFinished() const override { return isDisposed(); }

private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        double duration;
    };

    int checkedIndex(int index, int size) const;
    double frameStart(int index) const;
    void showFrame(int index);

    std::vector<Frame> _frames;
    double _fps;
    double _currentTime = 0;
    int _currentFrame = 0;
    bool _playing = true;
    bool _loop = true;
};

}  // namespace engine
