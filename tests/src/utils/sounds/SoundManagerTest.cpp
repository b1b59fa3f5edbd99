/*
 * Exercises the sound manager through request objects that carry a name, group, id or scene
 * together with options such as fade, delay and duplicate. The manager finds or creates sound
 * objects, writes defaults and the command name back into the request, and keeps mute settings in
 * a table that new sounds consult. Tests advance time with frame and compare positions and ends in
 * exact milliseconds. They read the outcome from the sound objects, from the recorded events,
 * which takeEvents empties, and from the log lines. A second fixture adds stored cookies, so that
 * mute settings can be followed across a restart.
 */
#include "utils/sounds/SoundManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "SoundTestFixture.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "utils/FlashCookies.h"

namespace {

using engine::Value;
using sound_test::SoundFixture;
using vortalis::SoundManager;
using vortalis::SoundObject;

using SoundManagerTest = SoundFixture;

TEST_F(SoundManagerTest, PlayCreatesTheObjectFromTheSceneAssetAndWritesTheDefaults) {
    auto request = battleSound("GemSwap");
    auto sound = manager().playSound(request);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->soundName(), "GemSwap");
    EXPECT_EQ(sound->group(), "sounds");
    EXPECT_EQ(sound->id(), 1);
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 1);
    // The defaults are written into the caller's own request, so one that is used again already
    // carries them.
    EXPECT_EQ(request.get("group").toText(), "sounds");
    EXPECT_EQ(request.get("startTime").toNumber(), 0);
    EXPECT_EQ(request.get("loops").toNumber(), 0);
    // Presence is checked apart from the value: the field must exist and hold null, not merely be
    // missing.
    ASSERT_TRUE(request.has("transform"));
    EXPECT_TRUE(request.get("transform").isNull());
    EXPECT_TRUE(logged("play: GemSwap"));
    // Ids count upwards from 1 in a new manager.
    EXPECT_EQ(manager().playSound(battleSound("GemDrop"))->id(), 2);
}

// A request from which no sound can be found, with the reason as its name.
struct NothingCase {
    const char* name;
    Value request;
};

