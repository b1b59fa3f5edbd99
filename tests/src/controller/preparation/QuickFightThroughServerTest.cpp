// The whole road of a quick fight between two players, each client in a process of its own,
// through a real vortalis-server: sign-up, the queue, the game server with its seat tickets, the
// handshake, the records relayed both ways, the end, and the server's replay naming the winner.
// Each client's moves are played by the computer as the user's own (its records go out as a
// player's would); neither client knows the other but through the server.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "GameRole.h"
#include "Storage.h"
#include "command/EndGameCommand.h"
#include "command/InitBattleSceneCommand.h"
#include "command/SceneCommands.h"
#include "command/ServerMatchFlowLink.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleResultViewController.h"
#include "controller/battleScene/BattleSceneController.h"
#include "controller/preparation/PreparationMatchFinder.h"
#include "controller/scene/SceneController.h"
#include "engine/animation/Juggler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/crypto/Md5.h"
#include "engine/display/Texture.h"
#include "events/CustomEventDispatcher.h"
#include "manager/CommandFactory.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/commands/RegisterPlayerCommand.h"
#include "tests/support/LoopbackPorts.h"
#include "tests/support/RepositoryRoot.h"
#include "tests/support/TempFolder.h"
#include "utils/Debug.h"
#include "utils/GameAssetManager.h"
#include "utils/Random.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/GameView.h"

namespace vortalis::test {
namespace {

using Clock = std::chrono::steady_clock;

// Game time runs this much faster than the wall clock on both clients alike, so that each
// sees the other's turns take what its own clock expects.
constexpr double TIME_SCALE = 4;
constexpr double FRAME = 1.0 / 60;
// The computer takes a moment before each of the user's moves, as a player does.
constexpr double AUTOPILOT_DELAY = 0.5;
// The wall-clock bound of one client's whole match, and of the test.
// (under the test runner's two minutes).
constexpr double CLIENT_WALL_SECONDS = 90;

std::optional<std::string> readFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}


struct ClientOptions {
    std::string name;
    std::string hero;
    std::int32_t battleType = GameConfig::BATTLE_TYPE_TIME;
    std::uint16_t masterPort = 0;
    std::uint32_t decisionSeed = 1;
};

// One player's game: the server link, the scenes with the battle host and the end of battle,
// the match finder; the computer decides for the user. What it saw goes to `out` as one JSON line:
// {"uid", "won" (the battle's end on this device), "serverWinner" (the game server's "GameEnd"),
// "problem"}.
class Client {
public:
    explicit Client(ClientOptions options) : _options(std::move(options)) {}

