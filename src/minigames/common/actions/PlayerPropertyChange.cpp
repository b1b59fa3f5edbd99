/*
 * Works out a change to one player property from an action's run data and parameters, tests
 * whether it may or would take effect, and writes it. Resolving gathers the settings and the
 * target player into one Resolution, which the two checks read without altering the player.
 * Schedule keeps the last Resolution, so execution, suspension and the usefulness check share it
 * until it is cleaned.
 */
#include "minigames/common/actions/PlayerPropertyChange.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/consts/PlayerPropertyNames.h"
#include "minigames/players/Player.h"

namespace vortalis::PlayerPropertyChange {

namespace {
constexpr std::string_view KEY_OPERATOR = "operator";
constexpr std::string_view KEY_ON_REMOVE = "onRemove";
constexpr std::string_view KEY_OVERRIDE = "override";
constexpr std::string_view KEY_HP_LEVELS = "hpLevels";
}  // namespace

Resolution resolve(MinigameManager& minigame, const engine::Value& runData, const engine::Value& params) {
    using namespace ActionSupport;
    Resolution resolution;
    const std::string target = readText(runData, params, TARGET, SIDE_PLAYER);
    resolution.value = readNumber(runData, params, VALUE, DEFAULT_VALUE);
    resolution.type = readText(runData, params, TYPE);
    resolution.op = readText(runData, params, KEY_OPERATOR, OPERATOR_SET);
    resolution.onRemove = readFlag(runData, params, KEY_ON_REMOVE, false);
    resolution.overrideProperty = readFlag(runData, params, KEY_OVERRIDE, true);
    resolution.condition = read(runData, params, CONDITION);
    const engine::Value levels = read(runData, params, KEY_HP_LEVELS);
    for (std::size_t i = 0; i < levels.size(); ++i) resolution.hpLevels.push_back(levels.at(i).toNumber());

    const std::shared_ptr<Player> acting = owner(minigame, runData, params);
    resolution.player = side(target, acting, opponentOf(minigame, acting));
    return resolution;
}

// With override off, only a non-zero property blocks the change: one at 3 is kept, while one at 0
// counts as free. The player condition must hold in either case.
bool mayChange(const Resolution& resolution, const Player& player, std::string_view propertyName,
               bool nameRequired) {
    if (nameRequired && propertyName.empty()) return false;
    if (!resolution.overrideProperty && player.hasProperty(propertyName) && player.getProperty(propertyName) != 0)
        return false;
    return PlayerPropertyHelper::checkPlayerCondition(resolution.condition, &player);
}

// A property the player lacks has nothing to add to, so the value is stored as it is. Otherwise,
// from 10 with a value of 3, subtract gives 7 if subtractAllowed and 13 if not.
void write(Player& player, std::string_view propertyName, double value, std::string_view op, bool subtractAllowed) {
    if (op == OPERATOR_SET || !player.hasProperty(propertyName)) {
        player.setProperty(propertyName, value);
        return;
    }
    const double current = player.getProperty(propertyName);
    player.setProperty(propertyName, subtractAllowed && op == OPERATOR_SUBTRACT ? current - value : current + value);
}

bool wouldChange(const Resolution& resolution) {
    const std::shared_ptr<Player> player = resolution.player.lock();
    if (!player) return false;
    const double current = player->getProperty(resolution.type);
    if (resolution.op == OPERATOR_SET) return resolution.value != current;
    // The sign of the value picks the bound to test: at the minimum, -2 has no room left and
    // yields false.
    if (resolution.value < 0) return PlayerPropertyNames::propertyMin(resolution.type) < current;
    return PlayerPropertyNames::propertyMax(resolution.type) > current;
}

bool Schedule::onExecute(const engine::Value& runData) {
    if (!_minigame) return false;
    _resolution = resolve(*_minigame, runData, _params);
    _resolved = true;
    // A change marked onRemove yields false here, but its resolution stays stored for onSuspend().
    return !_resolution.onRemove;
}

bool Schedule::onSuspend() {
    if (!_minigame) return false;
    // Reusing the executed resolution keeps the same player even if the turn has passed since;
    // without a run, the parameters alone decide.
    if (!_resolved) _resolution = resolve(*_minigame, engine::Value(), _params);
    _resolved = true;
    return true;
}

bool Schedule::isUseful() const {
    if (_resolved) return wouldChange(_resolution);
    // Not stored: until the first run the current player, and so the default owner, moves on.
    if (!_minigame) return false;
    return wouldChange(resolve(*_minigame, engine::Value(), _params));
}

void Schedule::clean() {
    _resolution = {};
    _resolved = false;
    _minigame = nullptr;
}

}  // namespace vortalis::PlayerPropertyChange
