/*
 * Marks gems for nearby matches and takes the marks off again, always working from the one gem
 * list that execute() settles. That list comes from the "list" parameter or, without one, from
 * seeded draws on the board. mark() and unmark() then walk it in mirror image, with _marked
 * keeping them in alternation. Suspending and continuing only switch the marks, while remove()
 * also forgets the gems.
 */
#include "minigames/common/actions/AddNearByMatchProperties.h"

#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/GemMarks.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/objects/Block.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

engine::Value faceList() {
    engine::Value faces = engine::Value::array();
    for (const std::string& face : BlockDataFactory::blockGraphicTypes()) faces.push(engine::Value(face));
    return faces;
}

// The gems of a given list: an array of gem references, or a gem list as one reference.
BlockList gemsOf(const engine::Value& list) {
    BlockList gems;
    // A whole gem list is tried first; only a real array is then read entry by entry, where
    // entries that hold no gem are dropped.
    if (const auto whole = list.native<BlockList>()) return *whole;
    if (!list.isArray()) return gems;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto gem = list.at(i).native<IBlock>()) gems.push_back(std::move(gem));
    return gems;
}

}  // namespace

AddNearByMatchProperties::AddNearByMatchProperties(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

void AddNearByMatchProperties::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    const std::int32_t count = ActionSupport::readInt(data, _params, ActionSupport::VALUE, DEFAULT_COUNT);
    const engine::Value list = ActionSupport::read(data, _params, "list");
    const engine::Value property = ActionSupport::read(data, _params, "property");
    // Anything but text leaves no property, and then mark() and unmark() both do nothing.
    _property = property.isString() ? std::optional<std::string>(property.string()) : std::nullopt;
    // Only a missing or null list leads to random draws. An empty array counts as given: it yields
    // no gems and spends no draw.
    _gems = list.isNullish() ? randomPick(count) : gemsOf(list);
    _marked = false;
    mark();
}

BlockList AddNearByMatchProperties::randomPick(std::int32_t count) const {
    BlockList pick;
    IEngineSettings* settings = GemMarks::settingsOf(_minigame);
    Random* random = _minigame ? ActionSupport::seededRandom(*_minigame) : nullptr;
    if (!settings || !settings->logicManager() || !random) return pick;
    const BlockList& board = settings->logicManager()->blockList();
    const auto size = static_cast<std::int32_t>(board.size());
    if (size == 0) return pick;
    // A rejected draw also uses up a try, so the loop ends even when too few gems qualify: asked
    // for 5 with only 3 eligible, it spends all 200 draws and returns at most 3. A count of 0 or
    // less draws nothing.
    for (int tries = PICK_TRIES; static_cast<std::int32_t>(pick.size()) < count && tries > 0; --tries) {
        const BlockPtr& gem = board[static_cast<std::size_t>(random->nextMax(size))];
        // A gem already carrying the nearby mark is passed over, so this pick never shares a gem
        // whose mark unmark() would later take away from its other holder.
        if (!gem || GemMarks::contains(pick, gem) || gem->hasProperty(BlockProperties::MATCH_NONE) ||
            gem->hasProperty(BlockProperties::NEARBY_MATCH))
            continue;
        pick.push_back(gem);
    }
    return pick;
}

void AddNearByMatchProperties::mark() {
    if (_marked || !_property) return;
    _marked = true;
    for (const BlockPtr& gem : _gems) {
        if (*_property == PROPERTY_DESTROY) {
            gem->addProperty(BlockProperties::NEARBY_MATCH);
            gem->setPropertyParam(BlockProperties::NEARBY_MATCH, engine::Value(PROPERTY_DESTROY));
        } else if (*_property == PROPERTY_HALLUCINOGEN) {
            gem->addProperty(BlockProperties::NEARBY_MATCH);
            gem->addProperty(BlockProperties::HALLUCINOGEN);
            // Each gem gets its own freshly built list of faces.
            gem->setPropertyParam(BlockProperties::HALLUCINOGEN, faceList());
            gem->setPropertyParam(BlockProperties::NEARBY_MATCH, engine::Value(PROPERTY_HALLUCINOGEN));
        }
    }
}

void AddNearByMatchProperties::unmark() {
    if (!_marked || !_property) return;
    _marked = false;
    for (const BlockPtr& gem : _gems) {
        if (*_property == PROPERTY_DESTROY) {
            // The parameter may stay behind because mark() writes it again when the effect
            // continues.
            GemMarks::removeEntryKeepingParam(*gem, BlockProperties::NEARBY_MATCH);
        } else if (*_property == PROPERTY_HALLUCINOGEN) {
            GemMarks::removeEntryKeepingParam(*gem, BlockProperties::NEARBY_MATCH);
            GemMarks::removeEntryKeepingParam(*gem, BlockProperties::HALLUCINOGEN);
            // The gem may be showing another face by now, so its picture is rebuilt from the
            // graphic type in its data. Without data or an image it keeps the picture it has.
            if (gem->blockData())
                if (auto image = BlockAssets::instance().createImage(gem->blockData()->graphicType))
                    gem->changeGraphic(std::move(image));
            // clearParticle() is reached through the concrete Block; another kind of IBlock skips
            // this step.
            if (auto* shown = dynamic_cast<Block*>(gem.get())) shown->clearParticle();
        }
    }
}

void AddNearByMatchProperties::remove(const Callback&, const engine::Value&, bool) {
    // Must come before the list is cleared, since unmark() finds the gems through it. After a
    // suspension the marks are already off and only the list goes.
    unmark();
    _gems.clear();
}

void AddNearByMatchProperties::clean() {
    // Takes no marks off: once the list is gone they can't be reached from here, so remove() has
    // to come first.
    _gems.clear();
    _minigame = nullptr;
    _parentAbility.reset();
    _params = engine::Value();
    _callback = nullptr;
}

}  // namespace vortalis
