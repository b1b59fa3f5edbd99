#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BattleContent.h"
#include "BattleDevice.h"
#include "RunnerOptions.h"

namespace vortalis::runner {

// What one battle of the runner came to.
struct BattleOutcome {
    std::int32_t seed = 0;
    // Ended by the rules (a winner) or by the turn limit; false for a hang or an error.
    bool ok = false;
    std::string winner = "none";
    bool turnLimit = false;
    std::int32_t turns = 0;
    std::string checksum;
    std::string problem;
    // PvP only: the devices saw the same board at every settle, and opposite results.
    std::int32_t settlesCompared = 0;
    std::optional<std::string> mismatch;
    // Both devices ended their battle; only then are their results compared.
    bool endedOnBoth = false;
    bool oppositeResults = false;
    // The battle's own error lines, each once with how often it came ("host: " or "guest: "
    // before it in PvP), for a battle that hung or failed.
    std::map<std::string, int> errorLines;
    int refusedRecords = 0;
    int relayedRecords = 0;
    int duplicatedRecords = 0;
    int hostileRecords = 0;
    // PvP only: the records each device sent (host first), in the order it sent them.
    std::vector<std::string> sentRecords[2];
    // The frame of each of them on its device's clock (both devices start together).
    std::vector<std::int64_t> sentFrames[2];
    // Of the refused records, the relay's hostile ones; and the hostile ones a device never came
    // to judge because its battle had ended.
    int hostileRefused = 0;
    int hostileUnapplied = 0;
    // Rendering only: frames drawn (both devices in PvP), every missing asset or failed draw
    // with how often it happened, and the pictures written.
    std::int64_t framesDrawn = 0;
    std::map<std::string, int> missing;
    std::vector<std::string> pictures;
    // What the rasterised frames cost the renderer (BattleView::frameCostLines, "host: " or
    // "guest: " before each in PvP).
    std::vector<std::string> frameCosts;
};

// Runs battles without a window from the game's content and reports them as text: one line
// per turn, a final line per battle and, for several battles, a summary. The exit code is 0
// when every battle ended by the rules (a winner, or the turn limit), 1 when one hung, failed
// or (PvP) the devices disagreed, or (rendering) a picture or another asset was missing, 2 for
// an unusable command line or content.
class BattleRunner {
public:
    BattleRunner(RunnerOptions options, std::ostream& out, std::ostream& err);

    int run();

    // One battle on one device.
    BattleOutcome runBattle(const BattleContent& content, std::int32_t seed);
    // One PvP battle: each device runs in a child process of its own, as two players' devices
    // do (nothing but the records passes between them), and the relay in this process carries
    // the records between them.
    BattleOutcome runPvp(const BattleContent& content, std::int32_t seed);

private:
    std::optional<BattleDevice::Setup> setupFor(const BattleContent& content, std::int32_t seed,
                                                BattleDevice::Role role, std::string& error) const;
    void printTurnLines(const std::vector<std::string>& lines);
    void printOutcome(const BattleOutcome& outcome, bool withSeed);

    RunnerOptions _options;
    std::ostream& _out;
    std::ostream& _err;
};

}  // namespace vortalis::runner