TEST_F(SoundManagerTest, RequestsThatFindNoSoundReturnNothing) {
    const NothingCase cases[] = {
        {"neither name nor group", request({{"sceneName", "battleScene"}})},
        {"empty name and group", request({{"name", ""}, {"group", ""}, {"sceneName", "battleScene"}})},
        {"no scene name", request({{"name", "GemSwap"}})},
        {"name not in that scene", request({{"name", "GemSwap"}, {"sceneName", "common"}})},
        {"not an object", Value(42)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(manager().playSound(c.request));
    }
    EXPECT_FALSE(manager().checkSound("GemSwap"));
    // A failed lookup is silent: it leaves neither an object nor a log line behind.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(SoundManagerTest, AlreadyPlayingNameIsReturnedUntouched) {
    auto first = manager().playSound(battleSound("GemSwap"));
    frame(400);
    logLines.clear();
    auto again = battleSound("GemSwap");
    // The arguments are the duration in seconds, the start volume and the target volume. Neither
    // this fade nor the start time may reach a sound that is already playing.
    again.set("fade", fade(1, 0, 1));
    again.set("startTime", 100);
    EXPECT_EQ(manager().playSound(again), first);
    EXPECT_DOUBLE_EQ(first->channel()->position(), 400);  // not restarted
    EXPECT_FALSE(first->fade());
    EXPECT_TRUE(logLines.empty());
    EXPECT_EQ(manager().countSounds("GemSwap"), 1);
}

TEST_F(SoundManagerTest, TrackFadingOutStillCountsAsPlaying) {
    manager().playSound(request({{"name", "VRT-music-02"}, {"sceneName", "mainMenuScene"}, {"group", "music"}}));
    frame(16);
    manager().stopSound(request({{"name", "VRT-music-02"}, {"fade", fade(1, 1, 0)}}));
    frame(16);
    frame(500);
    auto again = manager().playSound(request({{"name", "VRT-music-02"}, {"sceneName", "mainMenuScene"}}));
    EXPECT_TRUE(again->fade());  // the fade-out goes on
    // 500 ms have passed in one frame and 40 frames of 16 ms add 640, so the fade of one second
    // has run out and its end stops the track.
    frames(40, 16);
    EXPECT_EQ(again->state(), SoundObject::STATE_STOP);
}

TEST_F(SoundManagerTest, StoppedOrPausedNameRestartsFromTheRequestStart) {
    // Both ways of interrupting must lead to the same restart. The object stays registered between
    // the passes, so the second one takes up the object that the first left behind.
    for (auto interrupt : {&SoundManager::stopSound, &SoundManager::pauseSound}) {
        auto sound = manager().playSound(battleSound("GemSwap"));
        frame(600);
        (manager().*interrupt)(request({{"name", "GemSwap"}}));
        // Discards the events of the start and the interruption, so that the comparison below sees
        // the restart alone.
        takeEvents();
        auto again = battleSound("GemSwap");
        again.set("startTime", 250);
        EXPECT_EQ(manager().playSound(again), sound);
        // 250 comes from the request; the 600 ms reached before the interruption are forgotten,
        // even after a pause.
        EXPECT_DOUBLE_EQ(sound->channel()->position(), 250);
        EXPECT_EQ(takeEvents(), std::vector<std::string>{"sound_play GemSwap"});  // no resume
        // Leaves the object stopped for the next pass, where a sound still playing would be
        // returned untouched.
        manager().stopSound(request({{"name", "GemSwap"}}));
    }
}

TEST_F(SoundManagerTest, ExistingObjectKeepsItsGroupMuteAndPauseMode) {
    auto sound = manager().playSound(battleSound("GemSwap"));
    // Stopping first makes the next request really restart the object; without it the request
    // would return early and prove nothing about the options.
    manager().stopSound(request({{"name", "GemSwap"}}));
    auto again = battleSound("GemSwap");
    again.set("group", "vo");
    again.set("pauseMode", false);
    manager().playSound(again);
    // Group and pause mode are settled when the object is created, so a later request with other
    // values plays it without changing them.
    EXPECT_EQ(sound->group(), "sounds");
    EXPECT_TRUE(sound->pauseMode());
    EXPECT_FALSE(sound->mute());
}

TEST_F(SoundManagerTest, DuplicateKeepsOnlyTheNewestWhileTheOldPlaysOn) {
    auto first = battleSound("GemSwap");
    // A group other than the default "sounds", so that one taken over from the old object can be
    // told from one filled in.
    first.set("group", "vo");
    auto old = manager().playSound(first);
    frame(300);
    auto duplicate = battleSound("GemSwap");
    duplicate.set("duplicate", true);
    auto newest = manager().playSound(duplicate);
    ASSERT_TRUE(newest);
    EXPECT_NE(newest, old);
    // The registry holds one object for the name even while two playbacks can be heard.
    EXPECT_EQ(manager().getSoundsByName("GemSwap"), std::vector<std::shared_ptr<SoundObject>>{newest});
    EXPECT_EQ(newest->group(), "vo");
    // The group taken over is written back into the request, like the other defaults.
    EXPECT_EQ(duplicate.get("group").toText(), "vo");
    EXPECT_EQ(newest->actualSound(), assets->getSound("GemSwap", "battleScene"));
    // The old object lets go of its sound data although its channel plays on; from here on a
    // command by name no longer reaches it.
    EXPECT_FALSE(old->actualSound());
    EXPECT_EQ(audio->playingCount(), 2u);  // the two overlap

    manager().stopSound(request({{"name", "GemSwap"}}));
    EXPECT_EQ(newest->state(), SoundObject::STATE_STOP);
    EXPECT_EQ(old->state(), SoundObject::STATE_PLAY);
    takeEvents();
    // 300 ms before the duplicate and 700 after it make the full second of this sound, so the old
    // playback ends here by itself.
    frame(700);  // the old playback ends unobserved
    EXPECT_EQ(audio->playingCount(), 0u);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(SoundManagerTest, DuplicateThatCannotBeCreatedStillDropsTheOld) {
    manager().playSound(battleSound("GemSwap"));
    // The scene does not hold this sound, so creation fails. The old object is dropped before that
    // is known, and the caller is left with none.
    auto duplicate = request({{"name", "GemSwap"}, {"sceneName", "common"}, {"duplicate", true}});
    EXPECT_FALSE(manager().playSound(duplicate));
    EXPECT_FALSE(manager().checkSound("GemSwap"));
}

// The battle asks couldPlayByName before building a request: a false answer must mean that the
// request would have returned nothing and changed nothing, a true one that it does something.
struct PlayableCase {
    const char* name;
    // False takes the asset source away after the earlier sounds have been played.
    bool withSource;
    // Names that already have an object when the question is put.
    std::vector<std::string> playedBefore;
    std::string asked;
    bool playable;
};

TEST_F(SoundManagerTest, APlayByNameDoesSomethingOnlyWithASourceOrAnObjectOfTheName) {
    const PlayableCase cases[] = {
        {"a source", true, {}, "GemSwap", true},
        {"a source, the name not in its scene", true, {}, "Nowhere", true},
        {"no source, nothing played", false, {}, "GemSwap", false},
        {"no source, an object of the name", false, {"GemSwap"}, "GemSwap", true},
        {"no source, only other names", false, {"GemDrop"}, "GemSwap", false},
        {"no source, every name asked", false, {"GemDrop"}, "*", true},
        {"no name", true, {"GemSwap"}, "", false},
    };
    for (const auto& c : cases) {
        for (bool duplicate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (duplicate ? ", a duplicate" : ""));
            // A new manager for each combination, so that objects of one case cannot make the next
            // one look playable.
            SoundManager::resetInstance();
            listen();
            // These have to be played while the source is still there, since creating them needs
            // it.
            for (const std::string& name : c.playedBefore) manager().playSound(battleSound(name));
            if (!c.withSource) manager().setAssetSource(nullptr);
            EXPECT_EQ(manager().couldPlayByName(c.asked), c.playable);
            // The list is a copy, so it stays as it was while the play below changes the registry.
            const auto before = manager().getSoundsByName("*");
            auto asked = battleSound(c.asked);
            asked.set("duplicate", duplicate);
            const bool played = manager().playSound(asked) != nullptr;
            // A null result is not proof that nothing happened: without a source a duplicate
            // returns nothing but still drops the old object, which shows up as a changed list.
            const bool changed = played || manager().getSoundsByName("*") != before;
            if (!c.playable) {
                EXPECT_FALSE(changed);
            } else if (!c.withSource) {
                EXPECT_TRUE(changed);
            } else if (c.asked == "GemSwap") {
                EXPECT_TRUE(played);
            }
        }
    }
}

TEST_F(SoundManagerTest, OnlyTheValueTrueMakesADuplicate) {
    auto sound = manager().playSound(battleSound("GemSwap"));
    auto notQuite = battleSound("GemSwap");
    // The text "true" is not the boolean, so the sound already playing is returned instead of a
    // second one being made.
    notQuite.set("duplicate", "true");
    EXPECT_EQ(manager().playSound(notQuite), sound);
}

TEST_F(SoundManagerTest, StopFadesOnlyWithATargetOfExactlyZero) {
    auto sound = manager().playSound(battleSound("GemSwap"));
    // A target of 0.001 is as good as silent but not zero, so the fade is ignored and the sound
    // stops at once.
    manager().stopSound(request({{"name", "GemSwap"}, {"fade", fade(1, 1, 0.001)}}));
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
    EXPECT_FALSE(sound->fade());

    auto music = manager().playSound(request({{"name", "VRT-music-02"}, {"sceneName", "mainMenuScene"}}));
    manager().stopSound(request({{"name", "VRT-music-02"}, {"fade", fade(1, 1, 0)}}));
    // With a target of zero the stop is put off: the track plays until the fade is through.
    EXPECT_EQ(music->state(), SoundObject::STATE_PLAY);
    EXPECT_TRUE(manager().hasFade("VRT-music-02"));
    // 70 frames of 16 ms make 1120 ms, past the fade of one second.
    frames(70, 16);
    EXPECT_EQ(music->state(), SoundObject::STATE_STOP);
    EXPECT_FALSE(manager().hasFade("VRT-music-02"));
}

TEST_F(SoundManagerTest, SelectionByGroupNameStarAndId) {
    auto swap = manager().playSound(battleSound("GemSwap"));
    auto drop = manager().playSound(battleSound("GemDrop"));
    auto music = manager().playSound(request({{"name", "VRT-music-02"}, {"sceneName", "mainMenuScene"}, {"group", "music"}}));
    takeEvents();

    manager().pauseSound(request({{"group", "sounds"}, {"name", "VRT-music-02"}}));  // the group wins
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_pause GemSwap", "sound_pause GemDrop"}));
    manager().resumeSound(request({{"name", "*"}}));
    // The events run object by object in the order of registration, each with its play before its
    // resume, not all plays first.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_play GemSwap", "sound_resume GemSwap",
                                                       "sound_play GemDrop", "sound_resume GemDrop"}));
    // the id's object gets the command once more after the others
    manager().stopSound(request({{"name", "GemSwap"}, {"id", music->id()}}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_stop GemSwap", "sound_stop VRT-music-02"}));
    // The id is given as text and still matches. The object is picked once by name and once by id,
    // hence two stop events.
    manager().stopSound(request({{"name", "GemDrop"}, {"id", std::to_string(drop->id())}}));
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"sound_stop GemDrop", "sound_stop GemDrop"}));
    manager().stopSound(request({{"name", "Nothing"}}));
    // A name without objects and an undefined request are both accepted and do nothing.
    manager().stopSound(Value());
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(swap->state(), SoundObject::STATE_STOP);
}

