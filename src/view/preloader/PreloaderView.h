#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "view/base/BaseView.h"

namespace engine {
class DisplayObject;
class Image;
class Tween;
}  // namespace engine

namespace vortalis {

// The cover between scenes: a black screen with a picture (the chosen hero, or the background
// of the battle-result screen) and a spinner (not on phones). It ignores stage resizes. Each
// createPreloader with data puts another black screen and picture over the earlier ones.
class PreloaderView : public BaseView {
public:
    static constexpr std::string_view FADE_COMPLETE = "fadeComplete";
    static constexpr std::string_view CHANGE_TIPS = "changeTips";

    // The data: a picture (engine::Image as a native value), or {image: picture, clearBg}, or a
    // figure standing on its bottom middle (engine::DisplayObject as a native value) over the
    // group shot.
    void createPreloader(const engine::Value& data);
    // After 0.6 s, to opaque or to transparent over 1 s on the menu clock; the fade out ends by
    // raising "fadeComplete".
    void fadeIn();
    void fadeOut();
    void updateToScreenRatio(bool) override {}
    // With the clear-background flag, also purges the raw-image store "notCached".
    void clean() override;

    const std::shared_ptr<engine::Image>& picture() const { return _picture; }
    const std::shared_ptr<engine::Image>& spinner() const { return _spinner; }
    const std::shared_ptr<engine::DisplayObject>& figure() const { return _figure; }
    bool clearsBackground() const { return _clearBg; }

private:
    void fade(double alpha, bool announce);

    std::shared_ptr<engine::Image> _picture;
    std::shared_ptr<engine::DisplayObject> _figure;
    bool _clearBg = false;
    std::shared_ptr<engine::Image> _spinner;
    std::shared_ptr<engine::Tween> _spinnerTween;
};

}  // namespace vortalis
