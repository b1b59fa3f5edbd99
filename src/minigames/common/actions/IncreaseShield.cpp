/*
 * Works out an amount of shield, gives it to a player and remembers it for later calls. execute
 * resolves the player, the condition and the amount; suspendEffect gives the remembered amount
 * again without working it out anew, and remove takes it back. The player is held weakly, so the
 * later calls do nothing once the player is gone. When no owner is found, execute gives nothing
 * itself and does not call the callback.
 */
#include "minigames/common/actions/IncreaseShield.h"

#include <string>

#include "controller/JugglerController.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/BlendMode.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/match3/utils/Match3VectorFilters.h"
#include "minigames/players/Player.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view PERCENTS = "percents";
constexpr std::string_view BLOCK_TYPE = "blockType";
constexpr std::string_view SHIELD_SOUND = "SHIELD_INCREASE";
constexpr std::string_view ICON_TEXTURE = "shield";
constexpr double ICON_SCALE = 0.5;
constexpr double ICON_END_ALPHA = 0.5;

// One shield icon from the gem to the health bar; purely a picture of the shield given.
void flyIcon(engine::DisplayObjectContainer& layer, const engine::Point& from, const engine::Point& to, double delay) {
    std::shared_ptr<engine::Texture> texture = BlockAssets::instance().getTexture(ICON_TEXTURE);
    if (!texture) return;
    auto icon = engine::Image::create(std::move(texture));
    // With the pivot in the middle, both ends of the flight are positions of the icon's centre.
    icon->setPivot(icon->width() / 2, icon->height() / 2);
    icon->setTouchable(false);
    icon->setAlpha(1);
    icon->setScale(ICON_SCALE);
    icon->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Add));
    icon->setX(from.x);
    icon->setY(from.y);
    layer.addChild(icon);
    // Without a clock nothing would ever move the icon or take it off the layer, so it is removed
    // at once.
    const auto& clock = JugglerController::instance().gameplay();
    if (!clock) {
        icon->removeFromParent(true);
        return;
    }
    auto flight = engine::Tween::create(icon, IncreaseShield::ICON_FLIGHT_SECONDS, engine::Transitions::EASE_OUT);
    flight->moveTo(to.x, to.y);
    flight->fadeTo(ICON_END_ALPHA);
    // The icon is already on the layer, so it waits visibly on its gem until its delay is over.
    flight->setDelay(delay);
    // Held weakly, so the callback does not itself keep the icon alive and does nothing if it is
    // already gone.
    std::weak_ptr<engine::Image> weak = icon;
    flight->onComplete([weak] {
        if (auto held = weak.lock()) held->removeFromParent(true);
    });
    clock->add(flight);
}
}  // namespace

IncreaseShield::IncreaseShield(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void IncreaseShield::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    // Each execute renews the single use that "useOnce" allows the suspensions.
    _uses = 0;
    _useOnce = ActionSupport::readFlag(data, _params, ActionSupport::USE_ONCE, false);
    _condition = ActionSupport::read(data, _params, ActionSupport::CONDITION);
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    double amount = ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 1);
    if (!owner) {
        // Registered before the battle names its players: the suspensions give the raw value.
        _shielded = ActionSupport::playerOf(DataUtils::safeValue(data, ActionSupport::TARGET));
        _amount = amount;
        return;
    }
    _shielded = owner;
    // If the condition fails on a first execute, _amount stays empty, and later suspensions and
    // the removal then do nothing.
    if (!PlayerPropertyHelper::checkPlayerCondition(_condition, owner.get())) return;

    // The steps run in this order and build on each other. With a maximum health of 200,
    // "percentOfMax" 10 gives 20, and "percents" 50 then halves it to 10. "percents" also scales a
    // plain "value" when "percentOfMax" is absent.
    const engine::Value percentOfMax = ActionSupport::read(data, _params, ActionSupport::PERCENT_OF_MAX);
    if (!percentOfMax.isNullish()) amount = percentOfMax.toNumber() / 100 * owner->maxHealth();
    const engine::Value percents = ActionSupport::read(data, _params, PERCENTS);
    if (!percents.isNullish()) amount = percents.toNumber() / 100 * amount;
    // Replaces whatever was worked out above instead of scaling it: 25 percent of a current health
    // of 80 gives 20.
    const engine::Value percentOfRemaining = ActionSupport::read(data, _params, ActionSupport::PERCENT_OF_REMAINING);
    if (!percentOfRemaining.isNullish()) amount = percentOfRemaining.toNumber() / 100 * owner->health();
    // Comes last, so the amount so far becomes the price of one gem: 20 with 3 matching gems gives
    // 60, and with no matching gem 0.
    const engine::Value blockType = ActionSupport::read(data, _params, BLOCK_TYPE);
    if (!blockType.isNullish()) amount = payPerGem(*_minigame, *owner, blockType.toText(), amount);

    owner->increaseShield(amount);
    _amount = amount;
    playShieldSound();
    if (callback) callback();
}

double IncreaseShield::payPerGem(MinigameManager& minigame, const Player& owner, const std::string& blockType,
                                 double perGem) {
    IGameEngine* engine = minigame.engine();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    if (!settings) return 0;
    IEffectsController* effects = minigame.effectsController();
    engine::DisplayObjectContainer* layer = effects ? effects->topLayer() : nullptr;
    const GridHelper& grid = settings->gridHelper();
    double total = 0;
    // Icons leave one after another: the first at 0.2 s, the second at 0.3 s, the third at 0.4 s,
    // which lands at 0.7 s after its flight of 0.3 s.
    double delay = ICON_FIRST_DELAY;
    // Row by row from the top, each row from the left: the order the icons leave in.
    for (int row = 0; row < grid.gridHeight(); ++row) {
        for (int column = 0; column < grid.gridWidth(); ++column) {
            const NodePtr& node = grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
            // The order matters: the block's type is read only after the filters have found a
            // destroyable block in the cell.
            if (!node || !Match3VectorFilters::nodeIsNotLockedFilter(node) ||
                !Match3VectorFilters::nodeHasDestroyableBlockFilter(node) || node->block()->type() != blockType)
                continue;
            total += perGem;
            // Without a layer the gem still counts towards the total; just its icon is left out.
            if (layer) {
                const BlockPtr& gem = node->block();
                flyIcon(*layer, layer->globalToLocal(gem->globalCoordinates()), owner.hpBarStartPoint(), delay);
            }
            delay += ICON_DELAY_STEP;
        }
    }
    return total;
}

// An empty or zero amount returns before the sound, so taking back nothing is also silent.
void IncreaseShield::remove(const Callback&, const engine::Value&, bool) {
    const auto shielded = _shielded.lock();
    if (!shielded || !_amount || *_amount == 0) return;
    shielded->decreaseShield(*_amount);
    // Only the last execute's amount, and only once.
    _amount.reset();
    playShieldSound();
}

void IncreaseShield::suspendEffect() {
    const auto shielded = _shielded.lock();
    if (!shielded || !_amount) return;
    if (_useOnce && _uses > 0) return;
    if (!PlayerPropertyHelper::checkPlayerCondition(_condition, shielded.get())) return;
    // Counted only after the condition has passed, so a suspension that gave nothing does not use
    // up the single use of "useOnce".
    ++_uses;
    shielded->increaseShield(*_amount);
    playShieldSound();
}

void IncreaseShield::playShieldSound() {
    if (SoundProxy* sounds = _minigame ? _minigame->soundProxy() : nullptr) sounds->playSound(SHIELD_SOUND);
}

// Forgets the player, so a remove called after this takes nothing back; remove has to come first.
void IncreaseShield::clean() {
    _shielded.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
