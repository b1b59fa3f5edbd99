// The per-layer popup queues on fake layers (plain containers), and their routing by layer name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"

using namespace vortalis;

namespace {

// Each test starts from a reset PopUpManager holding one QueuePopupManager per name in
// PopUpManager::LAYERS, every queue on a bare sprite of that name. Tests add through the static
// PopUpManager and look at the queues through queue() and shows(), so both sides of the routing
// are exercised together.
class PopupQueues : public test::PopupSceneFixture {
protected:
    void SetUp() override {
        test::PopupSceneFixture::SetUp();
        // PopUpManager is static, so the registrations of an earlier test must go before this one
        // registers its own.
        PopUpManager::reset();
        for (std::string_view name : PopUpManager::LAYERS) {
            auto layer = engine::Sprite::create();
            layer->setName(std::string(name));
            stage->addChild(layer);
            layers.push_back(layer);
            // The queue is registered under the same string the sprite is named with. That string
            // is what addPopUp() takes as its layer and what queue() looks up.
            PopUpManager::createLayerPopupManager(std::make_shared<QueuePopupManager>(layer), name);
        }
        // This counts the empty reports that reach the global dispatcher, as opposed to listeners
        // placed on a single queue. The tests expect it to rise for the default layer and to stay
        // put for the middle one.
        busEmpty = CustomEventDispatcher::instance().addEventListener(QueuePopupManager::POPUP_QUEUE_EMPTY,
                                                                      [this] { ++busEmptyCount; });
    }
    // The JSON is parsed anew on every call, so two popups never share a behavior. The default
    // text gives exactly one button, which lets a test close the popup the way a player does,
    // through buttons().front().
    std::shared_ptr<BasePopup> popup(std::string_view settings = R"({"popupType": "base", "okBtnText": "BUTTON-OK"})") {
        return BasePopup::create<BasePopup>(std::make_shared<PopupBehavior>(test::json(settings)));
    }
    std::shared_ptr<QueuePopupManager> queue(std::string_view name) { return PopUpManager::getLayerPopupManager(name); }
    // Both halves matter: the queue must name the popup as its shown one, and the popup must
    // really hang on that layer's root. A waiting or held-back popup fails this.
    bool shows(std::string_view layer, const std::shared_ptr<BasePopup>& p) {
        return queue(layer)->shownPopUp() == p && p->parent() == queue(layer)->root().get();
    }

    std::vector<std::shared_ptr<engine::Sprite>> layers;
    engine::ListenerId busEmpty = 0;
    int busEmptyCount = 0;
};

}  // namespace

