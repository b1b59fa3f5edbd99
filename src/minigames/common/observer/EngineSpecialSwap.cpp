/*
 * Decides what a swap of two gems does when at least one has a SWAP_ACTION. checkSwap picks a
 * centre and a partner, builds an order-independent key from both actions and offers it to the
 * skill entries first, then to the built-in combinations. A swap that is taken ends in destroy,
 * which dispatches the gem groups on the engine's dispatcher. Whether DESTROY_ACTION is removed
 * beforehand decides if a gem may still explode in EngineDestroyMore. Entries added through
 * addCondition live until clean, which also cuts the links to the battle.
 */
#include "minigames/common/observer/EngineSpecialSwap.h"

#include <optional>

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "engine/events/EventDispatcher.h"
#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view AMPLIFIER = "amplifier";
constexpr std::string_view POWER_BLOCK = "powerBlock";
// The blast of two special gems swapped together reaches across the whole board.
constexpr int WIDE_BLAST_RING_SIZE = 15;
constexpr double WIDE_BLAST_WARP_POWER = 5;

std::optional<std::string> swapAction(const BlockPtr& gem) {
    return gem ? BoardObserverContext::swapAction(*gem) : std::nullopt;
}

bool swapActionIs(const BlockPtr& gem, std::string_view kind) {
    return gem && BoardObserverContext::swapActionIs(*gem, kind);
}

// The centre's damage takes the partner's type. The parameter record is the gem's own.
void giveDamageType(const BlockPtr& centre, const BlockPtr& partner) {
    for (std::string_view property : {BlockProperties::ADD_DAMAGE, BlockProperties::ADD_SELF_DAMAGE}) {
        if (!centre->hasProperty(property)) continue;
        engine::Value record = centre->getPropertyParam(property);
        // A parameter that is no object is replaced by a fresh one so that the type can be set;
        // the other fields of an existing record stay.
        if (!record.isObject()) record = engine::Value::object();
        record.set("type", engine::Value(partner->type()));
        centre->setPropertyParam(property, record);
    }
}

}  // namespace

// One outcome entry of a swap skill.
class EngineSpecialSwap::CondAction {
public:
    // Picks out the two conditions that takes() compares. If a list names one of them twice, the
    // later one wins.
    CondAction(const engine::Value& conditions, const engine::Value& actions, MinigameManager* minigame,
               std::string_view typeId, std::string_view name)
        : _typeId(typeId), _name(name) {
        if (conditions.isArray()) {
            for (std::size_t i = 0; i < conditions.size(); ++i) {
                const engine::Value condition = conditions.at(i);
                const std::string conditionName = condition.get("conditionName").toText();
                const engine::Value type = condition.get("conditionParams").get("type");
                if (type.isNullish()) continue;
                if (conditionName == "CONDITION_SWAP_ACTION") _conditionSwapCombination = type.toText();
                else if (conditionName == "CONDITION_TYPE") _conditionBlockType = type.toText();
            }
        }
        if (actions.isArray()) {
            for (std::size_t i = 0; i < actions.size(); ++i) {
                SkillActionPtr action;
                // Without a factory the entry has no actions, yet it can still match and destroy
                // the centre.
                if (ISkillActionFactory* factory = ISkillActionFactory::current())
                    action = factory->createActionByActionObject(actions.at(i), minigame);
                if (action) _actions.push_back(std::move(action));
            }
        }
        // An incomplete entry is reported but still stored; takes() then refuses every swap.
        if (!_conditionSwapCombination || !_conditionBlockType)
            Debug::error(std::string(BROKEN_CONDITION_ERROR) + "skill " + _typeId, 16, false);
    }

    // The key must be written as sortParams writes it: an entry with "powerBlock|amplifier" never
    // matches, since the sorted key is "amplifier|powerBlock".
    bool takes(const std::string& key, const BlockPtr& partner) const {
        return _conditionSwapCombination && _conditionBlockType && *_conditionSwapCombination == key &&
               *_conditionBlockType == partner->type();
    }
    const std::vector<SkillActionPtr>& actions() const { return _actions; }
    const std::string& typeId() const { return _typeId; }
    const std::string& name() const { return _name; }
    void clean() {
        for (const auto& action : _actions) action->clean();
        _actions.clear();
    }

private:
    std::optional<std::string> _conditionBlockType;
    std::optional<std::string> _conditionSwapCombination;
    std::string _typeId;
    std::string _name;
    std::vector<SkillActionPtr> _actions;
};

EngineSpecialSwap::EngineSpecialSwap(MinigameManager* minigame, IGameEngine* engine) : _context(minigame, engine) {}

// Stands here because destroying the stored entries needs the full CondAction, which is defined in
// this file.
EngineSpecialSwap::~EngineSpecialSwap() = default;

