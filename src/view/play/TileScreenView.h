#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "view/base/BaseView.h"
#include "view/mainMenu/MenuKeyNavigation.h"

namespace engine {
class Image;
class LayoutGroup;
}

namespace vortalis {

class TwoLabelsButton;

// A screen of mode tiles right of the main side bar: the root container spans the stage less
// the side bar's 86 units, clips, and is laid out anew on every resize, the tiles built afresh
// each time so that the screen always holds one set. The tiles are reached by keyboard too.
class TileScreenView : public BaseView {
public:
    static constexpr double TILE_GAP = 24;

    void createView();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    const std::shared_ptr<engine::LayoutGroup>& rootContainer() const { return _root; }
    // The tiles of the current layout, in building order.
    const std::vector<std::shared_ptr<TwoLabelsButton>>& tiles() const { return _tiles; }
    const MenuKeyNavigation& keys() const { return _keys; }

protected:
    // Fills the root container with this screen's tiles (it is empty and sized to the screen).
    virtual void layoutTiles(engine::LayoutGroup& root, double width, double height) = 0;
    // A tile titled and described by the two text keys, pressed through `onPress`; kept in
    // `tiles` in the order made.
    std::shared_ptr<TwoLabelsButton> makeTile(std::string_view styleName, std::string_view labelKey,
                                              std::string_view detailsKey, std::function<void()> onPress,
                                              double width, double height);

private:
    void attachKeys();

    std::shared_ptr<engine::Image> _backdrop;
    std::shared_ptr<engine::LayoutGroup> _root;
    std::vector<std::shared_ptr<TwoLabelsButton>> _tiles;
    MenuKeyNavigation _keys;
    engine::ListenerId _stageListener = 0;
};

}  // namespace vortalis
