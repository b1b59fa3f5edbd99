#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class Juggler;
class Tween;
}  // namespace engine

namespace vortalis {

class BaseView;

// The root of the display tree: the main layer (a plain BaseView) holding the ten named layers
// in their fixed stacking order, and the spinning loader above all of them.
//
// Layer names outside the ten give no layer, and adding to, removing from, showing or hiding
// such a layer does nothing. The loader turns on the root clock (given to the view, the display
// framework's own), so it keeps turning whatever the named clocks do; it is either hidden (no
// parent, no tween) or shown, and showing always passes through hidden first, so at most one
// spins.
class GameView : public engine::Sprite {
public:
    static constexpr double LOADER_X = 512;
    static constexpr double LOADER_Y = 384;
    static constexpr double LOADER_TURN_TIME = 3.5;
    static constexpr double LOADER_TURN_DEGREES = 1800;

    GameView();

    // Creates the ten layers once; later calls do nothing.
    void initLayers();
    std::shared_ptr<engine::DisplayObjectContainer> getLayerByName(std::string_view layerName) const;
    // Adds the view as the top child of the layer (a view already there moves to the top).
    void addViewToLayer(std::string_view layerName, const std::shared_ptr<BaseView>& view);
    // Removes the view from the layer without disposing it.
    void removeViewFromLayer(std::string_view layerName, const std::shared_ptr<BaseView>& view);
    void hideLayer(std::string_view layerName);
    void showLayer(std::string_view layerName);
    void hideAllLayers();
    void showAllLayers();
    // Called after every stage resize, before the bus event "resize"; nothing to do.
    void fitToScreenSize() {}

    const std::shared_ptr<BaseView>& mainLayer() const { return _mainLayer; }

    // The clock the loader turns on (the display framework's root clock); without one the
    // loader shows but does not turn.
    void setRootClock(std::shared_ptr<engine::Juggler> rootClock) { _rootClock = std::move(rootClock); }
    void showLoader();
    void hideLoader();
    const std::shared_ptr<engine::Image>& loaderImage() const { return _loaderImage; }
    const std::shared_ptr<engine::Tween>& loaderTween() const { return _loaderTween; }

private:
    std::shared_ptr<BaseView> _mainLayer;
    std::map<std::string, std::shared_ptr<engine::DisplayObjectContainer>, std::less<>> _layers;
    std::shared_ptr<engine::Juggler> _rootClock;
    std::shared_ptr<engine::Image> _loaderImage;
    std::shared_ptr<engine::Tween> _loaderTween;
};

}  // namespace vortalis
