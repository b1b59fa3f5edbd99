/*
 * Plays, finds and controls sounds from loose request objects, with the live objects in one
 * registry and the mute flags in one table. A play request either waits in the delayed queue or
 * goes through createSoundObject and startObject; stop, pause, resume, fade and mute go through
 * applyToSelection, which picks its targets before it runs the command on them. advanceFrame
 * updates the channels, then plays due requests, then samples fades. Sound objects raise their
 * events on this instance, so a listener may call back in while a command is still running.
 */
#include "utils/sounds/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "utils/sounds/MuteEvent.h"

namespace vortalis {

namespace {

using engine::Value;

// KEY_GROUP, KEY_NAME and KEY_ID are request keys and also name the three maps of the stored mute
// table, so renaming one would leave saved flags unread.
constexpr std::string_view KEY_NAME = "name";
constexpr std::string_view KEY_GROUP = "group";
constexpr std::string_view KEY_ID = "id";
constexpr std::string_view KEY_SCENE_NAME = "sceneName";
constexpr std::string_view KEY_URL = "url";
constexpr std::string_view KEY_SOUND_OBJECT = "soundObject";
constexpr std::string_view KEY_START_TIME = "startTime";
constexpr std::string_view KEY_LOOPS = "loops";
constexpr std::string_view KEY_TRANSFORM = "transform";
constexpr std::string_view KEY_FADE = "fade";
constexpr std::string_view KEY_DUPLICATE = "duplicate";
constexpr std::string_view KEY_DELAY = "delay";
constexpr std::string_view KEY_PAUSE_MODE = "pauseMode";
constexpr std::string_view KEY_MUTE = "mute";
constexpr std::string_view KEY_COMMAND_NAME = "commandName";
// As a name this selects the whole registry; in the mute table it is a single flag beside the
// maps.
constexpr std::string_view TABLE_ALL = "*";

// applyToSelection writes these into the request under "commandName"; mute() passes MUTE_ON or
// MUTE_OFF there instead.
constexpr std::string_view COMMAND_FADE = "fade";
constexpr std::string_view COMMAND_PAUSE = "pause";
constexpr std::string_view COMMAND_RESUME = "resume";
constexpr std::string_view COMMAND_STOP = "stop";

// Kept outside the instance because it has to be settable before instance() first builds the
// manager and reads it.
bool g_saveMuteToCookies = false;

// A present key's text; "" when absent, null or undefined.
std::string text(const Value& request, std::string_view key) {
    const Value* value = DataUtils::find(request, key);
    if (!value) return {};
    return value->toTextOrNull().value_or(std::string{});
}

// Only a held boolean of that value counts.
bool holdsBoolean(const Value& request, std::string_view key, bool expected) {
    const Value* value = DataUtils::find(request, key);
    return value && value->isBoolean() && value->boolean() == expected;
}

std::shared_ptr<SoundFade> fadeOf(const Value& request) {
    const Value* value = DataUtils::find(request, KEY_FADE);
    return value ? value->native<SoundFade>() : nullptr;
}

// A volume, or an object holding one under "volume"; null and undefined mean none.
std::optional<double> volumeSetting(const Value& request) {
    const Value* value = DataUtils::find(request, KEY_TRANSFORM);
    if (!value || value->isNullish()) return std::nullopt;
    // An object without "volume" means full volume: {"volume": 0.25} gives 0.25, an empty object
    // gives 1.
    if (value->isObject()) return DataUtils::numberValue(*value, "volume", 1);
    return value->toNumber();
}

void setIfAbsent(const Value& request, std::string_view key, Value value) {
    if (!request.has(key)) request.set(std::string(key), std::move(value));
}

// A key with no entry counts as not muted.
bool flagIn(const Value& table, std::string_view map, std::string_view key) {
    const Value* entry = DataUtils::find(table.get(map), key);
    return entry && entry->toBoolean();
}

}  // namespace

// Builds the manager on first use. Only that first call looks at the persistence flag, so
// switching it on afterwards needs a separate call to loadCookies().
SoundManager& SoundManager::instance() {
    auto& instance = storage();
    if (!instance) {
        instance = std::make_unique<SoundManager>(Token{});
        // The stored table is loaded only now that the instance is reachable: re-applying it
        // raises events on it.
        if (g_saveMuteToCookies) {
            try {
                FlashCookies::init(STORAGE_NAME);
            } catch (const FlashCookies::Error& error) {
                // Without a store the table lives for this run only; sound must still play.
                Debug::warning(std::string("SoundManager: no local storage for the mute table: ") + error.what());
            }
            instance->loadCookies();
        }
    }
    return *instance;
}

bool SoundManager::saveMuteToCookies() { return g_saveMuteToCookies; }
void SoundManager::saveMuteToCookies(bool save) { g_saveMuteToCookies = save; }

SoundManager::SoundManager(Token) { initMuteTable(); }
SoundManager::~SoundManager() = default;

// Creates the maps up front because mute() and flagIn reach into them without checking that they
// are there.
void SoundManager::initMuteTable() {
    _muteTable = Value::object({{std::string(KEY_GROUP), Value::object()},
                                {std::string(KEY_NAME), Value::object()},
                                {std::string(KEY_ID), Value::object()},
                                {std::string(TABLE_ALL), false}});
}

void SoundManager::advanceFrame() {
    // Comes first so that a sound whose channel has just ended has left STATE_PLAY before a due
    // request for its name runs below; playSound leaves a playing object alone.
    engine::Audio::backend().update();

    const double now = engine::Clock::source().msSinceStart();
    // The scratch vector keeps its capacity between frames. It is moved into a local so that a
    // nested call cannot disturb the list being walked.
    auto due = std::move(_dueScratch);
    due.clear();
    // Due requests leave the queue before the first of them plays, since playing can queue new
    // ones. A request made at 1000 ms with a delay of 250 is due at 1250: a frame at 1249 keeps
    // it, one at 1250 takes it.
    std::erase_if(_delayed, [&](DelayedRequest& delayed) {
        if (delayed.dueMs > now) return false;
        due.push_back(std::move(delayed));
        return true;
    });
    // Late frames can find several requests due; they play by due time, and equal times keep the
    // order in which they were queued.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.dueMs < b.dueMs; });
    for (auto& delayed : due) playSound(delayed.request);
    due.clear();
    _dueScratch = std::move(due);

    // sampleFade can end a fade and unsubscribe its object, which would invalidate a walk over
    // _frameSubscribers itself. A fade started by a due request above gets its first sample in
    // this same pass.
    auto subscribers = std::move(_frameScratch);
    subscribers.assign(_frameSubscribers.begin(), _frameSubscribers.end());
    for (auto& weak : subscribers)
        if (auto sound = weak.lock()) sound->sampleFade();
    subscribers.clear();
    _frameScratch = std::move(subscribers);
    std::erase_if(_frameSubscribers, [](const auto& weak) { return weak.expired(); });
}

// Giving an object a second fade keeps its one entry, so it is still sampled once per frame.
void SoundManager::subscribeToFrames(std::weak_ptr<SoundObject> sound) {
    auto target = sound.lock();
    if (!target) return;
    for (const auto& weak : _frameSubscribers)
        if (weak.lock() == target) return;
    _frameSubscribers.push_back(std::move(sound));
}

// The bare pointer is only compared, and expired entries are dropped along with the match.
void SoundManager::unsubscribeFromFrames(const SoundObject* sound) {
    std::erase_if(_frameSubscribers, [&](const auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == sound;
    });
}

// Without "duplicate" the first object of the name is reused, and "url", "soundObject" and
// "sceneName" matter only when there is none. With it, a new object replaces the first one in the
// registry and takes over its sound data and group.
std::shared_ptr<SoundObject> SoundManager::playSound(const Value& request) {
    const double delay = DataUtils::numberValue(request, KEY_DELAY, 0);
    if (delay > 0) {
        // Cleared before queueing, or the request would be queued again when advanceFrame hands it
        // back.
        request.set(std::string(KEY_DELAY), 0);
        _delayed.push_back({engine::Clock::source().msSinceStart() + delay, request});
        return nullptr;
    }

    const std::string name = text(request, KEY_NAME);
    if (name.empty() && text(request, KEY_GROUP).empty()) return nullptr;

    if (text(request, KEY_GROUP).empty()) request.set(std::string(KEY_GROUP), GROUP_SOUNDS);
    setIfAbsent(request, KEY_START_TIME, 0);
    setIfAbsent(request, KEY_LOOPS, 0);
    setIfAbsent(request, KEY_TRANSFORM, nullptr);

    std::shared_ptr<SoundObject> sound;
    if (!holdsBoolean(request, KEY_DUPLICATE, true)) {
        auto existing = getSoundsByName(name);
        sound = existing.empty() ? createSoundObject(request) : existing.front();
        // A playing object is left exactly as it is: no restart and no new fade.
        if (sound && sound->state() != SoundObject::STATE_PLAY) startObject(sound, request);
        return sound;
    }

    auto existing = getSoundsByName(name);
    if (!existing.empty()) {
        auto old = existing.front();
        // Has to be set before createSoundObject reads it: the old object's group overrides the
        // one asked for.
        request.set(std::string(KEY_GROUP), old->group());
        sound = createSoundObject(request);
        if (sound) sound->actualSound(old->actualSound());
        // The old playback goes on to its end, unobserved; only the newest is reachable.
        std::erase(_registry, old);
        old->clearSound();
        // Comes after the new object has taken the data; without data the old object can open no
        // further channel.
        old->actualSound(nullptr);
    } else {
        sound = createSoundObject(request);
    }
    if (sound) startObject(sound, request);
    return sound;
}

// play() sets the requested volume first; the fade's own start volume replaces it at the first
// sample.
void SoundManager::startObject(const std::shared_ptr<SoundObject>& sound, const Value& request) {
    sound->play(DataUtils::numberValue(request, KEY_START_TIME, 0), DataUtils::intValue(request, KEY_LOOPS, 0),
                volumeSetting(request));
    Debug::log("play: " + sound->soundName(), Debug::LOG_CHANNEL_SOUNDS);
    if (auto fade = fadeOf(request)) sound->fade(std::move(fade));
}

// Takes the data from a ready "soundObject", else from "url", else from the asset source. Only the
// asset path gives up with nullptr; a stream gets its object even if its data is not loaded yet.
std::shared_ptr<SoundObject> SoundManager::createSoundObject(const Value& request) {
    const std::string name = text(request, KEY_NAME);
    std::shared_ptr<engine::SoundData> data;
    const Value* ready = DataUtils::find(request, KEY_SOUND_OBJECT);
    const std::string url = text(request, KEY_URL);
    if (ready && ready->native<engine::SoundData>()) {
        data = ready->native<engine::SoundData>();
    } else if (!url.empty()) {
        data = _streamOpener ? _streamOpener(url, STREAM_BUFFER_TIME_MS) : engine::Audio::openStream(url);
    } else {
        const std::string scene = text(request, KEY_SCENE_NAME);
        if (_assetSource && !scene.empty()) data = _assetSource->getSound(name, scene);
        if (!data) return nullptr;
    }

    auto sound = SoundObject::create(std::move(data));
    // Ids start at 1, which leaves 0 to mean "no id" in a request.
    sound->id(_nextId++);
    sound->soundName(name);
    std::string group = text(request, KEY_GROUP);
    sound->group(group.empty() ? std::string(GROUP_SOUNDS) : group);
    // Ids are never consulted here: an id entry means only the object that had it then.
    if (flagIn(_muteTable, KEY_GROUP, sound->group()) || _muteTable.get(TABLE_ALL).toBoolean() ||
        flagIn(_muteTable, KEY_NAME, name))
        sound->mute(true);
    // Any mute flag is already set at this point, before the object can play, so its first channel
    // starts at volume 0.
    _registry.push_back(sound);
    sound->pauseMode(!holdsBoolean(request, KEY_PAUSE_MODE, false));
    return sound;
}

// With a group the name is ignored. A missing or null name selects nothing, so a request with only
// an "id" does not pick up objects whose name is empty.
std::vector<std::shared_ptr<SoundObject>> SoundManager::select(const Value& request) const {
    const std::string group = text(request, KEY_GROUP);
    if (!group.empty()) return getSoundsByGroup(group);
    if (!DataUtils::find(request, KEY_NAME) || request.get(KEY_NAME).isNullish()) return {};
    return getSoundsByName(text(request, KEY_NAME));
}

// Runs the command on the objects chosen by group or name, then on the one chosen by "id", which
// need not belong to that group. The shared pointers keep the targets alive if a listener removes
// them from the registry midway.
void SoundManager::applyToSelection(const Value& request, std::string_view commandName,
                                    const std::function<void(SoundObject&)>& command) {
    if (request.isObject()) request.set(std::string(KEY_COMMAND_NAME), commandName);
    // Taken before any command runs: their events may change the registry.
    auto selected = select(request);
    const std::int32_t id = DataUtils::intValue(request, KEY_ID, 0);
    auto byId = id != 0 ? getSoundByID(id) : nullptr;
    for (auto& sound : selected) command(*sound);
    if (byId) command(*byId);
}

// A fade to 0 puts the stop off until sampleFade sees the ramp end. With a fade to another volume,
// or none, the sound stops at once.
void SoundManager::stopSound(const Value& request) {
    auto fade = fadeOf(request);
    applyToSelection(request, COMMAND_STOP, [&](SoundObject& sound) {
        if (fade && fade->toVolume() == 0) sound.fade(fade);
        else sound.stop();
    });
}

void SoundManager::pauseSound(const Value& request) {
    applyToSelection(request, COMMAND_PAUSE, [](SoundObject& sound) { sound.pause(); });
}

void SoundManager::resumeSound(const Value& request) {
    applyToSelection(request, COMMAND_RESUME, [](SoundObject& sound) { sound.resume(); });
}

void SoundManager::addFade(const Value& request) {
    auto fade = fadeOf(request);
    applyToSelection(request, COMMAND_FADE, [&](SoundObject& sound) {
        // A request without a fade leaves running fades alone, whereas passing null to
        // SoundObject::fade would cancel them.
        if (fade) sound.fade(fade);
    });
}

// Records the flag and then applies it: the table decides for sounds created later, the selection
// reaches those that exist now. A request without "mute" mutes.
void SoundManager::mute(const Value& request) {
    const bool flag = text(request, KEY_MUTE) != MUTE_OFF;
    const std::string group = text(request, KEY_GROUP);
    if (!group.empty()) {
        _muteTable.get(KEY_GROUP).set(group, flag);
        // Sent once the table holds the flag, so isMute() already gives the new answer, but before
        // the sound objects change.
        MuteEvent event(group, flag);
        dispatchEvent(event);
    }
    const std::int32_t id = DataUtils::intValue(request, KEY_ID, 0);
    if (id != 0) _muteTable.get(KEY_ID).set(std::to_string(id), flag);
    const std::string name = text(request, KEY_NAME);
    // Stored apart from the name map because createSoundObject checks this flag for sounds of
    // whatever name.
    if (name == TABLE_ALL) _muteTable.set(std::string(TABLE_ALL), flag);
    else if (!name.empty()) _muteTable.get(KEY_NAME).set(name, flag);

    applyToSelection(request, flag ? MUTE_ON : MUTE_OFF, [flag](SoundObject& sound) { sound.mute(flag); });
    // Still false while loadCookies re-applies the stored entries, so they are not written back
    // one by one.
    if (_tableLoaded) saveMuteTable();
}

void SoundManager::saveMuteTable() { FlashCookies::setData(MUTE_STORAGE_KEY, _muteTable); }

// Does its work at most once. Going through mute() brings the stored flags to objects already
// registered and to MuteEvent listeners.
void SoundManager::loadCookies() {
    if (_tableLoaded || !g_saveMuteToCookies) return;
    const Value stored = FlashCookies::data(MUTE_STORAGE_KEY);
    if (stored.isObject()) {
        _muteTable = stored.clone();
        // Stored data may lack a map or hold another type there, and the code that reads the table
        // needs an object.
        for (auto map : {KEY_GROUP, KEY_NAME, KEY_ID})
            if (!_muteTable.get(map).isObject()) _muteTable.set(std::string(map), Value::object());
        _muteTable.set(std::string(TABLE_ALL), _muteTable.get(TABLE_ALL).toBoolean());
    }
    auto reapply = [&](std::string_view map) {
        // A copy of the entries: each request writes its own entry back.
        const auto entries = _muteTable.get(map).asObject().entries();
        for (const auto& [key, flag] : entries)
            mute(Value::object({{std::string(map), key},
                                {std::string(KEY_MUTE), flag.toBoolean() ? MUTE_ON : MUTE_OFF}}));
    };
    // For an object matched by several entries the last pass wins: a name entry overrides what its
    // group entry has just set.
    reapply(KEY_GROUP);
    reapply(KEY_NAME);
    reapply(KEY_ID);
    _tableLoaded = true;
}

// Names are compared literally, so "*" is no wildcard here, nor in hasFade and countSounds.
bool SoundManager::isPlaying(std::string_view name) const {
    return std::any_of(_registry.begin(), _registry.end(), [&](const auto& sound) {
        return sound->soundName() == name && sound->state() == SoundObject::STATE_PLAY;
    });
}

// Reads the group's own entry only; the "*" flag and name flags do not show here.
bool SoundManager::isMute(std::string_view group) const { return flagIn(_muteTable, KEY_GROUP, group); }

bool SoundManager::checkSound(std::string_view name) const { return countSounds(name) > 0; }

bool SoundManager::couldPlayByName(std::string_view name) const {
    if (name.empty()) return false;
    if (_assetSource) return true;
    if (name == TABLE_ALL) return !_registry.empty();
    return std::any_of(_registry.begin(), _registry.end(),
                       [name](const std::shared_ptr<SoundObject>& sound) { return sound->soundName() == name; });
}

// Keeps registry order, oldest first, so front() in playSound is the oldest object of the name.
std::vector<std::shared_ptr<SoundObject>> SoundManager::getSoundsByName(std::string_view name) const {
    if (name == TABLE_ALL) return _registry;
    std::vector<std::shared_ptr<SoundObject>> found;
    for (const auto& sound : _registry)
        if (sound->soundName() == name) found.push_back(sound);
    return found;
}

std::vector<std::shared_ptr<SoundObject>> SoundManager::getSoundsByGroup(std::string_view group) const {
    std::vector<std::shared_ptr<SoundObject>> found;
    for (const auto& sound : _registry)
        if (sound->group() == group) found.push_back(sound);
    return found;
}

std::shared_ptr<SoundObject> SoundManager::getSoundByID(std::int32_t id) const {
    auto it = std::find_if(_registry.begin(), _registry.end(), [&](const auto& sound) { return sound->id() == id; });
    return it == _registry.end() ? nullptr : *it;
}

bool SoundManager::hasFade(std::string_view name) const {
    return std::any_of(_registry.begin(), _registry.end(),
                       [&](const auto& sound) { return sound->soundName() == name && sound->fade(); });
}

int SoundManager::countSounds(std::string_view name) const {
    return static_cast<int>(std::count_if(_registry.begin(), _registry.end(),
                                          [&](const auto& sound) { return sound->soundName() == name; }));
}

std::shared_ptr<SoundObject> SoundManager::getRandomSoundFromGroup(std::string_view group) const {
    auto sounds = getSoundsByGroup(group);
    if (sounds.empty()) return nullptr;
    // Rounds to the nearest index: with three sounds a draw of 0.6 gives floor(0.6 × 2 + 0.5) = 1,
    // the second sound.
    const double index = std::floor(engine::UnseededRandom::next() * static_cast<double>(sounds.size() - 1) + 0.5);
    return sounds[std::min(static_cast<std::size_t>(index), sounds.size() - 1)];
}

// Removes just the first object of the name and takes its sound data away too, which the removals
// below do not.
void SoundManager::clearSound(std::string_view name) {
    auto it = std::find_if(_registry.begin(), _registry.end(), [&](const auto& sound) { return sound->soundName() == name; });
    if (it == _registry.end()) return;
    // Holds the object past the erase, which invalidates the iterator.
    auto sound = *it;
    _registry.erase(it);
    sound->clearSound();
    sound->actualSound(nullptr);
}

bool SoundManager::removeSoundByID(std::int32_t id) {
    auto sound = getSoundByID(id);
    if (!sound) return false;
    sound->clearSound();
    std::erase(_registry, sound);
    return true;
}

// SoundObject::clearSound raises no event, so no listener changes the registry while erase_if
// walks it.
bool SoundManager::removeSoundByName(std::string_view name) {
    bool removed = false;
    std::erase_if(_registry, [&](const auto& sound) {
        if (sound->soundName() != name) return false;
        sound->clearSound();
        removed = true;
        return true;
    });
    return removed;
}

// Keeps the oldest object of each name: a, b, a becomes a, b.
void SoundManager::refresh() {
    std::vector<std::string> seen;
    std::erase_if(_registry, [&](const auto& sound) {
        if (std::find(seen.begin(), seen.end(), sound->soundName()) != seen.end()) return true;
        seen.push_back(sound->soundName());
        return false;
    });
}

// The direction depends on the group's own entry alone, not on a mute set through "*" or a name.
void SoundManager::toggleMusicMute() {
    mute(Value::object({{std::string(KEY_GROUP), GROUP_MUSIC},
                        {std::string(KEY_MUTE), isMute(GROUP_MUSIC) ? MUTE_OFF : MUTE_ON}}));
}

void SoundManager::toggleFxMute() {
    mute(Value::object({{std::string(KEY_GROUP), GROUP_FX},
                        {std::string(KEY_MUTE), isMute(GROUP_FX) ? MUTE_OFF : MUTE_ON}}));
}

}  // namespace vortalis
