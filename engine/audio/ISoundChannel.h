#pragma once

#include <functional>

namespace engine {

// One playback of sound data, from a start position through its repeats. The back end keeps
// a playing channel alive by itself, so playback goes on to its end even when nobody holds the
// channel any more. Completion is reported on the program's thread, from the back end's update.
class ISoundChannel {
public:
    virtual ~ISoundChannel() = default;

    // Ends playback at once; a stopped channel never completes.
    virtual void stop() = 0;
    // Position within the sound data in milliseconds; frozen once stopped, the end once complete.
    virtual double position() const = 0;
    virtual bool isPlaying() const = 0;
    // The playback ran out by itself (stopping is no completion).
    virtual bool isComplete() const = 0;
    virtual double volume() const = 0;
    // Takes effect at once, also while playing; clamped to [0, 1].
    virtual void setVolume(double volume) = 0;
    // Called once when the playback runs out; an empty function stops listening.
    virtual void setOnComplete(std::function<void()> onComplete) = 0;
};

}  // namespace engine
