/*
 * Builds the guide from its layout by replacing named placeholders with controls and moving the
 * page groups into a navigator. An arrow or a swipe calls selectPage, which only changes the
 * indicator; the indicator's change event then runs onPageChange, which updates _page, starts the
 * slide and refreshes the arrows. turnByArrow depends on that event being handled before
 * selectPage returns. The listeners that use the view first check a weak token and do nothing once
 * it has expired.
 */
#include "view/howToPlay/TutorialView.h"

#include <algorithm>
#include <string>

#include "config/CommandConfig.h"
#include "config/ThemeNames.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/PageIndicator.h"
#include "engine/ui/controls/ScreenNavigator.h"
#include "engine/ui/gestures/SwipeRecognizer.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/howToPlay/TutorialScreen.h"

namespace vortalis {

namespace {

std::string screenName(int page) { return "screen" + std::to_string(page); }

std::shared_ptr<engine::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::DisplayObject>& object) {
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(object);
}

}  // namespace

// The layout is sized to the stage before buildControls and buildPages replace its placeholders.
// The view must already be owned by a shared_ptr, because shared_from_this is called here. If the
// layout cannot be built, the view stays empty, and the null checks in the other methods allow for
// that.
void TutorialView::createView() {
    _layout = buildLayoutTree(LAYOUT_ID, GameAssetManager::COMMON, "the how-to-play guide");
    if (!_layout) return;
    addChild(_layout);
    updateToScreenRatio();
    buildControls();
    buildPages();
    _swipe = engine::SwipeRecognizer::create(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()));
    std::weak_ptr<bool> alive = aliveToken();
    _swipe->addEventListener(engine::SwipeRecognizer::GESTURE_RECOGNIZED, [this, alive] {
        if (!alive.lock() || !_swipe) return;
        // A positive offset goes back and a negative one goes forward. An offset of exactly 6 or
        // -6 turns nothing.
        if (_swipe->offsetX() > SWIPE_DISTANCE) selectPage(_page - 1);
        else if (_swipe->offsetX() < -SWIPE_DISTANCE) selectPage(_page + 1);
    });
}

void TutorialView::buildControls() {
    std::weak_ptr<bool> alive = aliveToken();
    // If the layout lacks the slot, the control still exists and is held by the view, but is not
    // put on display.
    const auto place = [this](std::string_view name, const std::shared_ptr<engine::DisplayObject>& control) {
        if (auto slot = _layout->getChildByName(name)) UiBuilder::replaceUiElement(slot, control, true, false);
    };
    _indicator = engine::PageIndicator::create();
    _indicator->setPageCount(PAGE_COUNT);
    // Selected before the listener is added, so onPageChange is not run while the view is still
    // being built.
    _indicator->setSelectedIndex(0);
    _indicator->addEventListener(engine::Event::CHANGE, [this, alive] {
        if (alive.lock()) onPageChange();
    });
    place("pageIndicator", _indicator);
    if (auto skip = _layout->getChildByName("skipButton")) skip->setVisible(false);

    _back = engine::Button::create();
    _back->setStyleName(ThemeNames::MENU_BACK_BUTTON);
    // This listener captures nothing from the view, so it needs no token check.
    _back->addEventListener(engine::Event::TRIGGERED, [] {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::GO_BACK_COMMAND,
                                                         engine::Value::object({{"transition", false}}));
    });
    place("backButton", _back);
    _left = engine::Button::create();
    _left->setStyleName(ThemeNames::NAVIGATION_ARROW_LEFT);
    _left->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (alive.lock()) turnByArrow(-1);
    });
    place("leftArrow", _left);
    _right = engine::Button::create();
    _right->setStyleName(ThemeNames::NAVIGATION_ARROW_RIGHT);
    _right->addEventListener(engine::Event::TRIGGERED, [this, alive] {
        if (alive.lock()) turnByArrow(1);
    });
    place("rightArrow", _right);
    setArrows();
}

