/*
 * Builds ready-made interface pieces from named textures: sliced frames, item and reward panels,
 * text, hero and aura frames, and tweens that run on the menu juggler. A frame name is looked up
 * in one table of slicing data, joined with the picture from UiBuilder::findTexture, turned into
 * an image and, for panels, stretched around the content. Hero and aura frames work in two steps:
 * a create function lays out named empty children, and the matching fill function finds them by
 * those names and puts pictures in. A missing picture leaves a piece out, gives a substitute or
 * yields null, so callers must check what they get back.
 */
#include "utils/ui/WidgetUtils.h"

#include <array>
#include <cmath>
#include <utility>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/core/UnseededRandom.h"
#include "engine/core/Value.h"
#include "engine/display/Sprite.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {

using Slicing = WidgetUtils::Slicing;

// The slicing data by frame name. A rectangle entry is a scale-9 grid given as x, y, width and
// height; a Slices3 entry describes a three-part strip. The entry's type decides whether
// createFrame9Texture or createFrame3Texture accepts the name. The array size must match the
// number of rows: spare slots would hold empty names that still take part in the lookup.
const std::array<std::pair<std::string_view, Slicing>, 20>& frames() {
    using W = WidgetUtils;
    using R = engine::Rectangle;
    // Built once, on the first call, and shared by later lookups.
    static const std::array<std::pair<std::string_view, Slicing>, 20> table = {{
        {W::FRAME_TRANSPARENT_DIM, R{11, 11, 26, 24}},
        {W::FRAME_TRANSPARENT_LITE, R{16, 16, 41, 38}},
        {W::FRAME_TRANSPARENT_DARK, R{11, 11, 26, 24}},
        {W::FRAME_SHARP_TRANSPARTENT_LITE, R{13, 12, 20, 20}},
        {W::FRAME_SHARP_TRANSPARTENT_DARK, R{13, 13, 26, 23}},
        {W::FRAME_REWARDS_DARK, R{16, 18, 47, 47}},
        {W::FRAME_SHARP_LITE, R{15, 15, 28, 25}},
        {W::FRAME_SHARP_STRONG, R{14, 14, 30, 29}},
        {W::FRAME_SHARP_HEAVY, R{40, 40, 13, 10}},
        {W::FRAME_COMPLETE_GREEN, R{44, 14, 7, 16}},
        {W::FRAME_AURA, R{18, 12, 95, 2}},
        {W::FRAME_PREP_CHAMP, R{15, 15, 175, 196}},
        {W::FRAME_SKIN_CHAMP, R{15, 15, 175, 196}},
        {W::FRAME_QUEST_TASK, R{15, 29, 24, 11}},
        {W::FRAME_SHARP_SELECT, R{40, 18, 7, 5}},
        {W::FRAME_SHARP_BEVEL_BROWN, R{28, 18, 1, 1}},
        {W::FRAME_SHARP_BEVEL_RED, R{28, 18, 1, 1}},
        {W::FRAME_SKIN_ITEM_COMPLETE, R{19, 19, 289, 195}},
        {W::FRAME_SKIN_ITEM_NOT_COMPLETE, R{19, 19, 289, 195}},
        {W::FRAME_TEST_LINE, W::Slices3{2, 3, true}},
    }};
    return table;
}

// Puts the pivot in the middle of the texture, so the position given later is where the picture's
// centre lands. The texture must not be null; callers test it first.
std::shared_ptr<engine::Image> centredImage(const std::shared_ptr<engine::Texture>& texture) {
    auto image = engine::Image::create(texture);
    image->setPivotX(texture->width() / 2);
    image->setPivotY(texture->height() / 2);
    image->setTouchable(false);
    return image;
}

// Gives a borrowed pointer: the shared pointer to the child ends with this function, so the result
// is good only while the parent keeps the child. A null parent or an absent name gives null.
engine::DisplayObjectContainer* childContainer(const std::shared_ptr<engine::DisplayObjectContainer>& parent,
                                               std::string_view name) {
    auto child = parent ? parent->getChildByName(name) : nullptr;
    return child ? child->asContainer() : nullptr;
}