// Joins the actions in alphabetical order, so either swap order gives one key: powerBlock and
// amplifier give "amplifier|powerBlock". One action alone stands without a bar, and none gives an
// empty text.
std::string EngineSpecialSwap::sortParams(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    if (!a) return b.value_or(std::string());
    if (!b) return *a;
    return *a < *b ? *a + "|" + *b : *b + "|" + *a;
}

// An amplifier outranks a power gem, and the second gem wins a tie. Without either kind the second
// gem is the centre, even if only the first has an action.
BlockPtr EngineSpecialSwap::findCenterBlock(const BlockPtr& a, const BlockPtr& b) {
    if (swapActionIs(b, AMPLIFIER)) return b;
    if (swapActionIs(a, AMPLIFIER)) return a;
    if (swapActionIs(b, POWER_BLOCK)) return b;
    if (swapActionIs(a, POWER_BLOCK)) return a;
    return b;
}

void EngineSpecialSwap::addCondition(const engine::Value& conditions, const engine::Value& actions,
                                     std::string_view typeId, std::string_view name) {
    _conditions.push_back(std::make_unique<CondAction>(conditions, actions, _context.minigame(), typeId, name));
}

// Returns true when a skill or a built-in combination took the swap, and false when it started no
// destruction here.
bool EngineSpecialSwap::checkSwap(const BlockList& swappedBlocks) {
    if (swappedBlocks.size() < 2 || !swappedBlocks[0] || !swappedBlocks[1]) return false;
    const BlockPtr& a = swappedBlocks[0];
    const BlockPtr& b = swappedBlocks[1];
    if (!a->hasProperty(BlockProperties::SWAP_ACTION) && !b->hasProperty(BlockProperties::SWAP_ACTION)) return false;
    const BlockPtr centre = findCenterBlock(a, b);
    const BlockPtr partner = centre == a ? b : a;
    const std::string key = sortParams(swapAction(a), swapAction(b));
    // Sounds before the outcome is known, so it also plays for a swap that then returns false.
    _context.playSound(SoundProxy::SWAP, engine::Value(key));

    // Skills go first and so replace the built-in outcome of the same key.
    if (runSkill(key, centre, partner)) return true;

    // A power gem whose partner has no swap action gets no built-in outcome; it leaves quietly,
    // without the warning below.
    if (key == POWER_BLOCK) return false;
    if (key == "amplifier|amplifier") {
        _context.playSound(SoundProxy::AMPLIFIER_EXPLODE);
        // concatExtraBlocks gives a blast only to gems with this property, so removing it keeps
        // the pair from adding its own blasts to the cleared board.
        a->removeProperty(BlockProperties::DESTROY_ACTION);
        b->removeProperty(BlockProperties::DESTROY_ACTION);
        clearBoard(centre);
        showInfoText(Text::byKey(CLEAR_BOARD_TEXT_KEY));
    } else if (key == "powerBlock|powerBlock") {
        _context.playSound(SoundProxy::POWER_GEM_EXPLODE);
        a->removeProperty(BlockProperties::DESTROY_ACTION);
        b->removeProperty(BlockProperties::DESTROY_ACTION);
        cross(centre, partner);
        showInfoText(Text::byKey(CROSS_TEXT_KEY));
    } else if (key == AMPLIFIER || key == "amplifier|powerBlock") {
        // findCenterBlock made the amplifier the centre in both cases. It keeps its DESTROY_ACTION
        // and is the only gem sent, so the wider blast is left to EngineDestroyMore.
        _context.playSound(SoundProxy::AMPLIFIER_EXPLODE);
        _context.playSound(SoundProxy::ELEMENTAL_SOUND, engine::Value(partner->type()));
        giveDamageType(centre, partner);
        showBurstEffects(*centre);
        destroy({{centre}});
    } else {
        Debug::warning(std::string(NO_ACTION_WARNING) + key + " " +
                       (centre->blockData() ? centre->blockData()->toString() : std::string("null")) + " " +
                       (partner->blockData() ? partner->blockData()->toString() : std::string("null")));
        return false;
    }
    return true;
}

bool EngineSpecialSwap::runSkill(const std::string& key, const BlockPtr& centre, const BlockPtr& partner) {
    // The first entry that fits wins, in the order of the addCondition calls.
    for (const auto& condition : _conditions) {
        if (!condition->takes(key, partner)) continue;
        MinigameManager* minigame = _context.minigame();
        AbilitiesController* abilities = minigame ? minigame->abilitiesController() : nullptr;
        // The lock is held from before the actions until after the destruction was dispatched. A
        // return added in between would leave it raised.
        if (abilities) abilities->increaseEndOfTurnLock();
        centre->removeProperty(BlockProperties::DESTROY_ACTION);
        giveDamageType(centre, partner);
        for (const auto& action : condition->actions()) action->execute(nullptr, engine::Value());
        showInfoText(condition->name());
        showBurstEffects(*centre);
        destroy({{centre}});
        _context.playSound(SoundProxy::ELEMENTAL_SOUND, engine::Value(partner->type()));
        if (abilities) abilities->decreaseEndOfTurnLock();
        return true;
    }
    return false;
}