TEST_F(SoundManagerTest, RequestIsMarkedWithItsCommand) {
    using Operation = void (SoundManager::*)(const Value&);
    const std::pair<Operation, const char*> cases[] = {
        {&SoundManager::stopSound, "stop"},     {&SoundManager::pauseSound, "pause"},
        {&SoundManager::resumeSound, "resume"}, {&SoundManager::addFade, "fade"},
        {&SoundManager::mute, "mute_on"},
    };
    for (auto [operation, command] : cases) {
        SCOPED_TRACE(command);
        // A new request for each operation, so a mark left by the previous one cannot satisfy the
        // check. No sound is playing: the mark is written even when nothing matches.
        auto r = request({{"name", "GemSwap"}});
        (manager().*operation)(r);
        EXPECT_EQ(r.get("commandName").toText(), command);
    }
    // Without a "mute" field the operation means on, as in the table above; switching off has to
    // be asked for by name.
    auto off = request({{"name", "GemSwap"}, {"mute", "mute_off"}});
    manager().mute(off);
    EXPECT_EQ(off.get("commandName").toText(), "mute_off");
}

TEST_F(SoundManagerTest, AddFadeGivesEveryObjectOfTheNameTheFade) {
    auto sound = manager().playSound(battleSound("GemSwap"));
    manager().addFade(request({{"name", "GemSwap"}, {"fade", fade(0.25, 1, 0.001)}}));
    frame(16);
    // The fade lasts 250 ms, so a step of 300 is past its end and the volume rests exactly on the
    // target.
    frame(300);
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.001);
    // Unlike a stop with a fade, addFade changes the volume and lets the sound go on playing.
    EXPECT_EQ(sound->state(), SoundObject::STATE_PLAY);
}

