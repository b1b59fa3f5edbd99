/*
 * Registers the functions that dress the game's controls, each stored under a control kind and,
 * for the named ones, a style name. The constructor fills the whole table and `create` then
 * installs the theme; the functions do their work later, when they are run on a control. They look
 * up pictures at that moment and put plain coloured quads in place of most missing ones. Many
 * named styles start from a shared base function and then overwrite parts of it, so the order of
 * calls inside them matters. The two chat tab functions at the end are not registered here and
 * work directly on the tab they are given.
 */
#include "view/common/VortalisTheme.h"

#include <numbers>
#include <string>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Sprite.h"
#include "engine/ui/controls/Alert.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Callout.h"
#include "engine/ui/controls/DefaultListItemRenderer.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/Panel.h"
#include "engine/ui/controls/ScrollBar.h"
#include "engine/ui/controls/TabBar.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/controls/ToggleButton.h"
#include "utils/assets/GameAssetManager.h"
#include "view/common/TwoLabelsButton.h"

namespace vortalis {

namespace {

using engine::Button;
using engine::Control;

// The grid of the rounded button pictures (120 x 48).
const engine::Rectangle BUTTON_GRID{16, 16, 88, 16};

// Null stands for a picture that is not loaded, and callers must test for it. Since the lookup
// happens while a control is being styled, a control styled before its pictures load holds the
// fallback until its skins are set again.
std::shared_ptr<engine::Texture> texture(std::string_view id) {
    auto& assets = GameAssetManager::instance();
    return assets.hasTexture(id) ? assets.getTexture(id) : nullptr;
}

// The size of 10 by 10 is only a starting size, so a fallback does not have the measurements of
// the picture it replaces. An alpha of 0 gives a skin that is present but not seen.
std::shared_ptr<engine::DisplayObject> flat(std::uint32_t color, double alpha = 1) {
    auto quad = engine::Quad::create(10, 10, color);
    quad->setAlpha(alpha);
    return quad;
}

// The grid is the part that stretches, given as x, y, width and height in the picture's own units.
// For the 120 x 48 button pictures it leaves 16 units fixed on every side: 120 - 16 - 88 = 16
// across and 48 - 16 - 16 = 16 down. The fallback ignores the grid.
std::shared_ptr<engine::DisplayObject> scale9(std::string_view id, const engine::Rectangle& grid, std::uint32_t fallback) {
    if (auto picture = texture(id)) return engine::Scale9Image::create(picture, grid);
    return flat(fallback);
}

std::shared_ptr<engine::DisplayObject> image(std::string_view id, std::uint32_t fallback) {
    if (auto picture = texture(id)) return engine::Image::create(picture);
    return flat(fallback);
}

// The callout's pointer: the one picture, pointing down, turned to point away from the bubble on
// each side and reaching 2 units into the bubble's rim, which its base covers.
enum class Pointing { Down, Up, Left, Right };
std::shared_ptr<engine::DisplayObject> calloutArrow(Pointing pointing) {
    constexpr double OVERLAP = 2;
    auto arrow = image("commonTooltipArrowBottom", 0x0A0F18);
    // Both are measured while the picture is still upright, because the positions below are worked
    // out from its unturned length and breadth.
    const double length = arrow->height(), breadth = arrow->width();
    switch (pointing) {
        // The base is at the picture's top. With a length of 10 the arrow covers -2 to 8, so its
        // first 2 units lie over the bubble above.
        case Pointing::Down: arrow->setPosition(0, -OVERLAP); break;
        case Pointing::Up:
            // Flipping about the top edge sends the picture to negative y, and the position brings
            // it back. With a length of 10 the tip lands at 2 and the base at 12, which is 2 units
            // into the bubble below.
            arrow->setScaleY(-1);
            arrow->setPosition(0, length + OVERLAP);
            break;
        case Pointing::Left:
            // A positive quarter turn is clockwise here, since y grows downwards, and takes the
            // tip from down to left. With a length of 10 the tip ends at x = 2 and the base at x =
            // 12, while y still runs from 0 to the breadth.
            arrow->setRotation(std::numbers::pi / 2);
            arrow->setPosition(length + OVERLAP, 0);
            break;
        case Pointing::Right:
            // The opposite turn sends the breadth to negative y, so the arrow is moved down by
            // that breadth. With a length of 10 it covers x from -2 to 8, with the base on the
            // left.
            arrow->setRotation(-std::numbers::pi / 2);
            arrow->setPosition(-OVERLAP, breadth);
            break;
    }
    // The holder keeps the turn and the shift inside the skin, so positioning the skin itself does
    // not overwrite them.
    auto holder = engine::Sprite::create();
    holder->addChild(arrow);
    return holder;
}

// The four state skins of one of the rounded button colours ("buttonGreenUp" ...).
void roundedSkins(Button& button, std::string_view colour, std::uint32_t fallback) {
    // Each state gets its own display object, as one object cannot sit in several places. A second
    // call replaces all four skins, which is how a named style recolours a button that
    // `defaultButton` has already dressed. The disabled fallback is the same grey for every
    // colour.
    const std::string base = "button" + std::string(colour);
    button.setDefaultSkin(scale9(base + "Up", BUTTON_GRID, fallback));
    button.setDownSkin(scale9(base + "Down", BUTTON_GRID, fallback));
    button.setHoverSkin(scale9(base + "Hover", BUTTON_GRID, fallback));
    button.setDisabledSkin(scale9(base + "Disabled", BUTTON_GRID, 0x555555));
}

// Font and size go into the default bag only; the disabled bag receives just the grey. Calling it
// again overwrites the earlier values, so the last call in a style decides.
void labelFont(Button& button, std::string_view font, double size, std::uint32_t color) {
    auto bag = button.defaultLabelProperties();
    bag->set("font", font);
    bag->set("size", size);
    bag->set("color", static_cast<double>(color));
    button.disabledLabelProperties()->set("color", static_cast<double>(0x9A9A9A));
}

// This is both the style of unnamed buttons and the base that several named ones call first.
// Anything they change has to be set after this call, or the blue skins, the font and the padding
// written here would replace it.
void defaultButton(Control& control) {
    auto& button = static_cast<Button&>(control);
    roundedSkins(button, "Blue", 0x2E5E9E);
    labelFont(button, FontNames::MENU_DEFAULT, 20, FontNames::COLOR_WHITE);
    button.setPadding(8);
    button.setGap(8);
}

// A round side-bar button: the icon picture is the skin, a light ring shows the hover.
// `mirrored` turns the icon about its upright middle (the back arrow then points forward).
// A quarter turn of the left-pointing arrow points it up (1) or down (-1).
void sideBarButton(Control& control, std::string_view iconId, bool mirrored = false, int quarterTurns = 0) {
    auto& button = static_cast<Button&>(control);
    // Every call builds a new picture, because the default, hover and down skins are separate
    // objects. White means untinted, as tinting multiplies the picture's colours.
    const auto icon = [&](std::uint32_t tint = 0xFFFFFF) -> std::shared_ptr<engine::DisplayObject> {
        auto picture = image(iconId, 0x2A3450);
        if (tint != 0xFFFFFF) picture->setTint(tint);
        if (mirrored) {
            // The pivot at the right edge keeps the flipped picture in the same place. With a
            // width of 60, a point at x lands at 60 - x, so the picture still covers 0 to 60;
            // without the pivot it would cover -60 to 0.
            picture->setPivotX(picture->width());
            picture->setScaleX(-1);
        }
        if (quarterTurns == 0) return picture;
        // Turned about its centre inside a holder, since the button places its skins at 0, 0.
        const double width = picture->width(), height = picture->height();
        // Moving the pivot to the centre needs a position of the same amount to keep the picture
        // where it was. The turned picture fills exactly the old box only if it is square: one of
        // 60 x 40 would cover x from 10 to 50 and y from -10 to 50.
        picture->setPivot(width / 2, height / 2);
        picture->setRotation(quarterTurns * std::numbers::pi / 2);
        picture->setPosition(width / 2, height / 2);
        auto holder = engine::Sprite::create();
        holder->addChild(picture);
        return holder;
    };
    button.setDefaultSkin(icon());
    auto hover = engine::Sprite::create();
    hover->addChild(icon());
    // The ring is added after the icon so that it is drawn over it. Without its picture, hovering
    // shows the plain icon.
    if (auto ring = texture("sidebarButtonHover")) hover->addChild(engine::Image::create(ring));
    button.setHoverSkin(hover);
    // The tint darkens the icon to about 69 percent (176 / 255) while it is pressed.
    button.setDownSkin(icon(0xB0B0B0));
}

// The main menu's wide buttons carry the side bar's style names with a label: a rounded bar
// with the side bar's icon on the left and the label beside it.
void menuButton(Control& control, std::string_view iconId, std::string_view colour, std::uint32_t fallback) {
    auto& button = static_cast<Button&>(control);
    roundedSkins(button, colour, fallback);
    labelFont(button, FontNames::MENU_REGULAR, 24, FontNames::COLOR_WHITE);
    button.setHorizontalAlign(engine::ContentHorizontalAlign::Left);
    button.setVerticalAlign(engine::ContentVerticalAlign::Middle);
    button.setIconPosition(engine::IconPosition::Left);
    // This sets all four sides, so it has to come before the two side values; the result is 4
    // above and below and 14 left and right.
    button.setPadding(4);
    // A button that sizes to its label keeps the same margin on both sides of it.
    button.setPaddingLeft(14);
    button.setPaddingRight(14);
    button.setGap(16);
    // An empty id asks for a bar without an icon; the skins, font and padding are already set by
    // then.
    if (iconId.empty()) return;
    // No coloured quad stands in for a missing icon here: the bar then simply shows its label.
    if (auto picture = texture(iconId)) {
        auto icon = engine::Image::create(picture);
        icon->setScale(0.72);
        button.setDefaultIcon(icon);
    }
}

// A side-bar icon button, or the main menu's labelled bar when the button has a label.
void sideBarOrMenuButton(Control& control, std::string_view iconId, std::string_view colour = "Blue",
                         std::uint32_t fallback = 0x2E5E9E) {
    // The shape is chosen once, when the style runs, so the label has to be set before that. A
    // button given its label later stays an icon button until it is styled again. The colour and
    // fallback matter only for the labelled bar.
    auto& button = static_cast<Button&>(control);
    if (button.hasLabelTextRenderer() && !button.label().empty()) {
        menuButton(control, iconId, colour, fallback);
    } else {
        sideBarButton(control, iconId);
    }
}

// The play and practice screens' mode tiles: a large framed panel, the title in large type at
// the top and the details line below it.
void modeTile(Control& control, std::string_view colour, std::uint32_t fallback) {
    // The cast is unchecked, so this may only be registered for the two-label kind.
    auto& button = static_cast<TwoLabelsButton&>(control);
    roundedSkins(button, colour, fallback);
    labelFont(button, FontNames::MENU_TITLE, 40, FontNames::COLOR_WHITE);
    auto details = button.defaultLabel2Properties();
    details->set("font", FontNames::MENU_REGULAR);
    details->set("size", 18);
    details->set("color", static_cast<double>(0xF0E6D2));
    details->set("wordWrap", true);
    details->set("horizontalAlign", "center");
    button.setHorizontalAlign(engine::ContentHorizontalAlign::Center);
    button.setVerticalAlign(engine::ContentVerticalAlign::Middle);
    button.setPadding(24);
    // Both labels are centred on the same point, so without this offset they would overlap. The
    // centre of the details ends up 52 units below the title's, which clears the large type.
    button.setLabel2OffsetY(52);
}

void counterButton(Control& control) {
    // A labelled button becomes a menu bar with the counter as its second label, and returns
    // before the icon form below is applied. As with the side bar's buttons, the label must be
    // there before the style runs.
    if (auto& button = static_cast<TwoLabelsButton&>(control); !button.label().empty()) {
        menuButton(control, "", "Blue", 0x2E5E9E);
        auto badge = button.defaultLabel2Properties();
        badge->set("font", FontNames::MENU_NUMBERS);
        badge->set("size", 22);
        badge->set("color", static_cast<double>(FontNames::COLOR_YELLOW));
        button.setLabel2OffsetX(12);
        return;
    }

    auto& button = static_cast<TwoLabelsButton&>(control);
    // The face is an invisible quad, so what shows is the button's icon and the counter. No icon
    // is set here.
    button.setDefaultSkin(flat(0x000000, 0));
    auto hover = engine::Sprite::create();
    if (auto ring = texture("sidebarButtonHover")) hover->addChild(engine::Image::create(ring));
    button.setHoverSkin(hover);
    // With a manual position the icon goes to the padding corner, which is 0, 0 here, and the
    // labels are aligned without regard to it. That leaves the counter free to sit in the button's
    // top right corner.
    button.setIconPosition(engine::IconPosition::Manual);
    auto badge = button.defaultLabel2Properties();
    badge->set("font", FontNames::MENU_NUMBERS);
    badge->set("size", 20);
    badge->set("color", static_cast<double>(FontNames::COLOR_YELLOW));
    button.setHorizontalAlign(engine::ContentHorizontalAlign::Right);
    button.setVerticalAlign(engine::ContentVerticalAlign::Top);
    button.setPadding(0);
    // The counter is aligned flush with the corner and then pushed slightly outside. On a button
    // 60 wide, a counter 20 wide moves from x = 40 to 42 and from y = 0 to -6.
    button.setLabel2OffsetX(2);
    button.setLabel2OffsetY(-6);
}

void purchaseButton(Control& control) {
    auto& button = static_cast<Button&>(control);
    roundedSkins(button, "Gold", 0xB57F2E);
    labelFont(button, FontNames::MENU_NUMBERS, 22, FontNames::COLOR_WHITE);
    button.setPadding(8);
    // The style is registered for plain and toggle buttons too, so the second label is set up only
    // when the control has one.
    if (auto* twoLabels = dynamic_cast<TwoLabelsButton*>(&control)) {
        auto call = twoLabels->defaultLabel2Properties();
        call->set("font", FontNames::MENU_SMALL);
        call->set("size", 13);
        call->set("color", static_cast<double>(FontNames::COLOR_WHITE));
        // Both labels start at the top padding of 8, and the offset then puts the call to action
        // at 32, leaving 24 units for the price in size 22.
        twoLabels->setVerticalAlign(engine::ContentVerticalAlign::Top);
        twoLabels->setLabel2OffsetY(24);
    }
}

}  // namespace

VortalisTheme::VortalisTheme() {
    setButtonStyles();
    setTextStyles();
    setContainerStyles();
}

// The constructor has registered every style by the time the theme is installed, so no control can
// meet a half-filled table.
std::shared_ptr<VortalisTheme> VortalisTheme::create() {
    auto theme = std::make_shared<VortalisTheme>();
    engine::Theme::install(theme);
    return theme;
}

void VortalisTheme::setButtonStyles() {
    // Styles are stored per kind, so the loop gives the three kinds the same names. The functions
    // cast to Button without a check; a kind added here must derive from it.
    for (std::string_view kind : {Button::STYLE_KIND, TwoLabelsButton::STYLE_KIND, engine::ToggleButton::STYLE_KIND}) {
        setDefaultStyle(kind, defaultButton);
        // The owner draws this one itself.
        setStyle(kind, ThemeNames::NONE, {});
        // The light face loses its thin strokes ("l") at the popups' button sizes.
        setStyle(kind, ThemeNames::MENU_NEXT_BUTTON, [](Control& control) {
            // The base comes first because it sets blue skins and its own font, which the next two
            // calls replace. Padding and gap stay as the base leaves them.
            defaultButton(control);
            roundedSkins(static_cast<Button&>(control), "Green", 0x2C7E36);
            labelFont(static_cast<Button&>(control), FontNames::MENU_REGULAR, 20, FontNames::COLOR_WHITE);
        });
        // A popup's labelled cancel; the close cross carries the name too and keeps its picture.
        setStyle(kind, ThemeNames::CLOSE_LABELED_BUTTON, [](Control& control) {
            auto& button = static_cast<Button&>(control);
            // A button without a label renderer leaves before anything is set, so the skins it
            // already has are not replaced by a red bar.
            if (!button.hasLabelTextRenderer()) return;
            defaultButton(control);
            roundedSkins(button, "Red", 0x9E2E2E);
            labelFont(button, FontNames::MENU_REGULAR, 20, FontNames::COLOR_WHITE);
        });
        setStyle(kind, ThemeNames::MENU_CLOSE_RED_BUTTON, [](Control& control) {
            // Only the skins differ from the default button here; the font and its size stay those
            // of the base.
            defaultButton(control);
            roundedSkins(static_cast<Button&>(control), "Red", 0x9E2E2E);
        });
        setStyle(kind, ThemeNames::MENU_CLOSE_RED_SMALL_BUTTON, [](Control& control) {
            defaultButton(control);
            roundedSkins(static_cast<Button&>(control), "Red", 0x9E2E2E);
            labelFont(static_cast<Button&>(control), FontNames::MENU_REGULAR, 18, FontNames::COLOR_WHITE);
        });
        setStyle(kind, ThemeNames::MENU_NEXT_SMALL_BUTTON, [](Control& control) {
            defaultButton(control);
            roundedSkins(static_cast<Button&>(control), "Green", 0x2C7E36);
            labelFont(static_cast<Button&>(control), FontNames::MENU_REGULAR, 18, FontNames::COLOR_WHITE);
        });
        setStyle(kind, ThemeNames::MENU_BIG_BUTTON, [](Control& control) {
            defaultButton(control);
            labelFont(static_cast<Button&>(control), FontNames::MENU_REGULAR, 22, FontNames::COLOR_WHITE);
            // Replaces the padding of 8 from the base, so it has to follow that call.
            static_cast<Button&>(control).setPadding(12);
        });
        setStyle(kind, ThemeNames::PURCHASE_BUTTON, purchaseButton);
        setStyle(kind, ThemeNames::IAP_BUTTON, purchaseButton);
        setStyle(kind, ThemeNames::MENU_BACK_BUTTON, [](Control& c) { sideBarButton(c, "buttonArrowCircle"); });
        setStyle(kind, ThemeNames::NAVIGATION_ARROW_LEFT, [](Control& c) { sideBarButton(c, "buttonArrowCircle"); });
        setStyle(kind, ThemeNames::NAVIGATION_ARROW_RIGHT, [](Control& c) { sideBarButton(c, "buttonArrowCircle", true); });
        // The picture points left, so one clockwise quarter turn points it up and the opposite
        // turn points it down.
        setStyle(kind, ThemeNames::MENU_UP_SMALL_BUTTON, [](Control& c) { sideBarButton(c, "buttonArrowCircle", false, 1); });
        setStyle(kind, ThemeNames::MENU_DOWN_SMALL_BUTTON, [](Control& c) { sideBarButton(c, "buttonArrowCircle", false, -1); });
        // Selected while the grid shows: the face shows where a tap leads (the cards).
        setStyle(kind, ThemeNames::GRID_BUTTON, [](Control& c) {
            sideBarButton(c, "iconGrid");
            // The name is registered for all three kinds, but only a toggle has selected skins.
            // Other buttons just keep the grid icon.
            if (auto* toggle = dynamic_cast<engine::ToggleButton*>(&c)) {
                toggle->setSelectedUpSkin(image("iconCards", 0x2A3450));
                toggle->setSelectedHoverSkin(image("iconCards", 0x2A3450));
                toggle->setSelectedDownSkin(image("iconCards", 0x2A3450));
            }
        });
        // With a label this becomes a green bar, while the three styles below take the default
        // blue. Without one, the colour is not used.
        setStyle(kind, ThemeNames::MENU_PLAY_BUTTON,
                 [](Control& c) { sideBarOrMenuButton(c, "sidebarIconPlay", "Green", 0x2C7E36); });
        setStyle(kind, ThemeNames::MENU_QUESTS_BUTTON, [](Control& c) { sideBarOrMenuButton(c, "sidebarIconQuests"); });
        setStyle(kind, ThemeNames::MENU_RANK_BUTTON, [](Control& c) { sideBarOrMenuButton(c, "sidebarIconRank"); });
        setStyle(kind, ThemeNames::MENU_STORE_BUTTON, [](Control& c) { sideBarOrMenuButton(c, "sidebarIconStore"); });
        // The social network's blue, its head before the label.
        setStyle(kind, ThemeNames::FACEBOOK_CONNECT_BUTTON, [](Control& control) {
            auto& button = static_cast<Button&>(control);
            // The shade given here is seen only while the button pictures are missing. This style
            // does not start from `defaultButton`, so it sets its own padding and gap.
            roundedSkins(button, "Blue", 0x3B5998);
            labelFont(button, FontNames::MENU_REGULAR, 22, FontNames::COLOR_WHITE);
            button.setPadding(8);
            button.setPaddingLeft(14);
            button.setPaddingRight(14);
            button.setGap(12);
            button.setIconPosition(engine::IconPosition::Left);
            if (auto head = texture("iconFacebookHead")) {
                auto icon = engine::Image::create(head);
                // Width and height are both forced, so the icon takes a 32 x 32 box whatever the
                // size of its picture.
                icon->setWidth(32);
                icon->setHeight(32);
                button.setDefaultIcon(icon);
            }
        });
        // The close cross, smaller and grey, for popups where it should not draw the eye.
        setStyle(kind, ThemeNames::SMALL_GREY_CLOSE_BUTTON, [](Control& control) {
            auto& button = static_cast<Button&>(control);
            auto face = image("buttonClose", 0x6A6A6A);
            face->setTint(0x9A9A9A);
            // The size is set on the face and the pressed face alike, so the button does not
            // change size under a press; it also stretches the small fallback quad to 44.
            face->setWidth(44);
            face->setHeight(44);
            button.setDefaultSkin(face);
            auto down = image("buttonClose", 0x6A6A6A);
            down->setTint(0x707070);
            down->setWidth(44);
            down->setHeight(44);
            button.setDownSkin(down);
        });
        setStyle(kind, ThemeNames::CLOSE_BUTTON, [](Control& control) {
            auto& button = static_cast<Button&>(control);
            button.setDefaultSkin(image("buttonClose", 0x8A1C14));
            auto down = image("buttonClose", 0x8A1C14);
            down->setTint(0xB0B0B0);
            button.setDownSkin(down);
        });
        setStyle(kind, ThemeNames::TOAST_ACTION_BUTTON, [](Control& control) {
            auto& button = static_cast<Button&>(control);
            // The face stays invisible until pressed, when the down picture appears behind the
            // label.
            button.setDefaultSkin(flat(0x000000, 0));
            button.setDownSkin(scale9("toastActionDown", {4, 4, 32, 32}, 0xFFFFFF));
        });
    }
    // These names are registered for the two-label kind alone, because `counterButton` and
    // `modeTile` cast to it without checking.
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::MENU_FRIENDS_BUTTON, counterButton);
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::HUD_CHAT_BUTTON, counterButton);
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::MENU_CHAT_BUTTON, counterButton);
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::TIMED_MODE_TILE_BUTTON, [](Control& c) { modeTile(c, "Blue", 0x2E5E9E); });
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::MOVES_MODE_TILE_BUTTON, [](Control& c) { modeTile(c, "Red", 0x9E2E2E); });
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::LEARN_MODE_TILE_BUTTON, [](Control& c) { modeTile(c, "Green", 0x2C7E36); });
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::PRACTICE_MODE_TILE_BUTTON, [](Control& c) { modeTile(c, "Gold", 0xB57F2E); });
    // The practice tiles repeat the colours of the matching play tiles, so a mode looks the same
    // on both screens.
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::TIMED_MODE_PRACTICE_TILE_BUTTON,
             [](Control& c) { modeTile(c, "Blue", 0x2E5E9E); });
    setStyle(TwoLabelsButton::STYLE_KIND, ThemeNames::MOVES_MODE_PRACTICE_TILE_BUTTON,
             [](Control& c) { modeTile(c, "Red", 0x9E2E2E); });
}

