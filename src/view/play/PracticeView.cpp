/*
 * Fills the root with two tiles of equal width side by side, each centred in a clipping group of
 * its own. The base class calls layoutTiles() again on each resize with an emptied root, so
 * nothing is kept here between calls.
 */
#include "view/play/PracticeView.h"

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

void PracticeView::layoutTiles(engine::LayoutGroup& root, double width, double height) {
    auto layout = std::make_shared<engine::HorizontalLayout>();
    layout->setGap(TILE_GAP);
    layout->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
    layout->setVerticalAlign(engine::VerticalLayoutAlign::Middle);
    root.setLayout(layout);
    // Two tiles and three gaps fill the width: at 1200 each tile is (1200 - 72) / 2 = 564.
    const double tileWidth = std::max(0.0, (width - 3 * TILE_GAP) / 2);
    // A stage lower than TILE_HEIGHT shrinks the tile to fit: 280 high gives 280, 700 high gives
    // 320.
    const double tileHeight = std::min(TILE_HEIGHT, height);
    struct TileRow {
        std::string_view style, label, details, event;
    };
    const TileRow rows[] = {
        {ThemeNames::TIMED_MODE_PRACTICE_TILE_BUTTON, "BUTTON-TIMED-PRACTICE", "BUTTON-TIMED-PRACTICE-DETAILS", TIMED},
        {ThemeNames::MOVES_MODE_PRACTICE_TILE_BUTTON, "BUTTON-MOVES-PRACTICE", "BUTTON-MOVES-PRACTICE-DETAILS", MOVES},
    };
    // The array order is the order on screen and in tiles(). The handler copies the event name,
    // because the array is gone by the time a tile is pressed.
    for (const auto& tileRow : rows) {
        auto group = engine::LayoutGroup::create();
        group->setLayout(std::make_shared<engine::AnchorLayout>());
        group->setClipContent(true);
        auto tile = makeTile(tileRow.style, tileRow.label, tileRow.details,
                             [this, event = std::string(tileRow.event)] { dispatchEventWith(event); }, tileWidth,
                             tileHeight);
        tile->setMaxHeight(height);
        auto centred = std::make_shared<engine::AnchorLayoutData>();
        centred->setHorizontalCenter(0);
        centred->setVerticalCenter(0);
        tile->setLayoutData(centred);
        group->addChild(tile);
        root.addChild(group);
    }
}

}  // namespace vortalis
