#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/controls/Panel.h"

namespace engine {
class Button;
class Label;
class LayoutGroup;
class TextField;
}  // namespace engine

namespace vortalis {

class PopupBehavior;

// The base of every popup: a panel over the whole logical stage whose background skin is the
// display tree of a layout file ("commonPopup" unless told otherwise). The base fills five
// named containers of that skin from the description (header text, message text, OK button,
// cancel button, close cross) and reports the player's answer with "close" on itself, whose
// data is the exit data: "exitBy" is "ok" or "cancel", absent for a close by the back event or
// by code. A caller treats the popup as confirmed only when "exitBy" is "ok".
//
// Popups are made in two steps (construction steps are virtual): always through `create`.
// The skin is built at once; initialisation, the show sound and `show` run the first time the
// popup is put on the stage (the layer queues do that, see QueuePopupManager).
//
// Lifetime: `closePopup` takes the popup out of its layer (shown, waiting or held back),
// raises "close" and then the bus event "popupClosed", and cleans it. `clean` removes every
// listener the popup added (the bus's included) and every listener its creator put on it, and
// drops the buttons, the description and the data; a cleaned popup is never shown again.
// Disposing a popup, or taking it out of its layer without closing it, cleans it as well, so
// no bus event can reach a popup that is no longer shown.
class BasePopup : public engine::Panel {
public:
    static constexpr std::string_view STYLE_KIND = "BasePopup";
    static constexpr std::string_view EXIT_BY = "exitBy";
    static constexpr std::string_view EXIT_BY_OK = "ok";
    static constexpr std::string_view EXIT_BY_CANCEL = "cancel";
    static constexpr std::string_view GO_BACK = "GO_BACK";
    static constexpr std::string_view POPUP_CLOSED = "popupClosed";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view NO_TYPE = "noType";
    static constexpr std::string_view DEFAULT_STYLE = "commonPopup";
    static constexpr std::string_view HEADER_STYLE = "ALTERNATE_NAME_POPUP_BASE_HEADER";
    static constexpr std::string_view MESSAGE_STYLE = "ALTERNATE_NAME_POPUP_BASE_MESSAGE";
    // One of these is played, at random, as a popup first shows.
    static constexpr std::array<std::string_view, 3> SHOW_SOUNDS = {"TutorialSpotlight1", "TutorialSpotlight2",
                                                                    "TutorialSpotlight3"};
    static constexpr std::array<std::string_view, 5> CONTAINER_NAMES = {
        "closeButton", "buttonsContainer", "descContainer", "headerContainer", "cancelButtonsContainer"};

    // Makes a popup of class T and runs its construction steps.
    template <class T, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto popup = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<BasePopup&>(*popup).construct();
        return popup;
    }

    // description may be null (no texts, no buttons); an empty layout id means "commonPopup".
    explicit BasePopup(std::shared_ptr<PopupBehavior> description, engine::Value data = {},
                       std::string styleJsonFileId = {}, bool isEasyClose = false);
    ~BasePopup() override;

    std::span<const std::string_view> styleKinds() const override;

    // The size of the logical stage, at x 0.
    virtual void updateToScreenRatio(bool fit = true);
    // From now on a touch that begins anywhere on the popup closes it with "ok"; the touch goes
    // no further.
    void easyClose();
    // From now on the bus event "GO_BACK" closes the popup (no "exitBy").
    void hideOnBackEvent();

    // What the desktop's keys do while the popup is on top. Escape (the back key) closes it as
    // the back event does where it closes on that event; else it presses its close cross; else,
    // where the popup's one control is an OK button (a message to acknowledge), that button. A
    // question whose cancel acts (buys, deletes) or that has no way out but its own controls
    // keeps the key. Enter presses the OK button where it is the popup's one control, or where
    // the opener said that OK can do no harm by accident (`setOkOnEnter`); never elsewhere, so
    // that no key concedes a duel or spends shards. Only a control the player can see and use
    // counts. Either call returns whether it answered.
    enum class KeyAnswer { None, Back, Ok, Cancel };
    KeyAnswer backKeyAnswer() const;
    KeyAnswer enterKeyAnswer() const;
    bool answerBackKey();
    bool answerEnterKey();
    void setOkOnEnter(bool okOnEnter) { _okOnEnter = okOnEnter; }
    static std::string_view keyAnswerName(KeyAnswer answer);
    // Whether the player can press the button now: on the stage, enabled, and shown (it and all
    // its parents visible and not fully transparent).
    static bool isUsable(const std::shared_ptr<engine::Button>& button);