// Covers labels and text inputs. Inputs keep their text style in the editor properties and the
// prompt's in a separate bag, so the two can differ in font, size and colour.
void VortalisTheme::setTextStyles() {
    setDefaultStyle(engine::Label::STYLE_KIND, [](Control& control) {
        auto& label = static_cast<engine::Label&>(control);
        label.textRendererProperties()->set("font", FontNames::MENU_DEFAULT);
        label.textRendererProperties()->set("size", 20);
        label.textRendererProperties()->set("color", static_cast<double>(FontNames::COLOR_WHITE));
    });
    setStyle(engine::Label::STYLE_KIND, ThemeNames::ALTERNATE_NAME_POPUP_BASE_MESSAGE, [](Control& control) {
        auto& label = static_cast<engine::Label&>(control);
        label.textRendererProperties()->set("font", FontNames::MENU_REGULAR);
        label.textRendererProperties()->set("size", 22);
        label.textRendererProperties()->set("color", static_cast<double>(FontNames::COLOR_WHITE));
    });
    // An input whose owner draws it.
    setStyle(engine::TextInput::STYLE_KIND, ThemeNames::NONE, {});
    // Kept as a value because it serves twice: as the default input style and as the base of the
    // form field.
    const auto darkInput = [](Control& control) {
        auto& input = static_cast<engine::TextInput&>(control);
        input.setBackgroundSkin(scale9("frame_sharp_transparent_dark", {13, 13, 26, 23}, 0x1A1A22));
        input.setPadding(8);
        input.textEditorProperties()->set("font", FontNames::MENU_REGULAR);
        input.textEditorProperties()->set("size", 18);
        input.textEditorProperties()->set("color", static_cast<double>(FontNames::COLOR_WHITE));
    };
    setDefaultStyle(engine::TextInput::STYLE_KIND, darkInput);
    // A form field on a popup: the dark field, a lit frame while it has the focus and a grey prompt
    // in the face baked for small sizes.
    setStyle(engine::TextInput::STYLE_KIND, ThemeNames::LOGIN_SCREEN_INPUT, [darkInput](Control& control) {
        darkInput(control);
        auto& input = static_cast<engine::TextInput&>(control);
        input.setBackgroundFocusedSkin(scale9("frame_sharp_transparent_lite", {13, 13, 26, 23}, 0x2A2A36));
        // Only the sides change; above and below, the 8 from the dark input remains.
        input.setPaddingLeft(12);
        input.setPaddingRight(12);
        input.promptProperties()->set("font", "OpenSans-Small");
        input.promptProperties()->set("size", 16);
        input.promptProperties()->set("color", static_cast<double>(0xA0A0A0));
    });
}