TEST_F(SoundManagerTest, MuteAllCoversLaterSoundsAndUnmuteAllOverridesGroups) {
    manager().mute(request({{"group", "vo"}}));
    auto swap = manager().playSound(battleSound("GemSwap"));
    manager().mute(request({{"name", "*"}}));
    EXPECT_TRUE(swap->mute());
    // The star entry stays in the table, which is how the sound created next comes to be muted as
    // well.
    EXPECT_TRUE(manager().muteArray().get("*").toBoolean());
    auto later = manager().playSound(battleSound("GemDrop"));
    EXPECT_TRUE(later->mute());
    EXPECT_DOUBLE_EQ(later->channel()->volume(), 0);

    auto voice = battleSound("GemSwap");
    voice.set("duplicate", true);
    voice.set("group", "vo");
    // With the old object gone, the duplicate below has nothing to replace and still yields a new
    // sound in the group its request names.
    manager().removeSoundByName("GemSwap");
    auto vo = manager().playSound(voice);
    ASSERT_TRUE(vo);
    EXPECT_TRUE(vo->mute());

    manager().mute(request({{"name", "*"}, {"mute", "mute_off"}}));
    // Unmuting everything turns the star entry to false and reaches the existing objects directly,
    // without touching the group entries.
    EXPECT_FALSE(manager().muteArray().get("*").toBoolean());
    EXPECT_FALSE(later->mute());
    EXPECT_FALSE(vo->mute());  // even though "vo" is still muted in the table
    EXPECT_TRUE(manager().isMute("vo"));
    EXPECT_DOUBLE_EQ(later->channel()->volume(), 1);
}