    engine::Value run() {
        setUp();
        engine::Value outcome = engine::Value::object({{"uid", 0}, {"won", nullptr}, {"serverWinner", nullptr}});
        const auto deadline = Clock::now() + std::chrono::duration<double>(CLIENT_WALL_SECONDS);
        auto loopUntil = [&](const std::function<bool()>& done) {
            auto last = Clock::now();
            double owed = 0;
            while (!done()) {
                if (Clock::now() > deadline) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                const auto now = Clock::now();
                owed = std::min(0.25, owed + std::chrono::duration<double>(now - last).count() * TIME_SCALE);
                last = now;
                RemotingManager::instance().poll();
                for (; owed >= FRAME; owed -= FRAME) step(FRAME);
                drive();
            }
            return true;
        };

        // Sign-up: a new account of its own.
        std::optional<std::uint32_t> uid;
        auto signUp = std::make_shared<RegisterPlayerCommand>(_options.name, engine::Md5::hexDigest("secret-" + _options.name),
                                                             _options.name + "@example.org", std::nullopt, 0);
        signUp->registerCommand([&](const engine::Value& args) { uid = static_cast<std::uint32_t>(args.get("uid").toNumber()); });
        if (!loopUntil([&] { return uid.has_value(); })) return fail(outcome, "no sign-up reply");
        outcome.set("uid", *uid);
        RemoteUserData::userId = std::to_string(*uid);
        RemoteUserData::userLogin = _options.name;
        _serverEnd = RemotingManager::instance().addEventListener("onGameEnd", [this](engine::Event& event) {
            _serverWinner = event.data().get("winner");
        });

        // Ready on the preparation screen with a human opponent.
        auto config = std::make_shared<GameConfig>();
        const engine::Value& data = config->gameData();
        data.set("gameType", GameConfig::MULTI_PLAYER);
        data.set("fightType", "quickFight");
        data.set("aiTypeId", nullptr);
        data.set("login", _options.name);
        data.set("levelTypeId", "level-multiplayer-time");
        data.set("battleType", _options.battleType);
        data.set("battleMode", _options.battleType == GameConfig::BATTLE_TYPE_MOVES ? 1 : 0);
        data.set("player", _options.hero);
        data.set("skin", nullptr);
        data.set("aura", "aura-ConcentrationAura");
        // The finder hands over to the battle scene by itself.
        auto finder = PreparationMatchFinder::create(config, {}, _rootClock);
        finder->open();
        finder->playerReady();

        const bool ended = loopUntil([&] {
            auto host = liveHost();
            return host && host->battleManager() && host->battleManager()->gameEnded() && !_serverWinner.isUndefined();
        });
        if (_localResult) outcome.set("won", *_localResult);
        outcome.set("serverWinner", _serverWinner);
        outcome.set("finderState", static_cast<int>(finder->state()));
        if (!ended) return fail(outcome, "the battle did not end with the server's result in time");
        return outcome;
    }

private:
    engine::Value fail(engine::Value outcome, const std::string& problem) {
        outcome.set("problem", problem);
        return outcome;
    }

    void setUp() {
        CustomEventDispatcher::resetInstance();
        JugglerController::resetInstance();
        JugglerController::instance().init();
        JugglerController::instance().attachMenu(*_rootClock);
        engine::Clock::setSource(_time);
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>());
        SoundManager::resetInstance();
        BattleManager::resetStatics();
        SkillActionFactory::install();
        engine::UnseededRandom::setSource([this] { return _platformRandom.nextNumber(); });
        Debug::reset();
        Debug::setOutput([](std::string_view) {});
        RemoteUserData::reset();
        RemotingManager::resetInstance();
        std::string error;
        _content = runner::BattleContent::load(repositoryRoot() + "/content", error);
        if (!_content) throw std::runtime_error(error);
        _content->install();

