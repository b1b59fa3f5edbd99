#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundData.h"
#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "utils/sounds/ISoundAssetSource.h"
#include "engine/events/EventDispatcher.h"
#include "utils/sounds/SoundObject.h"

namespace vortalis {

// The one registry through which the program plays sound. Callers hand it loose request
// objects; it finds or makes the sound object of the request's name, starts it, and later
// stops, pauses, resumes, fades or mutes the objects a request selects by name ("*" for all),
// group or id. It keeps the mute table (groups, names, ids and "*") and, with persistence on,
// stores it in local storage under "mute" so a player's choice survives restarts.
//
// Time: delayed requests and fades run on the program's millisecond clock and advance only in
// advanceFrame(), which the frame loop calls once per frame.
class SoundManager : public engine::Singleton<SoundManager>, public engine::EventDispatcher {
public:
    static constexpr std::string_view SOUND_PLAY = "sound_play";
    static constexpr std::string_view SOUND_PAUSE = "sound_pause";
    static constexpr std::string_view SOUND_RESUME = "sound_resume";
    static constexpr std::string_view SOUND_STOP = "sound_stop";
    static constexpr std::string_view SOUND_COMPLETE = "sound_complete";
    static constexpr std::string_view PARAMETER_SOUND_NAME = "sound_param_name";
    static constexpr std::string_view PARAMETER_SOUND_ID = "sound_param_id";
    static constexpr std::string_view MUTE_ON = "mute_on";
    static constexpr std::string_view MUTE_OFF = "mute_off";
    static constexpr std::string_view GROUP_SOUNDS = "sounds";
    static constexpr std::string_view GROUP_MUSIC = "music";
    static constexpr std::string_view GROUP_FX = "fx";

    // The local-storage key of the mute table and the store name the manager asks for.
    static constexpr std::string_view MUTE_STORAGE_KEY = "mute";
    static constexpr std::string_view STORAGE_NAME = "SoundManager";
    // How long a streamed sound buffers before it plays.
    static constexpr int STREAM_BUFFER_TIME_MS = 8000;

    // Opens a streamed sound; the returned data may not be loaded yet, or ever.
    using StreamOpener = std::function<std::shared_ptr<engine::SoundData>(const std::string& url, int bufferTimeMs)>;

    static SoundManager& instance();

    static bool saveMuteToCookies();
    static void saveMuteToCookies(bool save);

    // Where sounds by asset id come from; without a source no asset sound is found.
    void setAssetSource(std::shared_ptr<ISoundAssetSource> source) { _assetSource = std::move(source); }
    // How "url" requests open their sound (default: Audio::openStream).
    void setStreamOpener(StreamOpener opener) { _streamOpener = std::move(opener); }

    // Once per frame: reports ended channels, runs delayed requests that are due, samples fades.
    void advanceFrame();

    // Request keys: "name", "group", "sceneName", "url", "soundObject" (a native SoundData),
    // "startTime", "loops", "transform" (a volume, or an object with "volume"), "fade" (a native
    // SoundFade), "duplicate", "delay", "pauseMode". Writes its defaults into the request.
    std::shared_ptr<SoundObject> playSound(const engine::Value& request);
    // Selection keys for these: "group" (wins over "name"), "name" ("*": all), "id".
    void stopSound(const engine::Value& request);
    void pauseSound(const engine::Value& request);
    void resumeSound(const engine::Value& request);
    void addFade(const engine::Value& request);
    // "mute": "mute_off" unmutes, anything else mutes; records the flag in the table.
    void mute(const engine::Value& request);

    bool isPlaying(std::string_view name) const;
    bool isMute(std::string_view group) const;
    // The table itself: {"group": {…}, "name": {…}, "id": {…}, "*": bool}.
    const engine::Value& muteArray() const { return _muteTable; }
    bool checkSound(std::string_view name) const;
    // Whether a request of this name without "url", "soundObject" or "delay" can do anything at
    // all: a source to find the sound, or an object of the name to restart or replace. Without
    // either, playSound of it returns nothing and changes nothing.
    bool couldPlayByName(std::string_view name) const;
    std::vector<std::shared_ptr<SoundObject>> getSoundsByName(std::string_view name) const;
    std::vector<std::shared_ptr<SoundObject>> getSoundsByGroup(std::string_view group) const;
    std::shared_ptr<SoundObject> getSoundByID(std::int32_t id) const;
    bool hasFade(std::string_view name) const;
    int countSounds(std::string_view name) const;
    std::shared_ptr<SoundObject> getRandomSoundFromGroup(std::string_view group) const;
    // Registry removals never stop playback; they only stop listening for its end.
    void clearSound(std::string_view name);
    bool removeSoundByID(std::int32_t id);
    bool removeSoundByName(std::string_view name);
    void refresh();
    void toggleMusicMute();
    void toggleFxMute();
    void loadCookies();

    // The frame tick of the objects with a running fade: one subscription each.
    void subscribeToFrames(std::weak_ptr<SoundObject> sound);
    void unsubscribeFromFrames(const SoundObject* sound);

    explicit SoundManager(Token);
    ~SoundManager();

private:
    struct DelayedRequest {
        double dueMs;
        engine::Value request;
    };

    std::shared_ptr<SoundObject> createSoundObject(const engine::Value& request);
    void startObject(const std::shared_ptr<SoundObject>& sound, const engine::Value& request);
    std::vector<std::shared_ptr<SoundObject>> select(const engine::Value& request) const;
    void applyToSelection(const engine::Value& request, std::string_view commandName,
                          const std::function<void(SoundObject&)>& command);
    void initMuteTable();
    void saveMuteTable();

    std::vector<std::shared_ptr<SoundObject>> _registry;
    std::int32_t _nextId = 1;
    engine::Value _muteTable;
    bool _tableLoaded = false;
    std::shared_ptr<ISoundAssetSource> _assetSource;
    StreamOpener _streamOpener;
    std::vector<DelayedRequest> _delayed;
    std::vector<DelayedRequest> _dueScratch;
    std::vector<std::weak_ptr<SoundObject>> _frameSubscribers;
    std::vector<std::weak_ptr<SoundObject>> _frameScratch;
};

}  // namespace vortalis