// Makes a tween without starting it: the caller adds the animated properties and then hands it to
// the menu juggler. Gives null without a target or a menu juggler. Duration and delay are both
// stretched by the same slow-motion factor, so their proportion holds, and an empty transition
// name means linear.
std::shared_ptr<engine::Tween> startTween(const std::shared_ptr<engine::DisplayObject>& target, double time,
                                          double delay, std::string_view transition) {
    const auto& menu = JugglerController::instance().menu();
    if (!target || !menu) return nullptr;
    auto tween = engine::Tween::create(target, time * WidgetUtils::SLOW_MOTION_FACTOR,
                                       transition.empty() ? engine::Transitions::LINEAR : transition);
    tween->setDelay(delay * WidgetUtils::SLOW_MOTION_FACTOR);
    return tween;
}

}  // namespace

// Animates into the present state: the current values become the end of the tween and the target
// is moved to the start at once, even when there is a delay. With x = 100 and xDelta = -50 it
// jumps to 50 and travels back to 100. Scale multiplies the current scale, while alpha is an
// absolute starting value. Call it when the target is at rest, because a half-way state would be
// taken as the end state. If no tween can be made, the target is left as it was.
std::shared_ptr<engine::Tween> WidgetUtils::displayObjectTweenFrom(const std::shared_ptr<engine::DisplayObject>& target,
                                                                   double time, double xDelta, double yDelta,
                                                                   double scale, double alpha, double delay,
                                                                   std::string_view transition) {
    auto tween = startTween(target, time, delay, transition);
    if (!tween) return nullptr;
    // The end values must be read before the target is shifted below, or the tween would end where
    // it starts.
    tween->animate("x", target->x());
    tween->animate("y", target->y());
    tween->animate("scaleX", target->scaleX());
    tween->animate("scaleY", target->scaleY());
    tween->animate("alpha", target->alpha());
    target->setPosition(target->x() + xDelta, target->y() + yDelta);
    target->setScaleX(target->scaleX() * scale);
    target->setScaleY(target->scaleY() * scale);
    target->setAlpha(alpha);
    JugglerController::instance().menu()->add(tween);
    return tween;
}

// Animates away from the present state, which stays untouched until the juggler advances the
// tween. Offsets add to the position and scale multiplies, so x = 100 with xDelta = -50 ends at 50
// and a scale of 2 with factor 0.5 ends at 1; alpha is the absolute final value.
std::shared_ptr<engine::Tween> WidgetUtils::displayObjectTweenTo(const std::shared_ptr<engine::DisplayObject>& target,
                                                                 double time, double xDelta, double yDelta,
                                                                 double scale, double alpha, double delay,
                                                                 std::string_view transition) {
    auto tween = startTween(target, time, delay, transition);
    if (!tween) return nullptr;
    tween->animate("x", target->x() + xDelta);
    tween->animate("y", target->y() + yDelta);
    tween->animate("scaleX", target->scaleX() * scale);
    tween->animate("scaleY", target->scaleY() * scale);
    tween->animate("alpha", alpha);
    JugglerController::instance().menu()->add(tween);
    return tween;
}

// Exact, case-sensitive search from the top; the first match wins. The slicing is returned as a
// copy, and an unknown name gives nullopt without logging, which is left to the caller.
std::optional<WidgetUtils::Slicing> WidgetUtils::frameData(std::string_view frameName) {
    for (const auto& [name, slicing] : frames())
        if (name == frameName) return slicing;
    return std::nullopt;
}

