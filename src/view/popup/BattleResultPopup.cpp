/*
 * Builds and animates the screen that follows a battle: a victory or defeat banner, experience
 * bars with running counters, a ranking figure and an OK button. Work is split by when it becomes
 * possible: texts and visibility are set right after the skin exists, bars are built once the
 * layout has been measured, and the show step hides the parts and schedules their entry. Timing
 * goes through `at` and `play`, which put delayed calls and tweens on the menu clock and remember
 * them for removal. Bars run hero, account, aura; then the rank figure is due, and the OK button
 * comes last. A rank not yet known at the start arrives by a bus event and joins the sequence
 * through shared flags.
 */
#include "view/popup/BattleResultPopup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/Control.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {

constexpr std::uint32_t HERO_COLOR = 0xEBD383;
constexpr std::uint32_t ACCOUNT_COUNTER_COLOR = 0x2EFF60;
constexpr std::uint32_t ACCOUNT_FILL_COLOR = 0x00C42E;
constexpr std::string_view NUMERALS = "Lora-Bold-Numerals";

// One lookup shared by all popups of this class. It is empty until `setAuraLevels` fills it, so it
// has to be tested before it is called.
std::function<std::optional<int>(const std::string&)>& auraLevels() {
    static std::function<std::optional<int>(const std::string&)> levels;
    return levels;
}

// Can yield a null pointer, so callers test it before use.
const std::shared_ptr<engine::Juggler>& menuClock() { return JugglerController::instance().menu(); }

// `value` is the magnitude and the sign comes separately. Flooring makes the counter show only
// whole units already reached (41.7 gives "+41"), while the small addition lets a tween value such
// as 6.9999999999 read as 7.
std::string signedCount(int sign, double value) {
    return std::string(sign < 0 ? "-" : "+") + std::to_string(static_cast<long long>(std::floor(value + 1e-9)));
}

}  // namespace

// One scheduled movement of a group of nodes. `targets` and `wasVisible` run in parallel, index by
// index; `start` and `length` are in frames, and `change` is relative to the values the targets
// have when the step begins.
struct BattleResultPopup::Step {
    std::vector<std::shared_ptr<engine::DisplayObject>> targets;
    std::vector<bool> wasVisible;
    double start = 0, length = 0;
    Change change;
    std::string easing;
};

// Has to be called before a popup is created, because the level is looked up once, while the rows
// are built. Without a lookup the aura row is hidden.
void BattleResultPopup::setAuraLevels(std::function<std::optional<int>(const std::string&)> levels) {
    auraLevels() = std::move(levels);
}

std::uint32_t BattleResultPopup::colorForLevel(int level) {
    switch (level) {
        case 1:
            return 0xCE8951;
        case 2:
            return 0x888888;
        case 3:
            return 0xC39E39;
        default:
            return 0xFFFFFF;
    }
}

// How long the bar takes, in frames, where a whole bar takes FULL_BAR. With a level-up the run
// goes to the end and starts over: from 0.75 to 0.25 it is 1 - 0.75 + 0.25, half of FULL_BAR. No
// change takes no time, so the next bar starts at once.
double BattleResultPopup::Bar::frames() const {
    if (change == 0) return 0;
    return (levelUp ? 1 - prev + current : current - prev) * FULL_BAR;
}

// Reads one experience record; anything but an object gives a default Bar. `prev` and `current`
// are shares of a full bar, and values that are not finite become 0, since they go on into scales
// and tween lengths.
BattleResultPopup::Bar BattleResultPopup::barOf(const engine::Value& record) {
    Bar bar;
    if (!record.isObject()) return bar;
    bar.change = record.get("change").toInt32();
    bar.prev = record.has("prev") ? record.get("prev").toNumber() : 0;
    bar.current = record.has("current") ? record.get("current").toNumber() : 0;
    bar.levelUp = record.get("levelUp").toBoolean();
    if (!std::isfinite(bar.prev)) bar.prev = 0;
    if (!std::isfinite(bar.current)) bar.current = 0;
    return bar;
}

BattleResultPopup::BattleResultPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), std::move(data), std::string(LAYOUT)) {
    // Later code reads keys from the data and `onRankingChange` writes one, so it has to be an
    // object even when the caller passed nothing.
    if (!_data.isObject()) _data = engine::Value::object();
}

