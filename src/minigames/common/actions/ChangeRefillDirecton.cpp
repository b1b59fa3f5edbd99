/*
 * Changes the direction in which the board refills and shows turning arrows for it. execute
 * records the direction in force and then calls setDirection, which lets applyDirection rebuild
 * the generators, the cell order and each cell's refill direction before showArrows runs.
 * suspendEffect and remove lead back through setPrevious, and continueEffect applies the stored x
 * and y again. clean does not turn the board back, and after it setDirection does nothing, so
 * remove has to come earlier.
 */
#include "minigames/common/actions/ChangeRefillDirecton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view X_KEY = "x";
constexpr std::string_view Y_KEY = "y";
constexpr std::string_view NOT_DEFINED = "New refill direction not defined";
constexpr std::string_view ARROWS_TEXTURE = "reverseArrows";

// Orders cells along the refill: the smaller key lies upstream. For direction (0, 1) the key is y,
// so small y comes first; for (1, 0) it is -x, so a cell at x 3 has key -3 and comes before one at
// x 0.
double refillKey(const engine::Point& direction, const engine::Point& position) {
    return direction.y * position.y - direction.x * position.x;
}

}  // namespace

ChangeRefillDirecton::ChangeRefillDirecton(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

ChangeRefillDirecton::~ChangeRefillDirecton() = default;

bool ChangeRefillDirecton::applyDirection(MinigameManager& minigame, const engine::Value& x, const engine::Value& y) {
    IEngineSettings* settings = BoardActionSupport::settingsOf(minigame);
    const double length = x.isNumber() && y.isNumber() ? std::hypot(x.toNumber(), y.toNumber()) : 0;
    // A zero direction has no upstream edge; it would leave the board without generators.
    if (!x.isNumber() || !y.isNumber() || !std::isfinite(length) || length == 0) {
        Debug::error(NOT_DEFINED, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return false;
    }
    Debug::log("Change Refill Direction x: " + x.toText() + " y: " + y.toText(), Debug::LOG_CHANNEL_MINIGAME);
    if (!settings) return false;
    // Scaled to length 1, so (3, 4) becomes (0.6, 0.8).
    const engine::Point direction{x.toNumber() / length, y.toNumber() / length};

    NodeList& generators = settings->generatorsList();
    generators.clear();
    NodeList& cells = settings->nodesList();
    for (const NodePtr& cell : cells) {
        // Clears the generator role left from the former direction before it is decided anew.
        cell->makeRegular();
        const double own = refillKey(direction, cell->position());
        // The comparison is strict, so neighbours with equal keys do not feed each other. For (0,
        // 1) the cells of the row with the smallest y all become generators, while a cell with a
        // neighbour at a smaller y stays regular.
        const bool fedFromAbove = std::any_of(cell->neighbours().begin(), cell->neighbours().end(), [&](const Node* n) {
            return n && refillKey(direction, n->position()) < own;
        });
        if (!fedFromAbove) {
            cell->makeGenerator();
            // Generators are listed in the order the cells had before the sort below.
            generators.push_back(cell);
        }
        cell->setRefillDir(direction);
    }
    // Upstream first. Equal keys keep their previous relative order, so both devices (which
    // start from the same list) end with the same list and the same board checksum.
    std::stable_sort(cells.begin(), cells.end(), [&](const NodePtr& a, const NodePtr& b) {
        return refillKey(direction, a->position()) < refillKey(direction, b->position());
    });
    return true;
}

void ChangeRefillDirecton::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    _x = ActionSupport::read(data, _params, X_KEY, DEFAULT_X);
    _y = ActionSupport::read(data, _params, Y_KEY, DEFAULT_Y);
    // Kept from the first execution until remove, so that a repeated execute does not record the
    // changed direction as the one to return to. It is read before setDirection overwrites it; one
    // cell is enough once applyDirection has given all cells the same direction.
    if (_minigame && !_previous) {
        IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
        if (settings && !settings->nodesList().empty()) _previous = settings->nodesList().front()->refillDir();
    }
    setDirection(_x, _y, true);
}

void ChangeRefillDirecton::setDirection(const engine::Value& x, const engine::Value& y, bool forwards) {
    if (!_minigame || !applyDirection(*_minigame, x, y)) return;
    // Not zero here, since applyDirection has refused such a length.
    const double length = std::hypot(x.toNumber(), y.toNumber());
    _lastSet = engine::Point{x.toNumber() / length, y.toNumber() / length};
    showArrows(forwards);
}

void ChangeRefillDirecton::setPrevious() {
    // The way back is the direction the board had before the change, not the opposite of the
    // change: after (1, 0) the gems fall downwards again, not to the right.
    if (_previous)
        setDirection(engine::Value(_previous->x), engine::Value(_previous->y), false);
    else if (_x.isNumber() && _y.isNumber())
        setDirection(engine::Value(-_x.toNumber()), engine::Value(-_y.toNumber()), false);
    else
        setDirection(_x, _y, false);
}

void ChangeRefillDirecton::remove(const Callback&, const engine::Value&, bool) {
    setPrevious();
    // Forgotten so that the next execute records the direction then in force; suspendEffect keeps
    // it, because the effect may be continued and suspended again.
    _previous.reset();
}

void ChangeRefillDirecton::suspendEffect() { setPrevious(); }

void ChangeRefillDirecton::continueEffect() { setDirection(_x, _y, true); }

void ChangeRefillDirecton::showArrows(bool forwards) {
    engine::DisplayObjectContainer* top = BoardEffectLayers::topLayer(*_minigame);
    auto texture = BlockAssets::instance().getTexture(ARROWS_TEXTURE);
    if (!top || !texture) return;
    auto arrows = engine::Image::create(texture);
    arrows->setPivot(arrows->width() / 2, arrows->height() / 2);
    arrows->setTouchable(false);
    arrows->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Add));
    const double centreX = LayoutHelper::getCenterX(), centreY = LayoutHelper::getCenterY();
    arrows->setPosition(centreX, centreY);
    top->addChild(arrows);
    ActionVisuals::keepOnStage(*_minigame, arrows, StageAnchors::middle);
    const auto& clock = JugglerController::instance().gameplay();
    // Nothing would run the tween without a clock, and the arrows would stay on the stage.
    if (!clock) {
        arrows->removeFromParent(true);
        return;
    }
    auto tween = engine::Tween::create(std::static_pointer_cast<engine::DisplayObject>(arrows), ARROWS_TIME,
                                       engine::Transitions::EASE_OUT);
    tween->scaleTo(ARROWS_SCALE);
    // Half a turn, one way for the change and the other way for the return.
    tween->animate("rotation", forwards ? std::numbers::pi : -std::numbers::pi);
    tween->moveTo(centreX, centreY);
    tween->fadeTo(0);
    // A weak pointer, so the callback does not keep the image alive and does nothing when it is
    // already gone.
    std::weak_ptr<engine::Image> weak = arrows;
    tween->onComplete([weak] {
        if (auto image = weak.lock()) image->removeFromParent(true);
    });
    clock->add(tween);
}

void ChangeRefillDirecton::clean() {
    _minigame = nullptr;
    _parentAbility.reset();
    _params = engine::Value();
}

}  // namespace vortalis
