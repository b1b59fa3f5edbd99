#pragma once

// A battle without a window for the ability tests: a headless board instance with its ability
// registry, two players A (the local user, first on turn) and B, and a recording skill-action
// factory installed before any ability is built.
// The board is drawn as in Match3BoardFixture. Header-only; only test binaries that link the
// battle module include it.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Value.h"
#include "engine/display/DisplayObjectContainer.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/consts/AbilityNames.h"
#include "minigames/data/GameData.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/headless/HeadlessEffectsController.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/DrawnBoard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Match3BoardFixture.h"
#include "tests/support/SkillActionTesting.h"

namespace vortalis::test {

// Headless effects that hand out a top layer, as a drawn battle's effects do: what the actions
// put there is kept, never drawn.
class LayeredHeadlessEffects : public HeadlessEffectsController {
public:
    engine::DisplayObjectContainer* topLayer() const override { return _top.get(); }

private:
    std::shared_ptr<engine::DisplayObjectContainer> _top = engine::DisplayObjectContainer::create();
};

class AbilityBattleFixture {
public:
    static constexpr std::string_view DEFAULT_BOARD =
        "BGRYP\n"
        "GRYPB\n"
        "RYPBG\n"
        "YPBGR\n"
        "PBGRY\n";

    // With onePlayer only A takes part: no current enemy. With layeredEffects the effects have a
    // top layer, as in a drawn battle.
    explicit AbilityBattleFixture(bool onePlayer = false, std::string_view board = DEFAULT_BOARD, IHud* hud = nullptr,
                                  bool layeredEffects = false) {
        CustomEventDispatcher::resetInstance();
        players.init();
        MinigameManager::Services services;
        services.boardSetup = HeadlessBoardSetup::factory();
        if (layeredEffects) services.effectsController = [] { return std::make_shared<LayeredHeadlessEffects>(); };
        minigame = std::make_shared<MinigameManager>(nullptr, &players, hud, std::move(services));
        auto data = std::make_shared<GameData>();
        data->seed = 7;
        data->currentLevel = std::shared_ptr<pugi::xml_document>(LevelParser::loadDocument(gridLevelXml(board), "fixture"));
        for (const std::string& type : elementTypes()) data->blockList.push_back(BlockDataFactory::buildBlockData(type));
        // The special gems are only ever placed by the drawing, never drawn by the generator.
        for (char symbol : std::string_view("AFOWSHNDV"))
            data->blockList.push_back(BlockDataFactory::buildBlockData(typeForSymbol(symbol), 0));
        minigame->init(data);
        placeDrawnGems(*minigame->engine()->engineSettings(), board);
        a = addPlayer("A");
        if (!onePlayer) b = addPlayer("B");
        players.setFirstAndSecondPlayer(a, b);
    }
    ~AbilityBattleFixture() {
        minigame->clean();
        players.clean();
        CustomEventDispatcher::resetInstance();
    }
    AbilityBattleFixture(const AbilityBattleFixture&) = delete;
    AbilityBattleFixture& operator=(const AbilityBattleFixture&) = delete;

    AbilitiesController& registry() const { return *minigame->abilitiesController(); }

    // An active ability of the outcome entry, owned by the player.
    std::shared_ptr<ActiveAbility> ability(std::string_view entry, const PlayerPtr& owner, std::string typeId = "skill-x",
                                           std::string useType = "offensive") const {
        auto made = ActiveAbility::create(std::move(typeId), std::move(useType), minigame.get(), json(entry));
        made->setOwner(owner);
        return made;
    }

    // The other player becomes current (no player is enabled).
    void pass() { players.switchPlayersWithoutActivation(); }
    // A turn start as the battle runs it after the turn banner (limits, delayed triggers, turn
    // updates, suspension, then the end-of-turn queue).
    void turnStart() { minigame->newTurnStart(); }
    // The next player's turn begins.
    void nextTurn() {
        pass();
        turnStart();
    }

    bool holds(const PlayerPtr& player, const AbilityPtr& held) const {
        const AbilityList& list = registry().getActiveAbiliteisForPlayer(player.get());
        return std::find(list.begin(), list.end(), held) != list.end();
    }

    LogCapture log;
    GemSetFixture gems;
    GameplayClockFixture clocks;
    ScopedSkillActionFactory actions;
    PlayerManager players;
    std::shared_ptr<MinigameManager> minigame;
    PlayerPtr a;
    PlayerPtr b;

private:
    PlayerPtr addPlayer(std::string id) {
        auto player = std::make_shared<Player>(std::move(id), "hero-test", 100);
        player->setMinigame(minigame.get());
        players.addPlayer(player);
        registry().addPlayer(player);
        return player;
    }
};

}  // namespace vortalis::test
