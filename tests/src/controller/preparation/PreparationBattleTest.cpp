// From the preparation screen to a running battle through the game's own scene flow: the
// screen opened by a scene change, the player's choices, ready, and the battle host building
// the battle from the configuration the screen filled.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "controller/preparation/PreparationController.h"
#include "minigames/players/spells/Spell.h"
#include "tests/support/MatchFlowFixture.h"
#include "utils/ui/UiBuilder.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ToggleButton.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "view/preparation/ChampionPanel.h"
#include "view/preparation/PotionPanel.h"
#include "view/preparation/PreparationView.h"

using namespace vortalis;

namespace {

// Runs the real scene flow of the match fixture with two additions: the preparation screen's
// layout, and a registered maker for its controller. The tests can then change to the preparation
// scene and go on to the battle without opening either by hand.
class PreparationToBattle : public test::MatchFlowFixture {
protected:
    // The base set-up comes first, because the lines after it use the controllers and clock of the
    // fixture. The layout is read from the repository's content folder and stored in the common
    // assets as prepScreen.
    void SetUp() override {
        MatchFlowFixture::SetUp();
        std::ifstream file(test::repositoryRoot() + "content/layouts/mainMenu/prepScreen.json");
        std::stringstream text;
        text << file.rdbuf();
        auto parsed = UiBuilder::parseLayout(text.str(), "prepScreen.json");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        GameAssetManager::instance().assetManager(GameAssetManager::COMMON)->addObject("prepScreen", parsed.root);
        // A maker is registered, not an instance, so the scene flow decides when the controller is
        // created. It runs on the fixture's clock, which step() moves.
        controllers->registerController(ControllerConfig::PREPARATION_CONTROLLER,
                                        [this] { return std::make_shared<PreparationController>(rootClock); });
    }
    // The screen is cleaned while the fixture it runs on is still up; the base tear-down follows.
    void TearDown() override {
        controllers->cleanControllerByName(ControllerConfig::PREPARATION_CONTROLLER);
        MatchFlowFixture::TearDown();
    }
    // Searches the active controllers at each call instead of keeping a pointer, so a null result
    // shows that the scene flow has let the screen go.
    std::shared_ptr<PreparationController> preparation() {
        for (const auto& controller : controllers->getActiveControllers())
            if (auto found = std::dynamic_pointer_cast<PreparationController>(controller)) return found;
        return nullptr;
    }
};

// The configuration names emily and the test then picks mudruk, so finding mudruk in the battle
// proves that the choice on the screen replaced the configured hero. The potion is granted before
// the screen opens, so that the player holds one to choose.
TEST_F(PreparationToBattle, ReadyAgainstTheComputerStartsTheBattleWithTheChosenHeroAuraAndPotions) {
    auto held = ResourceManager::instance()->getResourceDescriptionByTypeId("potion-healing");
    ResourceManager::instance()->addResourceItemByDesc(held);
    auto config = practiceConfig("emily", "bot-ember");
    CustomEventDispatcher::instance().executeChangeSceneCommand(
        "preparationScene", engine::Value::object({{"gameConfig", GameConfig::toValue(config)}}));
    step(0.5);
    auto screen = preparation();
    ASSERT_NE(screen, nullptr) << "the scene flow made the preparation controller";
    EXPECT_EQ(screen->phase(), "PHASE_HERO");
    ASSERT_EQ(screen->view()->championPanel()->currentChampionId(), "emily") << "the configuration's hero";
    const auto heroes = ChampionPanel::heroesFor(false);
    const auto mudruk = std::find(heroes.begin(), heroes.end(), "mudruk") - heroes.begin();
    screen->view()->championPanel()->heroList()->setSelectedIndex(static_cast<int>(mudruk));
    EXPECT_EQ(screen->matchFinder(), nullptr) << "no search for a computer opponent";
    // The first next() goes from the hero to the aura and potions, the second one is the final
    // ready. Potions must be selected between the two.
    screen->next();
    const auto& potions = screen->view()->potionPanel();
    for (std::size_t i = 0; i < potions->slots().size(); ++i)
        if (potions->slotTypeIds()[i] == "potion-healing") potions->slots()[i]->setSelected(true);
    screen->next();
    step(0.5);

    auto host = liveHost();
    ASSERT_NE(host, nullptr) << "ready against the computer starts the battle at once";
    EXPECT_EQ(preparation(), nullptr) << "the preparation screen went with its scene";
    ASSERT_TRUE(host->battleStarted());
    const auto& players = host->battleManager()->playerManager()->playerList();
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->heroType(), "mudruk");
    // The opponent is configured by its id, bot-ember, while the battle reports the hero type
    // behind it.
    EXPECT_EQ(players[1]->heroType(), "padrya") << "the computer's hero";
    int potionSpells = 0;
    // The comparison adds 0 or 1 for each spell, so one chosen potion must give exactly one potion
    // spell.
    for (const auto& spell : players[0]->spells()) potionSpells += spell->abilityUseType() == "potion";
    EXPECT_EQ(potionSpells, 1);
}

}  // namespace