// Searches the whole skin anew on each call. Callers check for null, because a layout may lack the
// name.
std::shared_ptr<engine::DisplayObject> BattleResultPopup::node(std::string_view name) const {
    return BasePopup::findDescendant(skin().get(), name);
}

// Null also when a node of that name exists but is not a text field.
std::shared_ptr<engine::TextField> BattleResultPopup::text(std::string_view name) const {
    return std::dynamic_pointer_cast<engine::TextField>(node(name));
}

// The result is a reference, so an unknown row name needs a null pointer that outlives the call;
// the static one serves for that.
const std::shared_ptr<engine::Quad>& BattleResultPopup::fill(std::string_view row) const {
    static const std::shared_ptr<engine::Quad> none;
    if (row == "hero") return _heroFill;
    if (row == "account") return _accountFill;
    if (row == "aura") return _auraFill;
    return none;
}

void BattleResultPopup::construct() {
    // The base builds the skin here, and `buildRows` looks its nodes up in it, so this goes first.
    BasePopup::construct();
    buildRows();
}

// Lays a black back and a coloured fill under the named frame, both of the frame's size, and
// returns the fill, or null when the frame is missing or has no parent. The fill shows progress by
// its horizontal scale: 0.4 covers 40 percent of the frame's width.
std::shared_ptr<engine::Quad> BattleResultPopup::buildBar(std::string_view progress, std::uint32_t color, double prev) {
    auto frame = node(progress);
    auto* parent = frame ? frame->parent() : nullptr;
    if (!frame || !parent) return nullptr;
    // Measured in the parent's coordinates, because the quads become children of that parent. The
    // layout has to be validated by then, or the box would be out of date.
    const auto bounds = frame->getBounds(parent);
    auto back = engine::Quad::create(std::max(1.0, bounds.width), std::max(1.0, bounds.height), 0x000000);
    back->setPosition(bounds.x, bounds.y);
    auto fill = engine::Quad::create(std::max(1.0, bounds.width), std::max(1.0, bounds.height), color);
    fill->setPosition(bounds.x, bounds.y);
    fill->setScaleX(prev);
    back->setTouchable(false);
    fill->setTouchable(false);
    // Under the bar's frame, which stays on top.
    const int index = parent->getChildIndex(frame.get());
    // Inserting at the frame's own index pushes the frame up. With the frame at 4, the back lands
    // at 4, the fill at 5 and the frame at 6. `initializeHandler` relies on the back being
    // directly below the fill.
    parent->addChildAt(back, index);
    parent->addChildAt(fill, index + 1);
    return fill;
}