namespace {

// The table's entry and its picture, in that order of checks: an unknown name is an error, a
// missing picture is not (the lookup has reported it), and only then is the kind checked.
template <class Kind>
std::optional<std::pair<std::shared_ptr<engine::Texture>, Kind>> frameOfKind(std::string_view frameName,
                                                                             std::string_view kindMessage) {
    const auto slicing = WidgetUtils::frameData(frameName);
    if (!slicing) {
        Debug::error("Can't find frame data with name: " + std::string(frameName), Debug::LOG_LEVEL_CRITICAL, false);
        return std::nullopt;
    }
    auto texture = UiBuilder::findTexture(frameName);
    if (!texture) return std::nullopt;
    // The pointer refers into the local slicing, so the value has to be copied into the result
    // before returning.
    const auto* kind = std::get_if<Kind>(&*slicing);
    if (!kind) {
        Debug::error(std::string(kindMessage) + std::string(frameName), Debug::LOG_LEVEL_CRITICAL, false);
        return std::nullopt;
    }
    return std::make_pair(std::move(texture), *kind);
}

}  // namespace

// Accepts names whose table entry is a rectangle; a three-part entry is logged and gives nullopt.
std::optional<WidgetUtils::Frame9Texture> WidgetUtils::createFrame9Texture(std::string_view frameName) {
    auto found = frameOfKind<engine::Rectangle>(frameName, "Wrong data for scale9Texture with name: ");
    if (!found) return std::nullopt;
    return Frame9Texture{std::move(found->first), found->second};
}

// Counterpart for three-part strips; a name with a scale-9 rectangle is logged and gives nullopt.
std::optional<WidgetUtils::Frame3Texture> WidgetUtils::createFrame3Texture(std::string_view frameName) {
    auto found = frameOfKind<Slices3>(frameName, "Wrong data for scale3Texture with name: ");
    if (!found) return std::nullopt;
    return Frame3Texture{std::move(found->first), found->second};
}

// Null when the name is unknown, has another kind of slicing or has no picture; mergeWithFrame
// passes that null on.
std::shared_ptr<engine::Scale9Image> WidgetUtils::createFrame9Image(std::string_view frameName) {
    auto frame = createFrame9Texture(frameName);
    if (!frame) return nullptr;
    auto image = engine::Scale9Image::create(std::move(frame->texture), frame->grid);
    image->setTouchable(false);
    return image;
}

std::shared_ptr<engine::ThreeSliceImage> WidgetUtils::createFrame3Image(std::string_view frameName) {
    auto frame = createFrame3Texture(frameName);
    if (!frame) return nullptr;
    // The two slice numbers and the direction come straight from the table: Slices3{2, 3, true}
    // gives first 2, second 3, laid out horizontally.
    auto image = engine::ThreeSliceImage::create(
        std::move(frame->texture), frame->slices.first, frame->slices.second,
        frame->slices.horizontal ? engine::ThreeSliceImage::Direction::Horizontal
                                 : engine::ThreeSliceImage::Direction::Vertical);
    image->setTouchable(false);
    return image;
}

// Moves the object itself to the left and top padding and sizes a frame around it. A 100 x 40
// object with padding 10 and no separate sides goes to (10, 10) in a 120 x 60 frame. The size is
// read once, so the content must have its final size before the call, and later growth does not
// stretch the frame. On a null result the object has not been moved.
std::shared_ptr<engine::DisplayObjectContainer> WidgetUtils::mergeWithFrame(
    const std::shared_ptr<engine::DisplayObject>& object, std::string_view frameName, double padding, double paddingTop,
    double paddingBottom, double paddingLeft, double paddingRight) {
    if (!object) return nullptr;
    auto frame = createFrame9Image(frameName);
    if (!frame) return nullptr;
    // Zero means "not given"; a negative side is meant (content drawn over the frame's edge).
    const auto side = [padding](double value) { return value == 0 ? padding : value; };
    const double top = side(paddingTop), bottom = side(paddingBottom), left = side(paddingLeft),
                 right = side(paddingRight);
    object->setPosition(left, top);
    // Uses the position just set, so the left and top padding are already counted and only the
    // opposite side is added.
    frame->setWidth(object->x() + object->width() + right);
    frame->setHeight(object->y() + object->height() + bottom);
    auto merged = engine::Sprite::create();
    // The frame goes in first so that it lies behind the content.
    merged->addChild(frame);
    merged->addChild(object);
    return merged;
}

