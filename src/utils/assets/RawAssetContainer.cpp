/*
 * Shows one picture by asset id, at once or after a raw load that the asset manager announces.
 * create() builds the object and runs start(), which shows the picture, registers a listener and
 * asks for the load, or gives up with a warning. A non-zero listener id is the waiting state;
 * stopWaiting() clears it and may be called again from the handler, dispose() and the destructor.
 * Both tweens run on the menu juggler, fetched anew and tested for null at each use.
 */
#include "utils/assets/RawAssetContainer.h"

#include <cmath>
#include <numbers>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

const std::shared_ptr<engine::Juggler>& menuClock() { return JugglerController::instance().menu(); }

}  // namespace

std::shared_ptr<RawAssetContainer> RawAssetContainer::create(std::string assetId, double width, double height,
                                                             bool preloader, bool fadeIn) {
    auto container = std::make_shared<RawAssetContainer>(std::move(assetId), width, height, fadeIn);
    // start() may call shared_from_this(), which works only once a shared_ptr owns the object, so
    // it cannot run inside the constructor.
    container->start(preloader);
    return container;
}

RawAssetContainer::RawAssetContainer(std::string assetId, double width, double height, bool fadeIn)
    : _assetId(std::move(assetId)), _fadeIn(fadeIn) {
    if (!std::isnan(width) && !std::isnan(height)) {
        setSize(width, height);
        _sizeSet = true;
    }
}

RawAssetContainer::~RawAssetContainer() { stopWaiting(); }

bool RawAssetContainer::isAvailable(std::string_view assetId) {
    auto& assets = GameAssetManager::instance();
    if (assetId.empty()) return false;
    if (assets.hasTexture(assetId)) return true;
    auto common = assets.assetManager(GameAssetManager::COMMON);
    return common && common->findRawAssetPath(assetId).has_value();
}

void RawAssetContainer::start(bool preloader) {
    auto& assets = GameAssetManager::instance();
    _assetsLifetime = assets.lifetime();
    if (assets.hasTexture(_assetId)) {
        showPicture();
        return;
    }
    std::optional<std::string> path;
    if (auto common = assets.assetManager(GameAssetManager::COMMON)) path = common->findRawAssetPath(_assetId);
    if (!path) {
        Debug::warning("RawAssetContainer: no picture \"" + _assetId + "\" is loaded or listed to load.");
        return;
    }
    if (preloader) showSpinner();
    std::weak_ptr<RawAssetContainer> weak = std::static_pointer_cast<RawAssetContainer>(shared_from_this());
    // Registered before the load is asked for: an id listed already is announced inside
    // loadRawAsset() itself, and a listener added afterwards would miss it.
    _listener = assets.addEventListener(GameAssetManager::LOAD_RAW_ASSET_COMPLETE, [weak](engine::Event&) {
        if (auto container = weak.lock()) container->onLoadRawAssetCompleteHandler();
    });
    // An id asked for before is announced at once and not loaded twice.
    assets.loadRawAsset(_assetId, *path, {}, true);
}

void RawAssetContainer::onLoadRawAssetCompleteHandler() {
    if (!isWaiting()) return;
    // The announcement names no picture: each waiting container looks for its own.
    if (!GameAssetManager::instance().hasTexture(_assetId)) return;
    stopWaiting();
    hideSpinner();
    showPicture();
}

void RawAssetContainer::showPicture() {
    auto texture = GameAssetManager::instance().getTexture(_assetId);
    if (!texture) return;
    _picture = engine::Image::create(texture);
    _picture->setTouchable(false);
    addChild(_picture);
    if (!_sizeSet) setSize(texture->width(), texture->height());
    if (!_fadeIn) return;
    _picture->setAlpha(0);
    // Without a juggler nothing would advance the fade and the picture would stay at alpha 0, so
    // the other branch shows it in full.
    if (const auto& clock = menuClock()) {
        _fadeTween = engine::Tween::create(_picture, FADE_TIME);
        _fadeTween->fadeTo(1);
        clock->add(_fadeTween);
    } else {
        _picture->setAlpha(1);
    }
}

void RawAssetContainer::showSpinner() {
    auto texture = GameAssetManager::instance().getTexture("loader_0001", GameAssetManager::COMMON);
    if (!texture) return;
    _spinner = engine::Image::create(texture);
    _spinner->setColor(SPINNER_TINT);
    // With the pivot at the texture's centre the rotation turns the spinner in place, and half the
    // container's size as position centres it.
    _spinner->setPivotX(texture->width() / 2);
    _spinner->setPivotY(texture->height() / 2);
    _spinner->setTouchable(false);
    // Has to come before the position below, which reads width() and height(). _sizeSet stays
    // false, so showPicture() can still replace this size by the picture's own.
    if (!_sizeSet) setSize(texture->width(), texture->height());
    _spinner->setPosition(width() / 2, height() / 2);
    addChild(_spinner);
    if (const auto& clock = menuClock()) {
        _spinnerTween = engine::Tween::create(_spinner, SPINNER_TURN_TIME);
        // 5400 degrees are 15 full turns, 30 pi or about 94.2 radians, in 10.5 s: 0.7 s a turn on
        // average. A whole number of turns ends at an angle that looks like 0, so a repeat shows
        // no jump.
        _spinnerTween->animate("rotation", SPINNER_TURN_DEGREES * std::numbers::pi / 180);
        _spinnerTween->setRepeatCount(SPINNER_REPEATS);
        clock->add(_spinnerTween);
    }
}

void RawAssetContainer::hideSpinner() {
    if (_spinnerTween) {
        if (const auto& clock = menuClock()) clock->remove(_spinnerTween);
        _spinnerTween.reset();
    }
    if (_spinner) {
        _spinner->removeFromParent(true);
        _spinner.reset();
    }
}

void RawAssetContainer::stopWaiting() {
    if (!_listener) return;
    // The asset manager may be gone already (a reset in tests, the end of the program).
    if (!_assetsLifetime.expired()) GameAssetManager::instance().removeEventListener(_listener);
    _listener = 0;
}

void RawAssetContainer::dispose() {
    // Waiting ends first, so that no later announcement puts a new picture into a disposed
    // container.
    stopWaiting();
    _picture.reset();
    if (_fadeTween) {
        if (const auto& clock = menuClock()) clock->remove(_fadeTween);
        _fadeTween.reset();
    }
    hideSpinner();
    engine::LayoutGroup::dispose();
}

}  // namespace vortalis
