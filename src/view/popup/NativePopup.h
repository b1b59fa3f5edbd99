#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class NativeStage;
class TextField;
}  // namespace engine

namespace vortalis {

// A message box on the native layer (engine::NativeOverlay), in front of the game's display
// tree and independent of it, so it can show before the game's assets exist: start-up without
// a network, connection and sign-in errors. Title and message are final texts.
//
// It is built the first time it is put on a native stage, at the scale s = native stage width
// in pixels / 1024, whole, at least 1: a black rectangle over the native stage, everything at
// opacity 0.7, the title (800s x 80s at 90s, 30s; "Arial" 52s, white), the message (800s x 600s
// at 90s, 180s; "Arial" 32s, white, wrapped) and, when asked for, an OK button 13 pixels from
// the right and 14 from the bottom. Without the "Arial" font (no assets yet) the texts use the
// engine's built-in console font. A click on OK takes the box off its parent and raises "close"
// (no data).
class NativePopup : public engine::Sprite {
public:
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view FONT = "Arial";
    static constexpr double TITLE_SIZE = 52;
    static constexpr double MESSAGE_SIZE = 32;
    static constexpr double OPACITY = 0.7;

    NativePopup(std::string title, std::string message, bool okButton);
    static std::shared_ptr<NativePopup> create(std::string title, std::string message, bool okButton) {
        return std::make_shared<NativePopup>(std::move(title), std::move(message), okButton);
    }
    ~NativePopup() override;

    // s for a native stage of that width in pixels.
    static int scaleFor(double nativeStageWidth);

    // Puts the box on the run's native stage (NativeOverlay::instance()) unless it is there.
    void showOnNativeStage();
    void hide() { removeFromParent(); }
    bool isShown() const { return parent() != nullptr; }

    const std::string& title() const { return _title; }
    const std::string& message() const { return _message; }
    bool hasOkButton() const { return _hasOkButton; }
    // Null until built (or without an OK button).
    const std::shared_ptr<engine::Sprite>& okButton() const { return _okButton; }
    const std::shared_ptr<engine::TextField>& titleField() const { return _titleField; }
    const std::shared_ptr<engine::TextField>& messageField() const { return _messageField; }
    int builtScale() const { return _scale; }
    // A click on the OK button (what the native layer's touch delivers).
    void clickOk();
    void clean();

private:
    void build(double widthPixels, double heightPixels);

    std::string _title;
    std::string _message;
    bool _hasOkButton;
    int _scale = 0;
    std::shared_ptr<engine::Sprite> _okButton;
    std::shared_ptr<engine::TextField> _titleField;
    std::shared_ptr<engine::TextField> _messageField;
    engine::ListenerId _addedListener = 0;
    engine::ListenerId _okListener = 0;
};

}  // namespace vortalis