// Sets everything that does not depend on measured sizes: texts, fonts, colours and which rows
// appear. It runs at construction, before the popup is on the stage, so the bars are left to
// `initializeHandler`.
void BattleResultPopup::buildRows() {
    _stats = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node("stats"));
    const bool noContest = _data.get(NO_CONTEST).toBoolean();
    // A battle without a contest is never a win, whatever `result` says: it uses the "defeat"
    // container, but with its own word.
    const bool won = !noContest && _data.get("result").toBoolean();
    auto winner = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node("won"));
    auto loser = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(node("defeat"));
    if (winner) winner->setVisible(won);
    if (loser) loser->setVisible(!won);
    _banner = won ? winner : loser;
    if (_banner) {
        if (auto word = std::dynamic_pointer_cast<engine::TextField>(_banner->getChildByName("resultText")))
            word->setText(Text::byKey(noContest ? "GAME-NO-CONTEST" : won ? "GAME-VICTORY" : "GAME-DEFEAT"));
    }
    const auto texts = [this](std::initializer_list<std::string_view> names) {
        std::vector<std::shared_ptr<engine::DisplayObject>> found;
        for (auto name : names)
            if (auto item = node(name)) found.push_back(item);
        return found;
    };

    // Rank row.
    const engine::Value rank = _data.get("rankChange");
    // The SYNC text stands for a figure that is still to come; the bus listener at the end of this
    // method replaces it by a number.
    _rankSync = rank.isString() && rank.string() == SYNC;
    if (auto counter = text("rankChange")) {
        counter->setFontName(std::string(NUMERALS));
        counter->setText("");
    }
    if (auto info = text("rankInfo")) {
        // A sentence at a small size: the regular face keeps its thin strokes.
        info->setFontName("OpenSans-Regular");
        info->setText(Text::byKey("INFO-RANKING-INFO"));
    }
    // A known change of zero leaves nothing to report, so the row goes. An awaited figure keeps
    // the row, since it may turn out not to be zero.
    if (!_rankSync && rank.toInt32() == 0) {
        for (auto name : {"rankInfo", "rankChange"})
            if (auto item = node(name)) item->setVisible(false);
    }
    // Hidden nodes are listed too. That does no harm to their state, as each step remembers which
    // targets were visible and reveals only those.
    _rankRow = texts({"rankInfo", "rankChange"});

    // Hero and account rows.
    const auto styleCounter = [this](std::string_view name, std::uint32_t color) {
        if (auto counter = text(name)) {
            counter->setFontName(std::string(NUMERALS));
            counter->setColor(color);
            counter->setText("");
        }
    };
    styleCounter("heroXpChange", HERO_COLOR);
    if (auto info = text("heroXpInfo")) info->setText(Text::byKey("INFO-HERO-XP"));
    // A hero the player does not hold gains no experience; its record says so by a fill that is
    // no number. An empty bar there would read as a battle that earned nothing, so the row
    // goes and the rows below move up into its place.
    const engine::Value heroXp = _data.get("heroXp");
    // Only a record that is an object and whose `prev` is missing or not a finite number hides the
    // row. Data without a hero record at all keeps it.
    _heroShown = !(heroXp.isObject() && !(heroXp.get("prev").isNumber() && std::isfinite(heroXp.get("prev").number())));
    if (!_heroShown) {
        const auto heroFrame = node("heroFrame"), accountFrame = node("accountFrame");
        // The distance between the two frames is the height to close up: with the hero frame at
        // 200 and the account frame at 300, all lower nodes move up by 100. If either frame is
        // missing, nothing moves.
        const double rise = heroFrame && accountFrame ? accountFrame->y() - heroFrame->y() : 0;
        for (auto name : {"heroFrame", "heroXpInfo", "heroXpChange", "heroXpProgress"})
            if (auto item = node(name)) item->setVisible(false);
        for (auto name : {"accountFrame", "playerXpInfo", "playerXpChange", "playerXpProgress", "auraXpInfo",
                          "auraXpChange", "auraXpProgress", "a1", "a2", "a3", "rankInfo", "rankChange"})
            if (auto item = node(name)) item->setY(item->y() - rise);
    }

    styleCounter("playerXpChange", ACCOUNT_COUNTER_COLOR);
    if (auto info = text("playerXpInfo")) info->setText(Text::byKey("INFO-PLAYER-XP"));

    // Aura row.
    for (auto name : {"a1", "a2", "a3"})
        if (auto mark = node(name)) mark->setVisible(false);
    const std::string aura = _data.get("aura").toTextOrNull().value_or(std::string());
    // The level stays empty when there is no lookup, no aura name or no answer for the name. In
    // each case the row is hidden below and no aura bar is built.
    if (auraLevels() && !aura.empty()) _auraLevel = auraLevels()(aura);
    if (_auraLevel) {
        const std::uint32_t color = colorForLevel(*_auraLevel);
        styleCounter("auraXpChange", color);
        if (auto info = text("auraXpInfo")) info->setText(Text::byKey("INFO-AURA-XP"));
        // The mark's name is made from the level, so level 2 reveals "a2"; a level without such a
        // node reveals none.
        if (auto mark = node("a" + std::to_string(*_auraLevel))) mark->setVisible(true);
    } else {
        for (auto name : {"auraXpChange", "auraXpInfo", "auraXpProgress"})
            if (auto item = node(name)) item->setVisible(false);
    }

    // Registered at construction and not in `show`, so a figure that arrives before the entry
    // animation is stored as well. The cast holds because the popup handed to the handler is the
    // one that registered it.
    if (_rankSync)
        listenOnBus(RANKING_CHANGE, [](BasePopup& popup, engine::Event& event) {
            static_cast<BattleResultPopup&>(popup).onRankingChange(event);
        });
}

void BattleResultPopup::createButtons() {
    _okButton = buildButton("BUTTON-OK");
    _okButton->setStyleName("MENU_NEXT_BUTTON");
    // The button takes over the place that the layout reserves, or goes into the footer if there
    // is none. Either way it is only placed here; `registerOkButton` is what makes it answer "ok".
    if (auto place = node("backButton"))
        UiBuilder::replaceUiElement(place, _okButton, true, false);
    else
        addFooterButton(_okButton);
    registerOkButton(_okButton);
}

