/*
 * Holds one piece of sound data and its latest playback channel, with the state, wanted volume,
 * mute flag and fade that belong to them. play() starts a channel and hooks its end; pause() saves
 * the position and resume() starts a new channel from it. While a fade runs, the manager calls
 * sampleFade() each frame. _volume stays the wanted volume even while muted, when the channel is
 * at 0. Events are raised on the SoundManager, so its listeners may change this object in the
 * middle of a method.
 */
#include "utils/sounds/SoundObject.h"

#include <limits>

#include "engine/audio/Audio.h"
#include "utils/Debug.h"
#include "utils/sounds/FrameworkEvent.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {
// Whole milliseconds toward zero, kept inside the 32-bit range.
std::int32_t wholeMilliseconds(double ms) {
    // The negated test also catches NaN, which has no valid integer cast.
    if (!(ms > 0)) return 0;
    return ms >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                           : static_cast<std::int32_t>(ms);
}
}  // namespace

// Shared ownership is required: weak_from_this() feeds both the end callback and the frame
// subscription.
std::shared_ptr<SoundObject> SoundObject::create(std::shared_ptr<engine::SoundData> sound) {
    return std::make_shared<SoundObject>(Token{}, std::move(sound));
}

SoundObject::SoundObject(Token, std::shared_ptr<engine::SoundData> sound) : _actualSound(std::move(sound)) {}

std::shared_ptr<engine::ISoundChannel> SoundObject::play(double startTime, std::int32_t loops,
                                                         std::optional<double> transform) {
    // Cleared on each start, so resume() has to set it after its own play() call.
    _afterResume = false;
    _state = STATE_PLAY;
    _loops = loops;

    const double wanted = engine::clampVolume(transform.value_or(1.0));
    double startVolume = 0;
    if (_mute) {
        _volume = wanted;
    } else {
        volume(wanted);  // a previous channel takes it too
        startVolume = wanted;
    }

    raise(SoundManager::SOUND_PLAY, true);

    if (!_actualSound) return nullptr;
    if (!_actualSound->isComplete()) {
        Debug::log("ERROR: Resource not found! _actualSound skipped=" + _soundName);
        return nullptr;
    }
    auto channel = engine::Audio::backend().play(_actualSound, startTime, loops, startVolume);
    // If no new channel opens, the previous one stays current with its end callback.
    if (!channel) return nullptr;
    // Only the latest channel's end means anything to the state.
    if (_channel) _channel->setOnComplete(nullptr);
    _channel = channel;
    // Weak, because the object owns the channel and a strong pointer would form a cycle.
    channel->setOnComplete([self = weak_from_this()] {
        if (auto object = self.lock()) object->onChannelComplete();
    });
    return channel;
}

void SoundObject::pause() {
    if (_state != STATE_PLAY) return;
    // Without pause mode a pause is a full stop and raises SOUND_STOP instead.
    if (!_pauseMode) {
        stop();
        return;
    }
    if (_channel) {
        _state = STATE_PAUSE;
        _pausePosition = wholeMilliseconds(_channel->position());
        _channel->stop();
    }
    raise(SoundManager::SOUND_PAUSE);
}

void SoundObject::resume() {
    if (_state != STATE_PAUSE) return;
    _state = STATE_PLAY;
    // play() overwrites _loops with 1, so the count is saved here and put back afterwards.
    const std::int32_t loops = _loops;
    // The rest of the interrupted pass at the wanted volume. Not the stopped channel's: while
    // muted that is 0, and taking it would leave the sound silent once unmuted.
    play(_pausePosition, 1, _volume);
    _loops = loops;
    _afterResume = true;
    raise(SoundManager::SOUND_RESUME);
}

// After a resume only the interrupted pass has played, so the remaining loops start here: _loops
// of 3 drops to 2 and play(0, 2, _volume) follows.
void SoundObject::onChannelComplete() {
    if (_afterResume) {
        if (_loops > 1) {
            _loops -= 1;
            play(0, _loops, _volume);  // the wanted volume, as in resume
        } else {
            _state = STATE_END;
        }
        _afterResume = false;
        return;
    }
    _state = STATE_END;
    raise(SoundManager::SOUND_COMPLETE);
}

void SoundObject::stop() {
    _afterResume = false;
    _state = STATE_STOP;
    if (_channel) _channel->stop();
    raise(SoundManager::SOUND_STOP);
}

void SoundObject::fade(std::shared_ptr<SoundFade> fade) {
    if (!fade) {
        stopFade();
        return;
    }
    _fade = std::move(fade);
    SoundManager::instance().subscribeToFrames(weak_from_this());
}

void SoundObject::stopFade() {
    if (!_fade) return;
    _fade = nullptr;
    SoundManager::instance().unsubscribeFromFrames(this);
}

void SoundObject::sampleFade() {
    if (!_fade) return;
    auto fade = _fade;
    const double value = fade->fadeValue();
    if (_mute) _volume = engine::clampVolume(value);
    else volume(value);
    if (!fade->isOver()) return;
    // A fade that ends at 0 stops the sound; one that ends higher leaves it playing at the target
    // volume.
    if (_volume == 0) stop();
    // A listener of the stop may already have given this object another fade.
    if (_fade == fade) stopFade();
}

// While muted the value is only stored; mute(false) sends it to the channel.
void SoundObject::volume(double volume) {
    _volume = engine::clampVolume(volume);
    if (_channel && !_mute) _channel->setVolume(_volume);
}

void SoundObject::mute(bool mute) {
    _mute = mute;
    if (_channel) _channel->setVolume(mute ? 0 : _volume);
}

// The first id given is final; later calls change nothing.
void SoundObject::id(std::int32_t id) {
    if (_idSet) return;
    _idSet = true;
    _id = id;
}

// Unhooks the end callback only: playback goes on and the state stays as it was.
void SoundObject::clearSound() {
    if (_channel) _channel->setOnComplete(nullptr);
}

void SoundObject::raise(std::string_view type, bool withId) {
    FrameworkEvent event{std::string(type)};
    event.addParameter(std::string(SoundManager::PARAMETER_SOUND_NAME), _soundName);
    if (withId) event.addParameter(std::string(SoundManager::PARAMETER_SOUND_ID), _id);
    SoundManager::instance().dispatchEvent(event);
}

}  // namespace vortalis
