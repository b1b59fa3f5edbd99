/*
 * Plays a list of textures, each with its own duration, on an image. _currentFrame and
 * _currentTime describe one position, the time being counted from the start of the clip and not of
 * the frame, so every edit of the frame list or the durations has to adjust both together.
 * advanceTime moves that position on frame by frame and dispatches COMPLETE at the end of the last
 * one. Sums of durations carry rounding errors, so the end is compared with a tolerance.
 */
#include "engine/display/MovieClip.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/events/Event.h"

namespace engine {

namespace {
// Runs in the constructor's initializer list, so an empty list throws before front() is called on
// it.
const std::shared_ptr<Texture>& firstTexture(const std::vector<std::shared_ptr<Texture>>& textures) {
    if (textures.empty()) throw std::invalid_argument("Empty texture list");
    return textures.front();
}

void checkTexture(const std::shared_ptr<Texture>& texture) {
    if (!texture) throw std::invalid_argument("Texture cannot be null");
}

void checkPositive(double value, const char* what) {
    // Written as !(value > 0) so that NaN is refused as well.
    if (!(value > 0) || std::isinf(value)) throw std::invalid_argument(std::string("Invalid ") + what);
}
}  // namespace

MovieClip::MovieClip(const std::vector<std::shared_ptr<Texture>>& textures, double fps)
    : Image(firstTexture(textures)), _fps(fps) {
    checkPositive(fps, "fps");
    _frames.reserve(textures.size());
    for (const auto& texture : textures) {
        checkTexture(texture);
        _frames.push_back({texture, 1 / fps});
    }
}

int MovieClip::checkedIndex(int index, int size) const {
    if (index < 0 || index >= size) throw std::out_of_range("Invalid frame index " + std::to_string(index));
    return index;
}

// Sums the durations before `index`: with 0.1, 0.2 and 0.3, frame 2 starts at 0.3. An index equal
// to the number of frames gives the whole length, which totalTime relies on.
double MovieClip::frameStart(int index) const {
    double start = 0;
    for (int i = 0; i < index; ++i) start += _frames[static_cast<std::size_t>(i)].duration;
    return start;
}

double MovieClip::totalTime() const { return frameStart(numFrames()); }

// Leaves _currentTime alone; the caller has to set a time that fits the frame.
void MovieClip::showFrame(int index) {
    _currentFrame = index;
    Image::setTexture(_frames[static_cast<std::size_t>(index)].texture);
}

void MovieClip::addFrame(std::shared_ptr<Texture> texture, double duration) {
    addFrameAt(numFrames(), std::move(texture), duration);
}

void MovieClip::addFrameAt(int index, std::shared_ptr<Texture> texture, double duration) {
    // One more than the number of frames, since inserting at the end is allowed.
    checkedIndex(index, numFrames() + 1);
    checkTexture(texture);
    // Zero, negative and NaN durations fall back to one frame at the clip's fps; infinity passes
    // this test and is refused by the next.
    if (!(duration > 0)) duration = 1 / _fps;
    checkPositive(duration, "frame duration");
    _frames.insert(_frames.begin() + index, Frame{std::move(texture), duration});
    // The shown frame stays the one it was, at the same point of it.
    if (index <= _currentFrame && numFrames() > 1) {
        // With frame 2 shown at time 0.25, inserting 0.1 at index 1 makes it frame 3 at 0.35.
        ++_currentFrame;
        _currentTime += duration;
    }
}

void MovieClip::removeFrameAt(int index) {
    checkedIndex(index, numFrames());
    if (numFrames() == 1) throw std::invalid_argument("A movie clip must keep one frame");
    const double duration = _frames[static_cast<std::size_t>(index)].duration;
    _frames.erase(_frames.begin() + index);
    if (index < _currentFrame) {
        --_currentFrame;
        _currentTime -= duration;
    } else if (index == _currentFrame) {
        // The frame that moved into the gap is shown from its start, or the new last frame when
        // the last was removed.
        setCurrentFrame(std::min(index, numFrames() - 1));
    }
}

const std::shared_ptr<Texture>& MovieClip::getFrameTexture(int index) const {
    return _frames[static_cast<std::size_t>(checkedIndex(index, numFrames()))].texture;
}

void MovieClip::setFrameTexture(int index, std::shared_ptr<Texture> texture) {
    checkedIndex(index, numFrames());
    checkTexture(texture);
    _frames[static_cast<std::size_t>(index)].texture = std::move(texture);
    if (index == _currentFrame) showFrame(index);
}

double MovieClip::getFrameDuration(int index) const {
    return _frames[static_cast<std::size_t>(checkedIndex(index, numFrames()))].duration;
}

void MovieClip::setFrameDuration(int index, double duration) {
    checkedIndex(index, numFrames());
    checkPositive(duration, "frame duration");
    double& stored = _frames[static_cast<std::size_t>(index)].duration;
    if (index < _currentFrame) {
        _currentTime += duration - stored;
    } else if (index == _currentFrame) {
        const double start = frameStart(index);
        // Keeps the time already spent in the frame, cut to the new duration: start 1.0, time 1.4
        // and a new duration of 0.2 give 1.2.
        _currentTime = start + std::min(_currentTime - start, duration);
    }
    // Stored last, because the shift for an earlier frame needs the old duration.
    stored = duration;
}

void MovieClip::setFps(double fps) {
    checkPositive(fps, "fps");
    const double factor = _fps / fps;
    // Durations set by hand are scaled too: going from 10 to 20 fps halves them all, and
    // _currentTime with them, so the clip stays at the same point of the same frame.
    for (Frame& frame : _frames) frame.duration *= factor;
    _currentTime *= factor;
    _fps = fps;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const {
    return !_loop && _currentTime >= totalTime() - ANIMATION_TIME_TOLERANCE;
}

// _playing stays set when a clip that does not loop runs out, so the end has to be checked as
// well.
bool MovieClip::isPlaying() const { return _playing && !isComplete(); }

void MovieClip::setCurrentFrame(int index) {
    checkedIndex(index, numFrames());
    _currentTime = frameStart(index);
    showFrame(index);
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || isDisposed() || !(seconds > 0)) return;
    // A "complete" listener may drop the last owner of the clip.
    std::shared_ptr<DisplayObject> keepAlive = weak_from_this().lock();

    double rest = seconds;
    for (;;) {
        // Taken anew on each round, since a listener may have changed the frames or their
        // durations.
        const double total = totalTime();
        if (_currentTime >= total - ANIMATION_TIME_TOLERANCE) {
            // At the end, from an earlier advance or a listener's change.
            if (!_loop) return;
            _currentTime = 0;
            showFrame(0);
        }
        const double frameEnd = frameStart(_currentFrame) + _frames[static_cast<std::size_t>(_currentFrame)].duration;
        const double untilNext = frameEnd - _currentTime;
        if (rest < untilNext - ANIMATION_TIME_TOLERANCE) {
            _currentTime += rest;
            return;
        }
        // `rest` can be a hair below `untilNext` within the tolerance, hence the floor at 0.
        rest = std::max(0.0, rest - untilNext);
        if (_currentFrame + 1 < numFrames()) {
            _currentTime = frameEnd;
            showFrame(_currentFrame + 1);
            continue;
        }

        _currentTime = total;
        // Whole rounds are dropped, so one long step reports COMPLETE once for them: 3.5 seconds
        // from the start of a 1 second loop leave 2.5 at the end, cut to 0.5.
        if (_loop && rest >= total) rest = std::fmod(rest, total);
        if (hasEventListener(Event::COMPLETE)) {
            dispatchEventWith(Event::COMPLETE);
            if (!_playing || isDisposed()) return;
        }
        // The listener may have added frames, moved the clip or switched looping on, so the end is
        // tested again; if it no longer holds, the remaining time plays on from the new position.
        if (!_loop && _currentTime >= totalTime() - ANIMATION_TIME_TOLERANCE) return;
        // With no time left, a position chosen by the listener stands; a looping clip still at its
        // end goes round once more to show frame 0.
        if (rest <= 0 && _currentTime < totalTime() - ANIMATION_TIME_TOLERANCE) return;
    }
}

}  // namespace engine