    // The close request: the base closes at once; popups with an exit animation play it first.
    virtual void hide();
    // Ends the popup (see above). A second call changes nothing in the layers and reaches no
    // listener; "popupClosed" is announced again with the type "".
    virtual void closePopup();
    // Releases the popup; safe to call more than once.
    virtual void clean();
    // Stops every bus listener and pending call, without dropping the controls: the layers call
    // it when the popup leaves them without a close.
    virtual void stopListening();
    void dispose() override;

    const engine::Value& exitData() const { return _exitData; }
    // Null after clean.
    const std::shared_ptr<PopupBehavior>& description() const { return _description; }
    const engine::Value& data() const { return _data; }
    const std::string& styleJsonFileId() const { return _styleJsonFileId; }
    bool isCleaned() const { return _cleaned; }
    // Whether the back event closes it (`hideOnBackEvent`) and a touch anywhere does (`easyClose`).
    bool listensToBack() const { return _listensToBack; }
    bool isEasyClosing() const { return _touchListener != 0; }
    bool isClosing() const { return _closing; }
    // The popup type of the description, or "" without one.
    std::string popupType() const;
    // How the log names the popup: its description's type id, else its popup type, else (a
    // popup made in code, of no type) its header's text key.
    std::string typeIdForLog() const;
    // The skin's top-level child of that name, or null.
    std::shared_ptr<engine::DisplayObject> getSkinChild(std::string_view name) const;
    // The first node of that name under the root (depth first, the root excluded), or null.
    static std::shared_ptr<engine::DisplayObject> findDescendant(engine::DisplayObject* root, std::string_view name);
    const std::shared_ptr<engine::DisplayObject>& skin() const { return _skin; }
    // What the skin's layout lacks (not loaded, node kinds the builder does not know, textures
    // that are not loaded), one line per fault naming the node; empty when it builds whole.
    const std::string& layoutProblems() const { return _layoutProblems; }
    static std::string checkLayout(const engine::Value& layout, std::string_view layoutId);

