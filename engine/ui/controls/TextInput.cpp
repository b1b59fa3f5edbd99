/*
 * Edits one line of text held in a buffer and draws it with a text renderer, a caret quad and a
 * selection quad. Keys and text arrive from the input hub while the input has the focus, and
 * touches set the focus, the caret or a selection. Each of these changes the buffer first and then
 * invalidates; the next draw brings the renderers and the caret up to date. Indices count code
 * points and are turned into positions by measuring prefixes of the displayed text, so what is
 * shown must have as many code points as the buffer.
 */
#include "engine/ui/controls/TextInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/text/Utf8.h"
#include "engine/ui/controls/ExclusiveTouch.h"
#include "engine/ui/controls/UiClock.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 2> KINDS{TextInput::STYLE_KIND, Control::STYLE_KIND};
constexpr std::uint32_t SELECTION_COLOR = 0x3399FF;
constexpr double SELECTION_ALPHA = 0.4;

// Takes capital letters only and relies on their key codes being consecutive: 'C' gives the code
// of A plus 2.
constexpr std::uint32_t letterKey(char letter) { return KeyCode::A + static_cast<std::uint32_t>(letter - 'A'); }

// The first `count` code points of a text.
std::string prefixOf(std::string_view text, std::size_t count) {
    // Cuts between code points, never inside a UTF-8 sequence. A count beyond the end returns the
    // whole text. Every call decodes the full text again, which adds up in loops such as the one
    // in indexAt().
    std::vector<char32_t> points;
    Utf8::decode(text, points);
    if (count < points.size()) points.resize(count);
    return TextEditBuffer::encode(std::u32string_view(points.data(), points.size()));
}

}  // namespace

TextInput::TextInput() {
    addEventListener(TouchEvent::TOUCH, this, &TextInput::onTouchHandler);
    addEventListener(Event::REMOVED_FROM_STAGE, this, &TextInput::onRemovedFromStageHandler);
}

// Both bags are handed out as shared pointers and may outlive the input, while their listeners
// capture a bare `this`.
TextInput::~TextInput() {
    if (_editorProperties) _editorProperties->removeEventListenersOf(this);
    if (_promptProperties) _promptProperties->removeEventListenersOf(this);
}

std::span<const std::string_view> TextInput::styleKinds() const { return KINDS; }

void TextInput::textChanged() {
    invalidate(INVALIDATION_FLAG_DATA | INVALIDATION_FLAG_CARET);
    dispatchEventWith(Event::CHANGE);
}

// "change" goes out only if the buffer reports a change; otherwise just the caret is refreshed.
void TextInput::setText(std::string_view text) {
    if (_buffer.setText(text)) {
        textChanged();
    } else {
        invalidate(INVALIDATION_FLAG_CARET);
    }
}