// Three popups go into one layer: the first shows, the second and third wait. The first leaves by
// its button, the third is closed while it waits, and the second is left to empty the layer.
TEST_F(PopupQueues, ShowOneAtATimeInArrivalOrderAndReportTheEmptyDefaultLayerOnTheBus) {
    auto first = popup(), second = popup(), third = popup();
    EXPECT_EQ(PopUpManager::addPopUp(first, "defaultPopupLayer"), first) << "the same popup comes back at once";
    PopUpManager::addPopUp(second, "defaultPopupLayer");
    PopUpManager::addPopUp(third, "defaultPopupLayer");
    EXPECT_TRUE(shows("defaultPopupLayer", first));
    EXPECT_TRUE(first->buttons().size() == 1) << "initialised inside the add";
    // isPopUp() covers the shown popup and the waiting ones, so it cannot tell whether a popup is
    // visible. The missing parent on the next line is what shows that the second one waits.
    EXPECT_TRUE(PopUpManager::isPopUp(second.get())) << "waiting counts";
    EXPECT_EQ(second->parent(), nullptr);
    int queueEmpty = 0;
    // The same event is counted on the queue itself, to compare with the bus count later: for the
    // default layer both must rise together.
    queue("defaultPopupLayer")->addEventListener(QueuePopupManager::POPUP_QUEUE_EMPTY, [&] { ++queueEmpty; });

    // A "close" listener already sees the next popup offered.
    bool secondShownAtClose = false;
    engine::Value firstExit;
    // The check has to run inside the listener. After trigger() returns the second popup is shown
    // in any case, so a look from outside could not tell whether the queue moved on before or
    // after CLOSE was sent.
    first->addEventListener(BasePopup::CLOSE, [&](engine::Event& event) {
        secondShownAtClose = shows("defaultPopupLayer", second);
        firstExit = event.data();
    });
    // Pressing the button rather than calling closePopup() also covers the exit data: the CLOSE
    // event must carry "ok" under "exitBy".
    first->buttons().front()->trigger();
    EXPECT_TRUE(secondShownAtClose);
    EXPECT_EQ(firstExit.get("exitBy").toText(), "ok");
    EXPECT_TRUE(first->isCleaned());

    // Closing the waiting one takes it out of the queue without showing it, and still reports.
    bool thirdClosed = false;
    third->addEventListener(BasePopup::CLOSE, [&] { thirdClosed = true; });
    third->closePopup();
    EXPECT_TRUE(thirdClosed);
    EXPECT_FALSE(PopUpManager::isPopUp(third.get()));
    EXPECT_TRUE(shows("defaultPopupLayer", second));
    // The second popup is still on screen, so losing the last waiting one does not make the layer
    // empty.
    EXPECT_EQ(queueEmpty, 0);

    // Now nothing is shown and nothing waits. The queue reports once and the bus once, which also
    // proves that the third popup's earlier close left no entry behind.
    second->closePopup();
    EXPECT_EQ(third->parent(), nullptr) << "never shown";
    EXPECT_EQ(queueEmpty, 1);
    EXPECT_EQ(busEmptyCount, 1);
    EXPECT_TRUE(queue("defaultPopupLayer")->isEmpty());

    // The other layers keep theirs on their queues.
    auto middle = popup();
    // Emptying the middle layer must leave the bus count at the 1 reached above.
    PopUpManager::addPopUp(middle, "middlePopupLayer");
    middle->closePopup();
    EXPECT_EQ(busEmptyCount, 1);
}

// The default popup is added first and stays up when the top layer opens over it. The order of the
// adds matters: a popup added below a shown one has to wait, as the next test shows.
TEST_F(PopupQueues, ARemovalFromOneLayerNeverShowsAnotherLayersPopup) {
    auto top = popup(), topWaiting = popup(), shownDefault = popup();
    PopUpManager::addPopUp(shownDefault, "defaultPopupLayer");
    PopUpManager::addPopUp(top, "topPopupLayer");
    PopUpManager::addPopUp(topWaiting, "topPopupLayer");
    EXPECT_TRUE(shows("defaultPopupLayer", shownDefault)) << "one popup per layer can show at once";
    // Closing here may only advance the default layer's own queue, which has nothing waiting. If
    // the removal offered popups from other queues, topWaiting would gain a parent while top is
    // still up.
    shownDefault->closePopup();
    EXPECT_TRUE(shows("topPopupLayer", top));
    EXPECT_EQ(topWaiting->parent(), nullptr);
}

// With the top popup shown, the default and the middle one both wait. The default one was added
// earlier, yet the middle one shows first when the top closes: the nearest layer below wins over
// arrival order. The default one follows once the middle has closed.
TEST_F(PopupQueues, PopupsUnderAShownOneWaitForItNearestLayerFirst) {
    auto top = popup(), middle = popup(), below = popup(), callout = popup();
    PopUpManager::addPopUp(top, "topPopupLayer");
    PopUpManager::addPopUp(below, "defaultPopupLayer");
    PopUpManager::addPopUp(middle, "middlePopupLayer");
    PopUpManager::addPopUp(callout, "calloutPopupLayer");
    EXPECT_EQ(below->parent(), nullptr);
    EXPECT_EQ(middle->parent(), nullptr);
    EXPECT_TRUE(shows("calloutPopupLayer", callout)) << "the kit's callouts neither wait nor hold";
    top->closePopup();
    EXPECT_TRUE(shows("middlePopupLayer", middle));
    EXPECT_EQ(below->parent(), nullptr) << "now under the middle one";
    middle->closePopup();
    EXPECT_TRUE(shows("defaultPopupLayer", below));
}

