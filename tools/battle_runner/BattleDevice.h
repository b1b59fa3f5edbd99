#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BattleContent.h"
#include "BattleScript.h"
#include "BattleView.h"
#include "DeviceInstances.h"
#include "RunnerOptions.h"
#include "engine/core/Value.h"
#include "minigames/players/ai/AdvancedAI.h"

namespace engine {
class ManualClockSource;
class Juggler;
}

namespace vortalis {
class BattleManager;
class HeadlessHud;
class Hud;
class IHud;
class MinigameManager;
class Player;
class Random;
}  // namespace vortalis

namespace vortalis::runner {

// One device's battle, built in the battle scene's order and stepped by hand: a battle of two
// players on this device (both played by the AI, or one scripted), or one side of a PvP battle
// whose peer's records arrive through deliver() and whose own records go out through the
// outbox, completed as the battle scene completes them.
//
// A device keeps the program's single instances and settings for its own (bus, clocks, sound
// manager, battle settings, content store, run-time clock, platform random, log: see
// DeviceInstances) and puts them in place only inside its own calls: several devices, and the
// game's own battle, may live in one process, each battle on its own instances. A caller that
// works on the device's battle directly between those calls (its players, its board) enters the
// device for that time.
class BattleDevice {
public:
    enum class Role {
        // Both players on this device.
        Local,
        // The PvP host: player 1 ("player-1-battleId", first to move) is this device's user.
        Host,
        // The PvP guest: player 2 is this device's user.
        Guest,
    };

    struct Setup {
        Role role = Role::Local;
        const BattleContent* content = nullptr;
        BattleContent::Hero hero1;
        BattleContent::Hero hero2;
        BattleContent::Level level;
        std::int32_t seed = 1;
        // Seeds this device's platform random (the cosmetic draws). Every device of a battle
        // gets the same, so that the same effects draw the same on each.
        std::uint32_t cosmeticSeed = 1;
        // Seed the computer's draws for player 1 and player 2, each its own stream: a player
        // then decides alike on one device and in PvP, whatever else draws in between.
        std::array<std::uint32_t, 2> aiSeeds{1, 2};
        // 1 or 2: the player that moves first in a battle on one device.
        std::int32_t firstMover = 1;
        // Both heroes' health; none: the configuration's duel health, as the game's duels give
        // both sides, or each hero's own in content without a configuration.
        std::optional<std::int32_t> health;
        // Where in a frame a script step is offered: inside the gameplay clock's step, ahead of
        // the rest that clock runs (the turn timer, over-time wake-ups), or after every clock
        // of the frame, as a person's touch between two frames.
        enum class ScriptMoment { OnGameplayClock, AfterClocks };
        // PvP: whether the user's script may play its step of that index now (a replay of
        // recorded moves holds each until the records the battle made before it are out);
        // unset: as soon as the board allows.
        std::function<bool(std::size_t step, ScriptMoment moment)> scriptStepReady;
        // PvP: the user's script is offered its steps at both moments of each frame, inside the
        // gameplay clock's step first, as the computer playing a PvP device mostly moves: a
        // replay of such a device then makes a move of the frame its turn ran out in before the
        // time-up, as the device did, and may take a step at the other moment where the device
        // did. Otherwise the script plays after the frame's clocks only.
        bool scriptOnGameplayClock = false;
        // Local: player 1 is a user whose battle against the computer the server checks, as
        // the game's trial battles are: its swaps, casts, pointed cells and turn ends go to the
        // outbox as PvP records would; without a script the computer decides for it (with
        // aiSeeds[0]). A script of such a user may wait on scriptStepReady too.
        bool recordPlayer1 = false;
        // Local, with recordPlayer1: the computer's swaps, casts, pointed cells and turn ends
        // go to the outbox too, each record numbered in its player's own order, as a device
        // logs a battle against the computer for the server's replay of it.
        bool recordPlayer2 = false;
        // Whether the device keeps its reports of the board: a line for every ended turn (its
        // actions, health and board checksum), the players' state then, and the checksum and
        // players' state at every settle, which the runner prints and compares across PvP
        // devices. A server's replay reads none of them, and they cost a checksum each.
        bool boardReports = true;
        RunnerOptions options;
    };

