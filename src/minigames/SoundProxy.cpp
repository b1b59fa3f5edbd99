/*
 * Turns the event keys of a battle into requests to the sound manager. playSound looks a key up
 * among the plain effects first, then handles the keys whose sound depends on data, chance or a
 * delay, and logs a key that nothing matches. Voice lines pass through playVoice, which finds the
 * speaker and the line set, and then playLineSet, which picks the line and keeps the speaker's
 * cooldown. The victory line and the second opening line wait on a clock and reach the proxy
 * through a weak pointer, so they need a proxy held by a shared pointer.
 */
#include "minigames/SoundProxy.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "minigames/MinigameManager.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/Debug.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis {

namespace {

constexpr double VOICE_LINE_CHANCE = 0.1;
constexpr double VICTORY_LINE_DELAY = 2;
constexpr double SECOND_OPENING_LINE_DELAY = 2.5;
constexpr std::string_view VICTORY = "victory";
constexpr std::string_view ANY_OPPONENT = "any";

double volumeOf(const std::shared_ptr<SoundTransform>& transform) { return transform ? transform->volume : 1.0; }

// The sound names of a line set: one name, or the texts of a list.
std::vector<std::string> lineNames(const engine::Value& lineSet) {
    // A value that is neither text nor a list gives no names, and list entries that are not text
    // are skipped; playLineSet then has nothing to say.
    std::vector<std::string> names;
    if (lineSet.isString()) {
        names.push_back(lineSet.string());
    } else if (auto list = lineSet.arrayRef()) {
        for (const engine::Value& entry : list->entries)
            if (entry.isString()) names.push_back(entry.string());
    }
    return names;
}

// The checks come before the cast because the number indexes the table: 3 gives GemMatch3 and 0
// gives GemMatch2, while 2.5, -1, 8 and NaN give an empty name, which playSound takes as silence.
std::string_view matchSound(const engine::Value& data) {
    static constexpr std::string_view sounds[] = {"GemMatch2", "GemMatch1", "GemMatch2", "GemMatch3",
                                                  "GemMatch4", "GemMatch5", "GemMatch6", "GemMatch7"};
    if (!data.isNumber()) return {};
    const double position = data.number();
    if (position != std::floor(position) || position < 0 || position > 7) return {};
    return sounds[static_cast<int>(position)];
}

std::string_view elementalSound(const engine::Value& data) {
    const std::string type = data.toTextOrNull().value_or("");
    if (type == "water") return "WaterAmplifierEffect";
    if (type == "earth") return "EarthAmplifierEffect";
    if (type == "fire") return "FireAmplifierEffect";
    if (type == "swords") return "SwordsAmplifierEffect";
    if (type == "void") return "VoidAmplifierEffect";
    if (type == "air") return "AirAmplifierEffect";
    return {};
}

// Sound effects named directly by their event key.
std::string_view plainEffect(std::string_view key) {
    static const std::pair<std::string_view, std::string_view> effects[] = {
        {SoundProxy::USER_INTERACTION, "GemTap"},
        {SoundProxy::USER_INTERACTION_STOPPED, "GemDrop"},
        {SoundProxy::NO_MATCH, "GemSwapBad"},
        {SoundProxy::GEM_SWAP, "GemSwap"},
        {SoundProxy::NO_MOVES, "NoMoves"},
        {SoundProxy::BIG_MATCH, "PowerGemCreate"},
        {SoundProxy::AMPLIFIER_CREATE, "AmplifierCreate"},
        {SoundProxy::BOMB_CREATE, "BombCreate"},
        {SoundProxy::SWORD_MATCH, "SwordMatch"},
        {SoundProxy::AMPLIFIER_EXPLODE, "AmplifierExplode"},
        {SoundProxy::POWER_GEM_EXPLODE, "PowerGemExplode"},
        {SoundProxy::BOMB_EXPLODE, "BombExplode"},
        {SoundProxy::ROW_DESTROY, "AmplifierExplode"},
        {SoundProxy::PLAYER_HIT, "PlayerHit"},
        {SoundProxy::SPELL_READY_SOUND, "SpellReady"},
        {SoundProxy::END_SEQUENCE, "EndSequence"},
    };
    // An empty result tells playSound to go on to its other branches, so a table entry with an
    // empty sound name would not count as handled.
    for (const auto& [eventKey, sound] : effects)
        if (eventKey == key) return sound;
    return {};
}

}  // namespace

SoundProxy::SoundProxy(MinigameManager* minigame, std::shared_ptr<engine::Juggler> rootClock)
    : _minigame(minigame), _rootClock(std::move(rootClock)) {}