// One row of the scene check: the popup's description, the scene announced before the add, and
// whether the add must end on the held-back list.
struct SceneCase {
    const char* name;
    const char* settings;
    const char* scene;  // nullptr: before the first "SCENE_INIT"
    bool heldBack;
};
// The rows fix the rule: if there is a white list it alone decides, otherwise a black list blocks
// the scenes it names, and without lists everything may show. With a white list and no scene yet,
// the popup is held back, since no scene matches. Comparison is case-sensitive, so "MainMenuScene"
// does not admit "mainMenuScene".
const SceneCase kSceneCases[] = {
    {"white list without the scene", R"({"sceneWhiteList": ["mainMenuScene"]})", "battleScene", true},
    {"white list with the scene", R"({"sceneWhiteList": ["mainMenuScene"]})", "mainMenuScene", false},
    {"white list before any scene", R"({"sceneWhiteList": ["mainMenuScene"]})", nullptr, true},
    {"black list with the scene", R"({"sceneBlackList": ["battleScene"]})", "battleScene", true},
    {"black list without the scene", R"({"sceneBlackList": ["battleScene"]})", "mainMenuScene", false},
    {"white list wins over the black list", R"({"sceneWhiteList": ["battleScene"], "sceneBlackList": ["battleScene"]})",
     "battleScene", false},
    {"no lists", R"({})", "battleScene", false},
    {"names compare exactly", R"({"sceneWhiteList": ["MainMenuScene"]})", "mainMenuScene", true},
};

TEST_F(PopupQueues, HoldBackAPopupWhoseScenesDoNotAllowTheCurrentOne) {
    for (const auto& c : kSceneCases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh manager that knows no scene. The row without a scene runs right
        // after one that announced "mainMenuScene", and if that name survived, its white list
        // would let the popup through.
        PopUpManager::reset();
        auto layer = engine::Sprite::create();
        auto manager = std::make_shared<QueuePopupManager>(layer);
        PopUpManager::createLayerPopupManager(manager, "defaultPopupLayer");
        // The scene has to be announced after the queue exists and before the add, because the add
        // decides on the scene known at that moment.
        if (c.scene) CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, c.scene);
        auto held = popup(c.settings);
        // The popup is returned even when it is held back, so an opener cannot tell from the
        // result whether it shows. isHeldBack() is the way to ask.
        EXPECT_EQ(PopUpManager::addPopUp(held, "defaultPopupLayer"), held);
        EXPECT_EQ(manager->isHeldBack(held.get()), c.heldBack);
        EXPECT_EQ(PopUpManager::isPopUp(held.get()), !c.heldBack) << "held-back popups are not counted";
        held->closePopup();
    }
}

// The popup is offered again at each scene change: "preparationScene" is still not on its white
// list, "mainMenuScene" is. Only the second change may show it.
TEST_F(PopupQueues, AHeldBackPopupShowsAtTheNextAllowedSceneModalAndCentredWhateverItsAdd) {
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "battleScene");
    auto menuOnly = popup(R"({"sceneWhiteList": ["mainMenuScene"], "okBtnText": "BUTTON-OK"})");
    // The two flags ask for neither modal nor centred. They do not survive the time on the
    // held-back list: the later offer makes the popup modal, as the last check expects.
    PopUpManager::addPopUp(menuOnly, "defaultPopupLayer", false, false);
    // A waiting popup would be handed back by removePopUp(); a held-back one gives null, and the
    // call must leave it on its list, or it could not show further down.
    EXPECT_EQ(PopUpManager::removePopUp(menuOnly), nullptr) << "not shown, not waiting";
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "preparationScene");
    EXPECT_EQ(menuOnly->parent(), nullptr) << "still blocked: back on the held-back list";
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "mainMenuScene");
    ASSERT_TRUE(shows("defaultPopupLayer", menuOnly));
    EXPECT_TRUE(queue("defaultPopupLayer")->isModal(menuOnly.get()));
}