        auto link = std::make_shared<ServerMatchFlowLink>();
        _commands.registerCommand(CommandConfig::END_GAME_COMMAND, [link] { return std::make_shared<EndGameCommand>(link); });
        _controllers->registerController(ControllerConfig::BATTLE_SCENE_CONTROLLER, [this] {
            BattleSceneController::Services services;
            services.rootClock = _rootClock;
            services.levelLayout = [](const std::string& name) { return readFile(repositoryRoot() + "/content/levels/" + name + ".xml"); };
            // No popup layers in this headless client: the opponent leaving ends the battle at once.
            services.showPopup = [](std::string_view, std::string_view) { return nullptr; };
            return std::make_shared<BattleSceneController>(services);
        });
        _controllers->registerController<BattleResultViewController>(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER);
        _controllers->registerController<SceneController>(ControllerConfig::SCENE_CONTROLLER);
        SceneCommands::registerCommands(_commands);
        _commands.registerCommand<InitBattleSceneCommand>(CommandConfig::INIT_BATTLE_SCENE_COMMAND);
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER, [this](engine::Event& event) {
            const std::string name = event.data().get(CustomEventDispatcher::COMMAND_NAME).toText();
            if (name == CommandConfig::END_GAME_COMMAND && !_localResult.has_value())
                _localResult = event.data().get("won").toBoolean();
            if (_commands.isRegistered(name)) runCommand(name, event.data());
        });
        auto common = CustomAssetManager::create();
        common->addTexture("loader_0001", engine::Texture::fromColor(64, 64, 0xFFFFFFFF));
        GameAssetManager::instance().setAssetManager(GameAssetManager::COMMON, common);
        _gameView = std::make_shared<GameView>();
        _gameView->setRootClock(_rootClock);
        _gameView->initLayers();
        auto scenes = std::dynamic_pointer_cast<SceneController>(_controllers->getControllerByName(ControllerConfig::SCENE_CONTROLLER));
        scenes->init(engine::Value::object({{"gameView", engine::Value::native(_gameView)}}));
        runCommand(CommandConfig::END_GAME_COMMAND, engine::Value());
        if (!RemotingManager::instance().createServer(RemotingManager::MASTER_SERVER, "127.0.0.1", _options.masterPort))
            throw std::runtime_error("no master server connection");
    }

    void runCommand(std::string_view name, const engine::Value& args) {
        auto command = _commands.getCommandByName(name);
        command->initControllerFactory(_controllers);
        command->execute(args);
    }

    std::shared_ptr<BattleSceneController> liveHost() {
        for (const auto& controller : _controllers->getActiveControllers())
            if (auto host = std::dynamic_pointer_cast<BattleSceneController>(controller)) return host;
        return nullptr;
    }

    void step(double seconds) {
        _time->advance(seconds * 1000);
        _rootClock->advanceTime(seconds);
        SoundManager::instance().advanceFrame();
    }

    // Once the battle stands, the computer decides for the user, whose swaps and casts then go
    // out as the user's records.
    void drive() {
        if (_autopilot) return;
        auto host = liveHost();
        BattleManager* battle = host ? host->battleManager() : nullptr;
        if (!battle || !host->minigame() || battle->playerManager()->playerList().size() < 2) return;
        const auto& players = battle->playerManager()->playerList();
        const auto& local = players[0];
        _autopilot = std::make_shared<AdvancedAI>(host->minigame()->engineShared(), battle, AUTOPILOT_DELAY, 1, engine::Value(),
                                                  AdvancedAI::DEFAULT_DIFFICULTY);
        _autopilot->setRandomSource([this] { return _decisions.nextNumber(); });
        _autopilot->setPlayer(local);
        _autopilot->setOpponent(players[1]);
        local->setAIController(_autopilot);
        local->setUserControlled(true);
    }

    ClientOptions _options;
    std::shared_ptr<engine::Juggler> _rootClock = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::ManualClockSource> _time = std::make_shared<engine::ManualClockSource>();
    // Each device draws its own looks and sounds.
    Random _platformRandom{static_cast<std::int32_t>(_options.decisionSeed + 1)};
    Random _decisions{static_cast<std::int32_t>(_options.decisionSeed)};
    std::unique_ptr<runner::BattleContent> _content;
    CommandFactory _commands;
    std::shared_ptr<ControllerFactory> _controllers = std::make_shared<ControllerFactory>();
    std::shared_ptr<GameView> _gameView;
    std::shared_ptr<AdvancedAI> _autopilot;
    std::optional<bool> _localResult;
    engine::Value _serverWinner;
    engine::ListenerId _serverEnd = 0;
};