    struct Result {
        bool finished = false;
        // A hang or an error, with what happened.
        bool failed = false;
        std::string problem;
        // The end of the battle as the battle scene hears it: "won" for this device's side.
        std::optional<bool> won;
        // The winner's player id; "none" at the turn limit or without a result.
        std::string winner = "none";
        bool turnLimit = false;
        std::int32_t turns = 0;
        std::string checksum;
    };

    // A record this device sends to its peer, as the game server would carry it.
    struct OutgoingRecord {
        std::int64_t frame = 0;
        std::string json;
        // The player that was on turn as it went out (the ending one for a turn's end).
        std::string player;
    };

    // nullptr with the message in `error` when the battle cannot be built.
    static std::unique_ptr<BattleDevice> create(const Setup& setup, std::string& error);
    ~BattleDevice();
    BattleDevice(const BattleDevice&) = delete;
    BattleDevice& operator=(const BattleDevice&) = delete;

    // While the result lives, the device's instances stand in the program's place.
    DeviceInstances::Entered enter() { return _instances->enter(); }

    void start();
    // One clock step of the options' frame length: the clocks, then the scripted or computer
    // side of this device's user, then the checks for a hang and the turn limit.
    void step();
    // The same step of another length: a device whose frames come unevenly.
    void step(double seconds);
    // A record of the peer, as JSON text.
    void deliver(const std::string& json);
    // The same record already read from its text, as the server's replay holds every record:
    // applied as the text would be, without writing it out and reading it back.
    void deliver(const engine::Value& record);

    bool finished() const { return _result.finished; }
    const Result& result() const { return _result; }
    std::vector<OutgoingRecord> takeOutbox();
    // What has been sent since the last takeOutbox.
    const std::vector<OutgoingRecord>& pendingOutbox() const { return _outbox; }
    std::vector<std::string> takeTurnLines();
    // The player of each ended turn as both devices must see it then: health, shield and every
    // mana bar. (The other player's charges of that turn come from the other device's records
    // and may still be on their way.)
    std::vector<std::string> takeStateLines();
    // The board checksum at every settled board, in order.
    const std::vector<std::string>& settleChecksums() const { return _settles; }
    // Both players at every settled board, as "checksum | player | player", one line for each
    // run of settles on one board, in order. A line is taken as the board is about to change
    // (a swap or cast starts, the turn ends): by then the peer's records of that board have all
    // acted, which at the settle itself may still be on their way. A board that nothing left
    // that way has no line. The battle's end closes the last run with the players' health and
    // shield only.
    std::vector<std::string> takeSettleStates();
    // The charges its script made of its user's spells (as the charge records carry them),
    // which no board or action made, for the peer to expect; and the peer's.
    std::vector<std::string> takeScriptedCharges();
    void expectScriptedCharge(const std::string& json);
    // The relay's hostile records this device never came to judge: still queued when its battle
    // ended, or delivered after it.
    int hostileUnapplied() const;
    // Lines the battle logged as warnings or errors (refused records, desyncs).
    const std::vector<std::string>& problems() const { return _problems; }
    std::int64_t frame() const { return _frame; }
    // How many steps of its script this device's user has played.
    std::size_t userScriptStepsPlayed() const;

    // The battle's drawing when the options render it; nullptr otherwise.
    const BattleView* view() const { return _view.get(); }

    BattleManager& battle() const { return *_battle; }
    MinigameManager& minigame() const { return *_minigame; }
    IHud& hud() const { return *_hud; }
    // The players of hero 1 and hero 2.
    const std::shared_ptr<Player>& player1() const { return _player1; }
    const std::shared_ptr<Player>& player2() const { return _player2; }

private:
    struct Side;