    const std::shared_ptr<engine::DisplayObjectContainer>& closeButtonContainer() const {
        return _closeButtonContainer;
    }
    const std::shared_ptr<engine::DisplayObjectContainer>& buttonsContainer() const { return _buttonsContainer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& descContainer() const { return _descContainer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& headerContainer() const { return _headerContainer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& cancelButtonsContainer() const {
        return _cancelButtonsContainer;
    }
    const std::vector<std::shared_ptr<engine::Button>>& buttons() const { return _buttons; }
    const std::vector<std::shared_ptr<engine::Button>>& okButtons() const { return _okButtons; }
    const std::vector<std::shared_ptr<engine::Button>>& cancelButtons() const { return _cancelButtons; }
    // The header text field of the header container, or null.
    std::shared_ptr<engine::TextField> headerField() const;
    // The message labels added so far.
    const std::vector<std::shared_ptr<engine::Label>>& messageLabels() const { return _messageLabels; }

protected:
    // Construction steps, run by `create`: the skin, then the first-stage hook.
    virtual void construct();
    virtual void initStyle();
    // Wears the skin (none: no background) and takes the five containers from it, making empty
    // ones on the panel for those it lacks; then fits the popup to the stage.
    void useSkin(std::shared_ptr<engine::DisplayObject> skin);
    virtual void initializeHandler();
    virtual void createLayout();
    virtual void createButtons();
    virtual void createTexts();
    virtual void show() {}
    virtual void shown() {}
    virtual void okButtonTriggeredHandler();
    virtual void cancelButtonTriggeredHandler();
    void layoutChildren() override;

    std::shared_ptr<engine::Button> buildButton(std::string_view buttonTextKey, std::string_view buttonText = {});
    void addFooterOKButton(const std::shared_ptr<engine::Button>& button);
    void addFooterCancelButton(const std::shared_ptr<engine::Button>& button, bool footerCancel = false);
    void addCancelButton(const std::shared_ptr<engine::Button>& button, bool footerCancel = false);
    void addFooterButton(const std::shared_ptr<engine::Button>& button);
    // A button placed by the subclass that answers "ok" (appended to the OK buttons).
    void registerOkButton(const std::shared_ptr<engine::Button>& button);
    // A button placed by the subclass that answers "cancel" (appended to the cancel buttons).
    void registerCancelButton(const std::shared_ptr<engine::Button>& button);
    void addHeaderCancelButton(const std::shared_ptr<engine::Button>& button);
    void removeButton(const std::shared_ptr<engine::Button>& button);
    void disableButtons(bool any = true, bool okButtons = true, bool cancelButtons = true);
    void enableButtons(bool any = true, bool okButtons = true, bool cancelButtons = true);
    // The localised text of the key, or `text` when the key is empty; the label is word-wrapped
    // to the panel's width less 200 and added to the message container (framed when a frame of
    // that name exists).
    std::shared_ptr<engine::Label> addMessageText(std::string_view textKey, std::string_view frameName = {},
                                                  double framePadding = 5, std::string_view text = {});
    void addHeaderText(std::string_view textKey, std::string_view text = {});
    // The localised text of a key ("" for an empty key).
    static std::string localized(std::string_view key);

    // A bus listener that `stopListening` removes.
    template <class F>
    void listenOnBus(std::string_view type, F&& handler);
    // Whether the popup still holds its controls; handlers of late events check it.
    bool isLive() const { return !_cleaned; }

    std::shared_ptr<PopupBehavior> _description;
    engine::Value _data;
    std::string _styleJsonFileId;
    engine::Value _exitData;
    bool _isEasyClose = false;

private:
    void onFirstAddedToStage();
    void playShowSound();
    void wireTrigger(const std::shared_ptr<engine::Button>& button, bool ok);
    std::shared_ptr<engine::DisplayObjectContainer> takeContainer(std::string_view name);
    // The usable close cross (a cancel button without a label), the usable OK button that is the
    // popup's only usable control, and the first usable OK button; null when there is none.
    std::shared_ptr<engine::Button> usableCross() const;
    std::shared_ptr<engine::Button> soleOkButton() const;
    std::shared_ptr<engine::Button> firstUsableOk() const;
    bool press(KeyAnswer answer);

    std::shared_ptr<engine::DisplayObject> _skin;
    std::string _layoutProblems;
    std::shared_ptr<engine::DisplayObjectContainer> _closeButtonContainer;
    std::shared_ptr<engine::DisplayObjectContainer> _buttonsContainer;
    std::shared_ptr<engine::DisplayObjectContainer> _descContainer;
    std::shared_ptr<engine::DisplayObjectContainer> _headerContainer;
    std::shared_ptr<engine::DisplayObjectContainer> _cancelButtonsContainer;
    std::vector<std::shared_ptr<engine::Button>> _buttons;
    std::vector<std::shared_ptr<engine::Button>> _okButtons;
    std::vector<std::shared_ptr<engine::Button>> _cancelButtons;
    std::vector<std::shared_ptr<engine::Button>> _otherButtons;  // the close cross: cleaned, not in _buttons
    std::vector<std::shared_ptr<engine::Label>> _messageLabels;
    std::vector<engine::ListenerId> _busListeners;
    engine::ListenerId _stageListener = 0;
    engine::ListenerId _touchListener = 0;
    bool _initialized = false;
    bool _cleaned = false;
    bool _closing = false;
    bool _listensToBack = false;
    bool _okOnEnter = false;
};

}  // namespace vortalis

#include "events/CustomEventDispatcher.h"

namespace vortalis {

template <class F>
void BasePopup::listenOnBus(std::string_view type, F&& handler) {
    std::weak_ptr<BasePopup> weak = std::static_pointer_cast<BasePopup>(shared_from_this());
    _busListeners.push_back(CustomEventDispatcher::instance().addEventListener(
        type, [weak, handler = std::forward<F>(handler)](engine::Event& event) {
            auto popup = weak.lock();
            if (!popup || popup->_cleaned) return;
            handler(*popup, event);
        }));
}

}  // namespace vortalis