void TextInput::setPrompt(std::string_view prompt) {
    if (_prompt == prompt) return;
    _prompt = std::string(prompt);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TextInput::setDisplayAsPassword(bool masked) {
    if (_displayAsPassword == masked) return;
    _displayAsPassword = masked;
    invalidate(INVALIDATION_FLAG_DATA | INVALIDATION_FLAG_CARET);
}

void TextInput::setMaxChars(std::size_t maxChars) { _buffer.setMaxChars(maxChars); }

void TextInput::setIsEditable(bool editable) {
    if (_isEditable == editable) return;
    _isEditable = editable;
    // An input that can't be edited can't hold the focus either: setFocus() refuses it, so a focus
    // already held is given up here.
    if (!editable) clearFocus();
    invalidate(INVALIDATION_FLAG_STATE);
}

void TextInput::setEnabled(bool enabled) {
    if (!enabled) clearFocus();
    Control::setEnabled(enabled);
}

// The area handed to the hub along with the focus: in stage coordinates when on a stage, otherwise
// in those of the parent.
Rectangle TextInput::stageArea() {
    if (Stage* onStage = stage()) return getBounds(onStage);
    return {x(), y(), width(), height()};
}

// Does nothing if the input is focused already, disabled, not editable or disposed, or if no
// shared pointer owns it. Callers that go on to select text therefore check `_hasFocus`
// afterwards.
void TextInput::setFocus() {
    if (_hasFocus || !isEnabled() || !_isEditable || isDisposed()) return;
    auto self = weak_from_this().lock();
    if (!self) return;
    // The hub holds the receiver weakly, through the input's own ownership.
    std::shared_ptr<ITextInputReceiver> receiver(self, static_cast<ITextInputReceiver*>(this));
    // Set before the hub and the listeners are called, so a nested setFocus() returns at once and
    // "focus in" is raised a single time.
    _hasFocus = true;
    TextInputHub::instance().setFocus(receiver, stageArea());
    startBlinking();
    invalidate(INVALIDATION_FLAG_STATE | INVALIDATION_FLAG_CARET);
    dispatchEventWith(EVENT_FOCUS_IN);
}

// The flag drops before the hub is told. Should focusTaken() be called during the release, it
// finds the flag down and returns, so "focus out" is not raised twice.
void TextInput::clearFocus() {
    if (!_hasFocus) return;
    _hasFocus = false;
    stopBlinking();
    TextInputHub::instance().releaseFocus(this);
    invalidate(INVALIDATION_FLAG_STATE | INVALIDATION_FLAG_CARET);
    dispatchEventWith(EVENT_FOCUS_OUT);
}

// The counterpart of clearFocus() for when the focus has already gone elsewhere: the same steps,
// but without releasing it at the hub.
void TextInput::focusTaken() {
    if (!_hasFocus) return;
    _hasFocus = false;
    stopBlinking();
    invalidate(INVALIDATION_FLAG_STATE | INVALIDATION_FLAG_CARET);
    dispatchEventWith(EVENT_FOCUS_OUT);
}

void TextInput::selectRange(std::size_t begin, std::size_t end) {
    _buffer.selectRange(begin, end);
    invalidate(INVALIDATION_FLAG_CARET);
}

// Made on first use, so a null `_editorProperties` means that no styles were asked for, which
// refreshStyles() relies on. Later changes to the bag restyle the input through the listener.
const std::shared_ptr<PropertyBag>& TextInput::textEditorProperties() {
    if (!_editorProperties) {
        _editorProperties = PropertyBag::create();
        _editorProperties->addEventListener(Event::CHANGE, ListenerKey(this, 1),
                                            [this] { invalidate(INVALIDATION_FLAG_STYLES); });
    }
    return _editorProperties;
}

const std::shared_ptr<PropertyBag>& TextInput::promptProperties() {
    if (!_promptProperties) {
        _promptProperties = PropertyBag::create();
        _promptProperties->addEventListener(Event::CHANGE, ListenerKey(this, 2),
                                            [this] { invalidate(INVALIDATION_FLAG_STYLES); });
    }
    return _promptProperties;
}

void TextInput::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundSkin) _skinSizes.forget(_backgroundSkin.get());
    _backgroundSkin = std::move(skin);
    // The size is asked for while the skin is still as it was given; layoutChildren() later
    // stretches it to the control, and autoSizeIfNeeded() needs the size from before that.
    _skinSizes.of(_backgroundSkin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void TextInput::setBackgroundFocusedSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundFocusedSkin) _skinSizes.forget(_backgroundFocusedSkin.get());
    _backgroundFocusedSkin = std::move(skin);
    _skinSizes.of(_backgroundFocusedSkin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

void TextInput::setBackgroundDisabledSkin(std::shared_ptr<DisplayObject> skin) {
    if (_backgroundDisabledSkin) _skinSizes.forget(_backgroundDisabledSkin.get());
    _backgroundDisabledSkin = std::move(skin);
    _skinSizes.of(_backgroundDisabledSkin);
    invalidate(INVALIDATION_FLAG_SKIN);
}

// Claims the whole box for the input itself, so its children are not touch targets. The right and
// bottom edges are outside: with a width of 100, x = 0 hits and x = 100 does not.
DisplayObject* TextInput::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < actualWidth() && localPoint.y < actualHeight()) {
        return this;
    }
    return nullptr;
}