// A child process: runs its client and writes the outcome to the pipe, then leaves at once
// (nothing of the test process's state is torn down twice).
pid_t startClient(const ClientOptions& options, int& readEnd) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string line;
        try {
            line = engine::Json::stringify(Client(options).run());
        } catch (const std::exception& failure) {
            line = engine::Json::stringify(engine::Value::object({{"problem", failure.what()}}));
        }
        line += "\n";
        (void)!::write(fds[1], line.data(), line.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Waits for a child within the deadline, killing it past it; its pipe's text.
std::string collect(pid_t pid, int readEnd, Clock::time_point deadline) {
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string text;
    char buffer[4096];
    ::fcntl(readEnd, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(readEnd);
    return text;
}

class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& arguments) {
        _pid = ::fork();
        if (_pid == 0) {
            std::vector<char*> argv{const_cast<char*>(VORTALIS_SERVER_PATH)};
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(VORTALIS_SERVER_PATH, argv.data());
            ::_exit(127);
        }
    }
    ~ServerProcess() { stop(SIGKILL); }
    void stop(int signal) {
        if (_pid <= 0) return;
        ::kill(_pid, signal);
        int status = 0;
        ::waitpid(_pid, &status, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
};

bool waitForPort(std::uint16_t port, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool open = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (open) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

struct Player {
    const char* name;
    const char* hero;
    std::uint32_t decisionSeed;
};

// Both clients queue for the same kind of battle and play it out; every check of one match.
void playQuickFight(std::int32_t battleType, const Player (&players)[2]) {
    TempFolder folder;
    const std::string database = (folder.path() / "vortalis.sqlite").string();
    const auto ports = freeLoopbackPorts(5);
    const std::uint16_t masterPort = ports[0];
    ServerProcess server({"--database", database, "--master-port", std::to_string(masterPort), "--game-port",
                          std::to_string(ports[1]), "--master-balancer-port", std::to_string(ports[2]),
                          "--chat-balancer-port", std::to_string(ports[3]), "--chat-port", std::to_string(ports[4]),
                          "--log-level", "warning"});
    ASSERT_TRUE(waitForPort(masterPort, 10));

    ClientOptions options[2];
    for (int i = 0; i < 2; ++i) options[i] = {players[i].name, players[i].hero, battleType, masterPort, players[i].decisionSeed};
    int pipes[2] = {-1, -1};
    pid_t clients[2];
    for (int i = 0; i < 2; ++i) {
        clients[i] = startClient(options[i], pipes[i]);
        ASSERT_GT(clients[i], 0);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(static_cast<int>(CLIENT_WALL_SECONDS) + 5);
    engine::Value outcomes[2];
    for (int i = 0; i < 2; ++i) {
        const std::string text = collect(clients[i], pipes[i], deadline);
        SCOPED_TRACE(options[i].name + ": " + text);
        const auto parsed = engine::Json::parse(text);
        ASSERT_TRUE(parsed.ok() && parsed.value.isObject()) << "the client gave no outcome";
        outcomes[i] = parsed.value;
        EXPECT_TRUE(outcomes[i].get("problem").isUndefined()) << outcomes[i].get("problem").toText();
    }
    server.stop(SIGTERM);

    std::uint32_t uids[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(options[i].name);
        uids[i] = static_cast<std::uint32_t>(outcomes[i].get("uid").toNumber());
        ASSERT_NE(uids[i], 0u);
        ASSERT_TRUE(outcomes[i].get("won").isBoolean());
        EXPECT_EQ(outcomes[i].get("finderState").toNumber(), static_cast<double>(PreparationMatchFinder::State::Started));
    }
    EXPECT_NE(outcomes[0].get("won").toBoolean(), outcomes[1].get("won").toBoolean()) << "one wins, one loses";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(options[i].name);
        EXPECT_EQ(outcomes[i].get("serverWinner").toNumber(), outcomes[0].get("serverWinner").toNumber());
        EXPECT_EQ(outcomes[i].get("won").toBoolean(), outcomes[i].get("serverWinner").toNumber() == uids[i])
            << "the battle on this device ended as the server's replay decided";
    }

    std::string error;
    auto storage = server::openSqliteStorage(database, error);
    ASSERT_TRUE(storage) << error;
    const auto matches = storage->matchesOf(uids[0]);
    ASSERT_EQ(matches.size(), 1u) << "the match is recorded once";
    EXPECT_EQ(matches[0].forfeited, 0u) << matches[0].reason;
    EXPECT_EQ(matches[0].winner, static_cast<std::uint32_t>(outcomes[0].get("serverWinner").toNumber()));
    EXPECT_GT(matches[0].turns, 1);
}

// Two heroes of different elements, one of them with a targeted spell and mana that the
// battle charges on its own clocks while its player takes time over a move; the computer's
// decisions on seeds of their own.
TEST(QuickFightThroughServer, TwoClientProcessesPlayATimedBattleToOppositeResultsThatTheServersReplayDecides) {
    playQuickFight(GameConfig::BATTLE_TYPE_TIME, {{"quill", "sol", 90211}, {"rowan", "mudruk", 31337}});
}

}  // namespace
}  // namespace vortalis::test
