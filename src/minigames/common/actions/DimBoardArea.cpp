/*
 * Hides a rectangle of the board under a layer of ink blots, with a short particle splash at its
 * corner. Area scoring picks the origin cell, which is turned into top-layer coordinates before
 * the ink is drawn. The blots grow in at random moments and are then flattened into one picture.
 * That layer is the state the later calls share: suspending and continuing switch its visibility,
 * and removal lets it drip away.
 */
#include "minigames/common/actions/DimBoardArea.h"

#include <cmath>
#include <string>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/common/actions/BoardEffectLayers.h"
#include "minigames/common/actions/LockBoardArea.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

constexpr std::string_view WIDTH = "width";
constexpr std::string_view HEIGHT = "height";
constexpr std::string_view TRANSPARENCY = "transparency";
constexpr std::string_view SPLASH_TEXTURE = "blood_texture";
// Followed by 1 or 2: the pictures are "ink_01" and "ink_02".
constexpr std::string_view INK_TEXTURE = "ink_0";
// 983072 is 0x0F0020, the same colour as the splash's startColor below, so a change to one needs a
// change to the other.
constexpr std::uint32_t INK_COLOUR = 983072;
constexpr double BLOTS_PER_CELL = 1.7;
constexpr double MAX_BLOT_DELAY = 0.7;
constexpr double BLOT_TIME = 0.1;
constexpr double BLOT_SCALE = 1.2;
constexpr double SPLASH_TIME = 0.5;
constexpr double SPLASH_ANGLE = 4.71238898038469;
constexpr double SPLASH_SPREAD = 50;
constexpr double DRIP_DROP = 100;

// "width" or "height", or the data's "value"; the scored side is one cell shorter than the drawn.
int scoredSide(const engine::Value& data, const engine::Value& params, std::string_view key) {
    // A side found in the data stands for both width and height and overrides the parameters. The
    // default of 3 becomes 2, while 1 stays 1 so that a cell is left to score.
    const std::optional<int> side = squareSideOf(data);
    int size = side ? *side : ActionSupport::readInt(data, params, key, DimBoardArea::DEFAULT_SIZE);
    if (size > 1) size -= 1;
    return size;
}

}  // namespace

DimBoardArea::DimBoardArea(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DimBoardArea::~DimBoardArea() = default;

void DimBoardArea::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    const double transparency = ActionSupport::readNumber(data, _params, TRANSPARENCY, 0);
    const int width = scoredSide(data, _params, WIDTH);
    const int height = scoredSide(data, _params, HEIGHT);
    const GridHelper& grid = settings->gridHelper();
    const auto origin = BoardAreaScoring::chooseOrigin(*settings, width, height);
    // Without a suitable origin nothing is drawn, and ink from an earlier execution stays as it
    // is.
    if (!origin) return;

    const double pitch = grid.gridCellSize();
    _shiftX = origin->x + width > grid.gridWidth() - 1 ? (origin->x - width - 1) * pitch : 0;
    _shiftY = origin->y + height > grid.gridHeight() - 1 ? (origin->y - height - 1) * pitch : 0;

    // The rectangle's corner is the origin cell's gem; a hole or an empty origin cell falls back
    // to where the cell would be, so a board with holes still gets its ink.
    const NodePtr& cell = grid.grid()[static_cast<std::size_t>(origin->x)][static_cast<std::size_t>(origin->y)];
    engine::Point corner;
    if (cell && cell->block())
        corner = BoardEffectLayers::globalToTop(*_minigame, cell->block()->globalCoordinates());
    else
        corner = BoardEffectLayers::boardToTop(*_minigame, {origin->x * pitch, origin->y * pitch});
    // The drawn size adds back the cell that scoring took off: a side of 3 is scored as 2 and
    // drawn 3 cells wide. The scored sides go along separately because the number of blots is
    // worked out from them.
    drawInk(corner.x, corner.y, pitch * (width + 1), pitch * (height + 1), width, height, transparency);
}

