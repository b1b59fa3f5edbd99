#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "minigames/BattleManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "utils/Debug.h"

namespace engine {
class IClockSource;
}

namespace vortalis {
class ConfigBehavior;
class CustomEventDispatcher;
class ISkillActionFactory;
class JugglerController;
class ResourceManager;
class SoundManager;
}  // namespace vortalis

namespace vortalis::runner {

// What the battle code reaches through the program's single instances and settings, kept apart
// for one battle device: the bus, the clocks, the sound manager, the battle's settings and the
// cell pointers' counts, the skill actions' factory, the layout's stage, the content store and
// the gem behaviours, the slow-motion and free-moves switches, the run-time clock, the platform
// random and the log. They stand in the program's place only while the device is entered; on
// leaving, whatever stood there before comes back, untouched. A device so lives beside another
// battle of its process (the game's own, another device) without seeing or changing it.
//
// Entering is one thread's business and nests: only the outermost enter and leave exchange.
// Several devices may be entered at once only as a stack: the last entered leaves first, so
// each hands back what stood in place when it came.
class DeviceInstances {
public:
    // Leaves on destruction; a moved-from one leaves nothing.
    class Entered {
    public:
        Entered() = default;
        explicit Entered(DeviceInstances& instances);
        Entered(Entered&& other) noexcept : _instances(std::exchange(other._instances, nullptr)) {}
        Entered& operator=(Entered&& other) noexcept;
        ~Entered();

    private:
        DeviceInstances* _instances = nullptr;
    };

    // Starts from fresh instances and default settings, sharing the content store and the gem
    // behaviours that are current now.
    DeviceInstances();
    // Must not be entered. Instances still held are dropped in place, entered a last time.
    ~DeviceInstances();
    DeviceInstances(const DeviceInstances&) = delete;
    DeviceInstances& operator=(const DeviceInstances&) = delete;

    Entered enter() { return Entered(*this); }
    bool entered() const { return _depth > 0; }

private:
    void exchange();
    // Drops the device's instances, in place, in the order the battle's clean-up needs.
    void dropInPlace();

    int _depth = 0;
    std::unique_ptr<CustomEventDispatcher> _bus;
    std::unique_ptr<JugglerController> _clocks;
    std::unique_ptr<SoundManager> _sounds;
    BattleManager::Statics _battleStatics;
    NodePointer::Counts _pointerCounts;
    std::shared_ptr<ISkillActionFactory> _actions;
    LayoutHelper::StageState _stage;
    ResourceManager* _store = nullptr;
    std::shared_ptr<ConfigBehavior> _config;
    BlockDataFactory::BehaviorSource _gemBehaviors;
    double _boardScale = 1;
    bool _slowMode = false;
    bool _freeMoves = false;
    std::shared_ptr<engine::IClockSource> _time;
    std::function<double()> _random;
    Debug::State _log;
};

}  // namespace vortalis::runner
