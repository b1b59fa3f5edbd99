/*
 * Builds the play screen as two rows that share the height the base class passes in. The bottom
 * row has a fixed tile height and is laid out first; the top row then takes what is left above it.
 * Tiles come from makeTile(), which also records them for the keyboard, so the order of the calls
 * here is the order of tiles(). Each tile's press raises its event name on the view, without data.
 */
#include "view/play/PlayView.h"

#include <algorithm>
#include <memory>
#include <string>

#include "config/ThemeNames.h"
#include "engine/ui/layout/AnchorLayout.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "view/common/TwoLabelsButton.h"

namespace vortalis {

namespace {

// A centred row with a full gap between tiles and at both sides, but half a gap above and below,
// so two stacked rows are again one full gap apart.
std::shared_ptr<engine::LayoutGroup> row() {
    auto group = engine::LayoutGroup::create();
    auto layout = std::make_shared<engine::HorizontalLayout>();
    layout->setGap(TileScreenView::TILE_GAP);
    layout->setPaddingLeft(TileScreenView::TILE_GAP);
    layout->setPaddingRight(TileScreenView::TILE_GAP);
    layout->setPaddingTop(TileScreenView::TILE_GAP / 2);
    layout->setPaddingBottom(TileScreenView::TILE_GAP / 2);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    layout->setVerticalAlign(engine::VerticalLayoutAlign::Middle);
    group->setLayout(layout);
    return group;
}

}  // namespace

void PlayView::layoutTiles(engine::LayoutGroup& root, double width, double height) {
    root.setLayout(std::make_shared<engine::AnchorLayout>());
    // Two tiles leave three gaps, three tiles leave four. At width 1200 the top tiles are (1200 -
    // 72) / 2 = 564 wide and three bottom tiles are (1200 - 96) / 3 = 368.
    const double tileWidth = std::max(0.0, (width - 3 * TILE_GAP) / 2);
    const double bottomWidth = _trialsEnabled ? std::max(0.0, (width - 4 * TILE_GAP) / 3) : tileWidth;

    auto bottom = row();
    auto bottomData = std::make_shared<engine::AnchorLayoutData>();
    bottomData->setBottom(0);
    bottomData->setLeft(0);
    bottomData->setRight(0);
    bottom->setLayoutData(bottomData);
    // The row pads 12 above and 12 below, so a tile of 170 - 24 = 146 brings it to
    // BOTTOM_ROW_HEIGHT.
    const double bottomTile = BOTTOM_ROW_HEIGHT - TILE_GAP;
    // The returned handler outlives this call, so it keeps the name as its own string.
    auto emit = [this](std::string_view name) {
        return [this, event = std::string(name)] { dispatchEventWith(event); };
    };
    bottom->addChild(makeTile(ThemeNames::LEARN_MODE_TILE_BUTTON, "BUTTON-LEARN", "BUTTON-LEARN-DETAILS", emit(LEARN),
                              bottomWidth, bottomTile));
    if (_trialsEnabled)
        bottom->addChild(makeTile(ThemeNames::PRACTICE_MODE_TILE_BUTTON, "BUTTON-TRIALS", "BUTTON-TRIALS-DETAILS",
                                  emit(TRIALS), bottomWidth, bottomTile));
    bottom->addChild(makeTile(ThemeNames::PRACTICE_MODE_TILE_BUTTON, "BUTTON-PRACTICE", "BUTTON-PRACTICE-DETAILS",
                              emit(PRACTICE), bottomWidth, bottomTile));
    root.addChild(bottom);
    // The bottom row's height must be known before the top row is anchored to it.
    root.validate();

    auto top = row();
    top->setClipContent(true);
    auto topData = std::make_shared<engine::AnchorLayoutData>();
    topData->setTop(0);
    topData->setLeft(0);
    topData->setRight(0);
    topData->setBottom(0);
    // Ties the top row's lower edge to the bottom row instead of the root's edge.
    topData->setBottomAnchorDisplayObject(bottom);
    top->setLayoutData(topData);
    // With height 700 and a bottom row of 170 this gives 700 - 170 - 24 = 506; the gap taken off
    // is the row's own padding.
    const double topTile = std::max(0.0, height - bottom->height() - TILE_GAP);
    auto timed = makeTile(ThemeNames::TIMED_MODE_TILE_BUTTON, "BUTTON-TIMED", "BUTTON-TIMED-PLAY-DETAILS", emit(TIMED),
                          tileWidth, topTile);
    auto moves = makeTile(ThemeNames::MOVES_MODE_TILE_BUTTON, "BUTTON-MOVES", "BUTTON-MOVES-PLAY-DETAILS", emit(MOVES),
                          tileWidth, topTile);
    for (const auto& tile : {timed, moves}) {
        tile->setMaxHeight(height - bottom->height());
        top->addChild(tile);
    }
    root.addChild(top);
}

}  // namespace vortalis