// Does nothing without a dispatcher. The groups are copied into a shared list, so listeners do not
// depend on the caller's local one.
void EngineSpecialSwap::destroy(const GroupList& groups) {
    IGameEngine* engine = _context.engine();
    if (!engine || !engine->eventDispatcher()) return;
    Match3LogicEvent event(Match3LogicEvent::BLOCKS_TO_DESTROY);
    event.addParameter(ParameterNames::BLOCKS_TO_DESTROY, std::make_shared<GroupList>(groups));
    engine->eventDispatcher()->dispatchEvent(event);
}

// Takes the usable gems of the whole board; locked cells and indestructible gems stay.
void EngineSpecialSwap::clearBoard(const BlockPtr& centre) {
    IGameEngine* engine = _context.engine();
    if (!engine || !engine->engineSettings()) return;
    const NodeList cells = engine->engineSettings()->nodesList();
    GroupList groups;
    for (const auto& cell : cells) {
        if (!BoardObserverContext::usable(cell.get())) continue;
        const BlockPtr& gem = cell->block();
        // The clearing spreads from the centre: a gem 200 pixels away goes 0.26 s later. For the
        // centre itself the distance is 0 and its delay stays.
        gem->setDestroyDelay(BoardObserverContext::blastDelay(*centre, *cell));
        // Keeps the other special gems from setting off blasts of their own while the whole board
        // is going.
        gem->removeProperty(BlockProperties::DESTROY_ACTION);
        groups.push_back({gem});
    }
    showWideBlastEffects(*centre);
    destroy(groups);
}

// Clears the centre's row and column. With no logic manager or no cell under the centre, only the
// two swapped gems are sent.
void EngineSpecialSwap::cross(const BlockPtr& centre, const BlockPtr& partner) {
    IGameEngine* engine = _context.engine();
    const ILogicManager* logic =
        engine && engine->engineSettings() ? engine->engineSettings()->logicManager().get() : nullptr;
    GroupList groups;
    if (logic && centre->parentNode()) {
        const NodePtr start = centre->parentNode()->shared_from_this();
        NodeList cells;
        for (engine::Point direction : {engine::Point{0, 1}, engine::Point{0, -1}, engine::Point{1, 0}, engine::Point{-1, 0}}) {
            const NodeList line = logic->getDirection(start, direction);
            cells.insert(cells.end(), line.begin(), line.end());
            if (IEffectsController* effects = _context.effects())
                effects->addDestroyLineEffect(centre->globalCoordinates(), direction);
        }
        showWideBlastEffects(*centre);
        if (IEffectsController* effects = _context.effects()) {
            for (bool vertical : {true, false})
                effects->addWarpLineEffect(centre->globalCoordinates(), vertical, 1, centre->destroyDelay());
        }
        _context.playSound(SoundProxy::ROW_DESTROY);
        for (const auto& cell : cells) {
            if (!BoardObserverContext::usable(cell.get()) || BoardObserverContext::contains(groups, cell->block()))
                continue;
            // Unlike clearBoard, this leaves DESTROY_ACTION on the other gems, so a bomb lying in
            // the cross can still explode.
            cell->block()->setDestroyDelay(BoardObserverContext::blastDelay(*centre, *cell));
            groups.push_back({cell->block()});
        }
    }
    // The engine drops these two itself when they are locked or indestructible.
    if (!BoardObserverContext::contains(groups, centre)) groups.push_back({centre});
    // Both swapped gems are sent even when the lines did not bring them in, and neither is sent
    // twice.
    if (!BoardObserverContext::contains(groups, partner)) groups.push_back({partner});
    destroy(groups);
}

void EngineSpecialSwap::showBurstEffects(const IBlock& centre) {
    if (IEffectsController* effects = _context.effects()) {
        const engine::Point at = centre.globalCoordinates();
        effects->addDestroyCircleEffect(at, 1);
        effects->addWarpCircleEffect(at, 1, 1, centre.destroyDelay());
    }
}

void EngineSpecialSwap::showWideBlastEffects(const IBlock& centre) {
    if (IEffectsController* effects = _context.effects()) {
        const engine::Point at = centre.globalCoordinates();
        for (int ring = 0; ring < 2; ++ring) effects->addDestroyCircleEffect(at, WIDE_BLAST_RING_SIZE);
        effects->addWarpCircleEffect(at, WIDE_BLAST_WARP_POWER, 1, centre.destroyDelay());
    }
}

void EngineSpecialSwap::showInfoText(std::string_view text) {
    if (MinigameManager* minigame = _context.minigame()) minigame->addInfoText(text);
}

// Entries clean their actions before they are dropped. Afterwards no skill matches and destroy
// finds no engine, so nothing more is dispatched.
void EngineSpecialSwap::clean() {
    for (const auto& condition : _conditions) condition->clean();
    _conditions.clear();
    _context.clean();
}

}  // namespace vortalis