void VortalisTheme::setContainerStyles() {
    // Alerts and panels wear the same frame, but each kind needs a default of its own. The skin is
    // built inside the function, so every control gets a separate object.
    setDefaultStyle(engine::Alert::STYLE_KIND, [](Control& control) {
        static_cast<engine::Alert&>(control).setBackgroundSkin(
            scale9("frame_sharp_strong", {14, 14, 30, 29}, 0x222230));
    });
    setDefaultStyle(engine::Panel::STYLE_KIND, [](Control& control) {
        static_cast<engine::Panel&>(control).setBackgroundSkin(
            scale9("frame_sharp_strong", {14, 14, 30, 29}, 0x222230));
    });
    // The battle's tooltips: the dark bubble with its gold rim, its pointer on the side facing
    // the origin.
    setDefaultStyle(engine::Callout::STYLE_KIND, [](Control& control) {
        auto& callout = static_cast<engine::Callout&>(control);
        callout.setBackgroundSkin(scale9("commonTooltipBackground", {15, 14, 8, 8}, 0x1C2636));
        // The setter names the bubble's edge and the argument the direction away from it, so the
        // bottom arrow points down and the left one points left.
        callout.setBottomArrowSkin(calloutArrow(Pointing::Down));
        callout.setTopArrowSkin(calloutArrow(Pointing::Up));
        callout.setLeftArrowSkin(calloutArrow(Pointing::Left));
        callout.setRightArrowSkin(calloutArrow(Pointing::Right));
        callout.setPadding(8);
        callout.setStagePadding(4);
    });
    // A pill that stretches both ways, so one picture serves both axes.
    setDefaultStyle(engine::ScrollBar::STYLE_KIND, [](Control& control) {
        auto& bar = static_cast<engine::ScrollBar&>(control);
        // Only the 2 x 2 middle stretches, so the rounded ends keep their shape whether the bar is
        // long across or down.
        const engine::Rectangle grid{4, 4, 2, 2};
        bar.setTrackSkin(scale9("scrollBarTrack", grid, 0x000000));
        bar.setThumbSkin(scale9("scrollBarThumb", grid, 0xC8A05A));
        bar.setThumbDownSkin(scale9("scrollBarThumbDown", grid, 0xF0D090));
    });
    // Lists keep the kit's bars; the preparation screen's skin strip shows none.
    setDefaultStyle(engine::List::STYLE_KIND, [](Control&) {});
    setStyle(engine::List::STYLE_KIND, ThemeNames::NO_BACKGROUND_LIST_SCROLL_HIDING, [](Control& control) {
        static_cast<engine::List&>(control).setScrollBarDisplayMode(engine::ScrollBarDisplayMode::None);
    });
}

