#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <asio.hpp>

#include "GameRole.h"
#include "Listener.h"
#include "MasterRole.h"
#include "ProgressionTables.h"
#include "ReplayService.h"
#include "ServerTesting.h"
#include "Storage.h"

namespace vortalis::server::test {

// The master server with the game's own progression tables, on the clock the test gives it,
// over a database file that outlives it (stop() then start() is a restart: whatever a test
// finds after it came from the file), with the game server beside it.
class MasterWithTables {
public:
    MasterWithTables(asio::io_context& io, std::filesystem::path database, std::function<double()> clockMs = {},
                     GameRole::Options gameRoleOptions = {})
        : _io(io), _database(std::move(database)), _clockMs(std::move(clockMs)) {
        std::string error;
        tables = ProgressionTables::load(ProgressionTables::defaultPath(runner::BattleContent::defaultDirectory()), error);
        EXPECT_TRUE(tables) << error;
        // Not installed here: the game's store of a test beside this server stays in place.
        replays = std::make_unique<ReplayService>(io, loadedGameContent());
        game = std::make_unique<GameRole>(io, *replays, std::move(gameRoleOptions));
        Listener::Options gameOptions;
        gameOptions.role = "GS";
        gameListener = std::make_unique<Listener>(io, gameOptions, *game);
        EXPECT_TRUE(gameListener->listen(error)) << error;
    }
    ~MasterWithTables() {
        stop();
        gameListener.reset();
    }

    // False, with the failure added, when the master cannot come up.
    bool start() {
        std::string error;
        storage = openSqliteStorage(_database.string(), error);
        if (!storage) {
            ADD_FAILURE() << error;
            return false;
        }
        std::ifstream in(runner::BattleContent::defaultDirectory() + "/descriptions.json");
        std::stringstream descriptions;
        descriptions << in.rdbuf();
        auto economy = Economy::fromDescriptions(descriptions.str(), error);
        if (!economy) {
            ADD_FAILURE() << error;
            return false;
        }
        MasterRole::Options options;
        options.gamePort = gameListener->port();
        options.tables = tables;
        options.clockMs = _clockMs;
        if (adjustMaster) adjustMaster(options);
        master = rooms ? std::make_unique<MasterRole>(*storage, *rooms, std::move(*economy), options)
                       : std::make_unique<MasterRole>(*storage, *game, std::move(*economy), options);
        Listener::Options masterOptions;
        masterOptions.role = "MS";
        masterListener = std::make_unique<Listener>(_io, masterOptions, *master);
        if (!masterListener->listen(error)) {
            ADD_FAILURE() << error;
            return false;
        }
        return true;
    }
    void stop() {
        masterListener.reset();
        master.reset();
        storage.reset();
    }
    std::uint16_t port() const { return masterListener->port(); }

    // Set before start(): changes the master's options.
    std::function<void(MasterRole::Options&)> adjustMaster;
    // Set before start(): where the master opens its rooms instead of the game role here.
    IGameRooms* rooms = nullptr;

    std::shared_ptr<const ProgressionTables> tables;
    std::unique_ptr<IStorage> storage;
    std::unique_ptr<ReplayService> replays;
    std::unique_ptr<GameRole> game;
    std::unique_ptr<Listener> gameListener;
    std::unique_ptr<MasterRole> master;
    std::unique_ptr<Listener> masterListener;

private:
    asio::io_context& _io;
    std::filesystem::path _database;
    std::function<double()> _clockMs;
};

}  // namespace vortalis::server::test