// The alignment name affects the vertical axis alone: "top" and "bottom" are recognised and any
// other text means middle. Horizontally the children are centred in both directions of layout.
std::shared_ptr<engine::LayoutGroup> WidgetUtils::createLayoutGroupContainer(double gap, bool vertical,
                                                                             std::string_view aligment,
                                                                             double padding) {
    std::shared_ptr<engine::LinearLayout> layout;
    if (vertical)
        layout = std::make_shared<engine::VerticalLayout>();
    else
        layout = std::make_shared<engine::HorizontalLayout>();
    layout->setGap(gap);
    layout->setPadding(padding);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    layout->setVerticalAlign(aligment == "top"      ? engine::VerticalLayoutAlign::Top
                             : aligment == "bottom" ? engine::VerticalLayoutAlign::Bottom
                                                    : engine::VerticalLayoutAlign::Middle);
    auto group = engine::LayoutGroup::create();
    group->setLayout(layout);
    return group;
}

namespace {

// Serves both as the cell that holds one amount and icon and as the row that holds the cells.
// createRewardsPanel relies on the layout being a HorizontalLayout.
std::shared_ptr<engine::LayoutGroup> centredRow(double gap) {
    auto layout = std::make_shared<engine::HorizontalLayout>();
    layout->setGap(gap);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    layout->setVerticalAlign(engine::VerticalLayoutAlign::Middle);
    auto group = engine::LayoutGroup::create();
    group->setLayout(layout);
    return group;
}

// Makes the label of one cell from prefix, divided value and suffix. The division is done in
// floating point, so 1500 with a divider of 1000 becomes 1.5 rather than 1. The divider must not
// be zero, or infinity or not-a-number would reach the text.
std::shared_ptr<engine::DisplayObject> amountText(const SingleTypeValue& entry, double width,
                                                  engine::HorizontalAlign align, std::string_view prefix,
                                                  std::string_view sufix, double valueDivider) {
    engine::TextFormat format;
    format.font = WidgetUtils::AMOUNT_FONT;
    format.size = WidgetUtils::AMOUNT_FONT_SIZE;
    format.color = entry.typeId() == "shards" ? WidgetUtils::SHARDS_AMOUNT_COLOR : WidgetUtils::AMOUNT_COLOR;
    format.horizontalAlign = align;
    const std::string text =
        std::string(prefix) + engine::Value(entry.value() / valueDivider).toText() + std::string(sufix);
    auto field = engine::TextField::create(width, 28, text, format);
    // The box has a fixed size, so a long amount is scaled down to fit instead of widening the
    // cell.
    field->setAutoScale(true);
    field->setTouchable(false);
    return field;
}

// Always returns something to show. The picture is found through the resource description's view
// name; without a store, a description, a view name or a texture, the search falls through to the
// coloured square, so a cell keeps its icon place.
std::shared_ptr<engine::DisplayObject> entryIcon(const SingleTypeValue& entry) {
    const ResourceManager* store = ResourceManager::instance();
    const auto description = store ? store->getResourceDescriptionByTypeId(entry.typeId()) : nullptr;
    if (description && !description->genericView().empty()) {
        if (auto texture = UiBuilder::findTexture(description->genericView())) {
            auto icon = engine::Image::create(texture);
            icon->setTouchable(false);
            return icon;
        }
    }
    // Purely for the eye: a random colour, never drawn from a game generator.
    const auto colour = static_cast<std::uint32_t>(16711680.0 * engine::UnseededRandom::next());
    auto square = engine::Quad::create(WidgetUtils::MISSING_ICON_SIZE, WidgetUtils::MISSING_ICON_SIZE, colour);
    square->setTouchable(false);
    return square;
}

// Which part of a cell stands on the left.
enum class CellOrder { AmountFirst, IconFirst };

// Fills the given panel with one cell per entry, skipping null entries, then fixes its size and
// optionally frames it. With useValue off a cell holds just the icon. Without a frame name the
// same panel comes back; with one the result is a new container around it, or null when that frame
// cannot be made.
std::shared_ptr<engine::DisplayObjectContainer> buildPanel(const std::vector<std::shared_ptr<SingleTypeValue>>& items,
                                                           const std::shared_ptr<engine::LayoutGroup>& panel,
                                                           CellOrder order, std::string_view frameName, double width,
                                                           bool useValue, std::string_view prefix,
                                                           std::string_view sufix, double valueDivider) {
    for (const auto& entry : items) {
        if (!entry) continue;
        auto cell = centredRow(10);
        if (order == CellOrder::IconFirst) {
            cell->addChild(entryIcon(*entry));
            if (useValue) cell->addChild(amountText(*entry, 50, engine::HorizontalAlign::Center, prefix, sufix, valueDivider));
        } else {
            // Right alignment keeps the digits next to the icon that follows, whatever their
            // number.
            if (useValue) cell->addChild(amountText(*entry, 40, engine::HorizontalAlign::Right, prefix, sufix, valueDivider));
            cell->addChild(entryIcon(*entry));
        }
        panel->addChild(cell);
    }
    // Zero or not-a-number leaves the panel at its natural width. The second test is needed
    // because NaN compares unequal to 0 and would pass the first.
    if (width != 0 && !std::isnan(width)) panel->setWidth(width);
    // Laid out now so the caller reads the final size; a group measures itself and its cells
    // when validated, on a stage or not.
    panel->validate();
    if (frameName.empty()) return panel;
    // The panel is placed at (5, -10), ten units above the frame's top edge. A 200 x 80 panel gets
    // a frame 5 + 200 + 5 = 210 wide and -10 + 80 + 0 = 70 high. This depends on the validation
    // above, since the frame is sized from the panel's measured width and height.
    return WidgetUtils::mergeWithFrame(panel, frameName, 0, -10, 0, 5, 5);
}

}  // namespace

