#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "minigames/interfaces/IPlayerController.h"
#include "minigames/players/ai/PotionTiming.h"
#include "minigames/players/ai/Swap.h"
#include "minigames/players/ai/SwapToMatch.h"

namespace vortalis {

class AbilitiesController;
class BattleManager;
struct BlockData;
class IGameEngine;
class Player;
class Spell;

// The computer opponent. Whenever its player is enabled on an idle board it lists the legal
// swaps, evaluates at most 161 of them, walks its priority list of rules under a difficulty
// modifier and, after a delay on the gameplay clock, plays a swap exactly as a user's drag
// would (the engine's "swapBlocks" request) or casts a spell. A potion is drunk only while it
// helps (PotionTiming).
//
// Every draw it makes comes from the unseeded random source (or a stream of its own, see
// setRandomSource), never from the board's seeded generator, so its thinking never changes
// the gems the board creates. Its trial swaps do re-stamp the move order of the gems they try,
// as every placing of a gem does.
class AdvancedAI : public IPlayerController, public std::enable_shared_from_this<AdvancedAI> {
public:
    static constexpr std::string_view MATCH = "MATCH";
    static constexpr std::string_view SWAP = "SWAP";
    static constexpr std::string_view SPELL = "SPELL";
    static constexpr std::string_view BIG = "BIG";
    static constexpr std::string_view SMALL = "SMALL";
    static constexpr std::string_view POWER_BLOCK = "powerBlock";
    static constexpr std::string_view CHARGE = "CHARGE";
    static constexpr std::string_view DONT_CHARGE = "DontCHARGE";
    static constexpr std::string_view AFFINITY = "AFFINITY";
    static constexpr std::string_view AMPLIFIER = "amplifier";
    static constexpr std::string_view ANY = "ANY";

    static constexpr int MAX_EVALUATED_SWAPS = 161;
    static constexpr double MISS_MATCH_PROBABILITY = 0.1;
    static constexpr double CAST_DELAY = 0.5;
    static constexpr double MOVES_BATTLE_DELAY_FACTOR = 1.1;
    static constexpr int DEFAULT_DIFFICULTY = 3;

    static const std::vector<std::string>& defaultPriorities();
    static const std::vector<std::string>& hardModePriorities();

    // One rule of the priority list, read from "type:probability:param".
    struct Rule {
        std::string text;
        std::string type;
        double probability = 1;
        std::optional<std::string> param;
    };
    static Rule parseRule(std::string_view text);

    // The engine and battle manager are those of the battle: the engine is held weakly (the
    // board instance owns it, and a late call finds nothing to act on once it is gone) and clean
    // drops both. A given priority list is copied; without one the default list applies.
    AdvancedAI(const std::shared_ptr<IGameEngine>& engine, BattleManager* battleManager, double moveDelay = 0,
               double moveDelayVariation = 0, const std::optional<std::vector<std::string>>& priorities = std::nullopt,
               int difficulty = DEFAULT_DIFFICULTY);
    // The same with the priority list as loose data (aiData's "priorities"): an array of rule
    // texts is copied, anything else means the default list. BattleManager's default AI factory
    // makes the computer opponent through this one.
    AdvancedAI(const std::shared_ptr<IGameEngine>& engine, BattleManager* battleManager, double moveDelay,
               double moveDelayVariation, const engine::Value& priorities, int difficulty = DEFAULT_DIFFICULTY);
    ~AdvancedAI() override;

    void requestSolution() override;
    void pause() override {}
    void resume() override {}
    void clean() override;
    void disable() override;
    void setOpponent(const std::shared_ptr<Player>& opponent) override { _opponent = opponent; }
    void setPlayer(const std::shared_ptr<Player>& player) override { _player = player; }

    // Where this player's draws come from: the unseeded source unless given one of its own.
    // Two computer players that each draw from their own stream decide the same on the same
    // boards whichever device they play on, and whatever else draws in between.
    using RandomSource = std::function<double()>;
    void setRandomSource(RandomSource source) { _random = std::move(source); }

    // A swap or a cast waits for its delay.
    bool hasPendingCall() const;
    int difficulty() const { return _difficulty; }
    double moveDelay() const { return _moveDelay; }
    double moveDelayVariation() const { return _moveDelayVariation; }
    const std::vector<Rule>& priorities() const { return _priorities; }
    // The configured difficulty, less 2 while a negative board effect works on the player.
    int effectiveDifficulty() const;
    double probabilityModifier() const;
    double delayFactor() const;
    // The delay of a move decided now (one unseeded draw).
    double nextMoveDelay() const;

