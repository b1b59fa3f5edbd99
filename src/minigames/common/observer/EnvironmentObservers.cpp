/*
 * Reacts to destroyed groups of gems in two ways, both set up from a skill's condition and action
 * records. LongMatch works on both sides of the destruction: beforeGroupDestroy points the gems at
 * the latest-moved one and dispatches the tutorial event, and afterGroupDestroy hands the gems to
 * the change-block action. Both steps run the length and shape checks themselves, as no result is
 * kept between them. MatchAction works after the destruction alone: it counts the fitting gems
 * first and then runs its actions once for each of them.
 */
#include "minigames/common/observer/EnvironmentObservers.h"

#include "engine/events/EventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/observer/LineTest.h"
#include "minigames/consts/ActionNames.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

// Gives null when no factory is current, so callers have to test the result.
SkillActionPtr build(const engine::Value& record, MinigameManager* minigame) {
    ISkillActionFactory* factory = ISkillActionFactory::current();
    return factory ? factory->createActionByActionObject(record, minigame) : nullptr;
}

}  // namespace


LongMatch::LongMatch(const engine::Value& conditions, const engine::Value& actions, MinigameManager* minigame,
                     IGameEngine* engine)
    : _minigame(minigame), _engine(engine) {
    // Only the first condition record is read. With an empty list the defaults stay: comparator
    // "==", length 0 and shape "none".
    const engine::Value params = conditions.size() ? conditions.at(0).get("conditionParams") : engine::Value();
    if (params.isObject()) {
        // A missing operator keeps "==", while a null one becomes the empty text, which
        // compareCount reads as ">=".
        if (const auto op = params.get("operator"); !op.isUndefined()) _operator = op.isNull() ? "" : op.toText();
        if (const auto length = params.get("matchLength"); !length.isUndefined()) _matchLength = length.toInt32();
        if (const auto shape = params.get("inLineType"); !shape.isUndefined()) _inLineType = shape.toText();
    }
    _checkInLine = _inLineType != "none";
    _operatorKnown = knownComparator(_operator);
    // The last change-block record in the list wins. Without one _action stays null and
    // afterGroupDestroy does nothing.
    engine::Value changeBlock;
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions.at(i).get("actionName").toText() == ActionNames::ACTION_CHANGE_BLOCK) changeBlock = actions.at(i);
    // "ACTION_CHANGE_BLOCK" is no name the abilities may use: the factory builds the gem change
    // for this observer alone, under its class name.
    if (!changeBlock.isUndefined()) {
        const engine::Value params = changeBlock.get("actionParams");
        _action = ISkillActionFactory::create(ISkillActionFactory::CHANGE_BLOCK_ACTION, params.isUndefined() ? engine::Value::object() : params,
                                              minigame);
    }
}

// Looked up at each call: an engine given to the constructor comes first, then the minigame's.
// After clean() both pointers are null, which stops beforeGroupDestroy.
IGameEngine* LongMatch::engine() const { return _engine ? _engine : (_minigame ? _minigame->engine() : nullptr); }

bool LongMatch::groupIsALine(const BlockList& group, std::string_view comparator, long matchLength) {
    return vortalis::groupIsALine(group, comparator, matchLength);
}

// An unknown comparator lets the group through here, so that a later compareCount can still log it
// and turn the group down.
bool LongMatch::longEnoughToTry(const BlockList& group) const {
    // Most groups are shorter than the match this observer waits for: a count compared by a known
    // comparator logs nothing, so it may come before the shape's walk over every pair of gems.
    return !_operatorKnown || compareCount(_operator, static_cast<long>(group.size()), _matchLength);
}

// The line test uses the same comparator and length as the group's size. With "==" 5, an L of
// three and three gems sharing a corner has five gems but no line of five, so it passes for
// "notInline" and fails for "onlyInline". A shape text other than these two and "none" lets no
// group through.
bool LongMatch::shapeHolds(const BlockList& group) const {
    if (!_checkInLine) return true;
    const bool line = groupIsALine(group, _operator, _matchLength);
    return (line && _inLineType == ONLY_IN_LINE) || (!line && _inLineType == NOT_IN_LINE);
}

