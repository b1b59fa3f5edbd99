/*
 * Builds a one-line description of a popup's controls and logs it once it has stopped changing.
 * logWhenStill starts a chain of delayed polls; each poll has describe write the line afresh and
 * compares it with the previous one, so the text itself is the test for movement. The polls share
 * one Watch, and the chain ends when a line is logged or the popup is gone, cleaned or closing.
 */
#include "console/PopupControlsReport.h"

#include <array>
#include <cmath>

#include "engine/display/Stage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/UiClock.h"
#include "utils/Debug.h"
#include "view/popup/BasePopup.h"

namespace vortalis {

namespace {

constexpr double POLL_SECONDS = 0.1;
// Counts repeats after the first sighting: four equal lines in a row, polled 0.1 s apart, span
// about 0.3 s.
constexpr int STILL_POLLS = 3;
// The first poll runs at once, so the 150th comes after 149 waits, about 14.9 s.
constexpr int MOST_POLLS = 150;

bool usable(const std::shared_ptr<engine::Button>& button) { return BasePopup::isUsable(button); }

// Stage units to window pixels.
std::string windowPoint(engine::Stage& stage, double x, double y) {
    // Each axis has its own scale. A stage 960 wide in a viewport of 1920 gives sx = 2, so x =
    // 100.4 becomes 200.8 and is written as 201.
    const double sx = stage.viewportWidth() / stage.stageWidth(), sy = stage.viewportHeight() / stage.stageHeight();
    return std::to_string(static_cast<int>(std::lround(x * sx))) + "," +
           std::to_string(static_cast<int>(std::lround(y * sy)));
}

std::string centreOf(engine::Stage& stage, const std::shared_ptr<engine::Button>& button) {
    if (!button) return "none";
    const auto bounds = button->getBounds(&stage);
    return windowPoint(stage, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
}

bool takesInput(engine::DisplayObject* object) {
    return dynamic_cast<engine::Button*>(object) || dynamic_cast<engine::TextInput*>(object) ||
           dynamic_cast<engine::Slider*>(object);
}

// A point near the screen's edge where a touch lands on the popup and on none of its controls.
std::string outsidePoint(engine::Stage& stage, BasePopup& popup) {
    // The points lie three units in from the edges. On a stage of 1000 by 600 the first tried is
    // (500, 3), then (3, 3) and (997, 3).
    const double w = stage.stageWidth(), h = stage.stageHeight(), e = 3;
    const std::array<std::array<double, 2>, 8> candidates = {{{w / 2, e},
                                                              {e, e},
                                                              {w - e, e},
                                                              {e, h / 2},
                                                              {w - e, h / 2},
                                                              {w / 2, h - e},
                                                              {e, h - e},
                                                              {w - e, h - e}}};
    for (const auto& [x, y] : candidates) {
        engine::DisplayObject* hit = stage.hitTest({x, y});
        bool onPopup = false, onControl = false;
        // Climbs from the touched object to the root. Touching nothing, or something outside the
        // popup, leaves onPopup false and rejects the point.
        for (engine::DisplayObject* at = hit; at; at = at->parent()) {
            if (at == &popup) onPopup = true;
            // Tested after onPopup is set, so only objects beneath the popup count as controls,
            // not the popup itself or its ancestors.
            if (!onPopup && takesInput(at)) onControl = true;
        }
        if (onPopup && !onControl) return windowPoint(stage, x, y);
    }
    return "none";
}

struct Watch {
    // Weak, so that watching does not keep a dismissed popup alive.
    std::weak_ptr<BasePopup> popup;
    std::string last;
    int still = 0;
    int polls = 0;
};

void poll(const std::shared_ptr<Watch>& watch) {
    auto popup = watch->popup.lock();
    // Returning without scheduling another poll ends the chain, and nothing is logged.
    if (!popup || popup->isCleaned() || popup->isClosing()) return;
    // A popup that is not on a stage gives an empty line, which never counts as still but does use
    // up polls.
    const std::string line = popup->stage() ? PopupControlsReport::describe(*popup) : std::string();
    // A popup may pause between the steps of its entry (the battle result's rows come in one
    // after another, its OK last): it stands still only once it also offers a way to close it.
    const bool closable = line.find(" ok:none cancel:none cross:none ") == std::string::npos;
    // A changed line, an empty one or one without a closing control starts the count again. For
    // lines A, B, B, B, B the count runs 0, 0, 1, 2, 3, and the fifth poll logs.
    watch->still = !line.empty() && closable && line == watch->last ? watch->still + 1 : 0;
    watch->last = line;
    if (watch->still >= STILL_POLLS || ++watch->polls >= MOST_POLLS) {
        Debug::log(!line.empty() ? line : "Popup controls: " + popup->typeIdForLog() + " not shown");
        return;
    }
    // The callback owns the Watch until the next poll. Going through the clock also means the
    // calls do not nest on the stack.
    engine::UiClock::juggler()->delayCall([watch] { poll(watch); }, POLL_SECONDS);
}

}  // namespace

std::string PopupControlsReport::describe(BasePopup& popup) {
    auto* stage = popup.stage();
    if (!stage) return {};
    std::shared_ptr<engine::Button> ok, cancel, cross;
    for (const auto& button : popup.okButtons())
        if (!ok && usable(button)) ok = button;
    for (const auto& button : popup.cancelButtons()) {
        if (!usable(button)) continue;
        // The label decides the slot, and the first usable button of each kind wins: labels "",
        // "No", "" give the first as cross, the second as cancel, and the third is ignored.
        auto& slot = button->label().empty() ? cross : cancel;
        if (!slot) slot = button;
    }
    bool inside = true;
    const auto onScreen = [&](const std::shared_ptr<engine::Button>& button) {
        if (!usable(button)) return;
        const auto b = button->getBounds(stage);
        // Half a stage unit of tolerance absorbs rounding: a left edge at -0.4 passes, one at -0.6
        // does not. Unusable buttons are skipped, so a popup with none usable reads inside:1.
        inside = inside && b.x >= -0.5 && b.y >= -0.5 && b.x + b.width <= stage->stageWidth() + 0.5 &&
                 b.y + b.height <= stage->stageHeight() + 0.5;
    };
    // A button found in more than one list is merely tested again, which cannot change the result.
    for (const auto& button : popup.okButtons()) onScreen(button);
    for (const auto& button : popup.cancelButtons()) onScreen(button);
    for (const auto& button : popup.buttons()) onScreen(button);
    // poll searches this text for the ok, cancel and cross fields reading "none" side by side, so
    // their order and spacing must change in both places together.
    return "Popup controls: " + popup.typeIdForLog() + " back:" + (popup.listensToBack() ? "1" : "0") +
           " easy:" + (popup.isEasyClosing() ? "1" : "0") + " ok:" + centreOf(*stage, ok) +
           " cancel:" + centreOf(*stage, cancel) + " cross:" + centreOf(*stage, cross) +
           " outside:" + outsidePoint(*stage, popup) + " inside:" + (inside ? "1" : "0") +
           " escape:" + std::string(BasePopup::keyAnswerName(popup.backKeyAnswer())) +
           " enter:" + std::string(BasePopup::keyAnswerName(popup.enterKeyAnswer()));
}

void PopupControlsReport::logWhenStill(const std::shared_ptr<BasePopup>& popup) {
    if (!popup) return;
    auto watch = std::make_shared<Watch>();
    watch->popup = popup;
    // The first poll runs inside this call, not after a delay.
    poll(watch);
}

}  // namespace vortalis