    BattleDevice() = default;
    bool build(const Setup& setup, std::string& error);
    bool buildView(std::string& error);
    void checkGemPictures();
    // Every sound id the two fighters name: their voice lines, emotes and spell sounds.
    std::vector<std::string> fighterSounds() const;
    std::shared_ptr<Player> addPlayer(const BattleContent::Hero& hero, const std::string& id, bool rightSide);
    void listen();
    void onCommand(const engine::Value& request);
    void onPlayerChanged(const engine::Value& data);
    void send(engine::Value record);
    void driveScripts(Setup::ScriptMoment moment);
    void drive(Side& side, Setup::ScriptMoment moment);
    void playScriptStep(Side& side);
    // Points followed by a cast: the cells chosen with it, taken by its pointers as they open.
    // False when the next steps are not such a cast; true when played or held for its moment.
    bool playCastWithCells(Side& side, Setup::ScriptMoment moment);
    void onChoiceAwaited();
    // Taps the cell of that id on the cell pointer shown to the user.
    void tapCell(std::uint32_t nodeId);
    void concede(Side& side);
    void noteAction(const std::string& action);
    std::string turnLine(const Player& player, std::int32_t turn) const;
    std::string stateLine(const Player& player, std::int32_t turn) const;
    std::string playerState(const Player& player) const;
    void onSettle();
    // Renews the open run's players while its board stands, at the points both devices pass
    // alike with the same records applied: a swap or a cast starting, a turn ending. What a
    // cast does later on its own clock (a projectile landing) has finished by the next of them.
    void noteRunState();
    void closeRun();
    void finish(std::string problem, bool failed);
    // The battle screen's part of the set-up once both players stand: their headers, spell
    // buttons and names, the timer, the settings button.
    void buildScreen();
    // The result text on the battle screen; drawResult draws it until it has grown in, then
    // takes the last picture.
    void showResult(bool won);
    void drawResult();
    std::string winnerOf(const engine::Value& request) const;

    // Made first and dropped last: everything below lives on these instances.
    std::unique_ptr<DeviceInstances> _instances;
    Setup _setup;
    // Plays the scripted sides from inside the gameplay clock (scriptOnGameplayClock).
    struct ScriptDriver;
    std::shared_ptr<ScriptDriver> _scriptDriver;
    // Made first and dropped last: the board's pictures and display objects hang on it.
    std::unique_ptr<BattleView> _view;
    std::shared_ptr<engine::ManualClockSource> _time;
    // The display framework's root clock of this device: the named clocks hang off it.
    std::shared_ptr<engine::Juggler> _rootClock;
    std::shared_ptr<Random> _cosmetic;
    // The HUD as the battle rules see it: the real one on the battle screen when rendering, else
    // the stand-in without a display.
    std::shared_ptr<IHud> _hud;
    std::shared_ptr<HeadlessHud> _headlessHud;
    std::shared_ptr<Hud> _sceneHud;
    std::unique_ptr<BattleManager> _battle;
    std::shared_ptr<MinigameManager> _minigame;
    std::vector<std::unique_ptr<Side>> _sides;
    std::shared_ptr<Player> _player1;
    std::shared_ptr<Player> _player2;
    BattleContent::Hero _hero1;
    BattleContent::Hero _hero2;
    Result _result;
    bool _resultPictureDue = false;
    std::vector<OutgoingRecord> _outbox;
    std::uint32_t _order = 0;
    // Local: the computer's records are numbered apart from the user's.
    std::uint32_t _player2Order = 0;
    std::vector<std::string> _turnLines;
    std::vector<std::string> _stateLines;
    std::vector<std::string> _turnActions;
    std::vector<std::string> _settles;
    // The run of settles on one board that is open, and the players as last seen on it.
    std::optional<std::string> _runChecksum;
    std::string _runState;
    std::vector<std::string> _settleStates;
    std::vector<std::string> _problems;
    std::string _conceded;
    std::int64_t _frame = 0;
    int _hostileUnapplied = 0;
    // The floods heard after the end: the relay counts a flood's copies as one record.
    std::set<std::string> _floodsUnapplied;
    std::vector<std::string> _scriptedCharges;
    double _busyTime = 0;
    double _turnTime = 0;
    bool _started = false;
};

}  // namespace vortalis::runner
