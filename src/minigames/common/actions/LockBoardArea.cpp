/*
 * Freezes a rectangle of cells and lays a particle cloud over it. Execution reads the size, lets
 * area scoring choose the place, centres the cloud on the gems found there and locks the cells.
 * Suspending and continuing switch lock and cloud together, while removal drops both and has the
 * board rechecked. The lock and the emitter together tell whether the effect is active, and the
 * later calls do nothing when neither is there.
 */
#include "minigames/common/actions/LockBoardArea.h"

#include "config/particle/PexConfigs.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

constexpr std::string_view WIDTH = "width";
constexpr std::string_view HEIGHT = "height";
constexpr std::string_view CLOUD_TEXTURE = "comet_Texture";

}  // namespace

// A "value" of 3 makes the area 3 x 3 and overrides width and height; without one the caller falls
// back to those two.
std::optional<int> squareSideOf(const engine::Value& data) {
    if (!data.isObject() || !data.has(ActionSupport::VALUE)) return std::nullopt;
    return data.get(ActionSupport::VALUE).toInt32();
}

LockBoardArea::LockBoardArea(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

LockBoardArea::~LockBoardArea() = default;

void LockBoardArea::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    // Executing again ends the previous effect first, before a new area is chosen, so the old
    // cells do not stay frozen with nothing left to free them.
    if (_lock.hasCells() || _emitter) remove(nullptr, engine::Value());
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    const std::optional<int> side = squareSideOf(data);
    const int width = side ? *side : ActionSupport::readInt(data, _params, WIDTH, DEFAULT_WIDTH);
    const int height = side ? *side : ActionSupport::readInt(data, _params, HEIGHT, DEFAULT_HEIGHT);

    buildEmitter();
    const auto origin = BoardAreaScoring::chooseOrigin(*settings, width, height);
    const NodeList area = origin ? BoardAreaScoring::areaCells(settings->gridHelper(), *origin, width, height) : NodeList{};

    // The cloud sits at the average place of the gems, and empty cells do not count. Gems at (100,
    // 200), (200, 200) and (150, 260) put it at (150, 220).
    if (_emitter) {
        engine::Point sum;
        int gems = 0;
        for (const NodePtr& cell : area) {
            if (!cell->block()) continue;
            const engine::Point at = cell->block()->globalCoordinates();
            sum.x += at.x;
            sum.y += at.y;
            ++gems;
        }
        if (gems > 0) {
            const engine::Point at = BoardEffectLayers::globalToTop(*_minigame, {sum.x / gems, sum.y / gems});
            _emitter->setPosition(at.x, at.y);
        }
        // The cloud lies on the board, which stands about the middle.
        ActionVisuals::keepOnStage(*_minigame, _emitter, StageAnchors::middle);
        // The unscaled cloud stands for 3 x 3 cells, so the default 2 x 3 area gives scales of 2/3
        // and 1.
        _emitter->setScaleX(width / 3.0);
        _emitter->setScaleY(height / 3.0);
        _emitter->start();
    }
    _lock.lock(area);
}

void LockBoardArea::buildEmitter() {
    _emitter = ActionVisuals::createEmitter(*_minigame, PexConfigs::HEAL, CLOUD_TEXTURE);
    if (!_emitter) return;
    auto& look = _emitter->settings();
    look.startSize *= 0.3;
    look.endSize *= 0.3;
    look.startSizeVariance = 0;
    look.endSizeVariance = 0;
    look.speed *= 2;
    _emitter->setCapacity(static_cast<int>(_emitter->capacity() * 2.5));
    look.startColor = {0.3, 0.3, 0.3, 0.5};
    look.endColor = {1, 0.8549019607843137, 0.6078431372549019, 0.75};
    look.startColorVariance = {};
    look.endColorVariance = {};
    _emitter->setTouchable(false);
}

void LockBoardArea::remove(const Callback&, const engine::Value&, bool) {
    if (!_emitter && !_lock.hasCells()) return;
    ActionVisuals::retireEmitter(_emitter);
    _emitter.reset();
    // The cells are freed before the recheck, so that it sees their gems as movable again.
    _lock.releaseAndForget();
    if (_minigame && _minigame->engine()) BoardAreaScoring::NodeLock::recheckBoard(*_minigame->engine());
}

void LockBoardArea::suspendEffect() {
    if (!_emitter && !_lock.hasCells()) return;
    // This release keeps the list of cells, unlike the one in remove, so that continueEffect can
    // freeze the same ones again.
    _lock.release();
    if (_emitter) _emitter->stop();
}

void LockBoardArea::continueEffect() {
    if (!_emitter && !_lock.hasCells()) return;
    _lock.relock();
    if (_emitter) _emitter->start();
}

void LockBoardArea::clean() {
    ActionVisuals::retireEmitter(_emitter);
    _emitter.reset();
    // From here on execute returns at once, and remove no longer rechecks the board.
    _minigame = nullptr;
}

}  // namespace vortalis
