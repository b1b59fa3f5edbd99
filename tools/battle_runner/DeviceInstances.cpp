/*
 * Swaps a battle device's own set of global instances and settings with the program's, and back
 * again. One routine does both directions: it trades every member with what stands in the global
 * place, so a second run undoes the first. Entered guards drive it through a shared depth count,
 * at 0 to 1 and at 1 to 0. The destructor uses the same guard for its clean-up.
 */
#include "DeviceInstances.h"

#include <utility>

#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/interfaces/ISkillActionFactory.h"
#include "minigames/match3/utils/FreeMovesMode.h"
#include "minigames/match3/utils/SlowMode.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis::runner {

DeviceInstances::Entered::Entered(DeviceInstances& instances) : _instances(&instances) {
    if (_instances->_depth++ == 0) _instances->exchange();
}

DeviceInstances::Entered& DeviceInstances::Entered::operator=(Entered&& other) noexcept {
    if (this != &other) {
        // `left` takes over the old hold and releases it at the end of this block, after the new
        // one is stored. If both hold the same device, its depth falls from 2 to 1 and nothing is
        // exchanged.
        Entered left(std::move(*this));
        _instances = std::exchange(other._instances, nullptr);
    }
    return *this;
}

DeviceInstances::Entered::~Entered() {
    if (_instances && --_instances->_depth == 0) _instances->exchange();
}

DeviceInstances::DeviceInstances() : _store(ResourceManager::instance()), _config(ResourceManager::config()) {
    // The gem behaviours current now, copied: taken out of place and put back.
    BlockDataFactory::exchangeBehaviorSource(_gemBehaviors);
    // The first exchange left the member's default source in place; the second puts this copy
    // there instead, so both sides hold the behaviours.
    BlockDataFactory::BehaviorSource current = _gemBehaviors;
    BlockDataFactory::exchangeBehaviorSource(current);
}

DeviceInstances::~DeviceInstances() {
    // The resets act on whatever is in place, so the device must be entered first. `last` is
    // destroyed before the members, while they can still be swapped back.
    Entered last(*this);
    dropInPlace();
}

void DeviceInstances::dropInPlace() {
    ISkillActionFactory::reset();
    CustomEventDispatcher::resetInstance();
    JugglerController::resetInstance();
    SoundManager::resetInstance();
}

void DeviceInstances::exchange() {
    CustomEventDispatcher::exchangeInstance(_bus);
    JugglerController::exchangeInstance(_clocks);
    SoundManager::exchangeInstance(_sounds);
    BattleManager::exchangeStatics(_battleStatics);
    NodePointer::exchangeCounts(_pointerCounts);
    ISkillActionFactory::exchange(_actions);
    LayoutHelper::exchangeStageState(_stage);
    ResourceManager::exchangeCurrent(_store, _config);
    BlockDataFactory::exchangeBehaviorSource(_gemBehaviors);
    // With 1 here and 2 in place, entering leaves 2 in the member; leaving restores it and keeps
    // any scale the battle set.
    std::swap(BlockDataFactory::boardScale, _boardScale);
    std::swap(SlowMode::enabled, _slowMode);
    std::swap(FreeMovesMode::enabled, _freeMoves);
    engine::Clock::exchangeSource(_time);
    engine::UnseededRandom::exchangeSource(_random);
    Debug::exchangeState(_log);
}

}  // namespace vortalis::runner
