/*
 * Adds up the owner's mana per type over the bars of the spells that count, picks the smallest
 * total and hands the board work to a newly built destroy or change action. The condition is
 * checked before any mana is read, and a failed check or an owner without a counted bar leaves the
 * board alone. Each board action stays in _boardActions until clean() cleans them all.
 */
#include "minigames/common/actions/CollectLowestMana.h"

#include <algorithm>
#include <string>
#include <vector>

#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/PlayerPropertyHelper.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ChangeAllBocksByType.h"
#include "minigames/common/actions/DestroyAllBocksByType.h"
#include "minigames/players/Player.h"

namespace vortalis {

namespace {
constexpr std::string_view USE_TYPES = "useTypes";
constexpr std::string_view TYPE_FROM = "typeFrom";
constexpr std::string_view TYPE_TO = "typeTo";

struct ManaTotal {
    std::string type;
    double total = 0;
};

// A missing list admits every spell, while an empty array admits none because the loop finds no
// match.
bool countsSpell(const engine::Value& useTypes, const std::string& useType) {
    if (useTypes.isNullish()) return true;
    for (std::size_t i = 0; i < useTypes.size(); ++i)
        if (useTypes.at(i).toText() == useType) return true;
    return false;
}
}  // namespace

CollectLowestMana::CollectLowestMana(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void CollectLowestMana::execute(const Callback&, const engine::Value& data) {
    if (!_minigame) return;
    const std::shared_ptr<Player> owner = ActionSupport::owner(*_minigame, data, _params);
    if (!owner) return;
    const std::shared_ptr<Player> opponent = ActionSupport::opponentOf(*_minigame, owner);
    if (!PlayerPropertyHelper::checkPlayerCondition(ActionSupport::read(data, _params, ActionSupport::CONDITION),
                                                    opponent.get()))
        return;
    const engine::Value useTypes = ActionSupport::read(data, _params, USE_TYPES);
    std::vector<ManaTotal> totals;
    for (const SpellPtr& spell : owner->spells()) {
        if (!spell || !countsSpell(useTypes, spell->abilityUseType())) continue;
        // Bars of one type are pooled across spells: fire 3 and fire 4 on two spells make one
        // total of 7, so water at 5 is lower.
        for (const ManaLevel& bar : spell->mana()) {
            auto entry = std::find_if(totals.begin(), totals.end(),
                                      [&](const ManaTotal& total) { return total.type == bar.type(); });
            // insert returns the iterator to the new element, so entry is valid again even when
            // the vector has reallocated.
            if (entry == totals.end()) entry = totals.insert(totals.end(), ManaTotal{bar.type(), 0});
            entry->total += bar.currentValue();
        }
    }
    // min_element on an empty range would give end(), which must not be dereferenced.
    if (totals.empty()) return;
    // Totals compare as numbers (as text, 12 would come before 4.6); equal totals go by type.
    const ManaTotal lowest = *std::min_element(totals.begin(), totals.end(), [](const ManaTotal& a, const ManaTotal& b) {
        // The tie rule makes the pick independent of the order of the spells: earth 5 and fire 5
        // give earth.
        return a.total != b.total ? a.total < b.total : a.type < b.type;
    });

    const std::string type = ActionSupport::readText(data, _params, ActionSupport::TYPE);
    SkillActionPtr boardAction;
    if (lowest.type == type)
        boardAction = std::make_shared<DestroyAllBocksByType>(engine::Value::object({{"type", type}}), _minigame);
    else
        boardAction = std::make_shared<ChangeAllBocksByType>(
            engine::Value::object({{std::string(TYPE_FROM), type}, {std::string(TYPE_TO), lowest.type}}), _minigame);
    // Kept until the battle's end: a board change may still be under way when the next runs.
    _boardActions.push_back(boardAction);
    boardAction->execute(nullptr, engine::Value::object());
}

void CollectLowestMana::clean() {
    for (const auto& action : _boardActions) action->clean();
    _boardActions.clear();
    _callback = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
