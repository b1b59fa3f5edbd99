// A screen with one control of every kind, drawn by the software renderer and written to a
// PNG, then checked at pixels chosen inside each control's skin.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"
#include "engine/render/PngFile.h"
#include "engine/text/FontRegistry.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/controls/Alert.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Callout.h"
#include "engine/ui/controls/Check.h"
#include "engine/ui/controls/DefaultListItemRenderer.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/PageIndicator.h"
#include "engine/ui/controls/Panel.h"
#include "engine/ui/controls/ScreenNavigator.h"
#include "engine/ui/controls/ScrollContainer.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TabBar.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/popup/DefaultPopUpManager.h"
#include "support/PixelTesting.h"
#include "support/RenderTesting.h"
#include "support/TempFolder.h"
#include "support/UiSceneFixture.h"

using namespace engine;
using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

namespace {

// The default 10 x 10 is smaller than most controls here, so a skin that shows far from its
// control's corner has been stretched by the control. Where the size matters, as for icons, thumbs
// and headers, it is passed in.
std::shared_ptr<Quad> box(std::uint32_t color, double width = 10, double height = 10) {
    return Quad::create(width, height, color);
}

// Splits 0xRRGGBB into channels for comparison with a read pixel: 0xCC2222 gives 204, 34, 34.
// Alpha is fixed at 255, so a spot passes only where the picture is opaque.
Rgba rgb(std::uint32_t color) {
    return {static_cast<int>(color >> 16 & 0xFF), static_cast<int>(color >> 8 & 0xFF), static_cast<int>(color & 0xFF),
            255};
}

class ControlsScreen : public vortalis::test::UiSceneFixture {
protected:
    void TearDown() override {
        // The pop-up manager is set through a static call and holds a layer of this test's stage.
        // It is reset before the base fixture tears its own things down, so that the next test
        // doesn't start with it.
        DefaultPopUpManager::resetForTests();
        UiSceneFixture::TearDown();
    }
    // Hands back the pointer with its concrete type, so a test can place a control and go on
    // setting it up in one run of lines. Skins and data may therefore arrive after the control is
    // on the stage; nothing is drawn until the frames have run.
    template <class T>
    std::shared_ptr<T> place(std::shared_ptr<T> control, double x, double y, double width, double height) {
        control->setPosition(x, y);
        control->setSize(width, height);
        stage->addChild(control);
        return control;
    }
};

}  // namespace

