#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/ISoundChannel.h"
#include "engine/audio/SoundData.h"
#include "utils/sounds/SoundFade.h"

namespace vortalis {

// One named sound as the sound manager registers it: its data, at most one live channel, a
// state, and a mute flag that silences the channel while the wanted volume is remembered.
// Its events are raised on SoundManager::instance() with the name (and, on play, the id).
// Always owned by a shared_ptr: channel completions and the frame tick reach it through weak
// references and drop quietly once it is gone.
class SoundObject : public std::enable_shared_from_this<SoundObject> {
public:
    static constexpr std::string_view STATE_PLAY = "sound_is_play";
    static constexpr std::string_view STATE_PAUSE = "state_is_pause";
    static constexpr std::string_view STATE_STOP = "sound_is_stop";
    static constexpr std::string_view STATE_END = "sound_is_end";

    static std::shared_ptr<SoundObject> create(std::shared_ptr<engine::SoundData> sound = nullptr);

    // startTime in milliseconds; transform: the volume to play at (none: 1). Returns the new
    // channel, or nullptr when nothing could start; the object is in the play state either way.
    std::shared_ptr<engine::ISoundChannel> play(double startTime = 0, std::int32_t loops = 0,
                                                std::optional<double> transform = std::nullopt);
    void pause();
    void resume();
    void stop();

    // Replaces any running fade and samples the new one every frame (nullptr: stopFade).
    void fade(std::shared_ptr<SoundFade> fade);
    const std::shared_ptr<SoundFade>& fade() const { return _fade; }
    // Leaves the volume where the fade put it.
    void stopFade();
    // One frame of the running fade; the sound manager's frame tick calls it.
    void sampleFade();

    double volume() const { return _volume; }
    void volume(double volume);
    bool mute() const { return _mute; }
    void mute(bool mute);

    std::string_view state() const { return _state; }
    std::int32_t id() const { return _id; }
    // Only the first assignment counts.
    void id(std::int32_t id);
    const std::string& soundName() const { return _soundName; }
    void soundName(std::string name) { _soundName = std::move(name); }
    const std::string& group() const { return _group; }
    void group(std::string group) { _group = std::move(group); }
    bool pauseMode() const { return _pauseMode; }
    void pauseMode(bool pauseMode) { _pauseMode = pauseMode; }
    const std::shared_ptr<engine::SoundData>& actualSound() const { return _actualSound; }
    void actualSound(std::shared_ptr<engine::SoundData> sound) { _actualSound = std::move(sound); }
    bool lock() const { return _lock; }
    void lock(bool lock) { _lock = lock; }
    // The channel of the latest successful start.
    const std::shared_ptr<engine::ISoundChannel>& channel() const { return _channel; }

    // For the manager: stops listening for the completion of the current channel.
    void clearSound();

private:
    struct Token {};

public:
    SoundObject(Token, std::shared_ptr<engine::SoundData> sound);

private:
    void onChannelComplete();
    void raise(std::string_view type, bool withId = false);

    std::shared_ptr<engine::SoundData> _actualSound;
    std::string _group;
    std::string _soundName;
    std::int32_t _id = -1;
    bool _idSet = false;
    std::shared_ptr<engine::ISoundChannel> _channel;
    bool _mute = false;
    std::string_view _state = STATE_STOP;
    std::int32_t _pausePosition = 0;
    std::int32_t _loops = 0;
    bool _pauseMode = true;
    bool _afterResume = false;
    double _volume = 1;
    std::shared_ptr<SoundFade> _fade;
    bool _lock = false;
};

}  // namespace vortalis