void BattleResultPopup::initializeHandler() {
    BasePopup::initializeHandler();
    setPadding(0);
    // The bars take their frames' laid-out boxes.
    validate();
    if (auto* root = skin() ? dynamic_cast<engine::Control*>(skin().get()) : nullptr) root->validate();
    const auto texts = [this](std::initializer_list<std::string_view> names) {
        std::vector<std::shared_ptr<engine::DisplayObject>> found;
        for (auto name : names)
            if (auto item = node(name)) found.push_back(item);
        return found;
    };
    if (_heroShown) _heroFill = buildBar("heroXpProgress", HERO_COLOR, std::max(0.01, barOf(_data.get("heroXp")).prev));
    _accountFill = buildBar("playerXpProgress", ACCOUNT_FILL_COLOR, barOf(_data.get("playerXp")).prev);
    if (_auraLevel) _auraFill = buildBar("auraXpProgress", colorForLevel(*_auraLevel), barOf(_data.get("auraXp")).prev);
    // The rows' parts, in the order their steps name them: the bar's back and fill first.
    _heroRow.clear();
    if (_heroFill) {
        auto* parent = _heroFill->parent();
        // The back was not returned by `buildBar`; it is found as the child directly below the
        // fill. It has to be in the row, or it would stay behind while the rest drops in.
        _heroRow.push_back(parent->getChildAt(parent->getChildIndex(_heroFill.get()) - 1));
        _heroRow.push_back(_heroFill);
    }
    if (_heroShown)
        for (auto item : texts({"heroXpChange", "heroXpInfo", "heroXpProgress", "heroFrame"})) _heroRow.push_back(item);
    if (_accountFill) {
        auto* parent = _accountFill->parent();
        _accountRow.push_back(parent->getChildAt(parent->getChildIndex(_accountFill.get()) - 1));
        _accountRow.push_back(_accountFill);
    }
    for (auto item : texts({"playerXpChange", "playerXpInfo", "playerXpProgress", "accountFrame"}))
        _accountRow.push_back(item);
    if (_auraFill) {
        auto* parent = _auraFill->parent();
        _auraRow.push_back(parent->getChildAt(parent->getChildIndex(_auraFill.get()) - 1));
        _auraRow.push_back(_auraFill);
    }
    for (auto item : texts({"auraXpProgress", "auraXpInfo", "auraXpChange", "a1", "a2", "a3"}))
        _auraRow.push_back(item);

    auto texture = GameAssetManager::instance().getTexture("overlayGoldenBurst");
    // The rays are decoration and come last, so leaving here skips nothing else; `show` tests
    // `_rays` before using it.
    if (!texture || !_stats) return;
    _rays = engine::Image::create(texture);
    _rays->setPivotX(std::round(texture->width() / 2));
    _rays->setPivotY(std::round(texture->height() / 2));
    _rays->setTouchable(false);
    // Width and height are set alike, to 1.2 times the stage width. This gives the image a scale
    // other than 1 in general, which `show` reads back as its final scale.
    const double size = 1.2 * LayoutHelper::getStageWidth();
    _rays->setWidth(size);
    _rays->setHeight(size);
    const auto bounds = _stats->getBounds(_stats.get());
    _rays->setPosition(std::round(bounds.width / 2), std::round(bounds.height / 2));
    // Index 0 puts the rays behind the other children of the container.
    _stats->addChildAt(_rays, 0);
    auto turn = engine::Tween::create(_rays, 48, engine::Transitions::LINEAR);
    // A full turn ends at the angle it began with, so the repeats join without a jump. One turn
    // takes 48 seconds; `clean` ends it by taking the tween off the clock.
    turn->animate("rotation", 2 * std::numbers::pi);
    turn->setRepeatCount(10000);
    play(turn);
}

// Runs the call after the given seconds, or immediately, with an empty handle returned, when there
// is no menu clock. The handle is kept so that `stopListening` can cancel the call.
engine::DelayedCallHandle BattleResultPopup::at(double seconds, std::function<void()> call) {
    const auto& clock = menuClock();
    if (!clock) {
        call();
        return {};
    }
    std::weak_ptr<BattleResultPopup> weak = std::static_pointer_cast<BattleResultPopup>(shared_from_this());
    auto handle = clock->delayCall(
        [weak, call = std::move(call)] {
            // The popup is locked for the length of the call and checked for being cleaned. That
            // is why the callers may capture a plain `this`; a callback put on the clock by
            // another way would not have this cover.
            if (auto popup = weak.lock(); popup && popup->isLive()) call();
        },
        seconds);
    _calls.push_back(handle);
    return handle;
}