std::shared_ptr<engine::DisplayObjectContainer> WidgetUtils::createItemsPanel(
    const std::vector<std::shared_ptr<SingleTypeValue>>& items, std::string_view panelType, std::string_view frameName,
    double width, bool useValue, std::string_view prefix, std::string_view sufix, double valueDivider) {
    // The panel type chooses only the order inside a cell; the cells themselves stand in one
    // centred row either way. Any type other than PANEL_VERTICAL puts the amount first.
    const CellOrder order = panelType == PANEL_VERTICAL ? CellOrder::IconFirst : CellOrder::AmountFirst;
    return buildPanel(items, centredRow(10), order, frameName, width, useValue, prefix, sufix, valueDivider);
}

std::shared_ptr<engine::DisplayObjectContainer> WidgetUtils::createRewardsPanel(
    const std::vector<std::shared_ptr<SingleTypeValue>>& items, std::string_view frameName, double width, bool useValue,
    std::string_view prefix, std::string_view sufix, double valueDivider) {
    // The paddings must be set before buildPanel, which validates and measures the panel. Combined
    // with the frame offsets there, the top padding of 20 less the shift of 10 leaves the cells 10
    // below the frame's top, matching the 10 at the bottom, and 20 + 5 = 25 from each side.
    auto panel = centredRow(20);
    // The cast is unchecked and holds because centredRow installs a HorizontalLayout.
    auto layout = std::static_pointer_cast<engine::HorizontalLayout>(panel->layout());
    layout->setPaddingTop(20);
    layout->setPaddingLeft(20);
    layout->setPaddingRight(20);
    layout->setPaddingBottom(10);
    return buildPanel(items, panel, CellOrder::AmountFirst, frameName, width, useValue, prefix, sufix, valueDivider);
}

// An unregistered font name is not passed on to the format, and any alignment other than "left" or
// "right" means centred.
std::shared_ptr<engine::TextRenderer> WidgetUtils::createText(double width, double height, std::string_view text,
                                                              std::string_view fontName, double fontSize,
                                                              std::uint32_t color, std::string_view align) {
    auto renderer = engine::TextRenderer::create();
    engine::TextFormat format;
    format.font = engine::FontRegistry::hasFont(fontName) ? std::string(fontName) : std::string();
    format.size = fontSize;
    // Keeps the red, green and blue bytes and drops a leading alpha byte: 0xFF123456 becomes
    // 0x123456.
    format.color = color & 0xFFFFFF;
    format.horizontalAlign = align == "left"    ? engine::HorizontalAlign::Left
                             : align == "right" ? engine::HorizontalAlign::Right
                                                : engine::HorizontalAlign::Center;
    renderer->setTextFormat(std::move(format));
    renderer->setText(text);
    renderer->setSize(width, height);
    return renderer;
}

