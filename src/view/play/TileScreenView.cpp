/*
 * Keeps a backdrop and a root container, and rebuilds the tiles in that root whenever the screen
 * is sized. createView() makes both and runs the first layout; updateToScreenRatio() empties the
 * root, has the subclass fill it through layoutTiles() and makeTile(), then hands the new tiles to
 * the keyboard navigation. clean() drops it all, after which a late resize finds no root and
 * returns.
 */
#include "view/play/TileScreenView.h"

#include <algorithm>

#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/ui/layout/AnchorLayout.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/assets/GameAssetManager.h"
#include "view/common/TwoLabelsButton.h"

namespace vortalis {

void TileScreenView::createView() {
    // The menu's backdrop, dimmed so the tiles stand out.
    if (auto picture = GameAssetManager::instance().getTexture("splashArtGroupShot")) {
        _backdrop = engine::Image::create(picture);
        _backdrop->setAlpha(0.45);
        addChild(_backdrop);
    }
    _root = engine::LayoutGroup::create();
    addChild(_root);
    updateToScreenRatio();
}

void TileScreenView::updateToScreenRatio(bool) {
    if (!_root) return;
    // The navigation lets go of the old tiles before they are disposed with the root's children.
    _keys.clean();
    _tiles.clear();
    _root->removeChildren(0, -1, true);
    const double hud = LayoutHelper::getMainHudWidth();
    const double width = LayoutHelper::getStageWidth() - hud;
    const double height = LayoutHelper::getStageHeight();
    if (_backdrop) {
        // The larger ratio covers the stage without bare edges. A 1000 x 500 picture on a 1200 x
        // 800 stage gets max(1.2, 1.6) = 1.6, so it is 1600 x 800 and overhangs in width.
        const double cover = std::max(LayoutHelper::getStageWidth() / _backdrop->texture()->width(),
                                      height / _backdrop->texture()->height());
        _backdrop->setScale(cover);
    }
    _root->setX(hud);
    _root->setSize(width, height);
    _root->setClipContent(true);
    layoutTiles(*_root, width, height);
    _root->validate();
    attachKeys();
}

std::shared_ptr<TwoLabelsButton> TileScreenView::makeTile(std::string_view styleName, std::string_view labelKey,
                                                          std::string_view detailsKey, std::function<void()> onPress,
                                                          double width, double height) {
    auto tile = TwoLabelsButton::create(Text::byKey(labelKey));
    tile->setStyleName(styleName);
    tile->setLabel2(Text::byKey(detailsKey));
    tile->setSize(width, height);
    tile->setMaxLabelWidth(width - 2 * TILE_GAP);
    // The details line wraps inside the tile rather than running past its edges.
    tile->validate();
    if (const auto& details = tile->label2TextRenderer()) {
        details->setMaxWidth(width - 2 * TILE_GAP);
        // Centred by its wrapped width, and lifted with the title so the pair sits in the
        // tile's middle: the small tiles are too short for the details below a centred title.
        details->validate();
        // Both labels rise by half the details' height: details 40 high move the pair up by 20.
        // The height is right only after the validation above, as wrapping decides it.
        const double lift = details->height() / 2;
        tile->setLabelOffsetY(tile->labelOffsetY() - lift);
        tile->setLabel2OffsetY(tile->label2OffsetY() - lift);
        tile->invalidate(engine::Control::INVALIDATION_FLAG_LAYOUT);
        tile->validate();
    }
    // The weak token lets a press that arrives after the view is gone do nothing.
    std::weak_ptr<bool> alive = aliveToken();
    tile->addEventListener(engine::Event::TRIGGERED, [alive, onPress = std::move(onPress)] {
        if (alive.lock() && onPress) onPress();
    });
    _tiles.push_back(tile);
    return tile;
}

// The navigation needs a stage. Without one, a single listener waits for it, and the check on
// _stageListener keeps repeated resizes from adding more; once on stage it attaches whatever tiles
// are current.
void TileScreenView::attachKeys() {
    if (auto* onStage = stage()) {
        _keys.attach(*onStage, _root);
        _keys.setButtons({_tiles.begin(), _tiles.end()});
        return;
    }
    if (_stageListener) return;
    _stageListener = addEventListener(engine::Event::ADDED_TO_STAGE, [this] {
        removeEventListener(_stageListener);
        _stageListener = 0;
        if (_root) attachKeys();
    });
}

void TileScreenView::clean() {
    _keys.clean();
    if (_stageListener) removeEventListener(_stageListener);
    _stageListener = 0;
    _tiles.clear();
    _root.reset();
    _backdrop.reset();
    BaseView::clean();
}

}  // namespace vortalis