// Starts a tween and keeps it for `clean`. Without a clock the tween is dropped and its target
// stays as it is.
void BattleResultPopup::play(const std::shared_ptr<engine::Tween>& tween) {
    if (const auto& clock = menuClock()) {
        clock->add(tween);
        _tweens.push_back(tween);
    }
}

// Prepares one movement: the offsets are applied and the targets hidden now, and the change is
// animated from frame `start`. Offsets and changes of all steps on a node should add up to zero so
// that it ends where the layout put it. The banner titles, for example, get 180 down at once, then
// -30 and -150.
void BattleResultPopup::addStep(std::vector<std::shared_ptr<engine::DisplayObject>> targets, double start,
                                double length, Change offsets, Change change, std::string_view easing,
                                bool scaleFromCentre, bool horizontalPivotOnly) {
    auto step = std::make_shared<Step>();
    step->start = start;
    step->length = length;
    step->change = change;
    step->easing = std::string(easing);
    const bool scales = change.scale != 0 || change.scaleY != 0 || offsets.scale != 0 || offsets.scaleY != 0;
    for (auto& target : targets) {
        if (!target) continue;
        if (scales && scaleFromCentre) {
            // Scaled about its centre, without moving.
            const auto box = target->getBounds(target.get());
            const double pivotX = std::round(box.x + box.width / 2);
            // With only the horizontal pivot moved, a vertical scale opens the node from its
            // existing pivot line and not from its middle.
            const double pivotY = horizontalPivotOnly ? target->pivotY() : std::round(box.y + box.height / 2);
            // Moving the pivot alone would shift the picture, so the position makes up for it: a
            // pivot going from 0 to 100 at scale 1 needs x raised by 100. This has to precede the
            // scale offset, which may bring the scale to 0 and with it the correction.
            target->setX(target->x() + (pivotX - target->pivotX()) * target->scaleX());
            target->setY(target->y() + (pivotY - target->pivotY()) * target->scaleY());
            target->setPivotX(pivotX);
            target->setPivotY(pivotY);
        }
        target->setScaleX(target->scaleX() + offsets.scale);
        target->setScaleY(target->scaleY() + offsets.scale + offsets.scaleY);
        target->setAlpha(target->alpha() + offsets.alpha);
        target->setY(target->y() + offsets.y);
        // When several steps share a target, only the first finds it visible and will reveal it;
        // the later ones record it as hidden and just move it. Steps for one node therefore have
        // to be added in the order they play.
        step->wasVisible.push_back(target->visible());
        target->setVisible(false);
        step->targets.push_back(target);
    }
    _steps.push_back(step);
    // `_steps` owns the step and the delayed call only observes it, so clearing the list in
    // `clean` also disarms the call.
    std::weak_ptr<Step> weakStep = step;
    at(start * FRAME, [this, weakStep] {
        if (auto running = weakStep.lock()) runStep(running);
    });
}

// End values are taken from the state at this moment, so consecutive steps build on each other.
// Two steps that animate the same property of a node must not overlap: the titles finish their
// first rise at frame 12 and start the second at 15.
void BattleResultPopup::runStep(const std::shared_ptr<Step>& step) {
    for (std::size_t i = 0; i < step->targets.size(); ++i) {
        const auto& target = step->targets[i];
        if (step->wasVisible[i]) target->setVisible(true);
        auto tween = engine::Tween::create(target, step->length * FRAME, step->easing);
        const Change& c = step->change;
        if (c.scale != 0 || c.scaleY != 0) {
            tween->animate("scaleX", target->scaleX() + c.scale);
            tween->animate("scaleY", target->scaleY() + c.scale + c.scaleY);
        }
        if (c.alpha != 0) tween->animate("alpha", target->alpha() + c.alpha);
        if (c.y != 0) tween->animate("y", target->y() + c.y);
        play(tween);
    }
}