// Tries the card for the rarity and falls back to the default card, with the same label ending,
// when the rarity is empty or its texture is not found. The default id is returned without being
// looked up, so a caller still has to test the texture.
std::string WidgetUtils::skinFrameTexture(std::string_view rarity, bool label) {
    std::string id = std::string(SKIN_CARD_PREFIX) + std::string(rarity) + (label ? std::string(SKIN_CARD_LABEL) : "");
    if (rarity.empty() || !UiBuilder::findTexture(id)) id = std::string(SKIN_CARD_DEFAULT) + (label ? std::string(SKIN_CARD_LABEL) : "");
    return id;
}

std::shared_ptr<engine::Scale9Image> WidgetUtils::createSkinFrame2(std::string_view rarity, bool label) {
    auto texture = UiBuilder::findTexture(skinFrameTexture(rarity, label));
    if (!texture) return nullptr;
    // The label card and the plain card are different pictures, so each needs its own stretch
    // grid; the flag must be the same one that chose the texture.
    auto card = engine::Scale9Image::create(std::move(texture), label ? engine::Rectangle{40, 36, 52, 1}
                                                                      : engine::Rectangle{105, 96, 38, 18});
    card->setTouchable(false);
    return card;
}

std::shared_ptr<engine::DisplayObjectContainer> WidgetUtils::createSkinFrame(double, double) {
    return engine::Sprite::create();
}

void WidgetUtils::fillSkinFrame(const std::shared_ptr<engine::DisplayObjectContainer>&, std::string_view,
                                std::string_view, std::string_view) {}

// Lays out base, portrait holder, badge and level text from back to front around the origin, which
// is the centre of the base. With a 120 x 160 base the badge is centred at y = 80, on the bottom
// edge, and the text at y = 84. Without the base texture both sizes are 0, so the badge sits at
// the origin and the text box has no width. The child names are what fillHeroFrame searches for.
std::shared_ptr<engine::DisplayObjectContainer> WidgetUtils::createHeroFrame() {
    auto frame = engine::Sprite::create();
    double baseWidth = 0, baseHeight = 0;
    if (auto texture = UiBuilder::findTexture(HERO_FRAME_BASE)) {
        auto base = centredImage(texture);
        baseWidth = base->width();
        baseHeight = base->height();
        frame->addChild(base);
    }
    auto picture = engine::Sprite::create();
    picture->setName("container");
    frame->addChild(picture);
    double badgeY = baseHeight / 2;
    if (auto texture = UiBuilder::findTexture(HERO_FRAME_BADGE)) {
        auto badge = centredImage(texture);
        badge->setName("badge");
        badge->setPosition(0, badgeY);
        frame->addChild(badge);
    }
    engine::TextFormat format;
    format.font = "Lora-Bold-Numerals";
    format.size = 36;
    format.color = 0x000000;
    auto level = engine::TextField::create(baseWidth, 50, "", format);
    level->setName("heroLevel");
    level->setAutoScale(true);
    // Half the box's width and half its height of 50, so the text is placed by its centre like the
    // badge.
    level->setPivotX(baseWidth / 2);
    level->setPivotY(25);
    level->setPosition(0, badgeY + 4);
    level->setTouchable(false);
    frame->addChild(level);
    return frame;
}