TEST_F(SoundManagerTest, GroupMuteBeforeAnySoundAndItsEvent) {
    // The group is muted in the table while it has no sounds; the sound created next picks the
    // setting up.
    manager().mute(request({{"group", "music"}, {"mute", "mute_on"}}));
    EXPECT_TRUE(manager().isMute("music"));
    EXPECT_FALSE(manager().isMute("sounds"));
    auto music = manager().playSound(request({{"name", "VRT-music-02"}, {"sceneName", "mainMenuScene"}, {"group", "music"}}));
    EXPECT_TRUE(music->mute());
    manager().toggleMusicMute();
    EXPECT_FALSE(music->mute());
    // Nothing belongs to this group yet, so the toggle works on the table and still announces the
    // change.
    manager().toggleFxMute();
    EXPECT_TRUE(manager().isMute("fx"));
    const std::vector<std::string> muteEvents = {"MUTE_CHANGED music on", "MUTE_CHANGED music off", "MUTE_CHANGED fx on"};
    auto all = takeEvents();
    // Keeps the mute events and drops the playback ones, so the order of the three changes can be
    // compared exactly.
    std::erase_if(all, [](const std::string& e) { return !e.starts_with("MUTE_CHANGED"); });
    EXPECT_EQ(all, muteEvents);
}

TEST_F(SoundManagerTest, NameMuteReachesTheNameOnly) {
    manager().mute(request({{"name", "GemDrop"}}));
    EXPECT_TRUE(manager().playSound(battleSound("GemDrop"))->mute());
    EXPECT_FALSE(manager().playSound(battleSound("GemSwap"))->mute());
    // Names have a table of their own inside the mute table, apart from groups and ids, so equal
    // texts cannot collide.
    EXPECT_TRUE(manager().muteArray().get("name").get("GemDrop").toBoolean());
}

TEST_F(SoundManagerTest, IdMuteReachesOnlyTheObjectOfThatId) {
    auto sound = manager().playSound(battleSound("GemSwap"));
    manager().mute(request({{"id", sound->id()}}));
    EXPECT_TRUE(sound->mute());
    // The number becomes a text key in the table, so a reader has to convert the id before looking
    // it up.
    EXPECT_TRUE(manager().muteArray().get("id").get(std::to_string(sound->id())).toBoolean());
    manager().removeSoundByID(sound->id());
    // a new object never takes an id entry, even one whose id it might have had
    EXPECT_FALSE(manager().playSound(battleSound("GemSwap"))->mute());
}

// Adds stored cookies on an in-memory disk, with saving of the mute table switched on.
class SoundManagerPersistenceTest : public SoundFixture {
protected:
    void SetUp() override {
        // The storage has to be in place before the cookies are opened, since that is where they
        // read from.
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        vortalis::FlashCookies::reset();
        vortalis::FlashCookies::init("Vrt_Account");
        SoundManager::saveMuteToCookies(true);
        SoundFixture::SetUp();
        // Set once more after the base setup; then the manager is replaced, so that the one under
        // test starts with saving on.
        SoundManager::saveMuteToCookies(true);
        SoundManager::resetInstance();
        listen();
    }
    void TearDown() override {
        // The base goes first, then the cookies, and the storage beneath them last.
        SoundFixture::TearDown();
        vortalis::FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
    }
    // A new run: storage reopened from what was written, a new manager.
    void restart() {
        SoundManager::resetInstance();
        vortalis::FlashCookies::reset();
        // A new storage object over the same disk sees what was written and nothing else.
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        vortalis::FlashCookies::init("Vrt_Account");
        events.clear();
        listen();
    }

    // Shared by the storage objects made before and after a restart, and created before SetUp
    // runs, which already needs it.
    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
};

TEST_F(SoundManagerPersistenceTest, MusicMuteSurvivesARestart) {
    auto sound = manager().playSound(battleSound("GemSwap"));
    manager().mute(request({{"group", "music"}}));
    manager().mute(request({{"id", sound->id()}}));
    // Unmuting everything leaves the group entry in place, so the stored table still says that
    // music is muted.
    manager().mute(request({{"name", "*"}, {"mute", "mute_off"}}));
    const Value stored = vortalis::FlashCookies::data("mute");
    EXPECT_TRUE(stored.get("group").get("music").toBoolean());

    restart();
    EXPECT_TRUE(manager().isMute("music"));
    EXPECT_TRUE(manager().muteArray().get("id").get(std::to_string(sound->id())).toBoolean());
    // the same id again in the new run, but an id entry never mutes a new object
    auto swap = manager().playSound(battleSound("GemSwap"));
    // Ids begin again at 1 with the new manager, which is why a stored id entry can meet an
    // unrelated sound.
    EXPECT_EQ(swap->id(), sound->id());
    EXPECT_FALSE(swap->mute());
    auto music = manager().playSound(request({{"name", "VRT-music-02"}, {"sceneName", "mainMenuScene"}, {"group", "music"}}));
    EXPECT_TRUE(music->mute());

    // The way back is stored too: unmuting has to survive the restart just as muting does.
    manager().mute(request({{"group", "music"}, {"mute", "mute_off"}}));
    restart();
    EXPECT_FALSE(manager().isMute("music"));
}

