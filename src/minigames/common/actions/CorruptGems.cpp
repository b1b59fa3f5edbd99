/*
 * Marks randomly drawn gems and switches their mana and self-damage properties between two phases.
 * execute() draws the gems and goes straight into continueEffect(); suspendEffect() and
 * continueEffect() may then follow each other, and remove() takes the marks off. While ADD_MANA
 * holds the boosted list, the gem's CORRUPTED parameter keeps its own mana, and the Corrupted
 * record remembers which entries were added. restoreOwnMana() reads that parameter back, so it has
 * to run while the parameter is still there.
 */
#include "minigames/common/actions/CorruptGems.h"

#include <algorithm>

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis {

namespace {
constexpr std::string_view MANA = "mana";
// The extra draw each corruption makes after its choice; nothing reads its value, but both
// devices must make it.
constexpr std::int32_t SPARE_DRAW_MAX = 10;
}  // namespace

CorruptGems::CorruptGems(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

BlockList CorruptGems::corruptedGems() const {
    BlockList gems;
    for (const auto& corrupted : _gems) gems.push_back(corrupted.gem);
    return gems;
}

void CorruptGems::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    _quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    _damageValue = ActionSupport::readNumber(data, _params, "damageValue", 0);
    _manaValue = ActionSupport::readNumber(data, _params, "manaValue", 0);
    _manaType = ActionSupport::readText(data, _params, "manaType", DEFAULT_MANA_TYPE);

    // Gems already corrupted are left out; another instance of this action would otherwise store
    // the boosted list as their own mana.
    const NodeList candidates = GemMarks::cellsWhere(_minigame, [](const Node& cell, IBlock& gem) {
        return !gem.hasProperty(BlockProperties::STAGNATE) && !gem.hasProperty(BlockProperties::CORRUPTED) &&
               !cell.locked() && gem.destroyable() && gem.type() != AMPLIFIER_TYPE && gem.type() != SWORDS_TYPE;
    });
    _gems.clear();
    Random* random = ActionSupport::seededRandom(*_minigame);
    // Returning here makes no draw at all, not even the spare one, whereas a quantity of 0 with
    // candidates present still reaches the spare draw.
    if (candidates.empty() || !random) return;

    const int count = static_cast<int>(candidates.size());
    // The clamp keeps the request within the candidates: quantity 5 with 3 candidates asks for 3
    // indices from 0 to 2, and a negative quantity asks for none.
    const std::vector<int> drawn = BoardActionSupport::randomWithoutRepetition(
        *random, BoardActionSupport::RandomChoice::IndexFallback, 0, count - 1, std::clamp(_quantity, 0, count));
    random->nextMinMax(0, SPARE_DRAW_MAX);
    for (int index : drawn) _gems.push_back({candidates[static_cast<std::size_t>(index)]->block()});
    continueEffect();
}

void CorruptGems::continueEffect() {
    for (Corrupted& corrupted : _gems) {
        IBlock& gem = *corrupted.gem;
        GemMarks::putPicture(corrupted.gem, GemMarks::CORRUPTED);
        if (corrupted.boosted) continue;
        gem.addProperty(BlockProperties::CORRUPTED);
        ++corrupted.corruptedEntries;
        // The own mana is taken before ADD_MANA is overwritten below, since this copy is what
        // restoreOwnMana() later puts back.
        const engine::Value own = gem.getPropertyParam(BlockProperties::ADD_MANA).clone();
        gem.setPropertyParam(BlockProperties::CORRUPTED, engine::Value::object({{std::string(MANA), own}}));
        // The extra mana comes first and the gem's own follows: a manaValue of 2 earth on a gem
        // with 1 fire gives 2 earth, then 1 fire.
        engine::Value list = engine::Value::array(
            {engine::Value::object({{"value", engine::Value(_manaValue)}, {"type", engine::Value(_manaType)}})});
        if (own.isArray()) {
            for (std::size_t i = 0; i < own.size(); ++i) list.push(GemMarks::valueAndType(own.at(i)));
        } else if (!own.isNullish()) {
            list.push(engine::Value::object({{"value", own.get("value")}, {"type", own.get("type")}}));
        }
        // A gem without mana of its own still pays the extra mana: the mana observer reads only
        // gems that carry the entry.
        if (!gem.hasProperty(BlockProperties::ADD_MANA)) {
            gem.addProperty(BlockProperties::ADD_MANA);
            corrupted.addedManaEntry = true;
        }
        gem.setPropertyParam(BlockProperties::ADD_MANA, list);
        corrupted.boosted = true;
    }
}

void CorruptGems::restoreOwnMana(Corrupted& corrupted) {
    IBlock& gem = *corrupted.gem;
    const engine::Value stored = gem.getPropertyParam(BlockProperties::CORRUPTED);
    if (stored.isUndefined()) return;
    const engine::Value own = stored.get(MANA);
    // An entry added by continueEffect() goes entirely; otherwise the gem's own entry gets its
    // stored mana back, an object rebuilt from value and type, an array cloned whole.
    if (corrupted.addedManaEntry) {
        gem.removeProperty(BlockProperties::ADD_MANA);
        corrupted.addedManaEntry = false;
    } else if (!own.isNullish()) {
        gem.removeProperty(BlockProperties::ADD_MANA);
        gem.addProperty(BlockProperties::ADD_MANA);
        gem.setPropertyParam(BlockProperties::ADD_MANA,
                             own.isObject() ? engine::Value::object({{"value", own.get("value")}, {"type", own.get("type")}})
                                            : own.clone());
    }
    corrupted.boosted = false;
}

void CorruptGems::suspendEffect() {
    for (Corrupted& corrupted : _gems) {
        IBlock& gem = *corrupted.gem;
        if (!gem.hasProperty(BlockProperties::CORRUPTED)) continue;
        restoreOwnMana(corrupted);
        gem.addProperty(BlockProperties::ADD_SELF_DAMAGE);
        gem.setPropertyParam(BlockProperties::ADD_SELF_DAMAGE, engine::Value::object({{"value", engine::Value(_damageValue)}}));
        // continueEffect() leaves these entries on, so two suspended phases count 2 and remove()
        // takes off both.
        ++corrupted.selfDamageEntries;
    }
}

void CorruptGems::remove(const Callback&, const engine::Value&, bool) {
    for (Corrupted& corrupted : _gems) {
        IBlock& gem = *corrupted.gem;
        // The own mana goes back before the loops below take off the CORRUPTED entries, because
        // this test looks for such an entry.
        if (gem.hasProperty(BlockProperties::CORRUPTED)) restoreOwnMana(corrupted);
        for (; corrupted.selfDamageEntries > 0; --corrupted.selfDamageEntries)
            GemMarks::removeEntryKeepingParam(gem, BlockProperties::ADD_SELF_DAMAGE);
        for (; corrupted.corruptedEntries > 0; --corrupted.corruptedEntries)
            GemMarks::removeEntryKeepingParam(gem, BlockProperties::CORRUPTED);
        GemMarks::takePicture(corrupted.gem, GemMarks::CORRUPTED);
    }
}

// Drops the records without touching the gems; undoing the marks is the work of remove(), which
// needs _gems still filled.
void CorruptGems::clean() {
    _gems.clear();
    _minigame = nullptr;
    _callback = nullptr;
}

}  // namespace vortalis
