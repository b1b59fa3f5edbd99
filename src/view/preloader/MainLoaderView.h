#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "view/base/BaseView.h"

namespace engine {
class Image;
class Quad;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

// The first-load screen: the splash, the logo, a progress bar along the bottom edge and the
// version text (not on the desktop-store edition), with a spinner (not on phones). The bar
// moves on the bus event "NEXT_STEP" only (its data: the steps to advance, 1 when it is not a
// whole number above 0) and never past full.
class MainLoaderView : public BaseView {
public:
    static constexpr std::string_view NEXT_STEP = "NEXT_STEP";
    static constexpr std::string_view RESOURCE_DESCRIPTIONS_PROGRESS = "RESOURCE_DESCRIPTIONS_PROGRESS";
    static constexpr std::string_view LANGUAGE_FILE_PROGRESS = "LANGUAGE_FILE_PROGRESS";
    static constexpr int DEFAULT_STEPS = 5;
    static constexpr double BAR_HEIGHT = 13;
    static constexpr std::uint32_t BAR_COLOR = 0x525CA5;

    MainLoaderView();
    ~MainLoaderView() override;

    void createPreloader(const engine::Value& data);
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    int steps() const { return _steps; }
    int stepsDone() const { return _stepsDone; }
    // The progress rectangle's width.
    double progressWidth() const;
    const std::shared_ptr<engine::TextField>& versionText() const { return _versionText; }
    const std::shared_ptr<engine::Image>& spinner() const { return _spinner; }
    const std::shared_ptr<engine::Image>& logo() const { return _logo; }

private:
    void onNextStepHandler(engine::Event& event);
    void stopListening();

    double _barWidth = 0;
    int _steps = DEFAULT_STEPS;
    int _stepsDone = 0;
    std::shared_ptr<engine::Quad> _progress;
    std::shared_ptr<engine::TextField> _versionText;
    std::shared_ptr<engine::Image> _picture;
    std::shared_ptr<engine::Image> _logo;
    std::shared_ptr<engine::Image> _spinner;
    std::shared_ptr<engine::Tween> _spinnerTween;
    engine::ListenerId _nextStepListener = 0;
};

}  // namespace vortalis