void TextInput::dispose() {
    clearFocus();
    stopBlinking();
    if (_editorProperties) _editorProperties->removeEventListenersOf(this);
    if (_promptProperties) _promptProperties->removeEventListenersOf(this);
    // A skin that is not a child at the moment, such as the focused one while the plain one shows,
    // is out of the base class's reach and is disposed of here. The one that is a child is left to
    // Control::dispose().
    for (auto* skin : {&_backgroundSkin, &_backgroundFocusedSkin, &_backgroundDisabledSkin}) {
        if (*skin && (*skin)->parent() != this) (*skin)->dispose();
    }
    Control::dispose();
}

void TextInput::onRemovedFromStageHandler() { clearFocus(); }

// --- input ---------------------------------------------------------------------------------------

void TextInput::receiveText(std::string_view utf8) {
    if (!_hasFocus || !_isEditable) return;
    if (_buffer.insert(utf8)) textChanged();
}

// Returns true when the key belongs to the editor, even if it changed nothing, such as Backspace
// in an empty text. `changed` leads to a "change" event; `moved` alone only refreshes the caret.
bool TextInput::receiveKey(const KeyboardEvent& key) {
    if (!_hasFocus) return false;
    const bool shift = key.shiftKey();
    bool changed = false;
    bool moved = true;
    switch (key.keyCode()) {
        case KeyCode::ENTER:
        // Returns right after the event, as a listener may have taken the focus away or changed
        // the text.
        case KeyCode::NUMPAD_ENTER: dispatchEventWith(EVENT_ENTER); return true;
        case KeyCode::TAB: dispatchEventWith(EVENT_TAB); return true;
        case KeyCode::BACKSPACE: changed = _isEditable && _buffer.deleteBackward(); break;
        case KeyCode::DELETE: changed = _isEditable && _buffer.deleteForward(); break;
        case KeyCode::LEFT: _buffer.moveLeft(shift); break;
        case KeyCode::RIGHT: _buffer.moveRight(shift); break;
        case KeyCode::HOME: _buffer.moveHome(shift); break;
        case KeyCode::END: _buffer.moveEnd(shift); break;
        default:
            moved = false;
            if (key.ctrlKey() && key.keyCode() == letterKey('A')) {
                _buffer.selectAll();
                moved = true;
            } else if (key.ctrlKey() && (key.keyCode() == letterKey('C') || key.keyCode() == letterKey('X'))) {
                // A masked text never leaves the input.
                if (!_displayAsPassword && _buffer.hasSelection()) {
                    TextInputHub::instance().platform().setClipboardText(_buffer.selectedText());
                    // Without the right to edit, cutting still copies but leaves the text in
                    // place.
                    if (key.keyCode() == letterKey('X') && _isEditable) changed = _buffer.deleteSelection();
                }
            } else if (key.ctrlKey() && key.keyCode() == letterKey('V')) {
                if (_isEditable) changed = _buffer.insert(TextInputHub::instance().platform().clipboardText());
            } else if (key.charCode() == 0) {
                return false;  // not an editing key: the stage may have it
            }
            // A printable key types through the text events; it is the editor's all the same.
            break;
    }
    if (changed) {
        textChanged();
    } else if (moved) {
        invalidate(INVALIDATION_FLAG_CARET);
    }
    return true;
}