void TutorialView::buildPages() {
    auto holder = containerOf(_layout->getChildByName("page"));
    if (!holder) return;
    std::vector<std::shared_ptr<engine::DisplayObjectContainer>> pages;
    for (int n = 0; n < PAGE_COUNT; ++n) {
        auto page = containerOf(holder->getChildByName("page_" + std::to_string(n)));
        // The groups are detached first because their holder is about to be replaced by the
        // navigator.
        if (page) page->removeFromParent();
        // A missing page is stored as null too, which keeps the index equal to the page number;
        // its screen is then empty.
        pages.push_back(page);
    }
    _navigator = engine::ScreenNavigator::create();
    UiBuilder::replaceUiElement(holder, _navigator);
    for (int n = 0; n < PAGE_COUNT; ++n)
        _navigator->addScreen(screenName(n), std::make_shared<TutorialScreen>(pages[static_cast<std::size_t>(n)], n));
    std::weak_ptr<bool> alive = aliveToken();
    // The arrows wait for the slide they started.
    _navigator->addEventListener(engine::ScreenNavigator::EVENT_TRANSITION_COMPLETE, [this, alive] {
        if (!alive.lock()) return;
        // Visibility records whether there is a page on that side, so an arrow hidden at either
        // end stays disabled.
        if (_left) _left->setEnabled(_left->visible());
        if (_right) _right->setEnabled(_right->visible());
    });
    _navigator->showScreen(screenName(_page), engine::ScreenNavigator::Transition());
}

// With seven pages, -1 becomes 0 and 7 becomes 6, so a swipe past either end selects the page
// already shown.
void TutorialView::selectPage(int page) {
    if (_indicator) _indicator->setSelectedIndex(std::clamp(page, 0, PAGE_COUNT - 1));
}

void TutorialView::turnByArrow(int step) {
    const int before = _page;
    selectPage(_page + step);
    // When the page has not changed, no slide was started and no completion event would enable the
    // arrows again, so they must not be disabled.
    if (_page == before) return;
    if (_left) _left->setEnabled(false);
    if (_right) _right->setEnabled(false);
    // A page shown without a slide ends at once.
    if (_navigator && !_navigator->isTransitionActive()) {
        _left->setEnabled(_left->visible());
        _right->setEnabled(_right->visible());
    }
}

void TutorialView::onPageChange() {
    if (!_indicator) return;
    const int page = _indicator->selectedIndex();
    if (page == _page) return;
    if (_navigator) {
        // The direction comes from comparing with the old _page, so this must precede the
        // assignment: going from 2 to 3 slides left, from 3 to 2 slides right.
        _navigator->setTransition(page > _page ? engine::SlideTransitions::left() : engine::SlideTransitions::right());
        _page = page;
        _navigator->showScreen(screenName(page));
    } else {
        _page = page;
    }
    setArrows();
}

// Page 0 shows only the right arrow, page 6 only the left one, and the pages between show both.
void TutorialView::setArrows() {
    const bool hasPrevious = _page != 0;
    const bool hasNext = _page < PAGE_COUNT - 1;
    if (_left) {
        _left->setVisible(hasPrevious);
        _left->setEnabled(hasPrevious);
    }
    if (_right) {
        _right->setVisible(hasNext);
        _right->setEnabled(hasNext);
    }
}

void TutorialView::updateToScreenRatio(bool) {
    if (!_layout) return;
    _layout->setSize(LayoutHelper::getStageWidth(), LayoutHelper::getStageHeight());
    _layout->validate();
}

// The swipe and the listeners on the navigator and indicator go before the layout is taken down,
// so its removal cannot trigger a page change. Each step checks for null, so this also works after
// createView has stopped early or when called twice.
void TutorialView::clean() {
    if (_swipe) _swipe->dispose();
    _swipe.reset();
    if (_navigator) _navigator->removeEventListeners();
    if (_indicator) _indicator->removeEventListeners();
    if (_layout) _layout->removeFromParent(true);
    _layout.reset();
    _navigator.reset();
    _indicator.reset();
    _back.reset();
    _left.reset();
    _right.reset();
    BaseView::clean();
}

}  // namespace vortalis