TEST_F(SoundManagerPersistenceTest, StoredStarEntryComesBackWithoutARequest) {
    manager().mute(request({{"name", "*"}}));
    restart();
    EXPECT_TRUE(manager().muteArray().get("*").toBoolean());
    EXPECT_TRUE(manager().playSound(battleSound("GemDrop"))->mute());
}

TEST_F(SoundManagerPersistenceTest, DamagedStoredTableCountsAsEmpty) {
    // Two kinds of damage at once: a number where a table belongs, and a text where a boolean
    // belongs. "name" is missing altogether.
    vortalis::FlashCookies::setData("mute", Value::object({{"group", 5}, {"*", "yes"}}));
    restart();
    EXPECT_TRUE(manager().muteArray().get("group").isObject());
    EXPECT_TRUE(manager().muteArray().get("name").isObject());
    // Just the type is checked: the stored text must not come through as it is.
    EXPECT_TRUE(manager().muteArray().get("*").isBoolean());
    EXPECT_FALSE(manager().isMute("music"));
}

TEST_F(SoundManagerPersistenceTest, WithPersistenceOffNothingIsLoadedOrSaved) {
    manager().mute(request({{"group", "music"}}));
    // Switched off before the restart, so the new manager passes over the entry for music that is
    // still on the disk.
    SoundManager::saveMuteToCookies(false);
    restart();
    EXPECT_FALSE(manager().isMute("music"));
    manager().mute(request({{"group", "vo"}}));
    // The mute of "vo" was made while saving was off, so the stored table must not have gained it.
    EXPECT_FALSE(vortalis::FlashCookies::data("mute").get("group").has("vo"));
}

TEST_F(SoundManagerTest, DelayedRequestPlaysLaterAndReturnsNothing) {
    auto delayed = battleSound("GemSwap");
    delayed.set("delay", 500);
    // Nothing is returned because no object exists yet; a caller that needs one has to look it up
    // after the delay.
    EXPECT_FALSE(manager().playSound(delayed));
    // The delay is set to zero in the caller's request, so playing it again later would not wait a
    // second time.
    EXPECT_EQ(delayed.get("delay").toNumber(), 0);
    frame(499);
    EXPECT_FALSE(manager().isPlaying("GemSwap"));
    // 499 and 1 make the 500 ms exactly: the sound starts on the last millisecond, not before.
    frame(1);
    EXPECT_TRUE(manager().isPlaying("GemSwap"));
    frame(1000);
    EXPECT_FALSE(manager().isPlaying("GemSwap"));
}

TEST_F(SoundManagerTest, VolumeOfARequestIsReadOnceAtTheStart) {
    auto setting = Value::object({{"volume", 0.5}});
    auto sound = manager().playSound(request({{"name", "GemSwap"}, {"sceneName", "battleScene"}, {"transform", setting}}));
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.5);
    // The request still refers to this object, so a manager that read the volume again later would
    // pick up 0.9.
    setting.set("volume", 0.9);  // the player moves the slider
    EXPECT_DOUBLE_EQ(sound->channel()->volume(), 0.5);
    // A plain number is accepted as the transform and taken as the volume, here 2 brought down to
    // 1.
    auto numeric = manager().playSound(request({{"name", "GemDrop"}, {"sceneName", "battleScene"}, {"transform", 2}}));
    EXPECT_DOUBLE_EQ(numeric->volume(), 1);  // clamped
}

