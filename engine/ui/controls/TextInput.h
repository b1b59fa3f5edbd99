#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Mesh.h"
#include "engine/display/TouchEvent.h"
#include "engine/ui/controls/ControlPaddings.h"
#include "engine/ui/controls/SkinSizes.h"
#include "engine/ui/controls/TextRenderer.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/data/PropertyBag.h"
#include "engine/ui/input/TextEditBuffer.h"
#include "engine/animation/DelayedCall.h"
#include "engine/ui/input/TextInputHub.h"

namespace engine {

// A one-line text editor. A tap gives it the keyboard focus (TextInputHub) and puts the caret
// where it landed; typed text and editing keys then go to it: Backspace, Delete, Left, Right
// (with Shift: selecting), Home, End, Ctrl+A, and Ctrl+C, Ctrl+X, Ctrl+V through the
// platform's clipboard (a masked input copies nothing).
//
// Events: "change" whenever the text changes (typed or set), "enter" on Enter, "tab" on Tab
// (the input keeps the focus; whoever listens moves it), "focusIn" and "focusOut".
//
// A press and drag selects from where the press landed to where the pointer is. Text longer
// than the box scrolls inside it so that the caret stays in view; the caret blinks
// (CARET_BLINK_INTERVAL on the kit's UI clock) while the input has the focus, and shows
// steadily again after each edit or move.
//
// Looks: the prompt shows while the text is empty; a masked input shows one MASK_CHARACTER
// per character; the focused background replaces the plain one while focused, the disabled
// one while disabled. The return key label is kept for an on-screen keyboard that shows one.
class TextInput : public Control, public ControlPaddings<TextInput>, public ITextInputReceiver {
public:
    static constexpr std::string_view STYLE_KIND = "TextInput";
    static constexpr std::string_view EVENT_ENTER = "enter";
    static constexpr std::string_view EVENT_TAB = "tab";
    static constexpr std::string_view EVENT_FOCUS_IN = "focusIn";
    static constexpr std::string_view EVENT_FOCUS_OUT = "focusOut";
    static constexpr std::string_view MASK_CHARACTER = "*";
    static constexpr InvalidationFlags INVALIDATION_FLAG_CARET = INVALIDATION_FLAG_FIRST_CUSTOM;
    static constexpr double CARET_BLINK_INTERVAL = 0.53;

    TextInput();
    ~TextInput() override;
    static std::shared_ptr<TextInput> create() { return std::make_shared<TextInput>(); }

    std::span<const std::string_view> styleKinds() const override;

    std::string text() const { return _buffer.text(); }
    // Raises "change" when the text changes; the caret goes to the end.
    void setText(std::string_view text);
    const std::string& prompt() const { return _prompt; }
    void setPrompt(std::string_view prompt);
    bool displayAsPassword() const { return _displayAsPassword; }
    void setDisplayAsPassword(bool masked);
    // 0: no limit.
    std::size_t maxChars() const { return _buffer.maxChars(); }
    void setMaxChars(std::size_t maxChars);
    bool isEditable() const { return _isEditable; }
    void setIsEditable(bool editable);
    const std::string& returnKeyLabel() const { return _returnKeyLabel; }
    void setReturnKeyLabel(std::string_view label) { _returnKeyLabel = std::string(label); }

    // Takes the keyboard focus (a disabled or not editable input does not).
    void setFocus();
    // Gives it up; the keyboard closes.
    void clearFocus();
    bool hasFocus() const { return _hasFocus; }
    // Selects a range of characters (code points); with the focus, the caret goes to `end`.
    void selectRange(std::size_t begin, std::size_t end);
    std::size_t selectionBeginIndex() const { return _buffer.selectionBeginIndex(); }
    std::size_t selectionEndIndex() const { return _buffer.selectionEndIndex(); }

    const std::shared_ptr<PropertyBag>& textEditorProperties();
    const std::shared_ptr<PropertyBag>& promptProperties();
    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);
    void setBackgroundFocusedSkin(std::shared_ptr<DisplayObject> skin);
    void setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin);

    // The renderers, for themes and tests.
    const std::shared_ptr<TextRenderer>& textRenderer() const { return _textRenderer; }
    const std::shared_ptr<TextRenderer>& promptRenderer() const { return _promptRenderer; }
    const std::shared_ptr<Quad>& caret() const { return _caret; }
    // How far the text is scrolled left inside the box (0 while it fits).
    double scrollX() const { return _scrollX; }

    DisplayObject* hitTest(const Point& localPoint) override;
    void setEnabled(bool enabled) override;
    void dispose() override;

    // ITextInputReceiver
    void receiveText(std::string_view utf8) override;
    bool receiveKey(const KeyboardEvent& key) override;
    void focusTaken() override;

protected:
    void createTextRenderers() override;
    void refreshTexts() override;
    void refreshStyles() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;
    void draw() override;

private:
    void onTouchHandler(TouchEvent& event);
    void onRemovedFromStageHandler();
    std::string displayedText() const;
    // The character index nearest to a point along the text.
    std::size_t indexAt(double localX) const;
    void textChanged();
    void refreshCaret();
    void startBlinking();
    void stopBlinking();
    std::shared_ptr<DisplayObject> currentBackground() const;
    Rectangle stageArea();

    TextEditBuffer _buffer;
    std::string _prompt;
    bool _displayAsPassword = false;
    bool _isEditable = true;
    bool _hasFocus = false;
    std::string _returnKeyLabel = "default";
    std::shared_ptr<PropertyBag> _editorProperties;
    std::shared_ptr<PropertyBag> _promptProperties;
    std::shared_ptr<TextRenderer> _textRenderer;
    std::shared_ptr<TextRenderer> _promptRenderer;
    std::shared_ptr<Quad> _caret;
    std::shared_ptr<Quad> _selection;
    std::shared_ptr<DisplayObject> _backgroundSkin;
    std::shared_ptr<DisplayObject> _backgroundFocusedSkin;
    std::shared_ptr<DisplayObject> _backgroundDisabledSkin;
    std::shared_ptr<DisplayObject> _shownBackground;
    SkinSizes _skinSizes;
    std::int64_t _touchId = -1;
    std::size_t _pressIndex = 0;
    bool _dragging = false;
    double _scrollX = 0;
    bool _caretOn = true;
    DelayedCallHandle _blink;
};

}  // namespace engine