// The scene is checked when a popup is added and again when its turn comes. battleOnly passes the
// first check in "battleScene" and fails the second in "mainMenuScene", so it moves from the
// waiting queue to the held-back list and the popup behind it takes the turn.
TEST_F(PopupQueues, TheQueueGoesOnPastAPopupHeldBackAsTheShownOneLeaves) {
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "battleScene");
    auto shown = popup(), battleOnly = popup(R"({"sceneWhiteList": ["battleScene"]})"), next = popup();
    PopUpManager::addPopUp(shown, "defaultPopupLayer");
    PopUpManager::addPopUp(battleOnly, "defaultPopupLayer");
    PopUpManager::addPopUp(next, "defaultPopupLayer");
    // The scene changes while they wait: the one next in line may no longer show.
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "mainMenuScene");

    shown->closePopup();
    EXPECT_TRUE(shows("defaultPopupLayer", next)) << "the queue did not stall behind the held-back popup";
    EXPECT_TRUE(queue("defaultPopupLayer")->isHeldBack(battleOnly.get()));

    // The last one leaving with only a held-back popup left: the layer reports itself empty.
    next->closePopup();
    // Held-back popups do not count towards a layer being occupied, so the empty report goes out
    // although battleOnly could still come back.
    EXPECT_EQ(busEmptyCount, 1);
    EXPECT_TRUE(queue("defaultPopupLayer")->isEmpty());
    auto later = popup();
    PopUpManager::addPopUp(later, "defaultPopupLayer");
    EXPECT_TRUE(shows("defaultPopupLayer", later)) << "the next add shows at once";
}

// Closing works without the popup ever having been on stage: CLOSE is still sent, and the popup
// leaves the held-back list.
TEST_F(PopupQueues, APopupClosedWhileHeldBackIsNeverOfferedAgain) {
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "battleScene");
    auto menuOnly = popup(R"({"sceneWhiteList": ["mainMenuScene"]})");
    PopUpManager::addPopUp(menuOnly, "defaultPopupLayer");
    bool closed = false;
    menuOnly->addEventListener(BasePopup::CLOSE, [&] { closed = true; });
    menuOnly->closePopup();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(queue("defaultPopupLayer")->isHeldBack(menuOnly.get()));
    // This scene is on the white list, so a leftover entry would put the closed popup on the layer
    // now.
    CustomEventDispatcher::instance().dispatchEventWith(QueuePopupManager::SCENE_INIT, false, "mainMenuScene");
    EXPECT_EQ(menuOnly->parent(), nullptr);
    EXPECT_TRUE(queue("defaultPopupLayer")->isEmpty());
}

// Pausing leaves the shown popup alone but blocks every new show. With [first, second] waiting,
// closing the shown one offers first, which may not show and goes to the back, giving [second,
// first]. That is why resume() brings up second.
TEST_F(PopupQueues, APausedLayerKeepsItsShownPopupAndShowsNothingNewUntilResumed) {
    auto shown = popup(), first = popup(), second = popup();
    PopUpManager::addPopUp(shown, "defaultPopupLayer");
    PopUpManager::addPopUp(first, "defaultPopupLayer");
    PopUpManager::addPopUp(second, "defaultPopupLayer");
    PopUpManager::pause();
    EXPECT_TRUE(shows("defaultPopupLayer", shown));
    shown->closePopup();
    EXPECT_EQ(queue("defaultPopupLayer")->shownPopUp(), nullptr);
    // Nothing is on screen, yet the layer is not empty, so no report may reach the bus.
    EXPECT_EQ(busEmptyCount, 0) << "two still wait";
    auto added = popup();
    PopUpManager::addPopUp(added, "defaultPopupLayer");
    EXPECT_EQ(added->parent(), nullptr);
    PopUpManager::resume();
    // The first waiting one went to the end of the queue when the shown one left.
    EXPECT_TRUE(shows("defaultPopupLayer", second));
}

