/*
 * Buries the gems of randomly drawn cells by moving their mana and damage yields into a parameter
 * on the gem itself, and moves them back on removal. execute() records the gems it touched, and
 * remove() walks that record, reading each gem's stored yields. Since the yields live on the gem
 * and not in the action, several burials of one gem share a single stored copy.
 */
#include "minigames/common/actions/AddTombstone.h"

#include <algorithm>

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/Random.h"

namespace vortalis {

namespace {
constexpr std::int32_t SPARE_DRAW_MAX = 10;
constexpr std::string_view MANA = "mana";
constexpr std::string_view DAMAGE = "damage";

bool present(const engine::Value& value) { return !value.isNullish(); }
}  // namespace

AddTombstone::AddTombstone(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}

void AddTombstone::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const std::int32_t quantity = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    IEngineSettings* settings = GemMarks::settingsOf(_minigame);
    Random* random = ActionSupport::seededRandom(*_minigame);
    // Cleared ahead of the checks below, so a run that stops there lists no gems from an earlier
    // one.
    _gems.clear();
    if (!settings || !random || settings->nodesList().empty()) return;

    const NodeList cells = settings->nodesList();
    const int count = static_cast<int>(cells.size());
    // The clamp keeps the request within the board: 100 asked of 64 cells becomes 64, and a
    // negative quantity becomes 0.
    const std::vector<int> drawn = BoardActionSupport::randomWithoutRepetition(
        *random, BoardActionSupport::RandomChoice::IndexFallback, 0, count - 1, std::clamp(quantity, 0, count));
    // The result is unused, but the draw moves the seeded generator on by one; dropping it would
    // shift the seeded draws that follow.
    random->nextMinMax(0, SPARE_DRAW_MAX);

    for (int index : drawn) {
        const BlockPtr gem = cells[static_cast<std::size_t>(index)]->block();
        // A drawn cell without a gem is not replaced by another, so fewer gems than the quantity
        // may be buried.
        if (!gem) continue;
        _gems.push_back(gem);
        GemMarks::putPicture(gem, GemMarks::TOMBSTONE);
        // A gem that is buried already keeps the yields stored by its first burial: storing
        // again would keep only the emptied ones, and no removal could give them back.
        if (!gem->getPropertyParam(BlockProperties::TOMBSTONE).isUndefined()) continue;
        // Both yields are copied before the two removals below take the properties off.
        gem->setPropertyParam(BlockProperties::TOMBSTONE,
                              engine::Value::object({{std::string(MANA), gem->getPropertyParam(BlockProperties::ADD_MANA).clone()},
                                                     {std::string(DAMAGE), gem->getPropertyParam(BlockProperties::ADD_DAMAGE).clone()}}));
        gem->removeProperty(BlockProperties::ADD_DAMAGE);
        gem->removeProperty(BlockProperties::ADD_MANA);
    }
}

void AddTombstone::remove(const Callback&, const engine::Value&, bool) {
    for (const BlockPtr& gem : _gems) {
        const engine::Value stored = gem->getPropertyParam(BlockProperties::TOMBSTONE);
        // A gem with no stored object, for instance one already restored by another burial's
        // removal, skips the restoring and only has takePicture called.
        if (stored.isObject()) {
            const engine::Value damage = stored.get(DAMAGE);
            // A yield the gem lacked when buried was stored as nullish, so its property is not
            // added now.
            if (present(damage)) {
                gem->addProperty(BlockProperties::ADD_DAMAGE);
                gem->setPropertyParam(BlockProperties::ADD_DAMAGE, GemMarks::valueAndType(damage));
            }
            const engine::Value mana = stored.get(MANA);
            if (present(mana)) {
                gem->addProperty(BlockProperties::ADD_MANA);
                // A corrupted gem's mana is a list of entries; it comes back whole.
                gem->setPropertyParam(BlockProperties::ADD_MANA, mana.isArray() ? mana.clone() : GemMarks::valueAndType(mana));
            }
            // Dropping the stored yields lets a later burial of this gem store its current ones
            // afresh.
            gem->removeProperty(BlockProperties::TOMBSTONE);
        }
        GemMarks::takePicture(gem, GemMarks::TOMBSTONE);
    }
}

void AddTombstone::clean() {
    // Gives no yields back. remove() needs this list to find the gems, so it has to run before.
    _gems.clear();
    _minigame = nullptr;
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
