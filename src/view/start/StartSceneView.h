#pragma once

#include <memory>

#include "view/base/BaseView.h"

namespace engine {
class Image;
class Tween;
}  // namespace engine

namespace vortalis {

// The start scene: the group-shot picture with a spinner that turns without end, shown after
// a logout, after the switch to the HD assets and by the promotion flow.
class StartSceneView : public BaseView {
public:
    StartSceneView();
    void createView();
    void clean() override;

    const std::shared_ptr<engine::Image>& spinner() const { return _spinner; }
    const std::shared_ptr<engine::Sprite>& container() const { return _container; }

private:
    void stopSpinner();

    std::shared_ptr<engine::Sprite> _container;
    std::shared_ptr<engine::Image> _spinner;
    std::shared_ptr<engine::Tween> _spinnerTween;
};

}  // namespace vortalis
