#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/core/Control.h"

namespace engine {

// Shows one of a set of screens (display objects) registered under ids, changing between
// them with a transition. A screen is given either ready-made (kept when it is hidden) or as
// a factory (made when shown, disposed when hidden). Screens fill the navigator's box.
//
// Transitions get the screen leaving (may be null), the screen coming and a completion to call
// once done; the navigator removes the old screen then. The default shows the new screen at
// once. `SlideTransitions` gives the sliding ones, on the UI clock. Showing another screen
// while a transition runs ends that transition first.
//
// Events: "change" when the active screen changes, "transitionStart", "transitionComplete".
class ScreenNavigator : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "ScreenNavigator";
    static constexpr std::string_view EVENT_TRANSITION_START = "transitionStart";
    static constexpr std::string_view EVENT_TRANSITION_COMPLETE = "transitionComplete";
    using ScreenFactory = std::function<std::shared_ptr<DisplayObject>()>;
    using Transition = std::function<void(const std::shared_ptr<DisplayObject>& oldScreen,
                                          const std::shared_ptr<DisplayObject>& newScreen,
                                          std::function<void()> onComplete)>;

    ScreenNavigator() = default;
    ~ScreenNavigator() override;
    static std::shared_ptr<ScreenNavigator> create() { return std::make_shared<ScreenNavigator>(); }

    std::span<const std::string_view> styleKinds() const override;

    // Replaces a screen of the same id (hidden first when it is the active one).
    void addScreen(const std::string& id, std::shared_ptr<DisplayObject> screen);
    void addScreen(const std::string& id, ScreenFactory factory);
    void removeScreen(const std::string& id);
    void removeAllScreens();
    bool hasScreen(const std::string& id) const { return _screens.count(id) != 0; }
    std::size_t numScreens() const { return _screens.size(); }

    // Null for an unknown id (nothing changes).
    std::shared_ptr<DisplayObject> showScreen(const std::string& id);
    std::shared_ptr<DisplayObject> showScreen(const std::string& id, const Transition& transition);
    // Hides the active screen with the transition; nothing is shown then.
    void clearScreen();
    const std::string& activeScreenID() const { return _activeId; }
    const std::shared_ptr<DisplayObject>& activeScreen() const { return _active; }
    bool isTransitionActive() const { return _transitioning; }

    const Transition& transition() const { return _transition; }
    void setTransition(Transition transition) { _transition = std::move(transition); }

    void dispose() override;

protected:
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    struct Item {
        std::shared_ptr<DisplayObject> screen;
        ScreenFactory factory;
    };
    // Starts the change from the leaving screen to the active one (none when clearing).
    void runTransition(const Transition& transition);
    void finishTransition();
    void retire(const std::string& id, const std::shared_ptr<DisplayObject>& screen);
    void fit(DisplayObject& screen) const;

    std::map<std::string, Item> _screens;
    std::string _activeId;
    std::shared_ptr<DisplayObject> _active;
    std::string _leavingId;
    std::shared_ptr<DisplayObject> _leaving;
    Transition _transition;
    bool _transitioning = false;
    std::uint64_t _transitionSerial = 0;
};

// Transitions that slide the screens across the navigator: the new screen comes in from one
// side while the old one goes out at the other, over `duration` seconds along a named easing.
namespace SlideTransitions {
// Content moves toward the left: the new screen comes from the right.
ScreenNavigator::Transition left(double duration = 0.25, std::string_view easing = "easeOut");
ScreenNavigator::Transition right(double duration = 0.25, std::string_view easing = "easeOut");
ScreenNavigator::Transition up(double duration = 0.25, std::string_view easing = "easeOut");
ScreenNavigator::Transition down(double duration = 0.25, std::string_view easing = "easeOut");
}  // namespace SlideTransitions

}  // namespace engine