// hideOnBackEvent() makes the popup listen for GO_BACK on the global dispatcher. removePopUp()
// takes it down without a CLOSE, so the listener must be dropped on that path too, for shown and
// waiting popups, disposed or kept.
TEST_F(PopupQueues, APopupTakenDownWithoutItsCloseHearsNoMoreBusEvents) {
    struct Case {
        const char* name;
        bool dispose;
        bool waiting;
    };
    for (const Case c : {Case{"shown, disposed", true, false}, Case{"shown, kept", false, false},
                         Case{"waiting, disposed", true, true}, Case{"waiting, kept", false, true}}) {
        SCOPED_TRACE(c.name);
        auto blocker = popup();
        // The blocker occupies the same layer, which forces the target to wait. In the other rows
        // it is never added, and closing it at the end of the round changes nothing.
        if (c.waiting) PopUpManager::addPopUp(blocker, "middlePopupLayer");
        auto target = popup();
        target->hideOnBackEvent();
        int closes = 0;
        target->addEventListener(BasePopup::CLOSE, [&] { ++closes; });
        PopUpManager::addPopUp(target, "middlePopupLayer");
        EXPECT_EQ(PopUpManager::removePopUp(target, {}, c.dispose), target);
        CustomEventDispatcher::instance().dispatchEventWith(BasePopup::GO_BACK);
        EXPECT_EQ(closes, 0);
        // Counting closes alone would miss a listener that is still registered but no longer
        // reacts, so the dispatcher itself is asked.
        EXPECT_FALSE(CustomEventDispatcher::instance().hasEventListener(BasePopup::GO_BACK));
        blocker->closePopup();
    }
}

TEST_F(PopupQueues, UnknownPopupsAndLayersAreHarmless) {
    auto stranger = popup();
    EXPECT_EQ(PopUpManager::removePopUp(stranger), nullptr);
    EXPECT_FALSE(PopUpManager::isPopUp(stranger.get()));
    EXPECT_EQ(PopUpManager::addPopUp(nullptr, "defaultPopupLayer"), nullptr);
    // A layer name no queue is registered under falls back to the default layer.
    PopUpManager::addPopUp(stranger, "noSuchLayer");
    EXPECT_TRUE(shows("defaultPopupLayer", stranger));
    // Without a name the description's "layer" decides.
    auto top = popup(R"({"layer": "top"})");
    // No layer name is passed here. The description's short "top" is mapped to "topPopupLayer".
    PopUpManager::addPopUp(top);
    EXPECT_TRUE(shows("topPopupLayer", top));
}

// The dim under a shown popup: what makes it, what it looks like, and whether it takes touches.
struct BackdropCase {
    const char* name;
    const char* settings;  // a game popup's description; null: a plain display object
    bool modal;
    // An empty factory leaves the choice to the queue; one that is set decides alone, whatever
    // mask the description carries.
    PopUpManager::OverlayFactory overlay;
    // Expected: a quad of this colour at this alpha, or (alpha < 0) an overlay that draws nothing.
    std::uint32_t color;
    double alpha;
};
// The order of precedence is the opener's factory, then the description's mask, then the layer's
// own dim. Colours may come as hex text or as a number, so 255 becomes 0x0000FF, and an alpha of 3
// is limited to 1.0. A plain display object still gets a quad, at alpha 0, so a modal one can take
// touches without being seen.
const BackdropCase kBackdropCases[] = {
    {"a description without a mask gets the layer's dim", R"({"okBtnText": "BUTTON-OK"})", true, {},
     QueuePopupManager::BACKDROP_COLOR, QueuePopupManager::BACKDROP_ALPHA},
    {"the description's mask", R"({"maskColor": "0x204060", "maskAlpha": 0.5})", true, {}, 0x204060, 0.5},
    {"a mask given in base 10, its alpha past 1 kept to 1", R"({"maskColor": 255, "maskAlpha": 3})", true, {},
     0x0000FF, 1.0},
    {"not modal: the dim still shows", R"({"okBtnText": "BUTTON-OK"})", false, {},
     QueuePopupManager::BACKDROP_COLOR, QueuePopupManager::BACKDROP_ALPHA},
    {"not modal with a mask", R"({"maskColor": "0xFF0000", "maskAlpha": 0.25})", false, {}, 0xFF0000, 0.25},
    {"the opener's dark overlay (the login's) replaces the dim", R"({"maskAlpha": 0.2})", true,
     PopUpManager::darkOverlayFactory, 0x000000, 0.7},
    {"the name editors' empty overlay shows nothing", nullptr, true, PopUpManager::emptyOverlayFactory, 0, -1},
    {"a game popup over the empty overlay shows nothing either", R"({})", true, PopUpManager::emptyOverlayFactory,
     0, -1},
    {"what is no game popup keeps the kit's invisible overlay", nullptr, true, {}, 0x000000, 0},
};