TEST_F(ControlsScreen, EveryControlKindDrawsItsSkinWhereItStands) {
    // The controls that are not told a font (list rows, tabs, the alert) draw with this one.
    FontRegistry::setDefaultFontName("Mono");
    auto button = place(Button::create("OK"), 20, 20, 120, 40);
    button->setDefaultSkin(box(0xCC2222));
    button->defaultLabelProperties()->set("font", "Mono");

    auto toggle = place(ToggleButton::create("on"), 160, 20, 120, 40);
    toggle->setDefaultSkin(box(0x555555));
    toggle->setDefaultSelectedSkin(box(0x22AA22));
    // Both skins are set and only the selected one may show: 0x22AA22 is expected at (165, 25),
    // and 0x555555 there would mean the state was ignored. The check below does the same with its
    // icons.
    toggle->setSelected(true);

    auto check = place(Check::create("check"), 300, 20, 120, 40);
    check->setDefaultIcon(box(0x2222CC, 20, 20));
    check->setDefaultSelectedIcon(box(0xDDDD22, 20, 20));
    check->setSelected(true);

    auto label = place(Label::create("label"), 440, 20, 120, 40);
    // Checked at (555, 55), 5 in from the far corner of the box that ends at (560, 60), so the 10
    // x 10 quad must have grown to the label's full size.
    label->setBackgroundSkin(box(0x884400));
    label->textRendererProperties()->set("font", "Mono");

    auto input = place(TextInput::create(), 20, 80, 200, 30);
    input->setBackgroundSkin(box(0xFFFFFF));
    // Keeps the text off the edge: the spot at (22, 82) is 2 in from the corner, inside this
    // padding, where no letter can cover the white.
    input->setPadding(5);
    input->textEditorProperties()->set("font", "Mono");
    input->setText("typed");

    auto slider = place(Slider::create(), 240, 80, 200, 20);
    slider->setMinimumTrackFactory([] {
        auto track = Button::create();
        track->setDefaultSkin(box(0x444444, 10, 20));
        return track;
    });
    slider->setThumbFactory([] {
        auto thumb = Button::create();
        thumb->setDefaultSkin(box(0xFF8800, 20, 20));
        return thumb;
    });
    slider->setMaximum(100);
    // Halfway along, the 20 wide thumb has used 90 of its 180 units of travel. It covers x 330 to
    // 350, and the spot at 340 is its middle; the track's spot at 250 lies well to its left.
    slider->setValue(50);

    auto pages = place(PageIndicator::create(), 460, 80, 100, 20);
    // No skins are given, so the two symbol colours checked are the kit's own. Three 8-unit
    // symbols 4 apart take 32 of the 100 units and start at x 494, 506 and 518; the spots at 498
    // and 510 are the middles of the first and the selected second.
    pages->setPageCount(3);
    pages->setSelectedIndex(1);

    auto tabs = place(TabBar::create(), 20, 130, 300, 40);
    tabs->setTabFactory([] {
        auto tab = ToggleButton::create();
        tab->setDefaultSkin(box(0x333366));
        tab->setDefaultSelectedSkin(box(0x6666CC));
        return tab;
    });
    // Three tabs share 300 units, 100 each from x 20. Nothing here selects one: the first is
    // expected to be selected by itself, and the spot at x 310 lies on the third.
    tabs->dataProvider()->setItems({Value("one"), Value("two"), Value("three")});

    auto list = place(List::create(), 20, 190, 300, 200);
    list->setItemRendererFactory([] {
        auto row = DefaultListItemRenderer::create();
        row->setDefaultSkin(box(0x225522));
        row->setDefaultSelectedSkin(box(0x55AA55));
        // Fixes where the rows lie: row 0 covers y 190 to 230 and row 1, the selected one, 230 to
        // 270. The spots at y 195 and 235 and the text boxes below rest on this height.
        row->setHeight(40);
        return row;
    });
    std::vector<Value> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(Value::object({{"label", "row " + std::to_string(i)}}));
    list->dataProvider()->setItems(rows);
    list->setSelectedIndex(1);

    auto scroller = place(ScrollContainer::create(), 340, 190, 200, 100);
    scroller->setLayout(std::make_shared<VerticalLayout>());
    scroller->addChild(box(0xAA0000, 200, 80));
    scroller->addChild(box(0x00AA00, 200, 80));
    // The content is 160 high in a view of 100, so 60 is the furthest it scrolls. The first
    // child's last 20 units then show at y 190 to 210 and the second fills 210 to 290. Had the
    // position been lost before layout, the spot at y 250 would still be on the first child.
    scroller->setVerticalScrollPosition(60);

    auto panel = place(Panel::create(), 560, 190, 200, 150);
    panel->setBackgroundSkin(box(0x999999));
    panel->setHeaderFactory([] {
        auto header = Header::create();
        // The header's 30 units cover y 190 to 220, so y 195 tests the header and y 260 the
        // panel's own background.
        header->setBackgroundSkin(box(0x000088, 10, 30));
        return header;
    });

    auto navigator = place(ScreenNavigator::create(), 780, 20, 200, 100);
    auto screen = LayoutGroup::create();
    screen->setBackgroundSkin(box(0x008888));
    navigator->addScreen("screen", screen);
    navigator->showScreen("screen");

    // Callout and alert are not handed a layer, so the manager that holds this one is set before
    // either is shown. The layer joins the stage after the controls, which puts the pop-ups on
    // top.
    auto layer = DisplayObjectContainer::create();
    stage->addChild(layer);
    DefaultPopUpManager::setKitPopUpManager(std::make_shared<DefaultPopUpManager>(layer));
    // The navigator's box ends at y 120 and its middle is x 880. The 80 x 40 content hangs centred
    // below that, so (880, 140) falls inside it.
    Callout::show(box(0xFF00FF, 80, 40), navigator, "down", false);
    auto alert = Alert::show("message", "title", {"ok"}, false, false);
    alert->setBackgroundSkin(box(0x222222));
    // Placed by hand after showing, so that the alert's rectangle, (780, 400) to (980, 520), is
    // known to the checks and clear of the other controls.
    alert->setPosition(780, 400);
    alert->setSize(200, 120);
    frames(2);

    std::string error;
    auto renderer = SdlRenderer::createOffscreen(1024, 576, &error);
    ASSERT_TRUE(renderer) << error;
    renderer->beginFrame(0x000000);
    renderer->drawTree(*stage);
    renderer->endFrame();
    const PixelBuffer drawn = renderer->readPixels();

    TempFolder folder;
    const std::string path = (folder.path() / "controls.png").string();
    ASSERT_TRUE(PngFile::save(drawn, path, &error)) << error;
    // The spots are read from the file as loaded again, not from the renderer's pixels, so saving
    // and loading are tested along with the drawing.
    const PixelBuffer picture = PngFile::load(path, &error);
    ASSERT_FALSE(picture.isEmpty()) << error;

    struct Spot {
        const char* what;
        int x, y;
        std::uint32_t color;
    };
    const Spot spots[] = {
        {"button skin", 25, 25, 0xCC2222},
        {"selected toggle skin", 165, 25, 0x22AA22},
        {"selected check icon", 305, 35, 0xDDDD22},
        {"label background beside its text", 555, 55, 0x884400},
        {"text input background in its padding", 22, 82, 0xFFFFFF},
        {"slider track", 250, 90, 0x444444},
        {"slider thumb at the middle value", 340, 90, 0xFF8800},
        {"selected page symbol", 510, 90, 0xFFFFFF},
        {"other page symbol", 498, 90, 0x888888},
        {"selected tab", 25, 135, 0x6666CC},
        {"other tab", 310, 135, 0x333366},
        {"list row", 25, 195, 0x225522},
        {"selected list row", 25, 235, 0x55AA55},
        {"scrolled content, first child's end", 345, 195, 0xAA0000},
        {"scrolled content, second child", 345, 250, 0x00AA00},
        {"below the clipped content", 345, 300, 0x000000},
        {"panel header", 565, 195, 0x000088},
        {"panel background", 565, 260, 0x999999},
        {"navigator screen", 785, 25, 0x008888},
        {"callout content under its origin", 880, 140, 0xFF00FF},
        {"alert background", 785, 505, 0x222222},
    };
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.what);
        // An expectation, not an assertion: a wrong spot doesn't end the loop, and one run names
        // every control that is off. Each channel may differ a little.
        EXPECT_THAT(pixelAt(picture, spot.x, spot.y), NearColor(rgb(spot.color), 2));
    }

    // Every label is drawn: its strokes (black, the kit's default colour) stand in its control.
    struct Text {
        const char* what;
        int x0, y0, x1, y1;
    };
    const Text texts[] = {
        {"the button's label", 20, 20, 140, 60},
        {"a list row's label", 20, 190, 320, 230},
        {"the selected row's label", 20, 230, 320, 270},
        {"a tab's label", 20, 130, 120, 170},
        {"the selected tab's label", 120, 130, 220, 170},
        {"the alert's title, message and button", 780, 400, 980, 520},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.what);
        // The frame was cleared to black, the same colour as the strokes, so each box must stay
        // within a control whose skin covers it. A box that reached bare background would pass
        // without any text.
        EXPECT_GT(vortalis::test::countNear(picture, text.x0, text.y0, text.x1, text.y1, {0, 0, 0, 255}, 12), 10);
    }
}

TEST_F(ControlsScreen, WithoutADefaultFontAnUnstyledRowShowsNoText) {
    // The default name is shared by the whole program, so this test sets its own instead of
    // relying on what an earlier one left.
    FontRegistry::setDefaultFontName("");
    auto list = place(List::create(), 0, 0, 300, 40);
    list->setItemRendererFactory([] {
        auto row = DefaultListItemRenderer::create();
        row->setDefaultSkin(box(0x225522));
        row->setHeight(40);
        return row;
    });
    // The record does carry a label, so finding no black pixel below means the text wasn't drawn,
    // not that there was none to draw.
    list->dataProvider()->setItems({Value::object({{"label", "row"}})});
    frames(2);
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(320, 60, &error);
    ASSERT_TRUE(renderer) << error;
    renderer->beginFrame(0x000000);
    renderer->drawTree(*stage);
    renderer->endFrame();
    const PixelBuffer drawn = renderer->readPixels();
    // The box stays 5 inside the 300 x 40 row, away from the black around it. The skin's 0x225522
    // is too far from black to be counted itself.
    EXPECT_EQ(vortalis::test::countNear(drawn, 5, 5, 295, 35, {0, 0, 0, 255}, 12), 0)
        << "the check above would see a blank label";
}