// The pointer is borrowed and looked up afresh on each call, so a delayed line speaks for whoever
// is current when it is due. Null once clean has dropped the board.
const Player* SoundProxy::currentPlayer() const {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    return players ? players->currentPlayer().get() : nullptr;
}

const Player* SoundProxy::currentEnemy() const {
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    return players ? players->currentEnemy().get() : nullptr;
}

void SoundProxy::playSound(std::string_view eventKey, const engine::Value& data) {
    if (std::string_view sound = plainEffect(eventKey); !sound.empty()) {
        playEffect(sound);
    } else if (eventKey == MATCH) {
        if (std::string_view sound = matchSound(data); !sound.empty()) playEffect(sound);
    } else if (eventKey == ELEMENTAL_SOUND) {
        if (std::string_view sound = elementalSound(data); !sound.empty()) playEffect(sound);
    } else if (eventKey == DEAL_DAMAGE) {
        playEffect("EnemyHit");
        // The effect plays on every hit, the voice line on about one in ten: a draw of 0.07
        // speaks, a draw of 0.1 does not.
        if (engine::UnseededRandom::next() < VOICE_LINE_CHANCE) playVoice(DEAL_DAMAGE, {}, false, false);
    } else if (eventKey == TAKE_DAMAGE) {
        // Here the line goes to the current enemy, where the one for dealing damage goes to the
        // current player.
        if (engine::UnseededRandom::next() < VOICE_LINE_CHANCE) playVoice(TAKE_DAMAGE, {}, true, false);
    } else if (eventKey == DOT) {
        playEffect("Burn", false);
    } else if (eventKey == CAST_SPELL || eventKey == TRIGGER_SPELL || eventKey == REMOVE_SPELL) {
        if (auto name = data.toTextOrNull(); name && !name->empty()) playEffect(*name, false);
    } else if (eventKey == SPELL_USE_SOUND || eventKey == SWAP) {
        playVoice(eventKey, data, false, false);
    } else if (eventKey == HP_BELOW) {
        const Player* enemy = currentEnemy();
        // If the data is the enemy's id the enemy speaks; any other value, or none, leaves the
        // line to the current player.
        if (enemy) playVoice(HP_BELOW, {}, data.toTextOrNull() == enemy->id(), false);
    } else if (eventKey == END) {
        const bool defeatedIsNotEnemy = data.toBoolean();
        std::weak_ptr<SoundProxy> self = weak_from_this();
        // The speaker is chosen when the delay ends, not now. Being forced, the line gets through
        // even if that hero is still in the cooldown.
        scheduleRootCall(
            [self, defeatedIsNotEnemy] {
                if (auto proxy = self.lock()) proxy->playVoice(END, engine::Value(VICTORY), defeatedIsNotEnemy, true);
            },
            VICTORY_LINE_DELAY);
    } else if (eventKey == OPPENING) {
        playOpening(data.toTextOrNull().value_or(""));
    } else {
        Debug::log("No sound for: " + std::string(eventKey));
    }
}

// True means a line set was found, even if playLineSet then stays silent because of the cooldown
// or a repeated line. False means there was no speaker or no set, or that the proxy has been
// cleaned.
bool SoundProxy::playVoice(std::string_view eventKey, const engine::Value& parameter, bool opponent, bool forced) {
    if (_cleaned) return false;
    const Player* enemy = currentEnemy();
    const Player* speaker = opponent && enemy ? enemy : currentPlayer();
    if (!speaker) return false;
    const engine::Value& soundData = speaker->soundData();
    const engine::Value* byKey = soundData.find(eventKey);
    if (!byKey) return false;
    std::string setKey(eventKey);
    const engine::Value* lineSet = byKey;
    // With a parameter the set lies one level deeper: the key "end" with "victory" reads the
    // victory entry inside end and remembers its last line under "end|victory". Without one, the
    // key's own value is the line set.
    if (!parameter.isUndefined()) {
        const std::string name = parameter.toText();
        lineSet = byKey->find(name);
        if (!lineSet) return false;
        setKey += "|" + name;
    }
    playLineSet(*speaker, setKey, *lineSet, forced);
    return true;
}

