#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Value.h"

namespace vortalis {

class MinigameManager;
class Player;
class SoundObject;

// The battle's single door to sound. Every part of a battle names what happened by an event
// key (with an optional value) and the proxy decides what is heard: a sound effect of the battle
// scene, a voice line of one of the two heroes from that hero's sound data, or nothing.
//
// Voice lines are cosmetic: their picks and chances use the unseeded random source, so the two
// devices of a match may hear different lines while their boards stay equal.
class SoundProxy : public std::enable_shared_from_this<SoundProxy> {
public:
    static constexpr std::string_view USER_INTERACTION = "userInteraction";
    static constexpr std::string_view USER_INTERACTION_STOPPED = "userInteractionStopped";
    static constexpr std::string_view NO_MATCH = "noMatch";
    static constexpr std::string_view GEM_SWAP = "GEM_SWAP";
    static constexpr std::string_view NO_MOVES = "NO_MOVES";
    static constexpr std::string_view MATCH = "match";
    static constexpr std::string_view BIG_MATCH = "bigMatch";
    static constexpr std::string_view AMPLIFIER_CREATE = "AMPLIFIER_CREATE";
    static constexpr std::string_view BOMB_CREATE = "BOMB_CREATE";
    static constexpr std::string_view SWORD_MATCH = "SWORD_MATCH";
    static constexpr std::string_view AMPLIFIER_EXPLODE = "AMPLIFIER_EXPLODE";
    static constexpr std::string_view POWER_GEM_EXPLODE = "POWER_GEM_EXPLODE";
    static constexpr std::string_view BOMB_EXPLODE = "BOMB_EXPLODE";
    static constexpr std::string_view ROW_DESTROY = "rowDestroy";
    static constexpr std::string_view ELEMENTAL_SOUND = "elementalSound";
    static constexpr std::string_view PLAYER_HIT = "playerHit";
    static constexpr std::string_view DEAL_DAMAGE = "dealDamage";
    static constexpr std::string_view TAKE_DAMAGE = "takeDamage";
    static constexpr std::string_view DOT = "DOT";
    static constexpr std::string_view SPELL_READY_SOUND = "SPELL_READY_SOUND";
    static constexpr std::string_view END_SEQUENCE = "END_SEQUENCE";
    static constexpr std::string_view CAST_SPELL = "CAST_SPELL";
    static constexpr std::string_view TRIGGER_SPELL = "TRIGGER_SPELL";
    static constexpr std::string_view REMOVE_SPELL = "REMOVE_SPELL";
    static constexpr std::string_view SPELL_USE_SOUND = "spellUse";
    static constexpr std::string_view SWAP = "swap";
    static constexpr std::string_view HP_BELOW = "hpLow";
    static constexpr std::string_view END = "end";
    static constexpr std::string_view OPPENING = "oppening";

    // The scene whose sound assets the battle plays, and the sound group of voice lines.
    static constexpr std::string_view SCENE_NAME = "battleScene";
    static constexpr std::string_view VOICE_GROUP = "vo";
    // How long a hero stays silent after a line.
    static constexpr double VOICE_COOLDOWN_MS = 30000;

    // The board instance is not owned: it owns the proxy and calls clean before it goes. The
    // delayed lines (victory, second opening line) run on the root clock so that they play
    // while the battle is paused; without one given they run on the menu clock, which hangs off
    // the root clock and is never detached.
    explicit SoundProxy(MinigameManager* minigame, std::shared_ptr<engine::Juggler> rootClock = nullptr);
    SoundProxy(const SoundProxy&) = delete;
    SoundProxy& operator=(const SoundProxy&) = delete;

    void init() {}
    void playSound(std::string_view eventKey, const engine::Value& data = engine::Value());
    std::shared_ptr<SoundObject> playSoundByName(std::string_view name, bool duplicate = false);
    // Every sound name of a hero's sound data, for preloading: top-level texts and lists, and
    // the texts and lists one level down in objects.
    static std::vector<std::string> parseSoundData(const engine::Value& soundData);
    // Cancels the pending delayed line and forgets the board and the recent lines; afterwards
    // sound effects still play but no voice line does.
    void clean();

private:
    const Player* currentPlayer() const;
    const Player* currentEnemy() const;
    // The speaker's line set for the key (and parameter), said when found; false otherwise.
    bool playVoice(std::string_view eventKey, const engine::Value& parameter, bool opponent, bool forced);
    void playLineSet(const Player& speaker, const std::string& setKey, const engine::Value& lineSet, bool forced);
    void playEffect(std::string_view name, bool duplicate = true);
    void playOpening(const std::string& keys);
    void scheduleRootCall(std::function<void()> call, double delay);

    MinigameManager* _minigame;
    std::shared_ptr<engine::Juggler> _rootClock;
    // Per player id: the run time in ms before which that hero says no line unless forced.
    std::map<std::string, double> _voiceCooldownUntil;
    // Per player id and line set: the line that hero last said from that set.
    std::map<std::pair<std::string, std::string>, std::string> _recentLines;
    engine::DelayedCallHandle _pendingCall;
    bool _cleaned = false;
};

}  // namespace vortalis
