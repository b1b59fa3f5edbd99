/*
 * Gives each sound test a fresh manager, a silent audio back end and a clock that moves on
 * request. SetUp installs these into static engine and manager state, and TearDown takes them out
 * again, because that state outlives a test. A test moves time with frame(); listeners added by
 * listen() turn what the manager raises into short strings, which takeEvents() hands over. Debug
 * lines are gathered apart and searched with logged().
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "utils/Debug.h"
#include "utils/sounds/FrameworkEvent.h"
#include "utils/sounds/MuteEvent.h"
#include "utils/sounds/SoundManager.h"

namespace sound_test {

using engine::Value;
using vortalis::SoundManager;
using vortalis::SoundObject;

// The game asset manager's sound lookup, with the sounds a test puts in.
class FakeSoundAssets : public vortalis::ISoundAssetSource {
public:
    // The same group and id given twice keep the later sound.
    void add(const std::string& group, const std::string& id, double durationMs) {
        _sounds[{group, id}] = engine::SoundData::silence(durationMs);
    }
    // Takes the id first and the group second, the reverse of add() and of the map key. Both must
    // match exactly; otherwise the result is null.
    std::shared_ptr<engine::SoundData> getSound(std::string_view id, std::string_view group) const override {
        // The map compares pairs of std::string, so the views are copied into a key first.
        auto it = _sounds.find({std::string(group), std::string(id)});
        return it == _sounds.end() ? nullptr : it->second;
    }

private:
    std::map<std::pair<std::string, std::string>, std::shared_ptr<engine::SoundData>> _sounds;
};

// A fresh manager on a silent back end and a stepped clock; records the manager's events as
// "type name" (and "MUTE_CHANGED group on|off") and every debug line.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::setSource(clock);
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The plain pointer must be taken before the move below empties the unique_ptr. Audio owns
        // the back end from then on, so the pointer is usable until TearDown replaces it.
        audio = backend.get();
        engine::Audio::setBackend(std::move(backend));
        vortalis::Debug::reset();
        vortalis::Debug::setOutput([this](std::string_view line) { logLines.emplace_back(line); });
        SoundManager::saveMuteToCookies(false);
        // Has to come before listen(), or the source and listeners would go to the previous test's
        // manager.
        SoundManager::resetInstance();
        assets = std::make_shared<FakeSoundAssets>();
        assets->add("battleScene", "GemSwap", 1000);
        assets->add("battleScene", "GemDrop", 300);
        assets->add("mainMenuScene", "VRT-music-02", 60000);
        listen();
    }
    void TearDown() override {
        // The listeners hold a pointer to this fixture, so the manager that keeps them must not
        // outlive it; the same goes for the debug output below.
        SoundManager::resetInstance();
        SoundManager::saveMuteToCookies(false);
        engine::Audio::setBackend(nullptr);
        engine::Clock::setSource(nullptr);
        // SetUp installs no random source, but a test may have set its own.
        engine::UnseededRandom::setSource(nullptr);
        vortalis::Debug::reset();
    }

    // After a restart the new manager needs its source and listeners again.
    void listen() {
        auto& manager = SoundManager::instance();
        manager.setAssetSource(assets);
        for (auto type : {SoundManager::SOUND_PLAY, SoundManager::SOUND_PAUSE, SoundManager::SOUND_RESUME,
                          SoundManager::SOUND_STOP, SoundManager::SOUND_COMPLETE}) {
            manager.addEventListener(type, [this](vortalis::FrameworkEvent& event) {
                // Gives for example "sound_play Track".
                events.push_back(event.type() + " " +
                                 event.getParameter(SoundManager::PARAMETER_SOUND_NAME).toText());
            });
        }
        // Mute changes go into the same list as the sound events, which keeps their order relative
        // to each other.
        manager.addEventListener(vortalis::MuteEvent::MUTE_CHANGED, [this](vortalis::MuteEvent& event) {
            events.push_back("MUTE_CHANGED " + event.group() + (event.mute() ? " on" : " off"));
        });
    }

    // Looked up on each call, so it also finds the new manager after a test resets the instance.
    SoundManager& manager() { return SoundManager::instance(); }

    // One frame, ms after the previous one.
    void frame(double ms) {
        // The clock moves first; otherwise the manager would work each frame with the time of the
        // one before.
        clock->advance(ms);
        manager().advanceFrame();
    }
    void frames(int count, double ms) {
        for (int i = 0; i < count; ++i) frame(ms);
    }

    static Value request(std::initializer_list<std::pair<std::string, Value>> entries) { return Value::object(entries); }
    static Value fade(double seconds, double from, double to) {
        return Value::native(std::make_shared<vortalis::SoundFade>(seconds, from, to));
    }
    static Value battleSound(const std::string& name) { return request({{"name", name}, {"sceneName", "battleScene"}}); }

    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
    // Matches any part of a line, so a test can leave out what surrounds the text.
    bool logged(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<engine::ManualClockSource> clock = std::make_shared<engine::ManualClockSource>();
    engine::NullAudioBackend* audio = nullptr;
    std::shared_ptr<FakeSoundAssets> assets;
    std::vector<std::string> events;
    std::vector<std::string> logLines;
};

}  // namespace sound_test
