#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class LayoutGroup;
class BitmapFont;
class Event;
class Quad;
class ToggleButton;
class ToggleGroup;
}  // namespace engine

namespace vortalis {

// The base of every screen view (and the root view's main layer). It gives a view a re-layout
// hook run after every stage resize (the bus event "resize") until `clean`, a hidden dim
// overlay with cancel and confirm hooks, toggle buttons in named groups, and fade transitions
// that hold the screen lock while they run.
//
// Transitions lock the screen once and unlock it once: the unlock is a delayed call on the menu
// clock bound to nothing of the view, so a view cleaned or destroyed mid-fade still gives the
// lock back on time. Without a menu clock there is nothing to wait on: the screen is unlocked at
// once and the view is left at its end state.
class BaseView : public engine::Sprite {
public:
    static constexpr double DIM_SCALE = 2;
    static constexpr std::string_view DEFAULT_OPTION = "notSet";

    BaseView();
    ~BaseView() override;

    // The re-layout hook; empty here. Subclasses fit their built containers to the stage.
    virtual void updateToScreenRatio(bool fullScreenChange = true);

    // Records the font name and the bitmap font registered under it (none when absent).
    void registerBitmapFont(std::string_view fontName);
    const std::string& fontName() const { return _fontName; }
    const std::shared_ptr<engine::BitmapFont>& font() const { return _font; }

    // Triggered by the dim rectangle and by the overlay's confirm button; the base writes the
    // event to the debug output.
    virtual void onCancelAfterDim(engine::Event& event);
    virtual void onConfirmAfterDim(engine::Event& event);

    // A toggle button named `buttonName`, at (x, y) with that size, labelled with the text of
    // the key (or `buttonText` when the key is empty), joined to the named toggle group (made
    // on first use with the option "notSet"). Returned, not added.
    std::shared_ptr<engine::ToggleButton> addButton(std::string_view buttonTextKey, std::string_view buttonName,
                                                    std::string_view group, double buttonX, double buttonY,
                                                    double buttonWidth = 200, double buttonHeight = 55,
                                                    std::string_view buttonText = {});
    std::shared_ptr<engine::ToggleGroup> buttonGroup(std::string_view group) const;
    std::string groupOption(std::string_view group) const;

    void hideTextPopup();

    // Unsubscribes from "resize", removes the waiting-text overlay, disposes every child and
    // removes every listener on the view. Subclasses that override it call it too.
    virtual void clean();

    // Fades in after a short delay (or out at once) on the menu clock while holding the screen
    // lock; returns the seconds after which the caller may go on.
    virtual double transitionIn();
    virtual double transitionOut();

    // The dim overlay (hidden, not added anywhere) once createDim has run.
    const std::shared_ptr<engine::Sprite>& dimContainer() const { return _dimContainer; }
    const std::shared_ptr<engine::Quad>& dimImage() const { return _dimIMG; }

    void setWaitingTextPopup(std::shared_ptr<engine::DisplayObject> popup) { _waitingTextPopup = std::move(popup); }

protected:
    void createDim();
    // The display tree of a screen's layout from the asset group (any group when none is
    // named); null, and the reason logged naming the layout and what stays empty, when the
    // layout is not loaded or has no container at its root.
    static std::shared_ptr<engine::LayoutGroup> buildLayoutTree(std::string_view layoutId, std::string_view groupKey,
                                                                std::string_view whatStaysEmpty);
    // Lets listeners held elsewhere (the bus) tell that the view is gone without reaching into it.
    const std::shared_ptr<bool>& aliveToken() const { return _alive; }

    std::string _fontName;
    std::shared_ptr<engine::BitmapFont> _font;
    std::shared_ptr<engine::Quad> _dimIMG;
    std::shared_ptr<engine::Sprite> _dimContainer;
    std::map<std::string, std::shared_ptr<engine::ToggleGroup>, std::less<>> _buttonGroups;
    std::map<std::string, std::string, std::less<>> _groupsOptions;
    std::shared_ptr<engine::DisplayObject> _waitingTextPopup;

private:
    void unsubscribeResize();

    engine::ListenerId _resizeListener = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
