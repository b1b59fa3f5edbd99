#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/DelayedCall.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "view/toast/Message.h"

namespace engine {
class Button;
class Tween;
}  // namespace engine

namespace vortalis {

// A notice that slides up from the bottom edge, rests, and slides away: the plain toast
// ("defaultToast"). The content is built from its layout and starts just below the stage.
//
// Timeline on the menu clock: show() slides the content up in `tweenDuration` ("easeIn") and
// sets a delayed hide for `timeout` after the start; hide() stops both, makes the buttons take no
// more touches and slides the content back down from wherever it is in a full `tweenDuration`
// ("easeOut"), then raises "HIDDEN". A toast hides once: later hide() calls do nothing. The
// tweens and the delayed call hold the toast weakly, so a toast dropped mid-slide is just gone.
class Toast : public engine::LayoutGroup {
public:
    static constexpr std::string_view HIDDEN = "HIDDEN";
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::uint32_t DEFAULT_TINT = 0x00CE18;

    using TriggerCallback = std::function<void(const Message&)>;

    Toast(std::string layoutName, Message message, TriggerCallback triggerCallback = {});
    ~Toast() override;

    // Builds the content and fills it; called once right after construction (the kinds make
    // their toasts through `create`).
    virtual void build();
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto toast = std::make_shared<T>(std::forward<Args>(args)...);
        toast->build();
        return toast;
    }

    virtual void show();
    virtual void hide();
    virtual void clean();

    unsigned timeout() const { return _timeout; }
    void setTimeout(unsigned seconds) { _timeout = seconds; }
    unsigned tweenDuration() const { return _tweenDuration; }
    void setTweenDuration(unsigned seconds) { _tweenDuration = seconds; }

    const Message& message() const { return _message; }
    const std::shared_ptr<engine::DisplayObject>& content() const { return _content; }
    const std::shared_ptr<engine::Button>& actionButton() const { return _actionButton; }
    const std::shared_ptr<engine::Button>& closeButton() const { return _closeButton; }
    std::uint32_t backgroundTint() const { return _backgroundTint; }

protected:
    // A named child of the built content (none when the layout lacks it).
    std::shared_ptr<engine::DisplayObject> part(std::string_view name) const;
    void applyBackgroundTint(std::uint32_t tint);
    void setTriggerCallback(TriggerCallback callback) { _triggerCallback = std::move(callback); }
    virtual void fill();
    void onAction();

    std::string _layoutName;
    Message _message;
    std::shared_ptr<engine::DisplayObject> _content;

private:
    void slideTo(double y, std::string_view transition, bool endsHidden);
    void stopTimeline();

    unsigned _timeout = 3;
    unsigned _tweenDuration = 1;
    bool _hiding = false;
    engine::DelayedCallHandle _delayedHide;
    std::shared_ptr<engine::Tween> _tween;
    std::shared_ptr<engine::Button> _actionButton;
    std::shared_ptr<engine::Button> _closeButton;
    TriggerCallback _triggerCallback;
    std::uint32_t _backgroundTint = DEFAULT_TINT;
};

}  // namespace vortalis