// Follows one touch from begin to end; `_touchId` is -1 between touches. A press only notes its
// place, and the focus comes with the first real drag or with the release, so a touch that another
// control claims meanwhile, for scrolling say, leaves the focus alone.
void TextInput::onTouchHandler(TouchEvent& event) {
    if (!isEnabled()) return;
    if (_touchId < 0) {
        const Touch* began = event.getTouch(*this, TouchPhase::Began);
        if (!began || ExclusiveTouch::isClaimedByOther(began->id, this)) return;
        _touchId = began->id;
        // A drag whose touch was claimed by another control ends without clearing this flag, so
        // each press starts by clearing it.
        _dragging = false;
        _pressIndex = indexAt(began->getLocation(*this).x);
        return;
    }
    if (const Touch* moved = event.getTouch(*this, TouchPhase::Moved, _touchId)) {
        if (ExclusiveTouch::isClaimedByOther(moved->id, this)) return;
        const std::size_t index = indexAt(moved->getLocation(*this).x);
        // Small movements within the same character are no drag, so the release still counts as a
        // tap. Once dragging, coming back to the pressed place must go through, to shrink the
        // selection to nothing.
        if (!_dragging && index == _pressIndex) return;
        // A drag selects: the focus comes with it, the press's place is the anchor.
        _dragging = true;
        setFocus();
        if (_hasFocus) selectRange(_pressIndex, index);
        return;
    }
    const Touch* touch = event.getTouch(*this, TouchPhase::Ended, _touchId);
    if (!touch) return;
    // Freed before the check for a claim; otherwise a touch claimed by another control would leave
    // the input waiting for it forever.
    _touchId = -1;
    if (ExclusiveTouch::isClaimedByOther(touch->id, this)) return;
    if (_dragging) {
        _dragging = false;
        return;
    }
    const Point local = touch->getLocation(*this);
    if (local.x < 0 || local.y < 0 || local.x >= actualWidth() || local.y >= actualHeight()) return;
    setFocus();
    if (_hasFocus) {
        const std::size_t index = indexAt(local.x);
        // An empty range sets the caret and drops an earlier selection.
        selectRange(index, index);
    }
}

void TextInput::startBlinking() {
    // Ends the running blink first, so no more than one is on the clock, and each start begins
    // with the caret shown. Without a clock the caret simply stays on.
    stopBlinking();
    _caretOn = true;
    // The blink shows and hides the caret, which the first draw makes. Focus can come before that
    // draw, and a long frame runs the clock first: the first draw starts the blink (refreshCaret).
    if (!_caret) return;
    const auto& clock = UiClock::juggler();
    if (!clock) return;
    // The clock holds only a weak reference, so a blink doesn't keep the input alive. Once the
    // input is gone, the call returns without doing anything.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    _blink = clock->repeatCall(
        [weak] {
            auto self = std::static_pointer_cast<TextInput>(weak.lock());
            if (!self) return;
            self->_caretOn = !self->_caretOn;
            self->_caret->setVisible(self->_hasFocus && !self->_buffer.hasSelection() && self->_caretOn);
        },
        CARET_BLINK_INTERVAL, 0);
}

void TextInput::stopBlinking() {
    if (const auto& clock = UiClock::juggler()) clock->remove(_blink);
    _blink.reset();
}

// --- drawing -------------------------------------------------------------------------------------

std::string TextInput::displayedText() const {
    if (!_displayAsPassword) return _buffer.text();
    std::string masked;
    for (std::size_t i = 0; i < _buffer.length(); ++i) masked += MASK_CHARACTER;
    return masked;
}

