/*
 * Binds one spell button to display pieces built elsewhere, turns mana ratios into bar fills and
 * passes touches on the mask to the spell. initView comes first: it stores the pieces, picks clip
 * or scale mode from the number of mana levels and adds the touch listener, and updateMana then
 * relies on that mode. Changes of fill and of the key hint run as tweens on the gameplay clock, or
 * apply at once when there is no clock. The locked and queued looks share the alpha of the one
 * mask.
 */
#include "minigames/ui/SpellView.h"

#include <algorithm>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/players/spells/ManaLevel.h"
#include "minigames/players/spells/Spell.h"

namespace vortalis {

namespace {

const std::shared_ptr<engine::Juggler>& gameplayClock() { return JugglerController::instance().gameplay(); }

// The body and the face sit on layers that are frozen into static batches when play starts: a
// change to either shows only once its layer is baked again. Such changes are rare (a potion
// used, the buttons dimmed or lit at the end), so baking again costs next to nothing.
void showChangeOf(const std::shared_ptr<engine::Image>& piece) {
    // Only a layer that is already frozen is baked again; flattening one that is still live would
    // freeze it early.
    if (!piece) return;
    if (auto* layer = dynamic_cast<engine::Sprite*>(piece->parent()); layer && layer->isFlattened()) layer->flatten();
}

}  // namespace

// After clean() the mask is null, so the listener is not removed a second time here.
SpellView::~SpellView() {
    if (_touchMask && _maskListener) _touchMask->removeEventListener(_maskListener);
}

void SpellView::initView(const IBattleSceneGraphics::SpellPieces& pieces, const std::vector<ManaLevel>& mana,
                         const std::shared_ptr<Spell>& spell) {
    _manaBars = pieces.bars;
    _bg = pieces.background;
    _touchMask = pieces.touchMask;
    _body = pieces.body;
    _icon = pieces.icon;
    _key = pieces.keyHint;
    _spell = spell;
    if (_bg) _bg->setAlpha(0);
    _barHeights.assign(_manaBars.size(), BAR_MAX);
    const std::size_t levels = mana.size();
    // The mode is fixed here for the life of the binding. With no levels it is clip mode and the
    // loop below is skipped, so the bar stays unclipped.
    SCALE_UPDATE = levels > 1;
    for (std::size_t i = 0; i < _manaBars.size() && levels > 0; ++i) {
        const auto& bar = _manaBars[i];
        // With more bars than levels, the extra bars repeat the last level.
        const ManaLevel& level = mana[std::min(i, levels - 1)];
        if (bar->numChildren() > 0)
            if (auto* movie = dynamic_cast<engine::MovieClip*>(bar->getChildAt(0).get()))
                movie->setCurrentFrame(std::min(ManaNames::manaFrame(level.type()), movie->numFrames() - 1));
        if (SCALE_UPDATE) bar->setScaleY(bar->scaleY() * SCALE_MIN);
        else setBarHeight(i, BAR_MIMIMUM);
    }
    if (_touchMask) {
        // The view holds the mask and the mask holds the listener, so a strong capture would keep
        // the view alive through its own mask.
        std::weak_ptr<SpellView> weak = weak_from_this();
        _maskListener = _touchMask->addEventListener(engine::TouchEvent::TOUCH, [weak](engine::TouchEvent& event) {
            if (auto view = weak.lock()) view->onMaskTouch(event);
        });
    }
}

// Neither _locked nor _frozen is tested here. A spell that no longer exists ends the call before
// any state changes.
void SpellView::onMaskTouch(engine::TouchEvent& event) {
    auto spell = _spell.lock();
    if (!spell || !_touchMask) return;
    const engine::Touch* touch = event.getTouch(*_touchMask);
    if (!touch) {
        // Left is sent only after a Hover, and once, because the flag is cleared straight after.
        if (_hovering) spell->handleTouch(Spell::TouchPhase::Left);
        _hovering = false;
        return;
    }
    switch (touch->phase) {
    case engine::TouchPhase::Hover:
        _hovering = true;
        spell->handleTouch(Spell::TouchPhase::Hover);
        break;
    case engine::TouchPhase::Began:
        spell->handleTouch(Spell::TouchPhase::Began);
        break;
    case engine::TouchPhase::Ended:
        // A finger lifted off the button casts nothing.
        if (_touchMask->getBounds(_touchMask.get()).contains(touch->getLocation(*_touchMask)))
            spell->handleTouch(Spell::TouchPhase::Ended);
        break;
    default:
        break;
    }
}

double SpellView::barHeight(std::size_t index) const { return index < _barHeights.size() ? _barHeights[index] : 0; }

void SpellView::setBarHeight(std::size_t index, double height) {
    // Also stops a height tween that is still running after clean(), which empties the bars.
    if (index >= _manaBars.size()) return;
    _barHeights[index] = height;
    const auto& bar = _manaBars[index];
    if (bar->numChildren() == 0) return;
    const engine::Rectangle bounds = bar->getChildAt(0)->getBounds(bar.get());
    // The clip keeps the bottom edge fixed and moves the top. For content from y 0 to 47, a height
    // of 8 gives a clip from y 39 to 47.
    const double bottom = bounds.y + bounds.height;
    bar->setClipRect(engine::Rectangle{bounds.x, bottom - height, bounds.width, height});
}

bool SpellView::updateMana(const std::vector<ManaLevel>& mana) {
    // A potion has no level: its single bar stays as set up, and it counts as full.
    if (mana.empty()) return true;
    const auto& clock = gameplayClock();
    bool allFull = true;
    const std::size_t levels = mana.size();
    for (std::size_t i = 0; i < _manaBars.size(); ++i) {
        const double ratio = std::clamp(mana[std::min(i, levels - 1)].ratio(), 0.0, 1.0);
        // The curve lags behind the real ratio and meets it at 0 and 1: a ratio of 0.5 gives 0.125
        // + 0.25 = 0.375, a clip height of 22.625 or a scale of 0.50625.
        const double fill = ratio * ratio / 2 + ratio / 2;
        // The exact comparison works because a ratio clamped to 1 gives 0.5 + 0.5, which is
        // exactly 1.
        allFull = allFull && fill == 1;
        const auto& bar = _manaBars[i];
        if (SCALE_UPDATE) {
            const double scale = fill >= 1 ? 1 : SCALE_MIN + (SCALE_MAX - SCALE_MIN) * std::min(fill, MAXIMUM_MANA_BEFORE_FULL);
            if (clock) clock->tween(bar, FILL_TIME, {{"scaleX", scale}, {"scaleY", scale}});
            else bar->setScale(scale);
        } else {
            // Just short of full, the height stops at 8 + 39 * 0.85 = 41.15, then jumps to 47 when
            // full.
            const double height = fill >= 1 ? BAR_MAX
                                            : BAR_MIMIMUM + (BAR_MAX - BAR_MIMIMUM) * std::min(fill, MAXIMUM_MANA_BEFORE_FULL);
            if (!clock) {
                setBarHeight(i, height);
                continue;
            }
            // The tween may outlive the view, so both callbacks lock a weak pointer and do nothing
            // to the bar once the view is gone.
            std::weak_ptr<SpellView> weak = weak_from_this();
            auto tween = engine::Tween::create(bar, FILL_TIME);
            tween->animate([weak, i] { auto view = weak.lock(); return view ? view->barHeight(i) : 0.0; },
                           [weak, i](double value) {
                               if (auto view = weak.lock()) view->setBarHeight(i, value);
                           },
                           height);
            clock->add(tween);
        }
    }
    return allFull;
}

void SpellView::lockView() {
    _locked = true;
    if (_touchMask) _touchMask->setAlpha(0.6);
}

void SpellView::unlockView() {
    _locked = false;
    if (_touchMask) _touchMask->setAlpha(0);
}

// Writes the same alpha as lockView and unlockView, so the latest call decides what shows, while
// _locked stays as it was.
void SpellView::markQueued(bool queued) {
    if (!_touchMask) return;
    _touchMask->setAlpha(queued ? 0.5 : 0);
    _touchMask->setColor(queued ? 0xFFFFFF : 0x000000);
}

void SpellView::isUsed() {
    if (_icon) _icon->setAlpha(0.4);
    // Must follow the alpha change, since baking captures the icon as it is at that moment.
    showChangeOf(_icon);
    lockView();
}

void SpellView::dim(std::uint32_t colour) {
    if (_icon) _icon->setColor(colour);
    if (_body) _body->setColor(colour);
    showChangeOf(_icon);
    showChangeOf(_body);
}

// White is the neutral tint. The alpha is left alone, so a used icon stays at 0.4.
void SpellView::unDim() { dim(0xFFFFFF); }

void SpellView::fadeKey(double alpha) {
    if (!_key) return;
    const auto& clock = gameplayClock();
    // A show followed by a hide within 0.3 seconds would otherwise leave two tweens pulling the
    // same alpha in opposite directions.
    if (auto running = _keyTooltipTween.lock(); running && clock) clock->remove(running.get());
    if (!clock) {
        _key->setAlpha(alpha);
        return;
    }
    _keyTooltipTween = clock->tween(_key, KEY_FADE_TIME, {{"alpha", alpha}});
}

void SpellView::clean() {
    // The listener has to go before the mask pointer is reset below, as it can't be reached
    // through this view afterwards.
    if (_touchMask && _maskListener) _touchMask->removeEventListener(_maskListener);
    _maskListener = 0;
    _manaBars.clear();
    _touchMask.reset();
    _body.reset();
    _icon.reset();
    _bg.reset();
    _key.reset();
    _spell.reset();
}

}  // namespace vortalis
