#pragma once

// A headless battle for the gem-status actions: the board's real destroy observers (mana,
// damage, healing, turn time) behind a battle manager that answers destroy requests, the
// recording factory standing in for the damage, heal and turn-time actions the observers and
// the collecting actions run, and readers for what the actions leave on gems: property entries,
// parameters as JSON, seeded draws made, and the locks. Header-only; only the actions' test
// binary includes it.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Value.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/HeatUpGems.h"
#include "minigames/common/observer/GemEffectObservers.h"
#include "minigames/common/observer/NearByMatch.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/BoardActionHarness.h"
#include "utils/Random.h"

namespace vortalis::test {

// No group and one move: the water gem of (2, 1) up makes a row of water at the top.
inline constexpr std::string_view ONE_MOVE_BOARD =
    "BBGRY\n"
    "GRBYP\n"
    "RYPBG\n"
    "YPBGR\n"
    "PBGRY";

inline engine::Value json(std::string_view text) { return engine::Json::parse(text).value; }

// A spell for player A that collects earth and water, so paid mana shows on its two bars.
inline constexpr std::string_view GEM_MARK_SKILLS = R"([
  {"typeId": "skill-mix", "behavior_list": {"Skill": {"useType": "offensive",
    "cost": [{"type": "earth", "value": 50}, {"type": "water", "value": 50}],
    "outcome": [{"actions": [{"actionName": "Bolt"}]}]}}}
])";

// The observers the battle's board set-up builds for destroyed groups, in its order.
inline DestroyedGroupObserverList gemMarkObservers(MinigameManager* minigame) {
    return {std::make_shared<CollectMana>(minigame), std::make_shared<GemDealDamage>(minigame),
            std::make_shared<GemHeal>(minigame), std::make_shared<GemAddTurnTime>(minigame)};
}

inline BattleOptions gemMarkOptions(std::string_view board, std::int32_t seed = 11) {
    BattleOptions options;
    options.board = std::string(board);
    options.seed = seed;
    options.descriptions = std::string(GEM_MARK_SKILLS);
    options.skillsA = {"skill-mix"};
    options.observers = gemMarkObservers;
    return options;
}

class GemMarkFixture {
public:
    explicit GemMarkFixture(std::string_view board, std::int32_t seed = 11, bool started = false)
        : battle(gemMarkOptions(board, seed)), _seed(seed) {
        if (started)
            battle.startAndPlay();
        else
            battle.players().setFirstAndSecondPlayer(battle.a, battle.b);
        // The engine's nearby-match observer, which the headless set-up leaves out.
        battle.settings().destroyObservers().push_back(std::make_shared<NearByMatch>(battle.minigame.get()));
        battle.actions.clearCalls();
    }

    MinigameManager* minigame() const { return battle.minigame.get(); }
    Random& random() const { return *battle.settings().randomGenerator(); }
    // Seeded draws made since the battle's generator was seeded.
    long long position() const { return generatorPosition(random(), _seed); }
    // A generator at the battle's current position, for working out expected draws.
    Random reference() const {
        Random copy(_seed);
        for (long long i = position(); i > 0; --i) copy.nextInt();
        return copy;
    }
    LockSnapshot locks() const { return lockSnapshot(*battle.minigame); }

    static int entries(const BlockPtr& gem, std::string_view property) {
        const auto names = gem->cloneProperties();
        return static_cast<int>(std::count(names.begin(), names.end(), property));
    }
    static std::string param(const BlockPtr& gem, std::string_view property) {
        const engine::Value value = gem->getPropertyParam(property);
        return value.isUndefined() ? "undefined" : engine::Json::stringify(value);
    }

    // The run data of every execute of the recorded action of that name since the last clear,
    // as JSON; an owner shows as its player id.
    std::vector<std::string> executed(std::string_view name) const {
        std::vector<std::string> lines;
        for (const auto& call : battle.actions.calls())
            if (call.action == name && call.call == "execute") {
                engine::Value data = call.data.clone();
                if (auto owner = ActionSupport::playerOf(data.get("owner"))) data.set("owner", engine::Value(owner->id()));
                lines.push_back(engine::Json::stringify(data));
            }
        return lines;
    }

    // Destroys the gems as a board action does and lets the board settle.
    void destroy(const BlockList& gems) {
        BoardActionSupport::requestDestroy(*battle.minigame, gems);
        battle.runUntilIdle();
    }

    double bar(std::size_t index) const { return battle.a->spells()[0]->mana()[index].currentValue(); }

    BattleFixture battle;

private:
    std::int32_t _seed;
};

// Heats only the gem at (column, row): every other gem is briefly not destroyable, so the heat
// has one candidate and takes it without an index draw.
inline std::shared_ptr<HeatUpGems> heatOnly(GemMarkFixture& board, int column, int row,
                                            std::string_view parameters = "{}") {
    BlockList others;
    const BlockPtr chosen = board.battle.block(column, row);
    for (const auto& cell : board.battle.settings().nodesList())
        if (cell->block() && cell->block() != chosen && cell->block()->destroyable()) {
            cell->block()->setDestroyable(false);
            others.push_back(cell->block());
        }
    auto heat = std::make_shared<HeatUpGems>(json(parameters), board.minigame());
    heat->execute(nullptr, json(R"({"quantity": 1})"));
    for (const auto& gem : others) gem->setDestroyable(true);
    return heat;
}

// The plain choice of `quantity` distinct indices below `count` (count - 1 the highest value
// nextMinMax can give) worked out on a reference generator; `draws` counts the draws it took.
struct ExpectedChoice {
    std::vector<int> indices;
    long long draws = 0;
};
inline ExpectedChoice plainChoice(Random& random, int count, int quantity) {
    ExpectedChoice choice;
    while (static_cast<int>(choice.indices.size()) < quantity) {
        const int value = random.nextMinMax(0, count - 1);
        ++choice.draws;
        if (std::find(choice.indices.begin(), choice.indices.end(), value) == choice.indices.end())
            choice.indices.push_back(value);
    }
    return choice;
}

}  // namespace vortalis::test
