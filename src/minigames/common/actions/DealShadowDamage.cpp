/*
 * Works out a damage number from the parameters and a player's property, tests a condition on that
 * same player, and passes the result to one DealDamage instance that is built with the action and
 * reused for each hit. An immediate run reads the run data together with the parameters; a
 * suspension works from the parameters alone and names the opponent as the hit's owner. Both paths
 * open an end-of-turn hold before the condition is tested and release it afterwards, so the hold
 * comes and goes even when no damage is dealt. Once clean() has nulled the board pointer, both
 * paths return at once.
 */
#include "minigames/common/actions/DealShadowDamage.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/DealDamage.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/players/Player.h"
#include "utils/DataUtils.h"

namespace vortalis {

DealShadowDamage::DealShadowDamage(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame), _dealDamage(std::make_shared<DealDamage>(engine::Value::object(), minigame)) {}

DealShadowDamage::~DealShadowDamage() { clean(); }

void DealShadowDamage::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;
    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, data, _params);
    if (!owner) return;
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(minigame, owner);
    const std::shared_ptr<Player> propertyPlayer = ActionSupport::side(
        ActionSupport::readText(data, _params, ActionSupport::PLAYER_PROPERTY_TARGET, ActionSupport::SIDE_PLAYER), owner,
        opponent);
    // The amount starts at 1 when "value" is absent, and the property is taken from the same
    // player the condition is tested on, so both follow "playerPropertyTarget".
    const double damage = PlayerPropertyHelper::modyfiValue(
        ActionSupport::readNumber(data, _params, ActionSupport::VALUE, 1), propertyPlayer.get(),
        ActionSupport::read(data, _params, ActionSupport::PLAYER_PROPERTY_PARAM));
    const engine::Value useType = DataUtils::safeValue(data, ActionSupport::USE_TYPE, std::string());
    // The hit below receives the raw value, while lastUseType() reports this text form, which is
    // empty when the value has no text. It is updated even if the condition then fails.
    _useType = useType.toTextOrNull().value_or(std::string());

    auto hold = EndOfTurnHold::take(minigame);
    if (PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(data, _params, ActionSupport::CONDITION),
                                                   propertyPlayer.get())) {
        _dealDamage->execute(nullptr, engine::Value::object({{std::string(ActionSupport::VALUE), damage},
                                                             {std::string(ActionSupport::TYPE),
                                                              ActionSupport::read(data, _params, ActionSupport::TYPE)},
                                                             {std::string(ActionSupport::USE_TYPE), useType}}));
    }
    hold->release();
}

void DealShadowDamage::suspendEffect() {
    if (!_minigame) return;
    MinigameManager& minigame = *_minigame;
    auto hold = EndOfTurnHold::take(minigame);
    // An empty value stands in for the run data, so the same read helpers can serve both paths.
    const engine::Value none;
    const std::shared_ptr<Player> owner = ActionSupport::owner(minigame, none, _params);
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(minigame, owner);
    _useType = std::string(ActionSupport::USE_PASSIVE);
    const std::shared_ptr<Player> propertyPlayer = ActionSupport::side(
        ActionSupport::readText(none, _params, ActionSupport::PLAYER_PROPERTY_TARGET, ActionSupport::SIDE_PLAYER), owner,
        opponent);
    const double damage = PlayerPropertyHelper::modyfiValue(
        ActionSupport::readNumber(none, _params, ActionSupport::VALUE, 1), propertyPlayer.get(),
        ActionSupport::read(none, _params, ActionSupport::PLAYER_PROPERTY_PARAM));
    if (PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(none, _params, ActionSupport::CONDITION),
                                                   propertyPlayer.get())) {
        // Unlike the hit in execute(), this one names its owner explicitly: the opponent of the
        // player resolved above.
        _dealDamage->execute(nullptr,
                             engine::Value::object({{std::string(ActionSupport::VALUE), damage},
                                                    {std::string(ActionSupport::TYPE),
                                                     ActionSupport::read(none, _params, ActionSupport::TYPE)},
                                                    {std::string(ActionSupport::USE_TYPE), _useType},
                                                    {std::string(ActionSupport::OWNER), ActionSupport::playerValue(opponent)}}));
    }
    hold->release();
}

// Also called by the destructor, possibly after an earlier explicit call, hence the null test
// before the helper is used.
void DealShadowDamage::clean() {
    if (_dealDamage) _dealDamage->clean();
    _dealDamage.reset();
    _minigame = nullptr;
}

}  // namespace vortalis
