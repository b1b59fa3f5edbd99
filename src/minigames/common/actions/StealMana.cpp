/*
 * Sets the mana stealing chance on the opponent of a target player and sets it back to nothing on
 * removal. execute finds the stealer and remembers it weakly; remove works on that remembered
 * player and does not look the sides up again.
 */
#include "minigames/common/actions/StealMana.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {
constexpr std::string_view PROBABILITY = "probability";
constexpr std::string_view COUNT = "count";
constexpr std::string_view EXCEPTION_TYPES = "exceptionTypes";

// A value that is not a list gives an empty one, so no gem type is excepted.
std::vector<std::string> textList(const engine::Value& list) {
    std::vector<std::string> texts;
    if (!list.isArray()) return texts;
    for (std::size_t i = 0; i < list.size(); ++i) texts.push_back(list.at(i).toText());
    return texts;
}
}  // namespace

StealMana::StealMana(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void StealMana::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    PlayerManager* players = _minigame->playerManager();
    const engine::Value target = ActionSupport::read(data, _params, ActionSupport::TARGET,
                                                     ActionSupport::playerValue(players ? players->currentEnemy() : nullptr));
    // A side word instead of a player names nobody: the stealer is always found from a player.
    const std::shared_ptr<Player> victim = ActionSupport::playerOf(target);
    const std::shared_ptr<Player> stealer = ActionSupport::opponentOf(*_minigame, victim);
    // Without a stealer nothing is set or remembered, and a later remove finds nothing to undo.
    if (!stealer) return;
    stealer->setSteelManaProbability(ActionSupport::readNumber(data, _params, PROBABILITY, 0),
                                     ActionSupport::readInt(data, _params, COUNT, 0),
                                     textList(ActionSupport::read(data, _params, EXCEPTION_TYPES)));
    // The current enemy may be another player by the time of the removal, so the one that was
    // armed is kept.
    _stealer = stealer;
}

// Forgetting the stealer makes a second removal do nothing, so it cannot wipe a chance set since
// by another action.
void StealMana::remove(const Callback&, const engine::Value&, bool) {
    if (const auto stealer = _stealer.lock()) stealer->setSteelManaProbability(0, 0, {});
    _stealer.reset();
}

// Forgets the stealer without disarming it; remove has to run first for that.
void StealMana::clean() {
    _stealer.reset();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
