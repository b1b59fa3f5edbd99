// Any text as the records of a PvP peer, one per line, on a real board: every record is applied,
// refused or kept waiting for its order, and the replay never crashes or waits on a record it
// can never apply once the peer has left. The first byte sets who is on turn and whether the
// board is busy.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "minigames/players/RemoteReplay.h"
#include "tests/support/Match3EngineFixture.h"
#include "utils/Debug.h"

namespace {

using namespace vortalis;

// Feeds peer records, one JSON text per line, to a RemoteReplay that plays against a stub battle
// and a real small board. The stub answers each question of the replay with a fixed value, apart
// from the turn and busy flags, which the fuzz function sets from the first byte. After the last
// line the board is freed, the records are applied, the peer's end of game is added, and the root
// clock moves on.
class FuzzBattle : public IRemoteReplayHost {
public:
    explicit FuzzBattle(IGameEngine* engine) : _engine(engine) {}
    bool boardBusy() const override { return busy; }
    bool gameEnded() const override { return false; }
    IGameEngine* engine() const override { return _engine; }
    bool remotePlayerOnTurn() const override { return remoteOnTurn; }
    std::string remotePlayerId() const override { return "player-2-battleId"; }
    int movesPerTurn() const override { return 3; }
    int movesLeft() const override { return 1; }
    double peerTurnGrace() const override { return 5; }
    double clockTime() const override { return 0; }
    double secondsIntoTurn() const override { return 0; }
    double turnTime() const override { return 10; }
    void remoteTimeUp() override {}
    // One slot is ready, one is known but not ready, and other names are missing, so a record's
    // slot name picks the answer.
    SpellState currentPlayerSpell(std::string_view slotId) const override {
        return slotId == "0:skill-slash" ? SpellState::Ready : slotId == "1:skill-guard" ? SpellState::NotReady : SpellState::Missing;
    }
    void castCurrentPlayerSpell(std::string_view) override {}
    // A slot that is not ready still counts as owned: "1:skill-guard" gives true for the remote
    // player and false for another id.
    bool playerHasSpell(std::string_view playerId, std::string_view slotId) const override {
        return playerId == remotePlayerId() && currentPlayerSpell(slotId) != SpellState::Missing;
    }
    void chargeRemoteSpell(std::string_view, std::string_view, std::string_view, double) override {}
    void strikeDamageOverTime(const engine::Value&) override {}
    void updateTimeLimits(double, const TimeLimitTarget&) override {}
    std::optional<double> timeLimitLength(const TimeLimitTarget&) const override { return 10; }
    OverTimeTick overTimeTick(std::string_view id, double, std::optional<double>) const override {
        return id == "player-1-battleId:0" ? OverTimeTick{true, true, 0.5} : OverTimeTick{};
    }
    std::shared_ptr<engine::Juggler> rootClock() const override { return root; }

    bool busy = false;
    bool remoteOnTurn = true;
    std::shared_ptr<engine::Juggler> root = std::make_shared<engine::Juggler>();

private:
    // Not owned; the engine belongs to the static Board, which outlives each battle.
    IGameEngine* _engine;
};

// Members are built in the order they stand, so the clock and gem fixtures exist before the engine
// is made from the text.
struct Board {
    Board() { Debug::setOutput([](std::string_view) {}); }
    test::GameplayClockFixture clock;
    test::GemSetFixture gems;
    std::unique_ptr<test::EngineFixture> board = test::EngineFixture::fromText("RGB\nGBR\nBR.");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and kept, so later inputs run on the same board and engine.
    static Board fixture;
    if (size == 0) return 0;
    auto battle = std::make_shared<FuzzBattle>(&fixture.board->engine());
    // Bit 0 is the turn and bit 1 the busy board: a first byte of 2 means busy with the local
    // player on turn.
    battle->remoteOnTurn = data[0] & 1;
    battle->busy = data[0] & 2;
    RemoteReplay replay(battle);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without the clamp, a last line with no newline would give npos, and end + 1 would wrap
        // to 0 and restart the loop. For "a\nb" the ends are 1 and 3, then start is 4 and the loop
        // stops.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        replay.addRemoteData(engine::Json::parse(text.substr(start, end - start)).value);
        start = end + 1;
    }
    // Cleared first, so that the board's being busy no longer holds records back in the pass that
    // follows.
    battle->busy = false;
    replay.applyRemoteData();
    replay.addRemoteEndGameData();
    battle->root->advanceTime(2);
    return 0;
}