void BattleResultPopup::show() {
    using T = engine::Transitions;
    if (_rays) {
        const double s = _rays->scaleX();
        // The final scale here is the one derived from the size, not 1, so that same amount is
        // taken off and given back. The pivot is already at the image's centre and needs no move.
        addStep({_rays}, 0, 15, {.scale = -s}, {.scale = s}, T::EASE_OUT_BACK, false);
    }
    // The parts are told apart by child index, so the order of the first four children in the
    // layout matters. A banner with fewer children simply stands there without an entry.
    if (_banner && _banner->numChildren() >= 4) {
        auto header = _banner->getChildAt(0), body = _banner->getChildAt(1), title = _banner->getChildAt(2),
             stick = _banner->getChildAt(3);
        auto word = _banner->getChildByName("resultText");
        std::vector<std::shared_ptr<engine::DisplayObject>> titles = {title};
        if (word) titles.push_back(word);
        addStep({header}, 5, 10, {.scale = -1, .alpha = -1, .y = 150}, {.scale = 1, .alpha = 1}, T::EASE_OUT_BACK);
        addStep({header}, 15, 6, {}, {.y = -150}, T::LINEAR);
        addStep(titles, 5, 7, {.scale = -1, .alpha = -1, .y = 180}, {.scale = 1, .alpha = 1, .y = -30},
                T::EASE_OUT_BACK);
        addStep(titles, 15, 6, {}, {.y = -150}, T::LINEAR);
        addStep({stick}, 15, 4, {.scale = -1, .alpha = -1, .y = 100}, {.scale = 1, .alpha = 1}, T::LINEAR);
        addStep({stick}, 19, 6, {}, {.y = -100}, T::EASE_OUT_BACK);
        addStep({body}, 19, 6, {.scaleY = -1, .y = 110}, {.scaleY = 1, .y = -110}, T::EASE_OUT_BACK, true, true);
    }
    // The rows start together at frame 25 but take 3, 4, 5 and 6 frames, so they land one after
    // another, at 28, 29, 30 and 31, from the top row down.
    addStep(_heroRow, 25, 3, {.y = -103}, {.y = 103}, T::EASE_OUT_BACK);
    addStep(_accountRow, 25, 4, {.y = -182}, {.y = 182}, T::EASE_OUT_BACK);
    addStep(_auraRow, 25, 5, {.y = -282}, {.y = 282}, T::EASE_OUT_BACK);
    addStep(_rankRow, 25, 6, {.y = -355}, {.y = 355}, T::EASE_OUT_BACK);

    const Bar hero = barOf(_data.get("heroXp")), account = barOf(_data.get("playerXp")),
              aura = barOf(_data.get("auraXp"));
    // Counted in frames from the start of `show`, like BARS_START; it becomes seconds only when
    // multiplied by FRAME.
    _barsEnd = BARS_START + hero.frames() + account.frames() + aura.frames();
    at(BARS_START * FRAME, [this] { runBars(); });

    // The rank counter and the OK button grow in from nothing about their centres.
    const auto centre = [](const std::shared_ptr<engine::DisplayObject>& target) {
        const auto box = target->getBounds(target.get());
        const double pivotX = std::round(box.x + box.width / 2), pivotY = std::round(box.y + box.height / 2);
        // Unlike the correction in `addStep`, this shift is not multiplied by the scale, so it
        // fits only a target at scale 1. It has to be called before the scale is set to 0.
        target->setX(target->x() + pivotX - target->pivotX());
        target->setY(target->y() + pivotY - target->pivotY());
        target->setPivotX(pivotX);
        target->setPivotY(pivotY);
    };
    if (auto counter = text("rankChange"); counter && counter->visible()) {
        centre(counter);
        counter->setScale(0);
        counter->setAlpha(0);
    }
    if (_okButton) {
        // The button's box is measured below, so its size has to be up to date first.
        _okButton->validate();
        // Kept where the layout put it while it grows about its centre.
        _okButton->setIncludeInLayout(false);
        if (_rankSync) {
            // It stays in place and can be pressed while the figure is awaited.
            _okButton->setAlpha(0);
        } else {
            centre(_okButton);
            _okButton->setScale(0);
            _okButton->setAlpha(0);
            _okButton->setVisible(false);
        }
    }
    if (_rankSync) {
        // The figure appears once two things have happened, in either order: this wait is over and
        // a number has arrived. If the number is already stored, it is shown here; otherwise
        // `_rankDue` lets `onRankingChange` start it.
        at(_barsEnd * FRAME + SYNC_WAIT, [this] {
            _rankDue = true;
            if (_data.get("rankChange").isNumber())
                runRank();
            else
                _waitsForRank = true;
        });
    } else {
        at(_barsEnd * FRAME, [this] { runRank(); });
    }
}

