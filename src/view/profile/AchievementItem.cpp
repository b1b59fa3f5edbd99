/*
 * Binds the parts of a layout card once and then refills them from achievement records. The
 * constructor looks up the text fields and groups, replaces the background with a quad that can be
 * coloured, and arranges the reward with its icon. commitData writes the texts, lets the inherited
 * showCompletion decide between open and complete, and rebuilds the badge picture in the record's
 * colour. A part the layout lacks stays null and is skipped, so a reduced layout still gives a
 * working card.
 */
#include "view/profile/AchievementItem.h"

#include <algorithm>
#include <cctype>

#include "config/FontNames.h"
#include "engine/display/Mesh.h"
#include "engine/display/filters/ColorMatrixFilter.h"
#include "engine/text/TextField.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "utils/DataUtils.h"
#include "utils/assets/GameAssetManager.h"
#include "view/profile/AchievementParts.h"

namespace vortalis {

using AchievementParts::group;

namespace {

// A null parent, an unknown name and a child that is not a text field all give null, which lets
// the constructor look inside groups that may be missing.
std::shared_ptr<engine::TextField> textIn(const std::shared_ptr<engine::DisplayObjectContainer>& parent,
                                          std::string_view name) {
    return parent ? std::dynamic_pointer_cast<engine::TextField>(parent->getChildByName(name)) : nullptr;
}

std::string textOf(const engine::Value& record, std::string_view key) {
    return DataUtils::safeValue(record, key, "").toTextOrNull().value_or(std::string());
}

std::string upper(std::string text) {
    // The unsigned char parameter matters, because toupper is undefined for the negative values a
    // plain char can hold. The conversion goes byte by byte, so the text keeps its length.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

constexpr std::string_view SHARDS_ICON = "iconShards";
constexpr double ICON_GAP = 4;

// Whole amounts lose their decimals: 25.0 gives "25", while 2.5 gives "2.500000", since to_string
// writes six places.
std::string amountText(double amount) {
    const auto whole = static_cast<long long>(amount);
    return static_cast<double>(whole) == amount ? std::to_string(whole) : std::to_string(amount);
}

}  // namespace

std::shared_ptr<AchievementItem> AchievementItem::create(const engine::Value& itemTemplate) {
    return std::make_shared<AchievementItem>(itemTemplate);
}

AchievementItem::AchievementItem(const engine::Value& itemTemplate)
    : AchievementRenderer(itemTemplate, CARD_WIDTH, CARD_HEIGHT) {
    if (!_tree) return;
    _inner = group(_tree, "innerContainer");
    // The progress group comes from the tree and not from the inner container, so the two can be
    // treated apart: the inner one is greyed.
    _greyed = _inner;
    _progress = group(_tree, "progressContainer");
    _picture = group(_inner, "pictureContainer");
    if (auto back = group(_inner, "bgContainer")) {
        back->removeChildren(0, -1, true);
        // Black is only the starting colour; commitData sets the record's own on this same quad.
        _background = engine::Quad::create(CARD_WIDTH, CARD_HEIGHT, 0x000000);
        back->addChild(_background);
    }
    _name = textIn(_inner, "name");
    _description = textIn(_inner, "desc");
    _progressText = textIn(_progress, "progressText");
    _progressDescription = textIn(_progress, "desc");
    auto bars = group(_progress, "progress");
    buildBar(bars, BAR_WIDTH, BAR_HEIGHT, BAR_COLOR);
    auto price = group(_progress, "price");
    _reward = textIn(price, "price");
    for (const auto& text : {_name, _description, _progressDescription}) {
        if (!text) continue;
        text->setAutoScale(true);
        text->setHorizontalAlign(engine::HorizontalAlign::Center);
    }
    // The layout's light face loses its thin strokes ("l") at these sizes.
    for (const auto& text : {_description, _progressDescription}) {
        if (!text) continue;
        text->setWordWrap(true);
        text->setFontName(std::string(FontNames::MENU_REGULAR));
    }
    if (_name) _name->setFontName(std::string(FontNames::MENU_TITLE));
    if (_progressText) {
        _progressText->setHorizontalAlign(engine::HorizontalAlign::Center);
        _progressText->setVerticalAlign(engine::VerticalAlign::Center);
    }
    if (_reward) {
        _reward->setFontName(std::string(FontNames::MENU_NUMBERS));
        _reward->setColor(REWARD_COLOR);
        _reward->setHorizontalAlign(engine::HorizontalAlign::Right);
        _reward->setVerticalAlign(engine::VerticalAlign::Top);
    }
    // The amount alone reads as a bare number: the shards' icon stands at the group's right end,
    // the amount's right edge just before it, both at the top of the group as the amount is.
    auto& assets = GameAssetManager::instance();
    if (_reward && price && assets.hasTexture(SHARDS_ICON)) {
        auto icon = engine::Image::create(assets.getTexture(SHARDS_ICON));
        const double box = _reward->width();
        // In a box 120 wide, an icon of 30 stands at x 90 and the text shrinks to 86, so the
        // right-aligned amount ends 4 units before the icon when the text starts at 0. The lower
        // bound of 1 keeps the width positive if the icon is as wide as the box.
        icon->setPosition(box - icon->width(), 0);
        icon->setTouchable(false);
        _reward->setWidth(std::max(1.0, box - icon->width() - ICON_GAP));
        price->addChild(icon);
        _rewardIcon = icon;
    }
    // The reward group stands centred under the bar whatever width the layout gave it.
    if (price && _progress) price->setX((_progress->width() - price->width()) / 2);
    if (_progress) _progress->setVisible(false);
}

// These getters report what the card displays at the moment, and an empty text when the layout has
// no such field.
std::string AchievementItem::nameText() const { return _name ? _name->text() : std::string(); }
std::string AchievementItem::progressText() const { return _progressText ? _progressText->text() : std::string(); }
std::string AchievementItem::rewardText() const { return _reward ? _reward->text() : std::string(); }
bool AchievementItem::showsRewardIcon() const { return _rewardIcon && _rewardIcon->visible(); }
bool AchievementItem::showsDescription() const { return _description && _description->visible(); }
std::uint32_t AchievementItem::backgroundColor() const { return _background ? _background->color() : 0; }

void AchievementItem::commitData() {
    const engine::Value& record = data();
    if (_name) _name->setText(upper(textOf(record, "name")));
    // The last record's badge and fades are thrown away first; otherwise a reused card would stack
    // a new set on the old one.
    if (_picture) _picture->removeChildren(0, -1, true);
    const bool complete = showCompletion(record, BAR_WIDTH);
    if (_description) _description->setVisible(complete);
    const auto progress = AchievementParts::progressOf(record);
    // Three steps out of ten read "3 / 10".
    if (_progressText) _progressText->setText(std::to_string(progress.current) + " / " + std::to_string(progress.required));
    if (_reward) {
        std::string shards;
        const TypeValueList rewards(DataUtils::safeValue(record, "reward"));
        const int at = rewards.indexOf("shards");
        // A reward without shards gives a negative index and leaves the text empty; other kinds of
        // reward are not shown on the card.
        if (at >= 0) shards = amountText(rewards.list()[static_cast<std::size_t>(at)]->value());
        _reward->setText(complete ? std::string() : shards);
        // The icon follows the text, so it disappears both for a complete achievement and for a
        // reward without shards.
        if (_rewardIcon) _rewardIcon->setVisible(!_reward->text().empty());
    }

    // The mask keeps the lower 24 bits, so a stored -1 becomes 0xFFFFFF and a value with bits
    // above the red byte loses them. A record without a colour gives black.
    const std::uint32_t colour = static_cast<std::uint32_t>(DataUtils::intValue(record, "badgeRGB", 0)) & 0xFFFFFF;
    if (_background) _background->setColor(colour);
    if (_badge && _picture) {
        _picture->addChild(_badge);
        const double width = _badge->width();
        // The gradient is optional: where it is not loaded, the badge stands on the plain coloured
        // background.
        auto fade = GameAssetManager::instance().hasTexture("overlayGradientWhite", "common")
                        ? GameAssetManager::instance().getTexture("overlayGradientWhite", "common")
                        : nullptr;
        if (fade) {
            // Mirrored about the badge's top edge it fades upwards; the second fades down from
            // its bottom edge.
            auto above = engine::Image::create(fade);
            auto below = engine::Image::create(fade);
            // Both images go in at index 0, under the badge added before them, and take its width
            // and the background's colour so that the badge's edges blend into the card.
            for (const auto& image : {above, below}) {
                image->setWidth(width);
                image->setColor(colour);
                image->setTextureSmoothing(engine::TextureSmoothing::None);
                _picture->addChildAt(image, 0);
            }
            above->setScaleY(-above->scaleY());
            // The badge's top is at 0 in this group, so its height is where its lower edge lies.
            below->setY(_badge->height());
        }
    }
    // Both fields get the same text whatever the state: one belongs to the progress group, the
    // other is visible only on a complete card.
    const std::string description = textOf(record, "desc");
    if (_description) _description->setText(description);
    if (_progressDescription) _progressDescription->setText(description);
}

}  // namespace vortalis
