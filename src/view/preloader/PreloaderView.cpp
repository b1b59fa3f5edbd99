/*
 * Builds a black cover with a picture or a standing figure and a spinner, fades it in and out, and
 * takes it down again. Two clocks are involved: the spinner turns on the loader's root clock and
 * the fades run on the menu juggler, so clean has to release both. createPreloader comes first,
 * then the fades, and clean last.
 */
#include "view/preloader/PreloaderView.h"

#include "config/AppConstants.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetManager.h"
#include <cmath>

#include "engine/display/Mesh.h"
#include "minigames/LayoutHelper.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "view/common/LoaderSpinner.h"

namespace vortalis {

namespace {
constexpr double FADE_DELAY = 0.6;
constexpr double FADE_TIME = 1;
// A figure's feet stand this far above the cover's bottom edge; the group shot behind it dims.
constexpr double FIGURE_GROUND_MARGIN = 8;
constexpr double FIGURE_BACKDROP_ALPHA = 0.35;
}  // namespace

void PreloaderView::createPreloader(const engine::Value& data) {
    const int w = LayoutHelper::getStageWidth();
    const int h = LayoutHelper::getStageHeight();
    addChild(engine::Quad::create(w, h, 0x000000));
    // Reset at the start of the call, so that the latest data decides: a flag from an earlier
    // cover does not carry over to this one.
    _clearBg = false;
    if (auto picture = data.native<engine::Image>()) {
        _picture = picture;
    } else if (auto image = data.get("image").native<engine::Image>()) {
        _picture = image;
        const engine::Value clear = data.get("clearBg");
        _clearBg = clear.isBoolean() && clear.boolean();
    } else if (auto texture = GameAssetManager::instance().getTexture("splashArtGroupShot")) {
        _picture = engine::Image::create(texture);
    }
    if (_picture) {
        // Centres by height and leaves x alone: a picture 1024 high on a stage 768 high gets y
        // -128 and loses 128 units at the top and at the bottom.
        _picture->setY((h - _picture->height()) / 2);
        addChild(_picture);
    }
    if (auto figure = data.native<engine::DisplayObject>()) {
        // A figure stands on the middle of its bottom edge (the hero going into battle): it
        // comes off the screen it stood on and stands on the cover's lower middle, in front of
        // the dimmed group shot and below the spinner.
        if (_picture) _picture->setAlpha(FIGURE_BACKDROP_ALPHA);
        figure->removeFromParent();
        figure->setAlpha(1);
        figure->setPosition(std::trunc(w / 2.0), h - FIGURE_GROUND_MARGIN);
        addChild(figure);
        _figure = figure;
    }
    if (AppConstants::platform != AppConstants::PLATFORM_MOBILE) {
        // An earlier call's tween leaves the clock first, since the member is overwritten below
        // and clean could then no longer reach it.
        if (_spinnerTween) {
            if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(_spinnerTween);
        }
        _spinner = LoaderSpinner::makeImage("loader_0001");
        if (_spinner) {
            _spinner->setPosition(LayoutHelper::getCenterX(), LayoutHelper::getCenterY());
            addChild(_spinner);
            _spinnerTween = LoaderSpinner::spin(_spinner, 5400, 10.5, 5);
        }
    }
}

// Without a menu juggler the change is immediate and "fadeComplete" is raised before the call
// returns, so a listener has to be in place before fadeOut. With one, the event comes after 0.6 +
// 1 = 1.6 s.
void PreloaderView::fade(double alpha, bool announce) {
    const auto& menu = JugglerController::instance().menu();
    auto self = std::static_pointer_cast<PreloaderView>(shared_from_this());
    if (!menu) {
        setAlpha(alpha);
        if (announce) dispatchEventWith(FADE_COMPLETE);
        return;
    }
    auto tween = engine::Tween::create(self, FADE_TIME);
    tween->setDelay(FADE_DELAY);
    tween->fadeTo(alpha);
    if (announce) {
        // The callback holds the view weakly: it does not itself keep the view alive, and raises
        // nothing once the view is gone.
        std::weak_ptr<PreloaderView> weak = self;
        tween->onComplete([weak] {
            if (auto view = weak.lock()) view->dispatchEventWith(FADE_COMPLETE);
        });
    }
    menu->add(tween);
}

void PreloaderView::fadeIn() { fade(1, false); }

void PreloaderView::fadeOut() { fade(0, true); }

void PreloaderView::clean() {
    if (_clearBg) {
        if (auto store = GameAssetManager::instance().assetManager(GameAssetManager::NOT_CACHED)) store->purge();
    }
    if (_spinnerTween) {
        if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(_spinnerTween);
        _spinnerTween.reset();
    }
    if (const auto& menu = JugglerController::instance().menu()) menu->removeTweens(this);
    BaseView::clean();
    _picture.reset();
    _figure.reset();
    _spinner.reset();
}

}  // namespace vortalis