// Each bar's delay is the sum of the frames of the bars before it, counted from now. The records
// are captured by value, so later changes to the data do not affect a run under way.
void BattleResultPopup::runBars() {
    const Bar hero = barOf(_data.get("heroXp")), account = barOf(_data.get("playerXp")),
              aura = barOf(_data.get("auraXp"));
    runBar(_heroFill, text("heroXpChange"), hero);
    at(hero.frames() * FRAME, [this, account] { runBar(_accountFill, text("playerXpChange"), account); });
    at((hero.frames() + account.frames()) * FRAME,
       [this, aura] { runBar(_auraFill, _auraLevel ? text("auraXpChange") : nullptr, aura); });
}

// Counter and fill are independent: either may be null and the other still runs. With no change
// both stay untouched, and the counter keeps its empty text.
void BattleResultPopup::runBar(const std::shared_ptr<engine::Quad>& fill,
                               const std::shared_ptr<engine::TextField>& counter, const Bar& bar) {
    if (bar.change == 0) return;
    if (counter) count(counter, bar.change, bar.frames());
    if (!fill) return;
    // The length is proportional to the distance, so bars move at one speed: from 0.25 to 0.75
    // takes half of FULL_BAR and adds 0.5 to the scale.
    if (!bar.levelUp) {
        auto grow =
            engine::Tween::create(fill, (bar.current - bar.prev) * FULL_BAR * FRAME, engine::Transitions::LINEAR);
        grow->animate("scaleX", fill->scaleX() + bar.current - bar.prev);
        play(grow);
        return;
    }
    // A level-up runs in two parts at that same speed: to the full width, a pause, then a new
    // start near zero towards `current`. `toFull` is already in seconds, and so is LEVEL_UP_PAUSE,
    // which is added without FRAME.
    const double toFull = (1 - bar.prev) * FULL_BAR * FRAME;
    auto grow = engine::Tween::create(fill, toFull, engine::Transitions::LINEAR);
    grow->animate("scaleX", fill->scaleX() + 1 - bar.prev);
    play(grow);
    std::weak_ptr<engine::Quad> weakFill = fill;
    at(toFull + LEVEL_UP_PAUSE, [this, weakFill, bar] {
        auto target = weakFill.lock();
        if (!target) return;
        target->setScaleX(0.01);
        auto again = engine::Tween::create(target, bar.current * FULL_BAR * FRAME, engine::Transitions::LINEAR);
        again->animate("scaleX", 0.01 + bar.current);
        play(again);
    });
}

// Counts the magnitude up from 0 and puts the sign in front, so a change of -7 runs from "-0" to
// "-7" within the given frames.
void BattleResultPopup::count(const std::shared_ptr<engine::TextField>& counter, int change, double frames) {
    const int sign = change < 0 ? -1 : 1;
    const double goal = std::abs(change);
    counter->setText(signedCount(sign, 0));
    auto value = std::make_shared<double>(0);
    std::weak_ptr<engine::TextField> weakCounter = counter;
    auto tween = engine::Tween::create(frames * FRAME, engine::Transitions::LINEAR);
    // The tween gets only a weak pointer to the number; the two callbacks below own it and keep it
    // alive as long as they exist.
    tween->animate(std::weak_ptr<double>(value), goal);
    tween->onUpdate([value, weakCounter, sign] {
        if (auto field = weakCounter.lock()) field->setText(signedCount(sign, *value));
    });
    // Writes the exact goal at the end, whatever the last update showed.
    tween->onComplete([value, weakCounter, sign, goal] {
        if (auto field = weakCounter.lock()) field->setText(signedCount(sign, goal));
    });
    play(tween);
}

void BattleResultPopup::runRank() {
    // Both the timer from `show` and the bus event can lead here; the flag lets the figure and the
    // OK button be started only once.
    if (_rankShown) return;
    _rankShown = true;
    _waitsForRank = false;
    const int rank = _data.get("rankChange").toInt32();
    auto counter = text("rankChange");
    if (rank != 0 && counter) {
        counter->setVisible(true);
        auto grow = engine::Tween::create(counter, RANK_FRAMES * FRAME, engine::Transitions::EASE_OUT_BACK);
        grow->scaleTo(1);
        grow->fadeTo(1);
        play(grow);
        count(counter, rank, RANK_FRAMES);
    }
    // Scheduled even for a rank change of 0, since this is the step that brings in the OK button.
    at(RANK_FRAMES * FRAME, [this] { showOkButton(); });
}