void SoundProxy::playLineSet(const Player& speaker, const std::string& setKey, const engine::Value& lineSet,
                             bool forced) {
    std::vector<std::string> candidates = lineNames(lineSet);
    const auto recentKey = std::make_pair(speaker.id(), setKey);
    // Dropping the line last said from this set prevents a repeat back to back; a set holding only
    // that line stays silent, forced or not.
    if (auto recent = _recentLines.find(recentKey); recent != _recentLines.end())
        std::erase(candidates, recent->second);
    if (candidates.empty()) return;
    // With three candidates a draw of 0.7 gives 2.1 and so index 2. The clamp on the next line
    // keeps the index in range should the product ever reach the size.
    auto index = static_cast<std::size_t>(engine::UnseededRandom::next() * static_cast<double>(candidates.size()));
    const std::string& line = candidates[std::min(index, candidates.size() - 1)];

    const double now = engine::Clock::source().msSinceStart();
    auto cooldown = _voiceCooldownUntil.find(speaker.id());
    // A line said at 10000 ms silences the hero up to and including 40000 ms. Forced lines skip
    // this test but still restart the cooldown. Returning here leaves the recent line untouched,
    // so a suppressed line does not count as said.
    if (!forced && cooldown != _voiceCooldownUntil.end() && now <= cooldown->second) return;
    _voiceCooldownUntil[speaker.id()] = now + VOICE_COOLDOWN_MS;
    SoundManager::instance().playSound(engine::Value::object({
        {"name", line},
        {"sceneName", SCENE_NAME},
        {"group", VOICE_GROUP},
        {"duplicate", false},
        {"transform", volumeOf(AccountCache::instance().voTransform())},
    }));
    _recentLines[recentKey] = line;
}

void SoundProxy::playOpening(const std::string& keys) {
    // The text before the bar is for the current player's line and the text after it for the
    // enemy's: "a|b" gives "a" now and "b" after the delay.
    const std::size_t bar = keys.find('|');
    const std::string first = keys.substr(0, bar);
    const std::string second = bar == std::string::npos ? std::string() : keys.substr(bar + 1);
    // The general set is tried only when the specific one is not found, not when the cooldown kept
    // it quiet.
    if (!playVoice(OPPENING, engine::Value(first), false, false)) playVoice(OPPENING, engine::Value(ANY_OPPONENT), false, false);
    std::weak_ptr<SoundProxy> self = weak_from_this();
    scheduleRootCall(
        [self, second] {
            auto proxy = self.lock();
            if (proxy && !proxy->playVoice(OPPENING, engine::Value(second), true, false))
                proxy->playVoice(OPPENING, engine::Value(ANY_OPPONENT), true, false);
        },
        SECOND_OPENING_LINE_DELAY);
}

void SoundProxy::scheduleRootCall(std::function<void()> call, double delay) {
    std::shared_ptr<engine::Juggler> clock = _rootClock ? _rootClock : JugglerController::instance().menu();
    if (!clock || _cleaned) return;
    // Only the newest handle is kept for clean to cancel. An earlier call still fires, and after
    // clean playVoice turns it away.
    _pendingCall = clock->delayCall(std::move(call), delay);
}

void SoundProxy::playEffect(std::string_view name, bool duplicate) { playSoundByName(name, duplicate); }

std::shared_ptr<SoundObject> SoundProxy::playSoundByName(std::string_view name, bool duplicate) {
    SoundManager& sounds = SoundManager::instance();
    // A battle nothing plays (headless, the server's replays) has no source of sounds: the
    // request, a thousand of them a battle, would find nothing and change nothing.
    if (!sounds.couldPlayByName(name)) return nullptr;
    return sounds.playSound(engine::Value::object({
        {"name", name},
        {"sceneName", SCENE_NAME},
        {"duplicate", duplicate},
        {"transform", volumeOf(AccountCache::instance().soundsTransform())},
    }));
}

std::vector<std::string> SoundProxy::parseSoundData(const engine::Value& soundData) {
    std::vector<std::string> names;
    auto add = [&names](const engine::Value& value) {
        for (std::string& name : lineNames(value)) names.push_back(std::move(name));
    };
    auto record = soundData.objectRef();
    if (!record) return names;
    // Goes exactly one level into objects, matching the two depths at which playVoice looks for a
    // set. A name met twice is returned twice.
    for (const auto& [key, value] : *record) {
        if (auto inner = value.objectRef()) {
            for (const auto& [parameter, lineSet] : *inner) add(lineSet);
        } else {
            add(value);
        }
    }
    return names;
}

void SoundProxy::clean() {
    if (auto call = _pendingCall.lock()) call->cancel();
    _pendingCall.reset();
    // The board may go right after this call, so the pointer must not outlive it.
    _minigame = nullptr;
    _recentLines.clear();
    _cleaned = true;
}

}  // namespace vortalis
