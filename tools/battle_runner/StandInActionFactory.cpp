/*
 * Builds simple actions from action records and lets them work directly on the players of a
 * battle. The factory reads a name and parameters from the record, picks one of three kinds by the
 * name and hands back a shared action. Nothing happens to a player until execute is called; it
 * looks up the players at that moment, applies one number as damage, healing or shield, and
 * reports completion before it returns.
 */
#include "StandInActionFactory.h"

#include <cmath>
#include <string>

#include "minigames/MinigameManager.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis::runner {

namespace {

// One stand-in action. The caster is the player whose turn it is, as for every cast.
class StandInAction : public ISkillAction {
public:
    enum class Kind { Damage, Heal, Shield };

    StandInAction(Kind kind, engine::Value parameters, MinigameManager* minigame)
        : _kind(kind), _parameters(std::move(parameters)), _minigame(minigame) {}

    // The whole effect lies in execute. activate and remove do nothing and leave their callbacks
    // uncalled, so a caller must not wait for those.
    void activate(const Callback&) override {}
    void execute(const Callback& callback, const engine::Value& data) override {
        PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
        if (players) {
            // The number given with the cast goes before the one from the action's record, and 0
            // stands in when neither has one: 5 in data wins over 12 in the parameters, and
            // without it the result is 12.
            const double read = DataUtils::safeValue(data, "value", DataUtils::safeValue(_parameters, "value", 0)).toNumber();
            // NaN or infinity becomes 0, so it cannot spread into a player's totals.
            const double value = std::isfinite(read) ? read : 0;
            const std::string useType = DataUtils::safeValue(data, "useType", "").toTextOrNull().value_or("");
            if (_kind == Kind::Damage) {
                if (const PlayerPtr target = players->currentEnemy())
                    target->receiveDamage(value, value, std::vector<std::string>{useType});
            } else if (const PlayerPtr caster = players->currentPlayer()) {
                if (_kind == Kind::Heal)
                    caster->heal(value, useType);
                else
                    caster->increaseShield(value);
            }
        }
        // Runs on each path, also when there is no minigame, manager or player to act on, so a
        // chain of actions waiting for this one goes on.
        if (callback) callback();
    }
    void remove(const Callback&, const engine::Value&, bool) override {}
    bool isUseful() override { return true; }
    // Once the pointer is dropped, execute changes no player but still calls its callback, and
    // targetMinigame gives null.
    void clean() override { _minigame = nullptr; }
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override {}
    void continueEffect() override {}
    std::shared_ptr<IAbility> parentAbility() const override { return _parent.lock(); }
    void setParentAbility(const std::weak_ptr<IAbility>& ability) override { _parent = ability; }

private:
    Kind _kind;
    engine::Value _parameters;
    // Not owned: the minigame has to outlive the action's use of it, or clean has to be called
    // first.
    MinigameManager* _minigame;
    // Held weakly, so the action does not keep its ability alive; parentAbility gives null once
    // that is gone.
    std::weak_ptr<IAbility> _parent;
};

}  // namespace

SkillActionPtr StandInActionFactory::createActionByActionObject(const engine::Value& actionRecord,
                                                                MinigameManager* minigame) {
    const std::string name =
        DataUtils::safeValue(actionRecord, "actionName", DEFAULT_ACTION_NAME).toTextOrNull().value_or("");
    // A record without parameters gets an empty object, so the action's own value falls back to 0.
    return createAction(name, DataUtils::safeValue(actionRecord, "actionParams", engine::Value::object()), minigame);
}

SkillActionPtr StandInActionFactory::createAction(std::string_view actionName, const engine::Value& parameters,
                                                  MinigameManager* minigame) {
    if (actionName == DEAL_DAMAGE) return std::make_shared<StandInAction>(StandInAction::Kind::Damage, parameters, minigame);
    if (actionName == HEAL) return std::make_shared<StandInAction>(StandInAction::Kind::Heal, parameters, minigame);
    if (actionName == INCREASE_SHIELD)
        return std::make_shared<StandInAction>(StandInAction::Kind::Shield, parameters, minigame);
    // An unknown name is logged and answered with null, so callers have to test the result before
    // using it.
    Debug::log(std::string(UNKNOWN_ACTION_MESSAGE) + std::string(actionName));
    return nullptr;
}

}  // namespace vortalis::runner