void BattleResultPopup::showOkButton() {
    // A call scheduled earlier can arrive during the exit animation; without the `_hiding` test it
    // would bring back the button that `hide` has just hidden.
    if (!_okButton || _hiding) return;
    _okButton->setVisible(true);
    if (_okButton->scaleX() == 0) {
        auto grow = engine::Tween::create(_okButton, RANK_FRAMES * FRAME, engine::Transitions::EASE_OUT_BACK);
        grow->scaleTo(1);
        grow->fadeTo(1);
        play(grow);
    } else {
        auto fade = engine::Tween::create(_okButton, RANK_FRAMES * FRAME, engine::Transitions::EASE_OUT_BACK);
        fade->fadeTo(1);
        play(fade);
    }
}

void BattleResultPopup::updateToScreenRatio(bool fullScreenChange) {
    BasePopup::updateToScreenRatio(fullScreenChange);
    // The OK button left the layout to grow about its centre: at a new size it is laid once
    // more at its full scale, and goes on growing (or stays) about its centre there.
    if (!_okButton || _okButton->includeInLayout()) return;
    const double scaleX = _okButton->scaleX(), scaleY = _okButton->scaleY();
    // A button laid out in the middle of its growth would be placed by its reduced size. One at
    // scale 0.4 is therefore laid out at 1 and then set back to 0.4, and its running tween goes
    // on.
    _okButton->setScale(1);
    _okButton->setIncludeInLayout(true);
    validate();
    if (auto* root = skin() ? dynamic_cast<engine::Control*>(skin().get()) : nullptr) root->validate();
    _okButton->setIncludeInLayout(false);
    _okButton->setScaleX(scaleX);
    _okButton->setScaleY(scaleY);
}

void BattleResultPopup::onRankingChange(engine::Event& event) {
    // Storing a number replaces the SYNC text, which is how the timer in `show` recognises that
    // the figure has come. A figure that arrives early is only stored, and one that arrives after
    // the display changes the data but not the counter.
    _data.set("rankChange", event.data().toInt32());
    if (_rankDue && !_rankShown) runRank();
}

// Closes with "ok" after growing to three times the size and fading out over half a second.
// Further calls during that time are ignored; without a clock the popup closes at once.
void BattleResultPopup::hide() {
    if (_hiding || !isLive()) return;
    _hiding = true;
    // Set before the animation and before `closePopup`, because the exit data is what the "close"
    // event carries to the caller.
    _exitData.set(std::string(EXIT_BY), std::string(EXIT_BY_OK));
    if (_okButton) _okButton->setVisible(false);
    const auto& clock = menuClock();
    if (!clock) {
        closePopup();
        return;
    }
    auto out = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(shared_from_this()), 0.5,
                                     engine::Transitions::EASE_OUT);
    out->scaleTo(3);
    out->fadeTo(0);
    // The popup keeps the tween in `_tweens`, and the tween keeps this callback. A strong pointer
    // in it would tie the two into a cycle that lasts until `clean`.
    std::weak_ptr<BattleResultPopup> weak = std::static_pointer_cast<BattleResultPopup>(shared_from_this());
    out->onComplete([weak] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->closePopup();
    });
    play(out);
}

// Cancels the scheduled calls as well as the bus listeners, so no further stage of the sequence
// starts. Tweens already running are left to `clean`.
void BattleResultPopup::stopListening() {
    if (const auto& clock = menuClock()) {
        for (const auto& call : _calls) clock->remove(call);
    }
    _calls.clear();
    BasePopup::stopListening();
}

void BattleResultPopup::clean() {
    // Calls go first, so none can start a new tween while the old ones are being removed. The base
    // comes last, as it drops the controls that the calls and tweens work on. A second call finds
    // the lists empty.
    stopListening();
    if (const auto& clock = menuClock()) {
        for (const auto& tween : _tweens) clock->remove(tween);
    }
    _tweens.clear();
    _steps.clear();
    BasePopup::clean();
}

}  // namespace vortalis