// Puts the hero's picture into the holder and sets the badge and level. Each part is handled
// separately, so a missing child or texture skips just that part.
void WidgetUtils::fillHeroFrame(const std::shared_ptr<engine::DisplayObjectContainer>& heroContainer,
                                std::string_view heroView, int heroLevel, bool withBadge) {
    if (!heroContainer) return;
    if (auto* picture = childContainer(heroContainer, "container")) {
        if (auto texture = UiBuilder::findTexture(heroView)) {
            auto image = engine::Image::create(texture);
            // The portrait hangs by a fixed point of the picture rather than its centre; that
            // point lands on the centre of the frame.
            image->setPivotX(HERO_FRAME_OFFSET_X);
            image->setPivotY(HERO_FRAME_OFFSET_Y);
            image->setTouchable(false);
            picture->addChild(image);
        }
    }
    auto badge = heroContainer->getChildByName("badge");
    auto level = std::dynamic_pointer_cast<engine::TextField>(heroContainer->getChildByName("heroLevel"));
    // Without a badge the number must go as well, since it is a separate child and would otherwise
    // stay on screen.
    if (!withBadge) {
        if (badge) badge->setVisible(false);
        if (level) level->setText("");
        return;
    }
    if (level) level->setText(std::to_string(heroLevel));
    if (auto texture = UiBuilder::findTexture(HERO_FRAME_BADGE); texture && badge) {
        auto fresh = centredImage(texture);
        // The replacement takes over the name, stacking place and position of the old badge, so it
        // stays below the level text and the next call can find it again.
        UiBuilder::replaceUiElement(badge, fresh);
    }
}

// Level 0 has its own locked picture; other levels append the number, so 3 gives the prefix
// followed by "3".
std::string WidgetUtils::auraTierTexture(int level) {
    if (level == 0) return std::string(AURA_TIER_LOCKED);
    return std::string(AURA_TIER_PREFIX) + std::to_string(level);
}

// Builds the aura from one half picture and its mirror image, with an empty holder for the aura's
// own picture on top. Without the texture no halves are created, and fillAuraFrame does not add
// them later because it only replaces existing ones.
std::shared_ptr<engine::DisplayObjectContainer> WidgetUtils::createAuraFrame(int level) {
    auto frame = engine::Sprite::create();
    auto texture = UiBuilder::findTexture(auraTierTexture(level));
    double width = 0, height = 0;
    if (texture) {
        auto left = engine::Image::create(texture);
        left->setName("left");
        left->setTouchable(false);
        width = left->width();
        height = left->height();
        auto right = engine::Image::create(texture);
        right->setName("right");
        right->setTouchable(false);
        // Mirroring makes the image extend leftwards from its x. With a half 100 wide, the left
        // one covers 0 to 100 and the right one, placed at 199, covers 199 back to 99.
        right->setScaleX(-1);
        // The halves meet with one unit of overlap.
        right->setX(2 * width - 1);
        frame->addChild(left);
        frame->addChild(right);
    }
    auto picture = engine::Sprite::create();
    picture->setName("container");
    // The holder's origin lies at the seam, where fillAuraFrame centres the picture: halves of 100
    // x 150 put it at (99, 62).
    picture->setPosition(width - 1, height / 3 + 12);
    frame->addChild(picture);
    return frame;
}

// Swaps both halves for the tier's picture and adds the aura's own picture. Levels 0 and 1 keep
// the halves the frame was created with, as does a tier whose texture is not found.
void WidgetUtils::fillAuraFrame(const std::shared_ptr<engine::DisplayObjectContainer>& auraView, std::string_view view,
                                int level) {
    if (!auraView) return;
    if (level > 1) {
        if (auto texture = UiBuilder::findTexture(auraTierTexture(level))) {
            for (std::string_view half : {"left", "right"}) {
                auto old = auraView->getChildByName(half);
                if (!old) continue;
                auto image = engine::Image::create(texture);
                image->setTouchable(false);
                UiBuilder::replaceUiElement(old, image);
                // Has to follow the replacement, which writes the old element's scale and size to
                // the new image; a mirror set earlier could be overwritten.
                if (half == "right") image->setScaleX(-1);
            }
        }
    }
    if (auto texture = UiBuilder::findTexture(view)) {
        if (auto* picture = childContainer(auraView, "container")) picture->addChild(centredImage(texture));
    }
}

}  // namespace vortalis
