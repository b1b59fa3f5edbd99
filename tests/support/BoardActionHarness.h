#pragma once

// Tools for testing the board-changing actions on a whole headless battle (BattleFixture: a
// battle manager that answers destroy requests, a board on a stepped gameplay clock):
//
// - the position of the board's shared generator (how many draws it has made since its seed),
//   so a test can say exactly how many seeded draws an action made;
// - the counts behind the engine's matching and refill locks, read without changing them;
// - a lock snapshot (end-of-turn lock, both engine locks) to compare before and after a run;
// - the two-board determinism check: one scenario played on two battles built from the same
//   seed, each with a different unseeded source (so cosmetic randomness differs), must end with
//   the same board, the same generator position and the same checksum, as the two devices of a
//   PvP battle must.
//
// The two battles are played one after the other: the battle rules keep process-wide state (the
// bus, the gameplay clock, the factory), which two live battles in one process would share.
// Header-only; only test binaries that link the battle and actions modules include it.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/UnseededRandom.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/players/BoardChecksum.h"
#include "tests/support/BattleFixture.h"
#include "utils/Random.h"

namespace vortalis::test {

// Draws the generator has made since it was seeded, found by replaying a fresh generator of the
// seed until its next draws equal the generator's (the generator itself is not touched); -1
// when not found within `limit` draws.
inline long long generatorPosition(const Random& generator, std::int32_t seed, long long limit = 20000) {
    auto probe = [](Random copy) {
        std::string drawn;
        for (int i = 0; i < 4; ++i) drawn += std::to_string(copy.nextInt()) + ",";
        return drawn;
    };
    const std::string wanted = probe(generator);
    Random fresh(seed);
    for (long long position = 0; position <= limit; ++position) {
        if (probe(fresh) == wanted) return position;
        fresh.nextInt();
    }
    return -1;
}

// Draws made by `now` since it was the copy `before`; -1 when not within `limit`.
inline long long drawsSince(const Random& before, const Random& now, long long limit = 5000) {
    auto probe = [](Random copy) {
        std::string drawn;
        for (int i = 0; i < 4; ++i) drawn += std::to_string(copy.nextInt()) + ",";
        return drawn;
    };
    const std::string wanted = probe(now);
    Random walker = before;
    for (long long steps = 0; steps <= limit; ++steps) {
        if (probe(walker) == wanted) return steps;
        walker.nextInt();
    }
    return -1;
}

// The count behind a counted lock flag, read by releasing until it is off and taking the same
// number again.
inline int lockCount(IEngineSettings& settings, bool matching) {
    auto read = [&] { return matching ? settings.lockMatching() : settings.lockRefill(); };
    auto set = [&](bool on) { matching ? settings.setLockMatching(on) : settings.setLockRefill(on); };
    int count = 0;
    while (read() && count < 1000) {
        set(false);
        ++count;
    }
    for (int i = 0; i < count; ++i) set(true);
    return count;
}

struct LockSnapshot {
    int endOfTurn = 0;
    int matching = 0;
    int refill = 0;
    bool operator==(const LockSnapshot& other) const {
        return endOfTurn == other.endOfTurn && matching == other.matching && refill == other.refill;
    }
};
inline std::ostream& operator<<(std::ostream& out, const LockSnapshot& locks) {
    return out << "{endOfTurn " << locks.endOfTurn << ", matching " << locks.matching << ", refill " << locks.refill
               << "}";
}

inline LockSnapshot lockSnapshot(MinigameManager& minigame) {
    LockSnapshot locks;
    if (AbilitiesController* registry = minigame.abilitiesController()) locks.endOfTurn = registry->endOfTurnLocksCount();
    if (minigame.engine() && minigame.engine()->engineSettings()) {
        IEngineSettings& settings = *minigame.engine()->engineSettings();
        locks.matching = lockCount(settings, true);
        locks.refill = lockCount(settings, false);
    }
    return locks;
}

// What one battle looked like at the end of a scenario.
struct BoardOutcome {
    std::string board;
    std::string checksum;
    long long generatorPosition = -1;
    LockSnapshot locks;
};
inline std::ostream& operator<<(std::ostream& out, const BoardOutcome& outcome) {
    return out << "board\n" << outcome.board << "\nchecksum " << outcome.checksum << ", generator at "
               << outcome.generatorPosition << ", locks " << outcome.locks;
}

// A battle on a drawn board with the given seed (and no skills).
inline BattleOptions boardBattle(std::string_view drawing, std::int32_t seed = 7) {
    BattleOptions options;
    options.board = std::string(drawing);
    options.seed = seed;
    return options;
}

// Seven by seven without a group, with the given special gems (column, row, symbol) drawn over it.
inline std::string boardWithSpecials(std::initializer_list<std::tuple<int, int, char>> specials) {
    std::vector<std::string> rows = {"RGBYPRG", "BYPRGBY", "PRGBYPR", "GBYPRGB", "YPRGBYP", "RGBYPRG", "BYPRGBY"};
    for (auto [column, row, symbol] : specials) rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = symbol;
    std::string text;
    for (const auto& row : rows) text += (text.empty() ? "" : "\n") + row;
    return text;
}

// A in turn (current player, B the enemy) without starting the battle: the board stays still,
// no turn runs and nothing cascades unless a test asks for it.
inline void makeCurrent(BattleFixture& battle, const PlayerPtr& player) {
    const PlayerPtr other = player == battle.a ? battle.b : battle.a;
    battle.players().setFirstAndSecondPlayer(player, other);
}

class BoardActionHarness {
public:
    using Scenario = std::function<void(BattleFixture& battle)>;

    // Plays the scenario on a fresh battle with the unseeded source given (none: the default
    // source), then reads the outcome. The scenario starts the battle itself when it needs turns.
    static BoardOutcome play(const BattleOptions& options, const Scenario& scenario,
                             std::function<double()> unseeded = {}) {
        engine::UnseededRandom::setSource(std::move(unseeded));
        BoardOutcome outcome;
        {
            BattleFixture battle(options);
            scenario(battle);
            IEngineSettings& settings = battle.settings();
            outcome.board = battle.boardText();
            outcome.checksum = BoardChecksum::compute(settings);
            if (settings.randomGenerator())
                outcome.generatorPosition = generatorPosition(*settings.randomGenerator(), options.seed);
            outcome.locks = lockSnapshot(*battle.minigame);
        }
        engine::UnseededRandom::setSource({});
        return outcome;
    }

    // Plays the scenario twice on the same seed, the cosmetic randomness of the two runs
    // differing (low draws against high draws), and expects equal outcomes. Returns the first.
    static BoardOutcome expectSameOnBothBoards(const BattleOptions& options, const Scenario& scenario) {
        double low = 0;
        double high = 0;
        const BoardOutcome first = play(options, scenario, [low]() mutable {
            low = low >= 0.3 ? 0 : low + 0.07;
            return low;
        });
        const BoardOutcome second = play(options, scenario, [high]() mutable {
            high = high <= 0.65 ? 0.99 : high - 0.05;
            return high;
        });
        EXPECT_EQ(first.board, second.board);
        EXPECT_EQ(first.checksum, second.checksum);
        EXPECT_EQ(first.generatorPosition, second.generatorPosition);
        EXPECT_NE(first.generatorPosition, -1) << "the generator's position was not found";
        EXPECT_EQ(first.locks, second.locks);
        return first;
    }
};

}  // namespace vortalis::test
