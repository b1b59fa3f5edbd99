// The preparation screen: what each choice offers (ready, a price, or why not), the elements of
// every phase drawn with the real layout and art, the hero, skin, aura and potion panels, and
// the keyboard.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/EconomyDataUpdater.h"
#include "config/GameConfig.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/text/TextField.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "manager/AuraUpgradeManager.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "support/MenuScreenFixture.h"
#include "support/PixelTesting.h"
#include "support/TextTesting.h"
#include "view/common/TwoLabelsButton.h"
#include "view/preparation/AuraPanel.h"
#include "view/preparation/ChampionPanel.h"
#include "engine/display/Scale9Image.h"
#include "view/preparation/ChampionSkinItem.h"
#include "view/preparation/HeroMasteryView.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/HeroesItem.h"
#include "view/preparation/ItemRenderer.h"
#include "view/preparation/PotionPanel.h"
#include "view/preparation/PreparationView.h"
#include "view/preparation/SpellTipPages.h"

using namespace vortalis;

namespace {

// A skin of the default hero that costs 300 shards, for the purchase and lock paths.
constexpr const char* PRICED_SKIN =
    R"({"typeId": "skin-ki-ember", "name": "SKIN-KI-DEFAULT-NAME", "displayorder": 1, "behavior_list": {"Skin": {"champions": ["ki"], "avatar": "anim-ki", "rarity": "Rare"}, "Purchase": {"purchaseCost": [{"typeId": "shards", "value": 300}]}}})";

// Opens the screen over the game's data and writes down what it reports. Each event becomes one
// string, its type, a space and its data as JSON, so a test can compare a whole sequence, order
// and repeats included.
class PreparationScreen : public test::MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        // The loader answers with an error text, so the empty string means success. A failure here
        // is fatal and keeps the test body from running without the hero's skeleton.
        ASSERT_EQ(test::loadBakedGroup("heroSpineScene", true), "");
        // Added before a view is built, so the default hero's skin list has two rows: its own look
        // and this one.
        store->store->addResourceDescription(test::describe(PRICED_SKIN));
    }

    // Builds a new config and view, attaches the view to its layer and only then creates its
    // content. The listeners come last, so the record starts with what follows, such as
    // defaultVales and changeDisplay, and not with createView.
    std::shared_ptr<PreparationView> open(bool trial = false) {
        config = std::make_shared<GameConfig>();
        config->gameData().set("trial", trial);
        auto view = std::make_shared<PreparationView>();
        root->addViewToLayer("mainMenuLayer", view);
        view->createView(config);
        for (const char* type : {"CHAMPION_CHANGE", "SKIN_CHANGE", "AURA_CHANGE", "POTIONS_CHANGE", "BUY_HERO", "BUY_SKIN",
                                 "BUY_AURA", "BACK"}) {
            // The type is copied into the lambda as a string. An event without data leaves nothing
            // after the space, which is why stepping back is recorded as "BACK " with a trailing
            // blank.
            view->addEventListener(type, [this, t = std::string(type)](engine::Event& event) {
                events.push_back(t + " " + engine::Json::stringify(event.data()));
            });
        }
        return view;
    }
    // Adds the item once per unit, looking its description up by id each time; an amount of 0 adds
    // nothing.
    void give(std::string_view typeId, int amount) {
        for (int i = 0; i < amount; ++i) store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId(typeId));
    }
    // The on-screen bounds of a control lie on the stage.
    static void expectOnStage(const engine::DisplayObject& object, const char* what) {
        const auto bounds = object.getBounds(nullptr);
        EXPECT_GE(bounds.x, 0) << what;
        EXPECT_GE(bounds.y, 0) << what;
        EXPECT_LE(bounds.x + bounds.width, 1024) << what;
        EXPECT_LE(bounds.y + bounds.height, 576) << what;
        // An empty or collapsed control could pass the four edge checks, so a width above 10 is
        // asked for as well.
        EXPECT_GT(bounds.width, 10) << what;
    }

    std::shared_ptr<GameConfig> config;
    // Grows over the whole test; tests clear it before a step whose events they compare.
    std::vector<std::string> events;
};