// Finds the caret place nearest to a touch by trying the width of every prefix. With prefixes
// ending at 0, 10 and 20, x = 14 gives index 1; x = 15 is equally far from 1 and 2, and the lower
// one wins. Before the renderers exist, the answer is the end of the text.
std::size_t TextInput::indexAt(double localX) const {
    if (!_textRenderer) return _buffer.length();
    const std::string shown = displayedText();
    // The renderer's x already contains the scroll offset, so a scrolled text needs no further
    // correction.
    const double x = localX - _textRenderer->x();
    std::size_t best = 0;
    double bestDistance = std::abs(x);
    for (std::size_t i = 1; i <= _buffer.length(); ++i) {
        const double distance = std::abs(x - _textRenderer->advanceOf(prefixOf(shown, i)));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// Can run again: the renderers are replaced, while selection and caret are made once and kept.
void TextInput::createTextRenderers() {
    for (auto* renderer : {&_textRenderer, &_promptRenderer}) {
        if (*renderer) removeChild(renderer->get(), true);
        *renderer = TextRenderer::createDefault();
        (*renderer)->setTouchable(false);
        addChild(*renderer);
    }
    if (!_selection) {
        _selection = Quad::create(1, 1, SELECTION_COLOR);
        _selection->setAlpha(SELECTION_ALPHA);
        _selection->setTouchable(false);
    }
    if (!_caret) {
        _caret = Quad::create(1, 1, 0x000000);
        _caret->setTouchable(false);
    }
    // Added after the renderers, so that both are drawn over the text.
    addChild(_selection);
    addChild(_caret);
}

void TextInput::refreshTexts() {
    _textRenderer->setText(displayedText());
    _promptRenderer->setText(_prompt);
    // The prompt depends on the text alone and stays visible in a focused input until something is
    // typed.
    _promptRenderer->setVisible(_buffer.length() == 0 && !_prompt.empty());
}

void TextInput::refreshStyles() {
    if (_editorProperties) _textRenderer->setProperties(_editorProperties->values());
    // Without properties of its own the prompt takes those of the editor.
    if (_promptProperties) {
        _promptRenderer->setProperties(_promptProperties->values());
    } else if (_editorProperties) {
        _promptRenderer->setProperties(_editorProperties->values());
    }
    // Read after the editor's properties are applied; earlier, the caret would get the previous
    // colour.
    _caret->setColor(_textRenderer->textFormat().color);
}

std::shared_ptr<DisplayObject> TextInput::currentBackground() const {
    if (!isEnabled() && _backgroundDisabledSkin) return _backgroundDisabledSkin;
    if (_hasFocus && _backgroundFocusedSkin) return _backgroundFocusedSkin;
    return _backgroundSkin;
}

// Explicit sizes win. For the rest, the wider of text and prompt plus padding counts, but no less
// than the background: a text of 80, a prompt of 120 and padding of 10 on each side make 140, and
// a background 200 wide raises that to 200.
bool TextInput::autoSizeIfNeeded() {
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    if (!needWidth && !needHeight) return saveMeasurements(explicitWidth(), explicitHeight());
    double textWidth = 0, textHeight = 0, promptWidth = 0, promptHeight = 0;
    _textRenderer->measureText(std::numeric_limits<double>::infinity(), textWidth, textHeight);
    _promptRenderer->measureText(std::numeric_limits<double>::infinity(), promptWidth, promptHeight);
    double width = std::max(textWidth, promptWidth) + paddingLeft() + paddingRight();
    // The height uses the line height rather than that of the measured text, so an empty input is
    // still one line tall.
    double height = std::max(_textRenderer->lineHeight(), promptHeight) + paddingTop() + paddingBottom();
    const auto background = _skinSizes.of(currentBackground());
    width = std::max(width, background.width);
    height = std::max(height, background.height);
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

void TextInput::layoutChildren() {
    const auto background = currentBackground();
    if (background != _shownBackground) {
        // Removed only while it is still this input's child, as the skin may have been given
        // another parent since.
        if (_shownBackground && _shownBackground->parent() == this) removeChild(_shownBackground.get());
        _shownBackground = background;
    }
    if (_shownBackground) {
        // Index 0 puts the background behind the texts, the selection and the caret.
        if (_shownBackground->parent() != this) addChildAt(_shownBackground, 0);
        _shownBackground->setPosition(0, 0);
        _shownBackground->setWidth(actualWidth());
        _shownBackground->setHeight(actualHeight());
    }
    const double innerWidth = std::max(0.0, actualWidth() - paddingLeft() - paddingRight());
    const double innerHeight = std::max(0.0, actualHeight() - paddingTop() - paddingBottom());
    for (const auto& renderer : {_textRenderer, _promptRenderer}) {
        const double line = renderer->lineHeight();
        // Centres the line on whole pixels: an inner height of 30 and a line of 17 leave 6.5,
        // which becomes 7. A line taller than the box starts at the top padding instead of above
        // it.
        renderer->setPosition(paddingLeft(), paddingTop() + std::max(0.0, std::floor((innerHeight - line) / 2 + 0.5)));
        // As wide as its whole text: a longer text scrolls inside the box (refreshCaret) instead
        // of losing the glyphs that do not fit.
        const double textWidth = std::ceil(renderer->advanceOf(renderer->text()));
        renderer->setSize(std::max(innerWidth, textWidth + 1), std::min(innerHeight, std::max(line, 1.0)));
        renderer->validate();
    }
    // Has to come last: it shifts the text renderer from the plain padding set above to its
    // scrolled place and clips it, using the sizes just validated.
    refreshCaret();
}

void TextInput::draw() {
    Control::draw();
    // Runs after the base class has drawn, because the caret is measured on the renderer with its
    // current text and styles.
    if (isInvalid(INVALIDATION_FLAG_CARET)) refreshCaret();
}

void TextInput::refreshCaret() {
    if (!_caret || !_textRenderer) return;
    const std::string shown = displayedText();
    const double line = std::max(_textRenderer->lineHeight(), 1.0);
    // Scrolled just enough to keep the caret inside the padded box.
    const double innerWidth = std::max(0.0, actualWidth() - paddingLeft() - paddingRight());
    const double fullWidth = _textRenderer->advanceOf(shown);
    const double caretInText = _textRenderer->advanceOf(prefixOf(shown, _buffer.caretIndex()));
    // In a box 100 wide, a caret at 150 scrolls by 51 and so stands at 99, on the last pixel
    // inside. Moved back to 30, it pulls the scroll down to 30.
    if (caretInText - _scrollX > innerWidth - 1) _scrollX = caretInText - innerWidth + 1;
    if (caretInText < _scrollX) _scrollX = caretInText;
    // Takes back scroll that is no longer needed: when the text shrinks to 80 in a box of 100, the
    // offset returns to 0. The extra 1 leaves room for a caret behind the last character.
    _scrollX = std::clamp(_scrollX, 0.0, std::max(0.0, fullWidth + 1 - innerWidth));
    _textRenderer->setX(paddingLeft() - _scrollX);
    // The clip is in the renderer's own space, so it starts at `_scrollX` to stay over the padded
    // box while the renderer moves left.
    _textRenderer->setClipRect(Rectangle{_scrollX, 0, innerWidth, std::max(_textRenderer->actualHeight(), line)});
    const double left = _textRenderer->x();
    const double top = _textRenderer->y();
    const double caretX = left + caretInText;
    // Each change of the caret shows it steadily; the blink takes over again from there.
    if (_hasFocus) startBlinking();
    _caret->setVisible(_hasFocus && !_buffer.hasSelection() && _caretOn);
    _caret->setPosition(std::floor(caretX), top);
    // The quads are made 1 by 1, so their scale is their size in pixels.
    _caret->setScaleX(1);
    _caret->setScaleY(line);
    const double from = left + _textRenderer->advanceOf(prefixOf(shown, _buffer.selectionBeginIndex()));
    const double to = left + _textRenderer->advanceOf(prefixOf(shown, _buffer.selectionEndIndex()));
    _selection->setVisible(_hasFocus && _buffer.hasSelection());
    // Cuts the selection to the padded box. With padding 10 and a scroll of 51, a selection from
    // 20 to 80 in the text runs from -21 to 39, and the part from 10 to 39 is shown.
    const double visibleFrom = std::max(from, paddingLeft());
    const double visibleTo = std::min(to, paddingLeft() + innerWidth);
    _selection->setPosition(visibleFrom, top);
    _selection->setScaleX(std::max(visibleTo - visibleFrom, 1.0));
    _selection->setScaleY(line);
}

}  // namespace engine