// Brings a chat tab's look in line with its present state. Nothing here listens for changes, so it
// has to be called again after the selection, the press state or the size changes. The parts are
// found by name, and any that is absent is skipped.
void VortalisTheme::updateChatTabState(engine::ToggleButton& tab, engine::DisplayObject& skin) {
    const bool selected = tab.isSelected();
    const bool pressed = tab.currentState() == Button::STATE_DOWN;
    if (auto* container = skin.asContainer()) {
        if (auto quad = container->getChildByName("quad")) {
            // Selection wins over a press: a selected tab is fully opaque even while held down, a
            // pressed one is at 0.8 and an idle one at 0.5.
            quad->setAlpha(selected ? 1 : pressed ? 0.8 : 0.5);
            quad->setWidth(tab.width());
            quad->setHeight(tab.height());
        }
    }
    // The two frames are switched in opposite ways, so a tab that has both shows exactly one.
    if (auto frame = tab.getChildByName("frame")) frame->setVisible(selected);
    if (auto frameGray = tab.getChildByName("frameGray")) frameGray->setVisible(!selected);
}

// Selection changes only the colour. The caller passes it in rather than having it read from the
// tab, so the text can be set for a state the tab is not in yet.
void VortalisTheme::setChatTabTextProperties(engine::ToggleButton& tab, bool selected) {
    auto bag = tab.defaultLabelProperties();
    bag->set("font", FontNames::MENU_REGULAR);
    bag->set("size", 18);
    bag->set("color", static_cast<double>(selected ? FontNames::COLOR_WHITE : FontNames::COLOR_GREY_CHAT_OTHER));
}

}  // namespace vortalis