// All rows use the same default layer one after the other, so each has to leave it empty for the
// child counts of the next to hold.
TEST_F(PopupQueues, AShownPopupLiesOverItsDimWhichLeavesWithIt) {
    for (const auto& c : kBackdropCases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<engine::DisplayObject> shown;
        if (c.settings) shown = popup(c.settings);
        else shown = engine::Sprite::create();
        PopUpManager::addPopUp(shown, "defaultPopupLayer", c.modal, true, c.overlay);
        auto layer = queue("defaultPopupLayer")->root();
        auto overlay = queue("defaultPopupLayer")->overlayOf(shown.get());
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(queue("defaultPopupLayer")->isModal(shown.get()), c.modal);
        EXPECT_EQ(overlay->touchable(), c.modal) << "only a modal popup's overlay takes touches";
        // Exactly two children are expected, the overlay at index 0 and the popup above it. The
        // order counts, because later children are drawn on top.
        ASSERT_EQ(layer->numChildren(), 2);
        EXPECT_EQ(layer->getChildAt(0), overlay) << "under the popup";
        // A negative alpha cannot belong to a quad and marks the rows where the overlay must be an
        // empty container. An alpha of 0 is different: there a quad exists but is transparent.
        if (c.alpha < 0) {
            EXPECT_EQ(std::dynamic_pointer_cast<engine::Quad>(overlay), nullptr);
            EXPECT_EQ(overlay->asContainer()->numChildren(), 0);
        } else {
            auto quad = std::dynamic_pointer_cast<engine::Quad>(overlay);
            ASSERT_NE(quad, nullptr);
            EXPECT_EQ(quad->color(), c.color);
            EXPECT_DOUBLE_EQ(quad->alpha(), c.alpha);
            EXPECT_EQ(quad->getBounds(nullptr), (engine::Rectangle{0, 0, 1024, 576})) << "over the whole stage";
        }
        PopUpManager::removePopUp(shown);
        EXPECT_EQ(layer->numChildren(), 0) << "the dim leaves with its popup";
    }
}

// The mask and the modal flag of a waiting popup have to outlast its wait. Here the second popup
// is added not modal, and its overlay must still refuse touches when it finally shows, unlike a
// held-back popup, which comes back modal.
TEST_F(PopupQueues, AWaitingPopupGetsItsOwnDimWhenItShows) {
    auto first = popup(), second = popup(R"({"maskColor": "0x00FF00", "maskAlpha": 0.4})");
    PopUpManager::addPopUp(first, "middlePopupLayer");
    PopUpManager::addPopUp(second, "middlePopupLayer", false);
    first->closePopup();
    ASSERT_TRUE(shows("middlePopupLayer", second));
    auto quad = std::dynamic_pointer_cast<engine::Quad>(queue("middlePopupLayer")->overlayOf(second.get()));
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->color(), 0x00FF00u);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.4);
    EXPECT_FALSE(quad->touchable()) << "added not modal";
    // Two children are the second popup and its own dim; a third would be the first popup's
    // overlay left behind.
    EXPECT_EQ(queue("middlePopupLayer")->root()->numChildren(), 2) << "the first popup's dim went with it";
}
