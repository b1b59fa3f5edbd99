/*
 * Books statistics and plays sounds for a group about to be destroyed, all on the current player's
 * account. Every group adds to the destroyed counts; a matched one goes on to the match counts,
 * the big match events and the match sounds. The kinds of the gems are read once into a list
 * parallel to the group, which both loops use. The key buffer is shared as well, so each built key
 * must be used before the next is made.
 */
#include "minigames/common/observer/MatchStats.h"

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/observer/BoardObserverContext.h"
#include "minigames/common/observer/LineTest.h"
#include "minigames/common/observer/StatNames.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Stats.h"

namespace vortalis {

namespace {

using Kind = MatchStats::Kind;

// The order decides for a gem that fits more than one kind: one that destroys itself and is also a
// "powerBlock" counts as a bomb, not as a power gem.
Kind kindOf(const IBlock& gem) {
    if (BoardObserverContext::swapActionIs(gem, "amplifier")) return Kind::Amplifier;
    if (gem.hasProperty(BlockProperties::AUTO_DESTROY)) return Kind::Bomb;
    if (BoardObserverContext::swapActionIs(gem, "powerBlock")) return Kind::Power;
    return Kind::Plain;
}

}  // namespace

MatchStats::MatchStats(MinigameManager* minigame, TrackEvent track) : _minigame(minigame), _track(std::move(track)) {}

// The returned view points into _key and holds until the next call, which overwrites it.
std::string_view MatchStats::keyOf(std::string_view prefix, std::string_view type) {
    // Every destroyed gem names a key longer than a string keeps inside: written in one buffer.
    _key.assign(prefix).append(type);
    return _key;
}

void MatchStats::add(std::string_view key, double value, const std::string& player) {
    if (Stats* stats = _minigame ? _minigame->stats() : nullptr) stats->addStatValue(key, value, player);
}

void MatchStats::sound(std::string_view key, const engine::Value& data) {
    if (SoundProxy* sounds = _minigame ? _minigame->soundProxy() : nullptr) sounds->playSound(key, data);
}

// Uses _minigame untested for the chain counter, so it may be called only after
// beforeGroupDestroy's null check.
void MatchStats::bigMatch(std::string_view key, std::string_view eventName, std::string_view soundKey,
                          const std::string& type, const std::string& player) {
    add(key, 1, player);
    if (_track) _track(eventName, type);
    sound(soundKey);
    // Lowered before the match sound is played, so with a counter of 3 that sound gets 2 after a
    // big match and 3 after a plain one.
    _minigame->setChainCounterToPlay(_minigame->chainCounterToPlay() - 1);
}

void MatchStats::beforeGroupDestroy(const BlockList& group, bool byMatch) {
    if (!_minigame || group.empty()) return;
    PlayerManager* players = _minigame->playerManager();
    if (!players || !players->currentPlayer()) return;
    const std::string player = players->currentPlayer()->id();
    const auto n = group.size();

    add(StatNames::BLOCKS_DESTROYED_ANY, static_cast<double>(n), player);
    bool swords = false;
    // Each gem's kind is read once: a match reads it again below.
    _kinds.clear();
    for (const auto& gem : group) _kinds.push_back(kindOf(*gem));
    for (std::size_t i = 0; i < n; ++i) {
        const BlockPtr& gem = group[i];
        if (gem->type() == "swords") swords = true;
        switch (_kinds[i]) {
            case Kind::Amplifier:
                sound(SoundProxy::AMPLIFIER_EXPLODE);
                add(StatNames::BLOCKS_DESTROYED_AMPLIFIER, 1, player);
                break;
            case Kind::Bomb: add(StatNames::BLOCKS_DESTROYED_BOMB, 1, player); break;
            case Kind::Power:
                add(StatNames::BLOCKS_DESTROYED_POWER, 1, player);
                add(keyOf(StatNames::BLOCKS_DESTROYED_POWER_, gem->type()), 1, player);
                break;
            case Kind::Plain: add(keyOf(StatNames::BLOCKS_DESTROYED_, gem->type()), 1, player); break;
        }
    }
    // Groups destroyed without a match end here, with their destroyed counts and amplifier sounds
    // already done.
    if (!byMatch) return;

    const BlockPtr latest = _minigame->engine() ? _minigame->engine()->findLatesMoved(group) : nullptr;
    // The match takes the type of the latest-moved gem, or of the last gem in the group when none
    // is found.
    const std::string type = latest ? latest->type() : group.back()->type();
    if (n == 4) {
        add(keyOf(StatNames::MATCHES_DONE_4_, type), 1, player);
        bigMatch(StatNames::MATCHES_DONE_4, "battlepowergem", SoundProxy::BIG_MATCH, type, player);
    } else if (n >= 5 && groupIsALine(group, ">", 4)) {
        bigMatch(StatNames::MATCHES_DONE_5_STRAIGHT, "battleampgem", SoundProxy::AMPLIFIER_CREATE, type, player);
    } else if (n >= 5) {
        bigMatch(StatNames::MATCHES_DONE_5_NOT_STRAIGHT, "battlebomb", SoundProxy::BOMB_CREATE, type, player);
    }
    add(StatNames::MATCHES_DONE_ANY, 1, player);
    for (std::size_t i = 0; i < n; ++i) {
        const BlockPtr& gem = group[i];
        if (_kinds[i] == Kind::Power) {
            add(StatNames::BLOCKS_MATCHED_POWER, 1, player);
            add(keyOf(StatNames::BLOCKS_MATCHED_POWER_, gem->type()), 1, player);
        } else {
            // Amplifiers and bombs land here with the plain gems, under their own type, though the
            // first loop kept them apart.
            add(keyOf(StatNames::BLOCKS_MATCHED_, gem->type()), 1, player);
        }
        add(StatNames::BLOCKS_MATCHED_ANY, 1, player);
    }
    // A matched group of a single gem is counted but plays no match sound.
    if (n > 1) {
        sound(SoundProxy::MATCH, engine::Value(static_cast<double>(_minigame->chainCounterToPlay())));
        if (swords) sound(SoundProxy::SWORD_MATCH);
    }
}

void MatchStats::clean() { _minigame = nullptr; }

}  // namespace vortalis
