/*
 * Translates what happens on the event bus into game actions and passes them straight to the
 * manager's update. The constructor attaches the click and amount handlers; after that the bus
 * drives the class, and clean detaches it. Without a manager the handlers return at once, so an
 * event is dropped rather than kept for later.
 */
#include "socialTemplate/stateMachine/GameActionDispatcher.h"

#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "socialTemplate/resources/events/ResourceEvent.h"
#include "socialTemplate/resources/events/ResourceVariableEvent.h"
#include "socialTemplate/stateMachine/StateMachineManager.h"
#include "socialTemplate/stateMachine/StateMachineUtils.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"
#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"

namespace vortalis {

GameActionDispatcher::GameActionDispatcher(ResourceManager* store, engine::EventDispatcher* eventBus,
                                           StateMachineManager* manager)
    : _store(store), _eventBus(eventBus), _manager(manager) {
    // The constant is in milliseconds and the call takes seconds: 250 / 1000 gives 0.25. The
    // constant is a double; as an integer it would divide to 0.
    _timer = engine::DelayedCall::create([this] { onTimerTickHandler(); }, TIMER_TICK_DELAY / 1000);
    // A count of 0 means repeating without end.
    _timer->setRepeatCount(0);
    if (_eventBus) {
        _eventBus->addEventListener(InterfaceEvent::OBJECT_CLICKED, this, &GameActionDispatcher::onObjectClickedHandler);
        _eventBus->addEventListener(ResourceEvent::RESOURCE_AMOUNT_CHANGED, this,
                                    &GameActionDispatcher::onResourceAmountChangedHandler);
    }
}

GameActionDispatcher::~GameActionDispatcher() { clean(); }

// May run twice, once by hand and once from the destructor: the bus pointer is cleared after
// detaching, so the second run finds nothing to remove.
void GameActionDispatcher::clean() {
    stopTimer();
    if (_eventBus) _eventBus->removeEventListenersOf(this);
    _eventBus = nullptr;
}

void GameActionDispatcher::stopTimer() {
    if (_timer) _timer->cancel();
}

void GameActionDispatcher::onTimerTickHandler() {
    if (!_manager) return;
    // The action carries the present timestamp as its value and names no target.
    _manager->update(GameAction::createWithSingleData(GameActionNames::WAIT_RELATIVE, std::nullopt,
                                                      StateMachineUtils::timestamp(_store)));
}

void GameActionDispatcher::onObjectClickedHandler(InterfaceEvent& event) {
    if (!_manager) return;
    // Clicks are addressed like machine variables: parameter "farm" and additionalParameter "open"
    // give "$farm.open*", added with a value of 1.
    _manager->update(GameAction::createWithSingleData(GameActionNames::CLICK,
                                                      "$" + event.parameter + "." + event.additionalParameter + "*", 1,
                                                      GameActionData::CHANGE_TYPE_ADD));
}

// One report can yield several items. With 20 wood left after spending 5 and one alias "material",
// "has" receives 20 for both ids and "get" receives -5 for both.
void GameActionDispatcher::onResourceAmountChangedHandler(ResourceEvent& event) {
    if (!_manager) return;
    std::vector<GameActionData> has;
    std::vector<GameActionData> get;
    for (const auto& report : event.reports) {
        auto addItems = [&](const std::string& target) {
            has.push_back({target, static_cast<double>(report.currentAmount), std::string(GameActionData::CHANGE_TYPE_SET)});
            get.push_back({target, static_cast<double>(report.amount), std::string(GameActionData::CHANGE_TYPE_ADD)});
        };
        addItems(report.resourceTypeId);
        // A machine variable address has no description, and so no aliases.
        const auto description = _store ? _store->getResourceDescriptionByTypeId(report.resourceTypeId) : nullptr;
        if (description)
            for (const auto& alias : description->aliasTypeIds()) addItems(alias);
    }
    // Items are grouped per id: all "has" items in report order, then all "get" items.
    GameAction action(GameActionNames::HAVE_RESOURCE, std::move(has));
    action.addAdditionalVectorData(GameActionNames::GET_RESOURCE, std::move(get));
    // Both lists travel in one action, so the manager is updated once however many reports the
    // event held.
    _manager->update(action);
}

void GameActionDispatcher::onPopupShownHandler(InterfaceEvent& event) {
    if (!_manager) return;
    _manager->update(GameAction::createWithSingleData(GameActionNames::CLICK, "$" + event.parameter + ".showPopup*", 1,
                                                      GameActionData::CHANGE_TYPE_ADD));
}

void GameActionDispatcher::onResourceVariableChangedHandler(ResourceVariableEvent& event) {
    if (!_manager) return;
    // This address has neither the "$" nor the closing "*" of the click addresses.
    const std::string target = event.resourceUid() + "." + event.variableName();
    const double value = event.value().toNumber();
    GameAction action = GameAction::createWithSingleData(GameActionNames::HAVE_RESOURCE, target, value);
    action.addAdditionalData(GameActionNames::GET_RESOURCE, target, value);
    _manager->update(action);
}

}  // namespace vortalis
