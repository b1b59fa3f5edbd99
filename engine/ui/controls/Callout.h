#pragma once

#include <functional>
#include <memory>

#include "engine/display/KeyboardEvent.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/CalloutPlacement.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/popup/DefaultPopUpManager.h"

namespace engine {

// A box that points at an origin: its content on a background, opened on an allowed side of
// the origin (CalloutPlacement), with an arrow on the side facing it. It follows the origin
// when it validates and when the stage resizes.
//
// Closing: a touch that begins (or ends) outside it closes it when closeOnTouchBeganOutside
// (or closeOnTouchEndedOutside) is on, and so does Escape (the back key) with closeOnKeys.
// Closing raises "close" and takes it off its popup layer, disposing it (and so its content)
// with disposeOnSelfClose.
class Callout : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "Callout";
    static constexpr std::string_view EVENT_CLOSE = "close";
    using CalloutFactory = std::function<std::shared_ptr<Callout>()>;

    Callout();
    ~Callout() override;
    static std::shared_ptr<Callout> create() { return std::make_shared<Callout>(); }

    // Makes a callout (the factory's, or a plain one), gives it the content and the origin and
    // puts it on the kit's popup manager (DefaultPopUpManager::kitPopUpManager), not centred;
    // without a manager, on top of the origin's stage. Returns the callout.
    static std::shared_ptr<Callout> show(std::shared_ptr<DisplayObject> content,
                                         const std::shared_ptr<DisplayObject>& origin,
                                         std::string_view directions = "any", bool isModal = true,
                                         const CalloutFactory& factory = {},
                                         DefaultPopUpManager::OverlayFactory overlayFactory = {});

    std::span<const std::string_view> styleKinds() const override;

    const std::shared_ptr<DisplayObject>& content() const { return _content; }
    void setContent(std::shared_ptr<DisplayObject> content);
    std::shared_ptr<DisplayObject> origin() const { return _origin.lock(); }
    void setOrigin(const std::shared_ptr<DisplayObject>& origin);
    const CalloutDirections& supportedDirections() const { return _directions; }
    void setSupportedDirections(CalloutDirections directions);
    // The side it opened on, after the last placement.
    CalloutDirection direction() const { return _direction; }

    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    // The arrow on each side of the callout (the top arrow shows when it opened downward).
    void setTopArrowSkin(std::shared_ptr<DisplayObject> skin);
    void setRightArrowSkin(std::shared_ptr<DisplayObject> skin);
    void setBottomArrowSkin(std::shared_ptr<DisplayObject> skin);
    void setLeftArrowSkin(std::shared_ptr<DisplayObject> skin);
    void setPadding(double all);
    // Room kept between the callout and the stage's edges.
    void setStagePadding(double padding);

    bool closeOnTouchBeganOutside = true;
    bool closeOnTouchEndedOutside = false;
    bool closeOnKeys = true;
    bool disposeOnSelfClose = true;

    void close(bool dispose = false);
    // Places it by its origin now (done at every validation).
    void positionRelativeToOrigin();
    void dispose() override;

protected:
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    void onAddedToStageHandler();
    void onRemovedFromStageHandler();
    void onStageTouchHandler(TouchEvent& event);
    void onStageKeyHandler(KeyboardEvent& event);
    void unwatchStage();
    std::shared_ptr<DisplayObject>& arrowFor(CalloutDirection direction);
    double arrowThickness(CalloutDirection direction);
    void replacePart(std::shared_ptr<DisplayObject>& slot, std::shared_ptr<DisplayObject> part);

    std::shared_ptr<DisplayObject> _content;
    std::weak_ptr<DisplayObject> _origin;
    CalloutDirections _directions;
    CalloutDirection _direction = CalloutDirection::Down;
    double _arrowOffset = 0;
    std::shared_ptr<DisplayObject> _background;
    std::shared_ptr<DisplayObject> _topArrow, _rightArrow, _bottomArrow, _leftArrow;
    double _padding = 0;
    double _stagePadding = 0;
    std::weak_ptr<DisplayObject> _watchedStage;
    std::weak_ptr<DefaultPopUpManager> _manager;
    bool _closing = false;
};

}  // namespace engine