// Builds a description with one empty behaviour of the given name and a price in shards.
// std::to_string writes 250 as 250.000000, which is still a valid JSON number. Name and
// description keys are borrowed from an aura the game data has.
std::shared_ptr<ResourceDescription> withPurchase(const std::string& typeId, const std::string& behaviour, double price) {
    return test::describe(R"({"typeId": ")" + typeId + R"(", "name": "AURA-FURYAURA-NAME", "description": "AURA-FURYAURA-DESC", "behavior_list": {")" +
                          behaviour + R"(": {}, "Purchase": {"purchaseCost": [{"typeId": "shards", "value": )" +
                          std::to_string(price) + "}]}}}");
}

// Walks the gate through each outcome it can give: ready, purchase at a price, or a message saying
// why neither is possible.
TEST_F(PreparationScreen, TheGateDecidesWhatAChoiceOffers) {
    give("hero-ki-player", 1);
    auto priced = withPurchase("hero-priced", "Hero", 250);
    auto free = withPurchase("hero-free", "Hero", 0);
    auto soldOut = withPurchase("hero-soldOut", "Hero", 250);
    // Same price as the item for sale, but with no purchase left, so the case shows that the count
    // overrules the price.
    soldOut->purchasableBehavior()->allowedPurchaseCount(0);
    auto lockedByItem = withPurchase("hero-lockedByItem", "Hero", 250);
    // The purchase count of 1 and the cost are passed on unchanged and only the lock item is new,
    // so the lock alone can explain a refusal.
    lockedByItem->purchasableBehavior()->update(1, lockedByItem->purchasableBehavior()->buyCost(), nullptr,
                                                std::string("aura-FuryAura"));
    auto lockedByUnknown = withPurchase("hero-lockedByUnknown", "Hero", 250);
    lockedByUnknown->purchasableBehavior()->update(1, lockedByUnknown->purchasableBehavior()->buyCost(), nullptr,
                                                   std::string("item-nowhere"));
    auto pricedAura = withPurchase("aura-priced", "Aura", 120);
    for (const auto& d : {priced, free, soldOut, lockedByItem, lockedByUnknown, pricedAura})
        store->store->addResourceDescription(d);
    auto described = [this](const char* id) { return store->store->getResourceDescriptionByTypeId(id); };
    struct Case {
        const char* name;
        std::shared_ptr<ResourceDescription> item;
        PreparationGate::Decision expected;
    };
    // The expected values read ready, purchase, price, locked message. A price of 250 gives
    // {false, true, 250, ""}, a price of 0 counts as ready and not as a purchase, and a refusal
    // has both flags false, price 0 and a message.
    const Case cases[] = {
        {"no item", nullptr, {true, false, 0, ""}},
        {"a held hero", described("hero-ki-player"), {true, false, 0, ""}},
        {"a hero not for sale is everyone's", described("emily"), {true, false, 0, ""}},
        {"a hero at a price", priced, {false, true, 250, ""}},
        {"a price of 0", free, {true, false, 0, ""}},
        {"no purchase left", soldOut, {false, false, 0, "Can't find null in economy data."}},
        {"its lock item not held", lockedByItem, {false, false, 0, "Blade gems strike 1 harder."}},
        {"its lock item unknown", lockedByUnknown, {false, false, 0, "Can't find item-nowhere in economy data."}},
        {"the default aura needs no item", described("aura-ConcentrationAura"), {true, false, 0, ""}},
        {"an aura not held and not for sale", described("aura-FuryAura"), {false, false, 0, "You do not hold this aura."}},
        {"an aura at a price", pricedAura, {false, true, 120, ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The gate receives the description alone; whether the player holds the item comes from
        // the store, so what was given before the loop matters.
        const auto decision = PreparationGate::decide(c.item);
        EXPECT_EQ(decision.ready, c.expected.ready);
        EXPECT_EQ(decision.purchase, c.expected.purchase);
        EXPECT_EQ(decision.price, c.expected.price);
        EXPECT_EQ(decision.lockedMessage, c.expected.lockedMessage);
    }
    // The very description that the table saw refused turns ready once the item is in the store,
    // with nothing else changed.
    give("aura-FuryAura", 1);
    EXPECT_TRUE(PreparationGate::decide(described("aura-FuryAura")).ready) << "once held";
}

// One phase of the screen with the exact set of elements it may show. Whatever is in kElements but
// not in shown has to be hidden.
struct PhaseCase {
    const char* phase;
    bool trial;
    std::set<std::string> shown;
};
// The full list that every phase is checked against. An element left out here is checked in no
// phase, so a new one belongs here as well as in the phases that show it.
const std::set<std::string> kElements = {"hero", "heroListGradient", "skinList", "heroDetail", "auraDetail", "heroContainer",
                                         "opponentContainer", "trialOpponentList", "spell", "setup", "message", "trialHeroInfo",
                                         "title", "backButton", "shardsButton"};

TEST_F(PreparationScreen, EveryPhaseShowsItsElementsAndIsDrawnLegibly) {
    const PhaseCase cases[] = {
        {"PHASE_HERO", false,
         {"hero", "heroListGradient", "skinList", "heroDetail", "heroContainer", "title", "backButton", "shardsButton"}},
        {"PHASE_SIDEKICK", false, {"auraDetail", "heroContainer", "title", "backButton", "shardsButton"}},
        {"PHASE_WAIT", false, {"heroContainer", "spell", "setup", "message", "backButton", "shardsButton"}},
        {"PHASE_TRIAL_HERO", true,
         {"hero", "heroListGradient", "heroContainer", "trialHeroInfo", "title", "backButton", "shardsButton"}},
        {"PHASE_TRIAL_AURA", true, {"auraDetail", "heroContainer", "title", "backButton", "shardsButton"}},
        {"PHASE_TRIAL_OPPONENT", true,
         {"opponentContainer", "trialOpponentList", "trialHeroInfo", "title", "backButton", "shardsButton"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        // A new view for every phase, so nothing shown by the phase before can leak into the
        // comparison.
        auto view = open(c.trial);
        view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"));
        view->changeDisplay(c.phase, 2, true);
        // The wait phase's row expects "message", and this call starts that message.
        if (std::string(c.phase) == "PHASE_WAIT") view->startPrepareMessage();
        step(0.6);
        // Compares both ways: a listed element that is hidden fails, and so does an unlisted one
        // that shows.
        for (const auto& name : kElements) EXPECT_EQ(view->shows(name), c.shown.count(name) == 1) << name;
        const auto picture = draw(std::string("preparation-") + c.phase);
        ASSERT_FALSE(picture.isEmpty());
        // Leaves the ready button's checks to PHASE_HERO and PHASE_SIDEKICK, the two rows that are
        // neither waiting nor a trial.
        if (std::string(c.phase) != "PHASE_WAIT" && !c.trial) {
            ASSERT_TRUE(view->readyButton()->visible());
            expectOnStage(*view->readyButton(), "ready");
            const auto bounds = view->readyButton()->getBounds(nullptr);
            // On a stage of 1024 by 576, an x beyond 700 and a y beyond 450 mean the bottom right
            // corner.
            EXPECT_GT(bounds.x, 700) << "ready stands at the bottom right";
            EXPECT_GT(bounds.y, 450);
        }
        expectOnStage(*view->backButton(), "back");
        // Cleaned first and then detached, so the next round's view stands alone in the layer.
        view->clean();
        view->removeFromParent(true);
    }
}

// Follows one long session on the hero panel: opening, looking at a skin for sale, changing heroes
// and coming back. Later parts rely on the selection that earlier ones left, so their order
// matters.
TEST_F(PreparationScreen, TheHeroPanelReportsHeroThenSkinAndRemembersSkinsPerHero) {
    auto view = open();
    const auto heroes = ChampionPanel::heroesFor(false);
    ASSERT_GE(heroes.size(), 3u);
    EXPECT_EQ(heroes.front(), "hero-ki-player") << "the default hero first, one hero per hero type";
    // The default hero is present as "hero-ki-player", so a plain "ki" beside it would list the
    // same hero type twice.
    EXPECT_EQ(std::count(heroes.begin(), heroes.end(), "ki"), 0);
    EXPECT_TRUE(ChampionPanel::heroesFor(true).empty()) << "no hero has a trial in the game data";
    view->defaultVales("hero-ki-player", std::nullopt);
    view->changeDisplay("PHASE_HERO");
    step(0.2);
    // The hero is reported before its skin, and the hero's own look is reported as null, not as an
    // id.
    EXPECT_EQ(events, (std::vector<std::string>{"CHAMPION_CHANGE \"hero-ki-player\"", "SKIN_CHANGE null"}));
    const auto& panel = view->championPanel();
    ASSERT_NE(panel->newChampionImage(), nullptr);
    EXPECT_TRUE(panel->newChampionImage()->drawsHero()) << "the hero's baked skeleton stands large";
    // Fatal, because rows 0 and 1 are fetched next: row 0 is the own look and row 1 the priced
    // skin.
    ASSERT_EQ(panel->skinList()->dataProvider()->length(), 2u) << "its own look and the skin for sale";

    // The skin for sale: a lock on its row, the purchase at its price instead of ready.
    auto* pricedRow = dynamic_cast<ChampionSkinItem*>(panel->skinList()->rendererAt(1));
    ASSERT_NE(pricedRow, nullptr);
    EXPECT_TRUE(pricedRow->showsLock());
    auto* ownLook = dynamic_cast<ChampionSkinItem*>(panel->skinList()->rendererAt(0));
    EXPECT_FALSE(ownLook->showsLock());
    // Each row wears the name plate of its skin's rarity in the template frame's place and size.
    for (const auto& [row, rarity] : {std::pair{ownLook, "Default"}, std::pair{pricedRow, "Rare"}}) {
        SCOPED_TRACE(rarity);
        ASSERT_NE(row->frame(), nullptr);
        EXPECT_EQ(row->frameRarity(), rarity);
        // The plate must carry the name "bg" and the size 260 by 44, so it takes over the template
        // frame's role and not just its place.
        EXPECT_EQ(row->frame()->name(), "bg");
        EXPECT_EQ(row->frame()->width(), 260);
        EXPECT_EQ(row->frame()->height(), 44);
        const auto* card = dynamic_cast<const engine::Scale9Image*>(row->frame().get());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->scale9Grid().x, 40) << "the name plate's grid, not the card's";
        EXPECT_EQ(card->scale9Grid().y, 36);
    }
    // Each name stands in its plate's middle: its white letters leave as much of the plate above
    // them as below, give or take the descenders (a name at the plate's top left three times as
    // much below).
    const auto picture = draw("preparation-skins");
    for (auto* row : {ownLook, pricedRow}) {
        SCOPED_TRACE(row->shownName());
        const auto plate = row->frame()->getBounds(nullptr);
        // First and last pixel rows with white letters; top stays -1 if the plate has none, which
        // the check below the loop reports.
        int top = -1, bottom = -1;
        for (int y = static_cast<int>(plate.y); y < static_cast<int>(plate.bottom()); ++y) {
            // Looks at a strip one pixel high across the whole plate; rows without near-white
            // pixels are skipped.
            if (test::countNear(picture, static_cast<int>(plate.x), y, static_cast<int>(plate.right()), y + 1,
                                {255, 255, 255, 255}, 40) == 0)
                continue;
            if (top < 0) top = y;
            // One past the last lettered row, so it compares with the plate's exclusive lower
            // edge. On a plate from 100 to 144 with letters in rows 115 to 128, top is 115 and
            // bottom 129, which leaves 15 on either side.
            bottom = y + 1;
        }
        ASSERT_GE(top, 0) << "no letters on the plate";
        EXPECT_NEAR(top - plate.y, plate.bottom() - bottom, 6);
    }
    // Drops the events of opening, so the next comparison holds only what the tap raises.
    events.clear();
    tapOn(*pricedRow);
    step(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"SKIN_CHANGE \"skin-ki-ember\""});
    // A skin not owned swaps the two buttons: ready goes and the purchase button appears with the
    // bare price as its label.
    EXPECT_FALSE(view->readyButton()->visible());
    EXPECT_TRUE(view->purchaseButton()->visible());
    EXPECT_EQ(view->purchaseButton()->label(), "300");
    EXPECT_EQ(pricedRow->contentShift(), ChampionSkinItem::SELECTED_SHIFT) << "the chosen row stands out";
    events.clear();
    tapOn(*view->purchaseButton());
    // The purchase names the hero as well as the skin, since the skin is bought for the hero now
    // chosen.
    EXPECT_EQ(events, std::vector<std::string>{R"(BUY_SKIN {"heroTypeId":"hero-ki-player","skinTypeId":"skin-ki-ember","transition":false})"});

    // Another hero, then back: the skin comes back with it.
    events.clear();
    panel->heroList()->setSelectedIndex(1);
    step(0.1);
    // This hero has no skin chosen yet, so it starts with its own look: null and not the ember
    // skin of the hero before.
    EXPECT_EQ(events, (std::vector<std::string>{"CHAMPION_CHANGE \"" + heroes[1] + "\"", "SKIN_CHANGE null"}));
    EXPECT_TRUE(view->readyButton()->visible());
    events.clear();
    panel->heroList()->setSelectedIndex(0);
    step(0.1);
    // On the way back the remembered skin is reported twice after the hero. The comparison is
    // exact, so a change that merges or adds a report shows up here.
    EXPECT_EQ(events, (std::vector<std::string>{"CHAMPION_CHANGE \"hero-ki-player\"", "SKIN_CHANGE \"skin-ki-ember\"",
                                                "SKIN_CHANGE \"skin-ki-ember\""}));
    EXPECT_EQ(panel->skinList()->selectedIndex(), 1);

    // The hero tiles: odd rows a half tile lower, the chosen one framed in gold.
    auto* first = dynamic_cast<HeroesItem*>(panel->heroList()->rendererAt(0));
    auto* second = dynamic_cast<HeroesItem*>(panel->heroList()->rendererAt(1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->contentOffset(), 0);
    EXPECT_EQ(second->contentOffset(), HeroesItem::TILE_HEIGHT / 2);
    // Measures the drawn tiles as well as the reported offset. Both stand in the same row of the
    // list, so their difference in y is the half tile alone.
    EXPECT_EQ(second->getBounds(nullptr).y - first->getBounds(nullptr).y, HeroesItem::TILE_HEIGHT / 2)
        << "the right column stands half a tile lower on the screen";
    EXPECT_GT(second->getBounds(nullptr).x, first->getBounds(nullptr).x) << "two columns";
    EXPECT_TRUE(first->showsSelectedFrame());
    EXPECT_FALSE(first->showsDefaultFrame());
    EXPECT_TRUE(second->showsDefaultFrame());
    EXPECT_FALSE(first->showsStar());
    EXPECT_FALSE(first->locked()) << "heroes not for sale are everyone's";
    // A tap on the lower part of a lowered tile picks the hero it shows, not the one below.
    const auto shown = second->getBounds(nullptr);
    // The bounds already include the lowering, so a point 12 above the lower edge lies in the part
    // that hangs over the next row. Hero 0 is selected at this moment, so a tap that misses cannot
    // pass as index 1.
    tap(shown.x + shown.width / 2, shown.y + shown.height - 12);
    step(0.1);
    EXPECT_EQ(panel->heroList()->selectedIndex(), 1);
}

// Follows one aura from locked to held. Without a chain of auras set up, the strip has a row for
// each aura.
TEST_F(PreparationScreen, TheAuraPanelLocksWhatThePlayerCannotTake) {
    auto view = open();
    view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"));
    view->changeDisplay("PHASE_SIDEKICK");
    step(0.2);
    const auto& panel = view->auraPanel();
    EXPECT_EQ(panel->currentAuraId(), std::optional<std::string>("aura-ConcentrationAura"));
    EXPECT_TRUE(view->readyButton()->visible());
    const int rows = static_cast<int>(panel->list()->dataProvider()->length());
    ASSERT_EQ(rows, 3);
    // The aura's row is searched for by its typeId, so the test does not depend on the order of
    // the strip; -1 means not found.
    int fury = -1;
    for (int i = 0; i < rows; ++i) {
        auto* row = dynamic_cast<ItemRenderer*>(panel->list()->rendererAt(i));
        ASSERT_NE(row, nullptr);
        EXPECT_TRUE(row->showsIcon());
        // Row 0 has offset 0, row 1 its own height plus 10, row 2 again 0: the strip zigzags
        // between two lines.
        EXPECT_EQ(row->contentOffset(), i % 2 == 1 ? row->height() + 10 : 0) << "two staggered rows";
        if (i == 1) {
            auto* previous = dynamic_cast<ItemRenderer*>(panel->list()->rendererAt(0));
            EXPECT_EQ(row->getBounds(nullptr).y - previous->getBounds(nullptr).y, row->height() + 10);
        }
        if (panel->list()->dataProvider()->getItemAt(i).get("typeId").toText() == "aura-FuryAura") fury = i;
    }
    ASSERT_GE(fury, 0);
    auto* furyRow = dynamic_cast<ItemRenderer*>(panel->list()->rendererAt(fury));
    EXPECT_TRUE(furyRow->showsLock());
    EXPECT_EQ(furyRow->shownLevel(), 0);
    events.clear();
    tapOn(*furyRow);
    step(0.1);
    // The event carries the count held, and 0 marks an aura the player does not have. Choosing it
    // is still allowed and reported; the ready button is what holds it back.
    EXPECT_EQ(events, std::vector<std::string>{R"(AURA_CHANGE {"typeId":"aura-FuryAura","count":0})"});
    EXPECT_FALSE(view->readyButton()->visible()) << "an aura not held cannot go into a battle";
    EXPECT_EQ(view->lockedMessage(), "You do not hold this aura.");
    EXPECT_TRUE(furyRow->showsSelection());
    draw("preparation-lockedAura");
    events.clear();
    tapOn(*furyRow);
    EXPECT_TRUE(events.empty()) << "the current aura again raises nothing";

    // Held now: the next choice of it shows it open.
    give("aura-FuryAura", 2);
    // Goes to another aura and back, because choosing the current one again raises nothing and
    // would leave the row as it was when locked.
    panel->defaultValue("aura-ConcentrationAura");
    panel->defaultValue("aura-FuryAura");
    step(0.1);
    EXPECT_TRUE(view->readyButton()->visible());
    EXPECT_FALSE(furyRow->showsLock());
    // The level of an aura outside a chain is a constant of the panel and is not worked out from
    // the 2 just given.
    EXPECT_EQ(furyRow->shownLevel(), AuraPanel::LEVEL_WITHOUT_LEVELS);
}

// The server's chain of auras and the economy rows that sell its next members ahead.
constexpr const char* AURA_CHAIN = R"({
    "aura-ConcentrationAura": {"totalusesrequired": 0, "nextauraid": "aura-WardAura"},
    "aura-WardAura": {"totalusesrequired": 25, "nextauraid": "aura-FuryAura"},
    "aura-FuryAura": {"totalusesrequired": 50}})";

// One state of the chain: what the player has used, holds and can pay, followed by what the strip,
// the detail and the upgrade button must show for it.
struct AuraChainCase {
    const char* name;
    const char* usage;
    std::vector<const char*> held;
    // The item that the economy data asks for before aura-FuryAura may be bought.
    const char* furyUnlockItem;
    int shards;            // the shards the player holds
    const char* aura;      // the row the strip shows
    const char* level;     // the detail's level and hint
    const char* hint;
    double bar;
    const char* upgrade;   // the upgrade button's two labels, or "" when hidden
    const char* buys;      // "BUY_AURA" data of its tap
};

TEST_F(PreparationScreen, AnAuraChainShowsTheLevelReachedAndItsUpgradeBuysTheNextAhead) {
    // The bar is the uses of the current aura over those its next level requires: 10 of 25 gives
    // 0.4, 5 of 50 gives 0.1, and the chain's end is full at 1. One shard too few, 149 against a
    // price of 150, changes nothing in the display. An unlock item the player lacks removes the
    // hint and the button but leaves the bar.
    const AuraChainCase cases[] = {
        {"the next level's price not held: still named and offered", R"({"aura-ConcentrationAura": 10})", {}, "aura-WardAura",
         149, "aura-ConcentrationAura", "Level 1", "Level 2 available!", 0.4, "150 / Upgrade to level 2", "aura-WardAura"},
        {"the default aura on its way to the next", R"({"aura-ConcentrationAura": 10})", {}, "aura-WardAura", 150,
         "aura-ConcentrationAura", "Level 1", "Level 2 available!", 0.4, "150 / Upgrade to level 2", "aura-WardAura"},
        {"the second aura, its next unlocked by it", R"({"aura-WardAura": 5})", {"aura-WardAura"}, "aura-WardAura", 300,
         "aura-WardAura", "Level 2", "Level 3 available!", 0.1, "300 / Upgrade to level 3", "aura-FuryAura"},
        {"a next level locked for purchase", R"({"aura-WardAura": 5})", {"aura-WardAura"}, "aura-SecretAura", 300,
         "aura-WardAura", "Level 2", "", 0.1, "", ""},
        {"the chain's end", R"({"aura-FuryAura": 7})", {"aura-WardAura", "aura-FuryAura"}, "aura-WardAura", 300,
         "aura-FuryAura", "Level 3", "Max level", 1, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sent again every round, because the unlock item of aura-FuryAura differs from case to
        // case while prices and counts stay the same.
        EconomyDataUpdater(*store->store).updateDescriptionsWithEconomyData(test::json(std::string(R"({
            "aura-WardAura": {"costitem1": "shards", "costamt1": 150, "allowedpurchasecount": 1},
            "aura-FuryAura": {"costitem1": "shards", "costamt1": 300, "allowedpurchasecount": 1, "unlockitem": ")") +
                                                                                 c.furyUnlockItem + R"("}})"));
        // The cases hold more shards one after another.
        const int more = c.shards - store->store->getResourceCountByTypeId("shards");
        // Shards are only ever added, so the cases must be sorted by rising amounts: 149, then 1
        // more for 150, then 150 more for 300, and nothing after that. A case with fewer than the
        // one before it stops here.
        ASSERT_GE(more, 0);
        if (more > 0) store->store->addResourceItem(store->store->getResourceItemByTypeId("shards"), more);
        engine::Value inventory = engine::Value::object();
        for (const char* aura : c.held) {
            // The store keeps its auras from round to round, so one already held is not given
            // twice. The inventory value is built anew and names just this case's auras.
            if (store->store->getResourceCountByTypeId(aura) == 0) give(aura, 1);
            // The inventory's keys are the aura's id with "_1" added, for example
            // "aura-WardAura_1" with an amount of 1.
            inventory.set(std::string(aura) + "_1", engine::Value::object({{"amt", 1}}));
        }
        // Comes before open(), so the view is built with this case's chain, usage and inventory
        // already in place.
        AuraUpgradeManager::init(test::json(AURA_CHAIN), test::json(c.usage), inventory);
        auto view = open();
        view->defaultVales("hero-ki-player", std::string(c.aura));
        view->changeDisplay("PHASE_SIDEKICK");
        step(0.2);
        const auto& panel = view->auraPanel();
        // The three auras fold into one row, which shows the level reached; without the chain they
        // take a row each.
        EXPECT_EQ(panel->list()->dataProvider()->length(), 1u) << "one row for the chain";
        EXPECT_EQ(panel->currentAuraId(), std::optional<std::string>(c.aura));
        auto detail = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(view->rootContainer()->getChildByName("auraDetail"));
        auto progress = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(detail->getChildByName("progress"));
        ASSERT_TRUE(progress);
        EXPECT_TRUE(progress->visible());
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(progress->getChildByName("level"))->text(), c.level);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TextField>(progress->getChildByName("max"))->text(), c.hint);
        EXPECT_NEAR(progress->getChildByName("auraProgressBar")->scaleX(), c.bar, 1e-9);
        const auto& upgrade = view->upgradeButton();
        // A hidden button counts as the empty string, so one comparison covers both its visibility
        // and its two labels, such as "150 / Upgrade to level 2".
        EXPECT_EQ(upgrade->visible() ? upgrade->label() + " / " + upgrade->label2() : std::string(), c.upgrade);
        EXPECT_TRUE(view->readyButton()->visible()) << "the player's own aura goes into the battle";
        // The rows with an empty buys field have a hidden button, so there is nothing to focus or
        // tap.
        if (*c.buys) {
            if (std::string(c.aura) == "aura-ConcentrationAura") draw("preparation-auraUpgrade");
            // By keyboard in the screen's order: ready beside back, the upgrade left of it.
            key(engine::KeyCode::END);
            // End has put the focus on the last control, back; each Shift+Tab from there goes one
            // control towards the front.
            key(engine::KeyCode::TAB, true);
            EXPECT_EQ(view->keys().focused(), view->readyButton());
            key(engine::KeyCode::TAB, true);
            EXPECT_EQ(view->keys().focused(), upgrade);
            events.clear();
            tapOn(*upgrade);
            // The purchase names the next aura in the chain and not the one shown: at level 2 with
            // aura-WardAura the tap buys aura-FuryAura.
            EXPECT_EQ(events, std::vector<std::string>{std::string(R"(BUY_AURA {"auraTypeId":")") + c.buys +
                                                       R"(","transition":false})"});
            view->changeDisplay("PHASE_HERO");
            EXPECT_FALSE(upgrade->visible()) << "the upgrade belongs to the aura phases";
        }
        view->clean();
        view->removeFromParent(true);
    }
    // The manager's chain is shared by the whole program, so it is cleared here; otherwise later
    // tests would find one row where they expect a row for each aura.
    AuraUpgradeManager::clean();
}

// The game's own auras, held: the detail beside the strip shows each one's whole description,
// the longest too (it once lost its last line below the box).
TEST_F(PreparationScreen, TheAuraDetailShowsTheWholeDescription) {
    for (const char* aura : {"aura-ConcentrationAura", "aura-WardAura", "aura-FuryAura"}) {
        SCOPED_TRACE(aura);
        give(aura, 1);
        auto view = open();
        view->defaultVales("hero-ki-player", std::string(aura));
        view->changeDisplay("PHASE_SIDEKICK");
        step(0.2);
        ASSERT_EQ(view->auraPanel()->currentAuraId(), std::optional<std::string>(aura));
        auto detail = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(view->rootContainer()->getChildByName("auraDetail"));
        // Each lookup passes a null on when its parent is missing, so a changed layout ends in the
        // failed check below and not in a crash.
        auto group = detail ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(detail->getChildByName("desc")) : nullptr;
        auto description = group ? std::dynamic_pointer_cast<engine::TextField>(group->getChildByName("desc")) : nullptr;
        ASSERT_TRUE(description);
        EXPECT_GT(description->text().size(), 10u) << "the aura's own text, not its key";
        EXPECT_TRUE(test::showsWholeText(*description)) << description->text();
        if (std::string(aura) == "aura-ConcentrationAura") draw("preparation-auraDescription");
        view->clean();
        view->removeFromParent(true);
    }
}

TEST_F(PreparationScreen, OnlyHeldPotionsCanBeChosen) {
    give("potion-mana", 2);
    auto view = open();
    // Two potions are asked for while only potion-mana is held, so the choice must shrink to that
    // one on opening.
    view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"), {"potion-mana", "potion-healing"});
    view->changeDisplay("PHASE_SIDEKICK");
    step(0.2);
    const auto& potions = view->potionPanel();
    ASSERT_EQ(potions->slots().size(), 3u);
    EXPECT_EQ(potions->chosen(), std::vector<std::string>{"potion-mana"}) << "a potion not held is dropped";
    for (std::size_t i = 0; i < potions->slots().size(); ++i) {
        SCOPED_TRACE(potions->slotTypeIds()[i]);
        // Slots and their type ids run in parallel, and only the held potion's slot may be
        // enabled.
        EXPECT_EQ(potions->slots()[i]->isEnabled(), potions->slotTypeIds()[i] == "potion-mana");
        expectOnStage(*potions->slots()[i], "slot");
    }
    events.clear();
    // Finds the slot by its type id and turns the position into an index, so the order of the
    // slots is free to change.
    const auto mana = std::find(potions->slotTypeIds().begin(), potions->slotTypeIds().end(), "potion-mana") -
                      potions->slotTypeIds().begin();
    tapOn(*potions->slots()[mana]);
    // A tap on a chosen potion takes it out again. The event carries the whole remaining choice
    // and not the potion tapped, hence an empty list.
    EXPECT_EQ(events, std::vector<std::string>{"POTIONS_CHANGE []"});
    tapOn(*potions->slots()[mana]);
    // The record now holds both taps, so the newest entry is read.
    EXPECT_EQ(events.back(), R"(POTIONS_CHANGE ["potion-mana"])");
    events.clear();
    const auto healing = std::find(potions->slotTypeIds().begin(), potions->slotTypeIds().end(), "potion-healing") -
                         potions->slotTypeIds().begin();
    tapOn(*potions->slots()[healing]);
    // The slot of a potion not held is disabled, so the tap neither changes the choice nor reports
    // one.
    EXPECT_TRUE(events.empty());
}

TEST_F(PreparationScreen, WhileWaitingTheHerosSpellsTurnPageByPageAndWrap) {
    auto view = open();
    view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"));
    view->changeDisplay("PHASE_WAIT");
    step(0.2);
    const auto& tips = view->championPanel()->spellTips();
    // Ki has no defensive spell: that kind has no page.
    EXPECT_EQ(tips->pages(), (std::vector<std::string>{"skill-ki-control", "skill-ki-passive", "skill-ki-offensive",
                                                       "skill-ki-ultimate"}));
    EXPECT_EQ(tips->pageIndex(), 0);
    EXPECT_EQ(tips->shownName(), Text::byKey("SKILL-KI-CONTROL-NAME"));
    tapOn(*tips->leftArrow());
    // Of four pages, numbered 0 to 3, one step left from 0 lands on 3, and one step right from 3
    // lands on 0 again.
    EXPECT_EQ(tips->pageIndex(), 3) << "back from the first is the last";
    tapOn(*tips->rightArrow());
    EXPECT_EQ(tips->pageIndex(), 0) << "on from the last is the first";
    tapOn(*tips->rightArrow());
    // Now on page 1. The change of hero below starts from here, so finding index 0 afterwards
    // proves a reset and not a page that never moved.
    EXPECT_EQ(tips->shownName(), Text::byKey("SKILL-KI-PASSIVE-NAME"));
    draw("preparation-spellTips");
    // Another hero starts at its first page.
    view->championPanel()->heroList()->setSelectedIndex(1);
    EXPECT_EQ(tips->pageIndex(), 0);
    EXPECT_NE(tips->shownName(), Text::byKey("SKILL-KI-PASSIVE-NAME"));
}

// Every spell's description, of every hero, stays inside its panel with a margin on the right and
// ends above the arrows that turn the pages.
TEST_F(PreparationScreen, EverySpellsDescriptionKeepsClearOfThePanelsEdgeAndItsArrows) {
    auto view = open();
    view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"));
    view->changeDisplay("PHASE_WAIT");
    step(0.2);
    const auto& tips = view->championPanel()->spellTips();
    const auto& field = tips->description();
    ASSERT_TRUE(field);
    // Climbs from the text field through its containers to the panel, whose space all limits are
    // given in. The name is checked at once, so a layout with another nesting fails here and not
    // in the measurements.
    engine::DisplayObject* panel = field->parent()->parent()->parent();  // "spell" > "content" > "inside"
    ASSERT_EQ(panel->name(), "spell");
    // Taken in the panel's own coordinates, the same space the text's corners are converted to
    // below.
    const auto arrowTop = tips->leftArrow()->getBounds(panel).y;
    const auto heroes = view->championPanel()->heroList()->dataProvider()->length();
    ASSERT_GT(heroes, 1u);
    for (std::size_t hero = 0; hero < heroes; ++hero) {
        view->championPanel()->heroList()->setSelectedIndex(static_cast<int>(hero));
        // The number of pages is read again for each hero, because a kind of spell a hero lacks
        // has no page.
        for (std::size_t page = 0; page < tips->pages().size(); ++page) {
            SCOPED_TRACE(tips->shownName());
            step(0.05);
            // Measures the letters themselves, not the field's box, which may be larger than its
            // text.
            const auto text = field->textBounds();
            // The two corners go from the field's space through the stage to the panel's, so
            // offsets of the containers in between are counted.
            const auto topLeft = panel->globalToLocal(field->localToGlobal({text.x, text.y}));
            const auto bottomRight = panel->globalToLocal(field->localToGlobal({text.right(), text.bottom()}));
            // The panel is 300 wide and the margin 12, so the text may reach 288 at most; on the
            // left it may start at 12 at the earliest.
            EXPECT_LE(bottomRight.x, 300 - 12) << "the text's right edge in the panel 300 wide";
            EXPECT_GE(topLeft.x, 12);
            EXPECT_LE(bottomRight.y, arrowTop) << "the arrows";
            // Turning at the end of each round shows every page once, from the first on, and the
            // last turn wraps to the first.
            tips->next();
        }
    }
    draw("preparation-spellTipsInset");
}

TEST_F(PreparationScreen, TheMasteryOfAHeldHeroShowsItsLevelAndTheWayToTheNext) {
    give("hero-ki-player", 1);
    auto hero = store->store->getResourceItemByTypeId("hero-ki-player")->heroComponent();
    ASSERT_NE(hero, nullptr);
    // Experience of 150 between 100 and 200 is half of the way: (150 - 100) / (200 - 100) = 0.5,
    // the share the bar must fill. The values are set before the view opens, so it reads them from
    // the start.
    hero->level = 5;
    hero->xpForThisLevel = 100;
    hero->xpForNextLevel = 200;
    hero->xp = 150;
    auto view = open();
    view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"));
    view->changeDisplay("PHASE_HERO");
    step(0.2);
    const auto& mastery = view->masteryView();
    EXPECT_TRUE(mastery->visible());
    // The width is cut to whole units: half of a full width of 101 would be 50, not 50.5.
    EXPECT_EQ(mastery->fillWidth(), std::trunc(mastery->fullWidth() * 0.5));
    draw("preparation-mastery");
    view->championPanel()->heroList()->setSelectedIndex(1);
    EXPECT_FALSE(mastery->visible()) << "a hero the player does not hold has no mastery";

    struct Case {
        const char* name;
        int level;
        double progress;
        double fillShare;  // of the full width, cut to whole units
        bool highest;
    };
    // At 0.999 a bar 200 wide would fill 199, where rounding would give 200. Level 30 fills the
    // bar and wears the highest look whatever its progress, while 31 is treated like any ordinary
    // level, which pins the comparison to exactly 30.
    const Case cases[] = {
        {"half way", 5, 0.5, 0.5, false},
        {"cut, not rounded", 7, 0.999, 0.999, false},
        {"the highest level fills the bar", 30, 0.2, 1, true},
        {"past the highest is not the highest", 31, 0.2, 0.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero chosen last is not held and has hidden the mastery, so it is shown again before
        // its parts are checked.
        mastery->setVisible(true);
        mastery->updateValues(c.level, c.progress);
        EXPECT_EQ(mastery->fillWidth(), std::trunc(mastery->fullWidth() * c.fillShare));
        EXPECT_EQ(mastery->atHighestLevel(), c.highest);
        EXPECT_EQ(view->rootContainer()->getChildByName("heroDetail") != nullptr, true);
        auto detail = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(view->rootContainer()->getChildByName("heroDetail"));
        // The two looks exclude each other: the highest level shows its own background and hides
        // the level label, and other levels do the reverse.
        EXPECT_EQ(detail->getChildByName("masteryBgMax")->visible(), c.highest);
        EXPECT_EQ(detail->getChildByName("masteryLevel")->visible(), !c.highest);
        // Hidden, then shown again: the look of the last values comes back.
        mastery->setVisible(false);
        EXPECT_FALSE(detail->getChildByName("masteryBgMax")->visible());
        EXPECT_FALSE(detail->getChildByName("masteryBgNormal")->visible());
        mastery->setVisible(true);
        EXPECT_EQ(detail->getChildByName("masteryBgNormal")->visible(), !c.highest);
    }
}

TEST_F(PreparationScreen, TheKeyboardWalksTheChoicesAndEscapeStepsBackOncePerPress) {
    auto view = open();
    view->defaultVales("hero-ki-player", std::string("aura-ConcentrationAura"));
    view->changeDisplay("PHASE_HERO");
    step(0.2);
    events.clear();
    // The first Tab lands on the first hero tile and the second on the next, so the walk starts
    // with the hero list.
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::TAB);
    ASSERT_NE(view->keys().focused(), nullptr);
    EXPECT_EQ(view->keys().focused().get(), view->championPanel()->heroList()->rendererAt(1)) << "the second hero";
    // Moving the focus alone chooses nothing; Enter picks the focused hero, just as a tap would.
    key(engine::KeyCode::ENTER);
    step(0.1);
    ASSERT_FALSE(events.empty());
    // Only the first event is compared, since a change of hero is followed by a report of its
    // skin.
    EXPECT_EQ(events.front(), "CHAMPION_CHANGE \"" + ChampionPanel::heroesFor(false)[1] + "\"");
    // Back from the first key: Shift+Tab wraps to the last button, which is back.
    key(engine::KeyCode::HOME);
    key(engine::KeyCode::TAB, true);
    EXPECT_EQ(view->keys().focused(), view->backButton());

    events.clear();
    key(engine::KeyCode::ESCAPE);
    // key() sends the press without a release, so this second Escape counts as the same key still
    // held and must not step back again.
    key(engine::KeyCode::ESCAPE);
    EXPECT_EQ(events, std::vector<std::string>{"BACK "}) << "a held key steps back once";
    // The release goes straight to the stage and ends the hold, so the next Escape is a new press
    // and brings the count to 2.
    engine::KeyboardEvent up(engine::KeyboardEvent::KEY_UP, engine::KeyCode::ESCAPE, 0, false, false);
    stage->dispatchEvent(up);
    key(engine::KeyCode::ESCAPE);
    EXPECT_EQ(events.size(), 2u);

    view->clean();
    events.clear();
    key(engine::KeyCode::ESCAPE);
    EXPECT_TRUE(events.empty()) << "a cleaned screen hears no keys";
}

}  // namespace
