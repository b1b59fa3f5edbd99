/*
 * Draws the loading screen and moves its progress bar as NEXT_STEP events come in over the bus.
 * The constructor subscribes at once, createPreloader() builds the picture, bar, logo and spinner,
 * and each event then adds to a step count that is turned into a bar width. clean() ends the
 * subscription, stops the spinner's tween and lets go of the display objects.
 */
#include "view/preloader/MainLoaderView.h"

#include <algorithm>
#include <cmath>

#include "config/AppConstants.h"
#include "config/ApplicationVersion.h"
#include "config/FontNames.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "utils/assets/GameAssetManager.h"
#include "view/common/LoaderSpinner.h"

namespace vortalis {

MainLoaderView::MainLoaderView() {
    _nextStepListener = CustomEventDispatcher::instance().addEventListener(
        NEXT_STEP, [this, alive = std::weak_ptr<bool>(aliveToken())](engine::Event& event) {
            // The lambda holds a raw this, so the weak token is checked first and the event is
            // ignored once it has expired.
            if (alive.lock()) onNextStepHandler(event);
        });
}

MainLoaderView::~MainLoaderView() { stopListening(); }

// May be called repeatedly, as both clean() and the destructor do: a listener id of 0 means that
// nothing is subscribed.
void MainLoaderView::stopListening() {
    if (_nextStepListener == 0) return;
    CustomEventDispatcher::instance().removeEventListener(_nextStepListener);
    _nextStepListener = 0;
}

void MainLoaderView::createPreloader(const engine::Value& data) {
    const int w = LayoutHelper::getStageWidth();
    const int h = LayoutHelper::getStageHeight();
    const engine::Value* steps = data.find("steps");
    // A missing or zero "steps" falls back to the default, and the next line does the same for a
    // negative one, so the ratio is not computed with a bad divisor.
    _steps = steps && steps->toInt32() != 0 ? steps->toInt32() : DEFAULT_STEPS;
    if (_steps < 0) _steps = DEFAULT_STEPS;
    _barWidth = w;

    // Children are added from back to front: the black ground, the splash, the version text, the
    // bar and its fill, the logo and last the spinner.
    addChild(engine::Quad::create(w, h, 0x000000));
    if (auto splash = GameAssetManager::instance().getTexture("splash", GameAssetManager::COMMON)) {
        _picture = engine::Image::create(splash);
        // Truncated to whole units, also when the picture is larger than the stage and the offset
        // turns negative.
        _picture->setPosition(std::trunc((w - _picture->width()) / 2), std::trunc((h - _picture->height()) / 2));
        addChild(_picture);
    }
    if (AppConstants::platform != AppConstants::PLATFORM_STEAM) {
        engine::TextFormat format;
        format.font = std::string(FontNames::ARIAL);
        format.size = 18;
        format.color = FontNames::COLOR_WHITE;
        format.horizontalAlign = engine::HorizontalAlign::Right;
        _versionText = engine::TextField::create(260, 28, "version: " + std::string(ApplicationVersion::version), format);
        _versionText->setPosition(w - 320, h - BAR_HEIGHT - 30);
        addChild(_versionText);
    }
    auto bar = engine::Quad::create(_barWidth, BAR_HEIGHT, 0x000000);
    bar->setPosition((w - _barWidth) / 2, h - BAR_HEIGHT);
    addChild(bar);
    // One unit wide, so that its scale is its width in units.
    _progress = engine::Quad::create(1, BAR_HEIGHT, BAR_COLOR);
    _progress->setPosition(bar->x(), bar->y());
    // Starts empty; onNextStepHandler() widens it.
    _progress->setScaleX(0);
    addChild(_progress);

    if (auto logo = GameAssetManager::instance().getTexture("preloaderLogo", GameAssetManager::COMMON)) {
        _logo = engine::Image::create(logo);
        _logo->setPosition(17, 18);
        // On a 4:3 stage the logo keeps its full size. Elsewhere it shrinks with the modifier: at
        // 0.5 the scale is 1 - 0.28 * 0.5 = 0.86, with the pivot at the top left so that the
        // corner stays at 17, 18.
        if (LayoutHelper::getAspectRatio() != LayoutHelper::RATIO_4_3) {
            _logo->setPivot(0, 0);
            _logo->setScale(1 - 0.28 * LayoutHelper::getAspectRatioModifier());
        }
        addChild(_logo);
    }
    if (AppConstants::platform != AppConstants::PLATFORM_MOBILE) {
        _spinner = LoaderSpinner::makeImage("loader");
        if (_spinner) {
            _spinner->setPosition(LayoutHelper::getCenterX(), LayoutHelper::getCenterY());
            addChild(_spinner);
            _spinnerTween = LoaderSpinner::spin(_spinner, 5400, 10.5, 5);
        }
    }
}

// Steps are counted even before the bar exists, so that early events are included in the width set
// by the first event after createPreloader().
void MainLoaderView::onNextStepHandler(engine::Event& event) {
    const engine::Value& data = event.data();
    int advance = 1;
    // Only a positive whole number below 1e6 is taken as the advance; 3 adds three steps, while
    // 2.5, 0, -1 or a non-number adds one.
    if (data.isNumber() && std::trunc(data.number()) == data.number() && data.number() > 0 && data.number() < 1e6) {
        advance = static_cast<int>(data.number());
    }
    // The cap keeps the sum well inside the range of int however many events arrive.
    _stepsDone = std::min(_stepsDone + advance, 1000000);
    if (!_progress || _steps <= 0) return;
    // With 8 steps, 3 done and a bar 1001 wide, the ratio is 0.375 and the fill becomes 375 units
    // after truncation. Extra steps leave the bar full at 1.0.
    const double ratio = std::min(1.0, static_cast<double>(_stepsDone) / _steps);
    _progress->setScaleX(std::trunc(ratio * _barWidth));
}

double MainLoaderView::progressWidth() const { return _progress ? _progress->width() : 0; }

void MainLoaderView::updateToScreenRatio(bool) {
    // Before createPreloader() has added anything there is nothing to size.
    if (numChildren() == 0) return;
    setWidth(LayoutHelper::getStageWidth());
    setHeight(LayoutHelper::getStageHeight());
}

void MainLoaderView::clean() {
    stopListening();
    BaseView::clean();
    if (_spinnerTween) {
        // Removed from the root clock, which would otherwise still hold the tween and its image.
        if (const auto& clock = LoaderSpinner::rootClock()) clock->remove(_spinnerTween);
        _spinnerTween.reset();
    }
    _spinner.reset();
    _picture.reset();
    _logo.reset();
    // From here on progressWidth() returns 0.
    _progress.reset();
    _versionText.reset();
}

}  // namespace vortalis