void DimBoardArea::drawInk(double left, double top, double width, double height, int scoredWidth, int scoredHeight,
                           double transparency) {
    // The fraction is cut off: a scored side of 2 gives 3.4, so 3 blots, and a 2 by 2 area gets 9.
    // A scored side of 0 gives no blots.
    const int blotsAcross = static_cast<int>(scoredWidth * BLOTS_PER_CELL);
    const int blotsDown = static_cast<int>(scoredHeight * BLOTS_PER_CELL);
    auto layer = engine::Sprite::create();
    layer->setPosition(left - std::fabs(_shiftX), top - std::fabs(_shiftY));
    _shiftX = 0;
    _shiftY = 0;

    // The emitter may be missing, in which case the ink is drawn without a splash.
    std::shared_ptr<engine::ParticleSystem> splash = ActionVisuals::createEmitter(*_minigame, PexConfigs::HIT, SPLASH_TEXTURE);
    if (splash) {
        auto& look = splash->settings();
        look.emitAngle = SPLASH_ANGLE;
        look.emitterXVariance = SPLASH_SPREAD;
        look.emitterYVariance = SPLASH_SPREAD;
        // Turns round the pull set in the particle configuration, whatever its size.
        look.gravityY = -look.gravityY;
        look.startColor = {0x0F / 255.0, 0, 0x20 / 255.0, 1};
        look.endColor = look.startColor;
        look.startColorVariance = {};
        look.endColorVariance = {};
        // Premultiplied: the dark ink covers what lies below instead of brightening it.
        splash->setBlendFactors(engine::BlendFactor::ONE, engine::BlendFactor::ONE_MINUS_SRC_ALPHA);
        splash->setCapacity(static_cast<int>(splash->capacity() * 0.6));
        splash->setPosition(left, top);
        splash->start(SPLASH_TIME);
        // The delayed call holds the emitter weakly, so it does not keep alive a splash that has
        // been dropped before its time is up.
        std::weak_ptr<engine::ParticleSystem> weak = splash;
        ActionVisuals::delayedCall(SPLASH_TIME, [weak] { ActionVisuals::retireEmitter(weak.lock()); });
    }
    _splash = splash;

    const auto& clock = JugglerController::instance().gameplay();
    for (int i = 0; i < blotsAcross; ++i) {
        for (int j = 0; j < blotsDown; ++j) {
            const int variant = engine::UnseededRandom::next() >= 0.5 ? 2 : 1;
            auto texture = BlockAssets::instance().getTexture(std::string(INK_TEXTURE) + std::to_string(variant));
            // Adds 0 to 14 to the lowest byte, so the blue part runs from 0x20 to 0x2E and cannot
            // spill into the green.
            const auto tint = INK_COLOUR + static_cast<std::uint32_t>(engine::UnseededRandom::next() * 15);
            const double scale = BLOT_SCALE + engine::UnseededRandom::next();
            const double delay = engine::UnseededRandom::next() * MAX_BLOT_DELAY;
            if (!texture) continue;
            auto blot = engine::Image::create(texture);
            blot->setPivot(blot->width() / 2, blot->height() / 2);
            blot->setColor(tint);
            // The blots are spread over the drawn size, not the scored one: 3 blots over 150
            // pixels have their centres at 0, 50 and 100. The centred pivot makes them grow about
            // those points and reach past the left and top edges.
            blot->setPosition(static_cast<double>(i) / blotsAcross * width, static_cast<double>(j) / blotsDown * height);
            blot->setScale(0);
            blot->setAlpha(0);
            layer->addChild(blot);
            if (!clock) continue;
            auto tween = engine::Tween::create(blot, BLOT_TIME, engine::Transitions::EASE_IN);
            tween->scaleTo(scale);
            tween->fadeTo(1);
            // The last blot can start at 0.7 s and is full size 0.1 s later, at 0.8 s. The layer
            // is flattened at 1.0 s, so longer times here need a longer FLATTEN_DELAY, or blots
            // would be caught half grown.
            tween->setDelay(delay);
            clock->add(tween);
        }
    }
    std::weak_ptr<engine::Sprite> weakLayer = layer;
    ActionVisuals::delayedCall(FLATTEN_DELAY, [weakLayer] {
        if (auto ink = weakLayer.lock()) ink->flatten();
    });
    // The ink hides the gems but must not take the touches meant for them.
    layer->setTouchable(false);
    // The transparency applies to the layer as a whole, while the blots themselves fade in to 1:
    // 0.3 leaves the ink at 0.7, and the default of 0 leaves it opaque.
    layer->setAlpha(1 - transparency);
    if (engine::DisplayObjectContainer* top = BoardEffectLayers::topLayer(*_minigame)) {
        top->addChild(layer);
        // The splash flies over the ink it spills.
        if (splash && splash->parent() == top) top->addChild(splash);
    }
    // Both lie on the board, which stands about the middle when the window changes shape.
    ActionVisuals::keepOnStage(*_minigame, layer, StageAnchors::middle);
    if (splash) ActionVisuals::keepOnStage(*_minigame, splash, StageAnchors::middle);
    _inkLayer = std::move(layer);
}

void DimBoardArea::remove(const Callback&, const engine::Value&, bool) {
    if (!_inkLayer) return;
    // The member is emptied before the drip begins, so a second removal does nothing and a suspend
    // or continue cannot touch ink that is already leaving.
    std::shared_ptr<engine::Sprite> ink = std::move(_inkLayer);
    _inkLayer.reset();
    const auto& clock = JugglerController::instance().gameplay();
    // With no clock to run the drip, or with a layer that never got a parent because there was no
    // top layer, the ink goes at once.
    if (!clock || !ink->parent()) {
        ink->removeFromParent(true);
        return;
    }
    auto tween = engine::Tween::create(ink, DRIP_TIME, engine::Transitions::EASE_IN);
    // The ink stretches to twice its height while it slides 100 pixels down and fades, all within
    // DRIP_TIME.
    tween->animate("scaleY", 2);
    tween->moveTo(ink->x(), ink->y() + DRIP_DROP);
    tween->fadeTo(0);
    std::weak_ptr<engine::Sprite> weak = ink;
    tween->onComplete([weak] {
        if (auto gone = weak.lock()) gone->removeFromParent(true);
    });
    clock->add(tween);
}

void DimBoardArea::suspendEffect() {
    // Visibility is separate from the alpha and scale being animated, so blots still growing carry
    // on while hidden. The splash is not part of this layer and stays in view.
    if (_inkLayer) _inkLayer->setVisible(false);
}

void DimBoardArea::continueEffect() {
    if (_inkLayer) _inkLayer->setVisible(true);
}

// The ink is left in place. Removal does not use the board pointer, so it still works after this,
// while a new execute returns at once.
void DimBoardArea::clean() { _minigame = nullptr; }

}  // namespace vortalis
