#pragma once

#include <string>

#include "Ledger.h"
#include "ProgressionTables.h"

namespace vortalis::server {

// The hero trials of the server's tables: each a chain of levels against computer opponents,
// played in order; beating the last (the boss) pays the trial's reward once, after which any
// level may be played again for nothing more.
//
// Kept in the account's progression record: "trials" {trial id: {"levelid": the level to play
// next, "rewarded"}}.
class Trials {
public:
    explicit Trials(const ProgressionTables& tables) : _tables(tables) {}

    // The login reply's "trials": every trial with the account's place in it.
    engine::Value loginTrials(const engine::Value& record) const;
    // Empty when the account may report that level of that trial now (its current level, or
    // any level of a trial it was rewarded), else why not.
    std::string refusal(const engine::Value& record, const std::string& trialId, const std::string& levelId) const;
    // A won level, as the server's replay found it: moves the chain on and, for the boss of a
    // trial not yet rewarded, pays its reward. The entries paid.
    engine::Value won(Ledger& ledger, const std::string& trialId, const std::string& levelId) const;

private:
    // The chain's order: the level no other follows, then along "nextlevelid", stopping at an
    // unknown or repeated level.
    static std::vector<std::string> chain(const engine::Value& trial);

    const ProgressionTables& _tables;
};

}  // namespace vortalis::server