TEST_F(SoundManagerTest, RequestOptionsReachTheObject) {
    auto looping = request({{"name", "GemDrop"}, {"sceneName", "battleScene"}, {"loops", 3}, {"pauseMode", false}});
    auto sound = manager().playSound(looping);
    EXPECT_FALSE(sound->pauseMode());
    frame(899);
    EXPECT_TRUE(manager().isPlaying("GemDrop"));
    // The loops end at exactly 900 ms: still playing at 899, finished one later.
    frame(1);
    EXPECT_FALSE(manager().isPlaying("GemDrop"));
    sound->play();
    manager().pauseSound(request({{"name", "GemDrop"}}));
    // With pause mode off a pause becomes a stop, so there is no position to resume from.
    EXPECT_EQ(sound->state(), SoundObject::STATE_STOP);
}

TEST_F(SoundManagerTest, ReadySoundDataAndStreamsAreUsedWhateverTheirState) {
    auto ready = engine::SoundData::silence(200);
    // The request brings its own sound data, so neither a scene name nor the asset source is
    // needed to find it.
    auto own = manager().playSound(request({{"name", "Own"}, {"soundObject", Value::native(ready)}}));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->actualSound(), ready);

    std::vector<std::pair<std::string, int>> opened;
    // Records what is asked for and hands back data that is not ready, as for a stream still to
    // arrive.
    manager().setStreamOpener([&](const std::string& url, int bufferTimeMs) {
        opened.emplace_back(url, bufferTimeMs);
        return engine::SoundData::notLoaded();
    });
    auto stream = manager().playSound(request({{"name", "VRT-music-02"}, {"url", "assets/music.mp3"}}));
    ASSERT_TRUE(stream);
    // One opening, with the address taken from the request and a buffer of 8000 ms chosen by the
    // manager.
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, int>>{{"assets/music.mp3", 8000}}));
    // Data that is not ready is reported in the log, yet the object is created and returned.
    EXPECT_TRUE(logged("ERROR: Resource not found! _actualSound skipped=VRT-music-02"));
    // counts as playing, so a second request does not retry until it has been stopped
    EXPECT_TRUE(manager().isPlaying("VRT-music-02"));
    logLines.clear();
    manager().playSound(request({{"name", "VRT-music-02"}, {"url", "assets/music.mp3"}}));
    EXPECT_TRUE(logLines.empty());
    // Still one: the second request found the object and did not open the stream again.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(SoundManagerTest, RegistryQueriesAndRemovals) {
    auto swap = manager().playSound(battleSound("GemSwap"));
    auto drop = manager().playSound(battleSound("GemDrop"));
    auto copy = manager().getSoundsByName("*");
    // Empties the caller's copy; the registry must still hold both sounds afterwards.
    copy.clear();
    EXPECT_EQ(manager().getSoundsByName("*").size(), 2u);
    EXPECT_EQ(manager().getSoundByID(drop->id()), drop);
    EXPECT_FALSE(manager().getSoundByID(99));
    EXPECT_EQ(manager().getSoundsByGroup("sounds").size(), 2u);
    manager().refresh();  // names are distinct: nothing to drop
    EXPECT_EQ(manager().getSoundsByName("*"), (std::vector<std::shared_ptr<SoundObject>>{swap, drop}));

    engine::UnseededRandom::setSource([] { return 0.6; });  // nearest index to 0.6 × 1
    // Two sounds have the indexes 0 and 1, and 0.6 rounds to 1, the one registered second.
    EXPECT_EQ(manager().getRandomSoundFromGroup("sounds"), drop);
    // 0.4 rounds to 0, the sound registered first.
    engine::UnseededRandom::setSource([] { return 0.4; });
    EXPECT_EQ(manager().getRandomSoundFromGroup("sounds"), swap);
    // A group without sounds gives null, so the result has to be checked before use.
    EXPECT_FALSE(manager().getRandomSoundFromGroup("music"));

    manager().clearSound("GemSwap");
    EXPECT_FALSE(manager().checkSound("GemSwap"));
    // Clearing takes the object out of the registry and makes it let go of its sound data.
    EXPECT_FALSE(swap->actualSound());
    EXPECT_EQ(swap->state(), SoundObject::STATE_PLAY);  // its playback is not stopped
    takeEvents();
    frame(1000);
    EXPECT_EQ(takeEvents(), std::vector<std::string>{"sound_complete GemDrop"});  // GemSwap is no longer observed

    // A sound that has ended remains registered, so this first removal still finds it; the two
    // after it do not.
    EXPECT_TRUE(manager().removeSoundByID(drop->id()));
    EXPECT_FALSE(manager().removeSoundByID(drop->id()));
    EXPECT_FALSE(manager().removeSoundByName("GemDrop"));
}

}  // namespace
