#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class Stage;

// Puts popups into one container (a popup layer) and takes them out again.
//
// A modal popup gets an overlay under it, made by the call's overlay factory or else by the
// manager's (at first `defaultOverlayFactory`: an invisible quad that still takes every touch,
// so nothing under the popup can be touched). The overlay is stretched over the stage and kept
// so when the stage resizes. A centred popup is centred on the stage when it is added, and
// again whenever the stage or the popup resizes, until it is removed. Popups and overlays are
// held by the manager while shown; removing a popup removes its overlay too.
//
// Subclasses (the game's queues per layer) override add and remove and call these versions to
// show and take down a popup.
class DefaultPopUpManager : public EventDispatcher {
public:
    using OverlayFactory = std::function<std::shared_ptr<DisplayObject>()>;

    explicit DefaultPopUpManager(std::shared_ptr<DisplayObjectContainer> root);
    ~DefaultPopUpManager() override;

    const std::shared_ptr<DisplayObjectContainer>& root() const { return _root; }

    // The factory used when a modal add names none; an empty one restores the default.
    const OverlayFactory& overlayFactory() const { return _overlayFactory; }
    void setOverlayFactory(OverlayFactory factory);
    static std::shared_ptr<DisplayObject> defaultOverlayFactory();

    // Shows `popup` on top of the container; returns it. Adding a popup already shown brings
    // it to the top with the new settings. A null popup adds nothing and returns null.
    virtual std::shared_ptr<DisplayObject> addPopUp(std::shared_ptr<DisplayObject> popup, bool isModal = true,
                                                    bool isCentered = true, OverlayFactory customOverlayFactory = {});
    // Takes the popup and its overlay out of the container; disposes the popup when asked.
    // Returns the popup, or null when this manager does not show it.
    virtual std::shared_ptr<DisplayObject> removePopUp(const std::shared_ptr<DisplayObject>& popup,
                                                       bool dispose = false);
    virtual bool isPopUp(const DisplayObject* popup) const;
    // Whether no modal popup lies above this one.
    bool isTopLevelPopUp(const DisplayObject* popup) const;
    bool isModal(const DisplayObject* popup) const;
    // The overlay under a popup, or null.
    std::shared_ptr<DisplayObject> overlayOf(const DisplayObject* popup) const;
    void centerPopUp(const std::shared_ptr<DisplayObject>& popup);
    void removeAllPopUps(bool dispose = false);
    // The shown popups, bottom first.
    std::vector<std::shared_ptr<DisplayObject>> popUps() const;

    // How the kit's own controls (callouts) find a popup manager: the installed factory, or,
    // without one, the manager installed by `setKitPopUpManager`. Null when neither exists.
    static void setPopUpManagerFactory(std::function<std::shared_ptr<DefaultPopUpManager>()> factory);
    static std::shared_ptr<DefaultPopUpManager> kitPopUpManager();
    static void setKitPopUpManager(std::shared_ptr<DefaultPopUpManager> manager);
    static void resetForTests();

protected:
    // Shows `popup` over the overlay `overlayFactory` makes (none when it is empty or makes
    // nothing). Under a modal popup the overlay takes every touch; under one that is not, it
    // only shows (it takes no touch), so what lies beneath stays as reachable as without it.
    std::shared_ptr<DisplayObject> addPopUpOver(std::shared_ptr<DisplayObject> popup, bool isModal, bool isCentered,
                                                const OverlayFactory& overlayFactory);

private:
    struct Shown {
        std::shared_ptr<DisplayObject> popup;
        std::shared_ptr<DisplayObject> overlay;
        bool centered = false;
        bool modal = false;
    };
    Shown* find(const DisplayObject* popup);
    const Shown* find(const DisplayObject* popup) const;
    void watchStage();
    void onStageResizeHandler();
    void fitOverlay(DisplayObject& overlay) const;
    void release(Shown& shown);

    std::shared_ptr<DisplayObjectContainer> _root;
    OverlayFactory _overlayFactory;
    std::vector<Shown> _shown;
    std::weak_ptr<Stage> _watchedStage;
};

}  // namespace engine
