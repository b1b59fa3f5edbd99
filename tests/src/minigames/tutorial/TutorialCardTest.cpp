// The coach's cards as a player meets them on the screen: which carry an OK, a screen-wide tap
// area and a close button, and how each closes.
#include "minigames/tutorial/TutorialCard.h"

#include <gtest/gtest.h>

#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "support/UiSceneFixture.h"

namespace vortalis::test {
namespace {

class TutorialCardTest : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        LayoutHelper::setStageSize(1024, 576);
    }
    // The card on the stage and how often it raised "CONTINUE".
    std::shared_ptr<TutorialCard> show(std::string_view variant) {
        auto card = TutorialCard::create(variant, "A text.");
        card->addEventListener(std::string(TutorialCard::CONTINUE), [this] { ++continues; });
        stage->addChild(card);
        return card;
    }
    int continues = 0;
};

TEST_F(TutorialCardTest, EachCardCarriesTheControlsItsKindHas) {
    struct Case {
        const char* variant;
        bool ok, tapAnywhere, close;
    };
    const Case cases[] = {
        {"tut-07-01", true, false, true},   // the short tutorial's welcome
        {"tut-01-01", true, false, true},   // the first lesson's welcome
        {"tut-07-02", true, false, false},  // the skills
        {"tut-07-03", false, false, false}, // the move: gone when it is made
        {"tut-07-04", false, false, false}, // the spell: gone when it is cast
        {"tut-07-05", true, true, false},   // the foe's bar
        {"tut-07-06", true, true, false},   // the clock
        {"lower", true, false, false},
        {"swapbigface", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        auto card = show(c.variant);
        EXPECT_EQ(card->okButton() != nullptr, c.ok);
        EXPECT_EQ(card->tapArea() != nullptr, c.tapAnywhere);
        EXPECT_EQ(card->closeButton() != nullptr, c.close);
        if (c.tapAnywhere) {
            const engine::Rectangle area = card->tapArea()->getBounds(stage.get());
            EXPECT_EQ(area, (engine::Rectangle{0, 0, 1024, 576})) << "the whole screen";
        }
        card->removeFromParent(true);
    }
}

TEST_F(TutorialCardTest, ATapAnywhereClosesTheFoesBarCardOnceAndNotTheOthers) {
    auto bar = show("tut-07-05");
    tap(100, 500);  // far from the card, over the board's corner
    EXPECT_EQ(continues, 1);
    tap(100, 500);
    bar->pressOk();
    EXPECT_EQ(continues, 1) << "a closed card raises it once";
    bar->removeFromParent(true);

    auto lower = show("lower");
    tap(100, 500);
    EXPECT_EQ(continues, 1) << "a tap beside a plain card does nothing";
}

}  // namespace
}  // namespace vortalis::test