void LongMatch::beforeGroupDestroy(const BlockList& group, bool byMatch) {
    IGameEngine* board = engine();
    if (!byMatch || !board || group.empty() || !longEnoughToTry(group) || !shapeHolds(group)) return;
    const BlockPtr latest = board->findLatesMoved(group);
    // For a known comparator this repeats a check already passed; an unknown one compares false
    // here, so no gem is given a target.
    if (!latest || !compareCount(_operator, static_cast<long>(group.size()), _matchLength)) return;
    const engine::Point target{latest->x(), latest->y()};
    engine::Value cells = engine::Value::array();
    for (const auto& gem : group) {
        gem->setDestroyTargetPosition(target);
        // A gem without a cell is listed with id 0, so the list has one entry per gem in group
        // order.
        cells.push(engine::Value(static_cast<double>(gem->parentNode() ? gem->parentNode()->id() : 0)));
    }
    // The text carries the wanted length, not the group's size: with ">=" 5 and "onlyInline", six
    // gems in a line still give "LONG_MATCH|5|onlyInline".
    TutorialEvent event("LONG_MATCH|" + std::to_string(_matchLength) + "|" + _inLineType, cells);
    if (board->eventDispatcher()) board->eventDispatcher()->dispatchEvent(event);
}

// Needs neither the engine nor a latest-moved gem; the action gets the whole group in its order.
void LongMatch::afterGroupDestroy(const BlockList& group, bool byMatch) {
    if (!byMatch || !_action || group.empty() || !longEnoughToTry(group) || !shapeHolds(group)) return;
    if (!compareCount(_operator, static_cast<long>(group.size()), _matchLength)) return;
    engine::Value data = engine::Value::array();
    for (const auto& gem : group) data.push(engine::Value::native(gem));
    _action->execute(nullptr, data);
}

void LongMatch::clean() {
    _minigame = nullptr;
    _engine = nullptr;
}

MatchAction::MatchAction(const engine::Value& conditions, const engine::Value& actions, std::string_view name,
                         MinigameManager* minigame)
    : _minigame(minigame), _name(name) {
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const engine::Value condition = conditions.at(i);
        const std::string conditionName = condition.get("conditionName").toText();
        const engine::Value params = condition.get("conditionParams");
        if (conditionName == "CONDITION_TYPE") {
            const engine::Value type = params.get("type");
            _conditionBlockType = type.isNullish() ? std::nullopt : std::optional<std::string>(type.toText());
        } else if (conditionName == "CONDITION_MATCH_ACTION") {
            const engine::Value property = params.get("propertyName");
            // A missing property name falls back to "default", the same as when no such condition
            // is listed.
            _conditionBlockPropertyName = property.isUndefined() ? "default" : property.toText();
            const engine::Value value = params.get("propertyValue");
            // No value here is a condition of its own: afterGroupDestroy then accepts the gems
            // whose parameter is null or undefined.
            _conditionBlockPropertyValue =
                value.isNullish() ? std::nullopt : std::optional<std::string>(value.toText());
        }
    }
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (auto action = build(actions.at(i), minigame)) _actions.push_back(std::move(action));
}

// Takes every destroyed group, matched or not.
void MatchAction::afterGroupDestroy(const BlockList& group, bool) {
    if (!_minigame) return;
    int count = 0;
    for (const auto& gem : group) {
        // No type matches only the gems that match any type.
        if (!gem->isType(_conditionBlockType.value_or(std::string()))) continue;
        if (!gem->hasProperty(_conditionBlockPropertyName)) continue;
        const engine::Value param = gem->getPropertyParam(_conditionBlockPropertyName);
        const bool same = _conditionBlockPropertyValue ? (!param.isNullish() && param.toText() == *_conditionBlockPropertyValue)
                                                       : param.isNullish();
        if (same) ++count;
    }
    // The count is complete before the first action runs, so nothing an action does to the gems
    // can change the number of rounds. Three fitting gems and two actions give six executions,
    // three info texts and three sounds.
    for (int i = 0; i < count; ++i) {
        for (const auto& action : _actions)
            action->execute(nullptr, engine::Value::object({{"useType", engine::Value("board")}}));
        _minigame->addInfoText(_name);
        if (SoundProxy* sounds = _minigame->soundProxy())
            sounds->playSound(SoundProxy::ELEMENTAL_SOUND, engine::Value(_conditionBlockType.value_or(std::string())));
    }
}

void MatchAction::clean() {
    _minigame = nullptr;
    _actions.clear();
}

}  // namespace vortalis
