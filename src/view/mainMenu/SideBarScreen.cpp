/*
 * Creates a faint backdrop that takes no touches, then sizes it and the layout to the current
 * stage, so `fit` has to run again whenever the stage size changes.
 */
#include "view/mainMenu/SideBarScreen.h"

#include <algorithm>

#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "minigames/LayoutHelper.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis::SideBarScreen {

std::shared_ptr<engine::Image> addBackdrop(engine::DisplayObjectContainer& view) {
    auto picture = GameAssetManager::instance().getTexture("splashArtGroupShot");
    if (!picture) return nullptr;
    auto backdrop = engine::Image::create(picture);
    backdrop->setAlpha(0.3);
    backdrop->setTouchable(false);
    view.addChild(backdrop);
    return backdrop;
}

void fit(engine::LayoutGroup& layout, engine::Image* backdrop) {
    const double hud = LayoutHelper::getMainHudWidth();
    if (backdrop && backdrop->texture()) {
        // The larger ratio leaves no gap: a 1000 x 750 picture on a 1600 x 900 stage gives 1.6 and
        // 1.2, so it is drawn at 1600 x 1200 and overflows in height.
        const double cover = std::max(LayoutHelper::getStageWidth() / backdrop->texture()->width(),
                                      LayoutHelper::getStageHeight() / backdrop->texture()->height());
        backdrop->setScale(cover);
    }
    layout.setX(hud);
    layout.setSize(LayoutHelper::getStageWidth() - hud, LayoutHelper::getStageHeight());
    layout.validate();
}

}  // namespace vortalis::SideBarScreen