    // A Swap for every legal neighbour pair the engine lists, in the engine's order, of gems
    // the engine takes in a swap now (see Match3Engine::swappable): a gem the coach froze, or a
    // locked cell, is never proposed.
    static std::vector<Swap> findAllAvailableSwaps(IGameEngine& engine);
    // Shuffles the swaps in place (unseeded), then evaluates the first 161 and returns a record
    // for each that forms a group, in shuffled order.
    static std::vector<SwapToMatch> findAllAvailableMatches(std::vector<Swap>& swaps, IGameEngine& engine,
                                                           const RandomSource& random = {});
    // The same without the shuffle: the first 161 swaps as they stand.
    static std::vector<SwapToMatch> evaluateSwaps(const std::vector<Swap>& swaps, IGameEngine& engine);
    // The record that pays the player the most mana its spells still need; nullptr when none
    // pays any. Equal sums: the earlier record.
    static const SwapToMatch* findNeededMana(const std::vector<SwapToMatch>& records, const Player& player);

private:
    static std::optional<std::vector<std::string>> rulesOf(const engine::Value& priorities);
    static double draw(const RandomSource& random);
    double draw() const { return draw(_random); }
    // The index of a uniform pick among count entries, from one draw.
    std::size_t pick(std::size_t count) const;

    struct Decision {
        std::optional<Swap> move;
        std::shared_ptr<Spell> spell;
        bool found() const { return move.has_value() || spell != nullptr; }
    };

    // The battle's ability registry: the battle manager's board instance's, else the one the
    // board's settings hold.
    AbilitiesController* abilities() const;
    bool negativeBoardEffect() const;
    // What each of the swaps carries, read by the first rule that asks, and each special any
    // of them carries (a few at most): a rule naming a special none carries fits no swap.
    struct CarriedSpecials {
        std::vector<Swap::Specials> bySwap;
        std::vector<std::string_view> present;
        // Each gem record met so far, with its special.
        std::vector<std::pair<const BlockData*, std::optional<std::string_view>>> records;
        bool read = false;
        void readFrom(const std::vector<Swap>& swaps);
        bool carried(std::string_view special) const;
    };
    // A decision's records, searched when a rule first reads them: a decision that casts a spell
    // or plays a swap rule's pair never needs them, and the search takes no draw, so the draws
    // come in the same order either way. The swaps' evaluation order is drawn before.
    class MatchSearch {
    public:
        MatchSearch(const std::vector<Swap>& swaps, IGameEngine& engine) : _swaps(swaps), _engine(engine) {}
        // The swaps that form groups, the most gems first (equal ones in evaluation order).
        std::vector<SwapToMatch>& records();
        // The same, then stably by the biggest single group, as every match rule reads them:
        // sorted at the first such rule only, since sorting them again by that key keeps them.
        std::vector<SwapToMatch>& bySingleMatch();

    private:
        const std::vector<Swap>& _swaps;
        IGameEngine& _engine;
        std::optional<std::vector<SwapToMatch>> _records;
        bool _bySingleMatch = false;
    };
    Decision computeRule(const Rule& rule, MatchSearch& matches, const std::vector<Swap>& swaps,
                         CarriedSpecials& specials, const Player& player) const;
    Decision computeMatch(const Rule& rule, const std::vector<SwapToMatch>& records, const Player& player) const;
    Decision computeSwap(const Rule& rule, const std::vector<Swap>& swaps, CarriedSpecials& specials,
                         const Player& player) const;
    Decision computeSpell(const Rule& rule, const Player& player) const;
    // The moves or time left in the turn, as far as the battle tells.
    PotionTiming::Turn turnState() const;
    bool potionHelpsNow(const Spell& potion, const Player& player) const;
    Decision fallback(const std::vector<SwapToMatch>& records, const std::vector<Swap>& swaps) const;
    std::optional<Swap> missSwap(std::vector<Swap>& swaps, const std::vector<SwapToMatch>& records) const;
    void scheduleMove(const Swap& swap);
    void scheduleCast(const std::shared_ptr<Spell>& spell);
    bool boardStillFree() const;
    void applyMove(const Swap& swap);
    void castSpell(const std::weak_ptr<Spell>& spell);
    void cancelPendingCall();

    std::weak_ptr<IGameEngine> _engine;
    BattleManager* _battleManager;
    double _moveDelay;
    double _moveDelayVariation;
    std::vector<Rule> _priorities;
    int _difficulty;
    bool _movesBattle;
    std::weak_ptr<Player> _player;
    std::weak_ptr<Player> _opponent;
    engine::DelayedCallHandle _pendingCall;
    RandomSource _random;
    // Swaps the engine refused since this player's last taken swap or turn: none is proposed
    // again until the board has moved on, so a refusal can never become the turn's every move.
    struct RefusedSwap {
        std::weak_ptr<IBlock> a, b;
        const Node* cellA = nullptr;
        const Node* cellB = nullptr;
        bool matches(const Swap& swap) const;
    };
    std::vector<RefusedSwap> _refusedSwaps;
};

}  // namespace vortalis
