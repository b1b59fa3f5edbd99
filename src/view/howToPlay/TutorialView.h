#pragma once

#include <memory>
#include <string_view>

#include "view/base/BaseView.h"

namespace engine {
class Button;
class LayoutGroup;
class PageIndicator;
class ScreenNavigator;
class SwipeRecognizer;
}  // namespace engine

namespace vortalis {

// The how-to-play guide "tutorialView": seven illustrated pages leafed through with the two
// arrows, the page indicator or a sideways swipe; the back button leaves. Every way of turning
// goes through the indicator's selection, so the page, the indicator and the arrows always agree.
class TutorialView : public BaseView {
public:
    static constexpr std::string_view LAYOUT_ID = "tutorialView";
    static constexpr int PAGE_COUNT = 7;
    // A swipe must travel further than this (stage units) to turn a page.
    static constexpr double SWIPE_DISTANCE = 6;

    void createView();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    int currentPage() const { return _page; }
    // Selects a page (clamped to the guide); the same page changes nothing.
    void selectPage(int page);

    const std::shared_ptr<engine::LayoutGroup>& layout() const { return _layout; }
    const std::shared_ptr<engine::ScreenNavigator>& navigator() const { return _navigator; }
    const std::shared_ptr<engine::PageIndicator>& pageIndicator() const { return _indicator; }
    const std::shared_ptr<engine::Button>& backButton() const { return _back; }
    const std::shared_ptr<engine::Button>& leftArrow() const { return _left; }
    const std::shared_ptr<engine::Button>& rightArrow() const { return _right; }
    const std::shared_ptr<engine::SwipeRecognizer>& swipe() const { return _swipe; }

private:
    void buildControls();
    void buildPages();
    void onPageChange();
    void setArrows();
    void turnByArrow(int step);

    std::shared_ptr<engine::LayoutGroup> _layout;
    std::shared_ptr<engine::ScreenNavigator> _navigator;
    std::shared_ptr<engine::PageIndicator> _indicator;
    std::shared_ptr<engine::Button> _back;
    std::shared_ptr<engine::Button> _left;
    std::shared_ptr<engine::Button> _right;
    std::shared_ptr<engine::SwipeRecognizer> _swipe;
    int _page = 0;
};

}  // namespace vortalis
