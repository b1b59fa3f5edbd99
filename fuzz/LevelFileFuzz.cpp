// Any text as a level file: it either makes a board or is refused with a LevelError, and a
// board it makes answers the grid queries. A level that gets through the board set-up is then
// filled and settled with a step limit: one that parses but cannot play (cascades that never
// end, a board that never offers a move, too few gems of every type to match) aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "minigames/data/GameData.h"
#include "minigames/headless/LevelTrial.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/Match3Settings.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/events/EngineEventDispatcher.h"
#include "utils/Debug.h"

namespace {

class HostEngine : public vortalis::IGameEngine {
public:
    void init() override {}
    void fillBoard() override {}
    void destroyBlocks(vortalis::GroupList&, bool) override {}
    void clean() override {}
    void swapBlocks(const vortalis::BlockList&, bool, bool, double) override {}
    vortalis::BlockPtr replaceBlock(const vortalis::BlockPtr&, const std::string&, const std::vector<std::string>*, bool,
                                    bool) override {
        return nullptr;
    }
    vortalis::IEngineSettings* engineSettings() const override { return _settings.get(); }
    void setEngineSettings(std::shared_ptr<vortalis::IEngineSettings> settings) override {
        _settings = std::move(settings);
        _settings->setEngine(this);
    }
    engine::DisplayObjectContainer* layer() const override { return nullptr; }
    const std::shared_ptr<engine::EventDispatcher>& eventDispatcher() const override { return _dispatcher; }
    bool validateAfterLastAnimation() override { return false; }
    bool hasAvailableMoves() override { return false; }
    vortalis::BlockPtr findLatesMoved(const vortalis::BlockList&) const override { return nullptr; }
    bool boardFullNoGroups() override { return false; }

private:
    std::shared_ptr<vortalis::IEngineSettings> _settings;
    std::shared_ptr<engine::EventDispatcher> _dispatcher = std::make_shared<vortalis::EngineEventDispatcher>();
};

// The game's five element gems, each drawn alike; the trial needs no game data for them.
std::vector<std::shared_ptr<vortalis::BlockData>> elementGems() {
    std::vector<std::shared_ptr<vortalis::BlockData>> gems;
    for (const char* type : {"water", "earth", "fire", "air", "void"}) {
        auto gem = std::make_shared<vortalis::BlockData>();
        gem->typeId = std::string("block-") + type;
        gem->matchType = type;
        gem->probability = 1;
        gems.push_back(std::move(gem));
    }
    return gems;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        vortalis::Debug::setOutput([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    HostEngine engine;
    auto settings = std::make_shared<vortalis::Match3Settings>();
    engine.setEngineSettings(settings);
    vortalis::MinigameSettings minigameSettings;
    std::shared_ptr<pugi::xml_document> document;
    try {
        document = vortalis::LevelParser::loadDocument(text, "fuzz input");
        vortalis::LevelParser().createLevel(document.get(), engine, minigameSettings);
    } catch (const vortalis::LevelError&) {
        return 0;
    }
    const auto& grid = settings->gridHelper();
    (void)grid.findBestNode(-1, 1);
    (void)grid.findBestBlockIndex(2, 2);
    for (const auto& node : settings->nodesList()) {
        (void)grid.convertToGridPosition(node->position());
        (void)node->feedingNeighbour();
    }
    if (!settings->nodesList().empty()) (void)grid.findNodesInRangeFrom(settings->nodesList().front(), 3);

    vortalis::GameData battle;
    battle.seed = static_cast<std::int32_t>(size);
    battle.currentLevel = document;
    battle.currentLevelName = "fuzz input";
    battle.blockList = elementGems();
    // The set-up refuses a level whose fills and shuffles offer a move less often than about
    // one in forty (ShuffleOdds); one just above that may still need a hundred shuffles or more
    // on some seed. The shuffle limit sits far beyond, so that a slow level that does play is no
    // failure, while one that never offers a move still ends.
    const auto trial = vortalis::LevelTrial::run(battle, 60 * 60, 2000);
    // Whatever rule it names, a level the board set-up accepts must play.
    if (trial.outcome != vortalis::LevelTrial::Outcome::Refused && trial.outcome != vortalis::LevelTrial::Outcome::Playable) {
        std::fprintf(stderr, "a level the board set-up accepts cannot be played: %s\n", trial.message.c_str());
        std::abort();
    }
    return 0;
}
