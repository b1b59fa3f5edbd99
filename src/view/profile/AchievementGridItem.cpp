/*
 * Fits an achievement's badge into a fixed square tile and refills that tile for each new record.
 * The constructor empties the layout's background group, secures a tile and builds the bar;
 * commitData clears the old badge, lets the inherited showCompletion handle the record's state and
 * then centres the badge in the background group.
 */
#include "view/profile/AchievementGridItem.h"

#include "engine/display/Mesh.h"
#include "engine/display/filters/ColorMatrixFilter.h"
#include "minigames/LayoutHelper.h"
#include "utils/DataUtils.h"
#include "view/profile/AchievementParts.h"

namespace vortalis {

using AchievementParts::group;

std::shared_ptr<AchievementGridItem> AchievementGridItem::create(const engine::Value& itemTemplate) {
    return std::make_shared<AchievementGridItem>(itemTemplate);
}

AchievementGridItem::AchievementGridItem(const engine::Value& itemTemplate)
    : AchievementRenderer(itemTemplate, BACK_SIZE, BACK_SIZE) {
    // Wide screens give the grid less height than the 4:3 layout was drawn for.
    if (LayoutHelper::getAspectRatio() != "4:3") setScale(1 - 0.1 * LayoutHelper::getAspectRatioModifier());
    if (!_tree) return;
    _background = group(_tree, "background");
    if (_background) _background->removeChildren(0, -1, true);
    // The layout's framed tile; a plain dark square where the art is missing.
    _tile = _tree->getChildByName("tile");
    // Only a real image counts as the framed tile. Another object under that name is removed, and
    // the square takes over its name and goes to index 0, beneath the rest of the tree.
    if (!dynamic_cast<engine::Image*>(_tile.get())) {
        if (_tile) _tile->removeFromParent(true);
        auto square = engine::Quad::create(BACK_SIZE, BACK_SIZE, 0x17142A);
        if (_background) square->setPosition(_background->x(), _background->y());
        square->setName("tile");
        _tree->addChildAt(square, 0);
        _tile = square;
    }
    // The part to grey is the group that holds the badge; the tile and the bar are looked up
    // separately from the tree.
    _greyed = _background;
    _progress = group(_tree, "progress");
    if (_progress) {
        buildBar(_progress, BAR_WIDTH, BAR_HEIGHT, BAR_COLOR);
        _progress->setVisible(false);
    }
}

void AchievementGridItem::commitData() {
    // A reused item still holds the previous record's badge, so the group is emptied before the
    // new one is added.
    if (_background) _background->removeChildren(0, -1, true);
    showCompletion(data(), BAR_WIDTH);
    if (_badge && _background) {
        _badge->setScale(0.5);
        // Centred on the tile.
        const double tileX = _tile ? _tile->x() : _background->x();
        const double tileY = _tile ? _tile->y() : _background->y();
        // The scale is set beforehand because the width read here must be the reduced one.
        // Subtracting the background's position turns tree coordinates into the group's own: with
        // the tile at x 10, the background at 4 and a badge 100 wide, x is 10 + 24 - 4 = 30.
        _badge->setPosition(tileX + (BACK_SIZE - _badge->width()) / 2 - _background->x(),
                            tileY + (BACK_SIZE - _badge->height()) / 2 - _background->y());
        _background->addChild(_badge);
    }
}

}  // namespace vortalis
