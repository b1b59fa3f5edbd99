#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/DelayedCall.h"

namespace engine {
class DisplayObject;
class ParticleSystem;
}  // namespace engine

namespace vortalis {

class EndOfTurnHold;
namespace ActionVisuals {
class CurveFlight;
}

// The state of one run of a strike, apart from the action object, so that runs of one action
// that overlap each land their own hit and give back their own hold. The action owns its live
// runs (a StrikeRunList); the run's flights, delays and listeners reach it weakly.
//
// A run ends in one of two ways: it lands (the strike releases the hold once the hit is dealt
// and forgets the run), or the battle is torn down under it (the action's clean forgets it in
// flight): then nothing lands any more and the hold is dropped without a release, since the
// registry goes with the battle. Either way the run's going stops what it still shows.
class StrikeRun {
public:
    explicit StrikeRun(std::shared_ptr<EndOfTurnHold> hold);
    // Cancels the kept flights and delays, retires the kept emitters (each once) and takes the
    // kept images off their layer.
    virtual ~StrikeRun();
    StrikeRun(const StrikeRun&) = delete;
    StrikeRun& operator=(const StrikeRun&) = delete;

    // Gives the hold back; only the first call does anything.
    void release();
    bool held() const;

    // What the run shows and waits on.
    void keep(std::shared_ptr<ActionVisuals::CurveFlight> flight);
    void keep(std::shared_ptr<engine::ParticleSystem> emitter);
    void keep(engine::DelayedCallHandle call);
    void keep(std::shared_ptr<engine::DisplayObject> image);

    // Retires every kept emitter now.
    void retireEmitters() const;

    // Projectiles of the run in flight: counted up as each is sent, down as each arrives;
    // `arrived` answers true for the last one.
    void sent() { ++_inFlight; }
    bool arrived() { return --_inFlight == 0; }
    int inFlight() const { return _inFlight; }

private:
    std::shared_ptr<EndOfTurnHold> _hold;
    std::vector<std::shared_ptr<ActionVisuals::CurveFlight>> _flights;
    std::vector<std::shared_ptr<engine::ParticleSystem>> _emitters;
    std::vector<engine::DelayedCallHandle> _calls;
    std::vector<std::shared_ptr<engine::DisplayObject>> _images;
    int _inFlight = 0;
};

// The runs of one strike action still under way, kept only so that the action's clean can end
// them. Each run is owned here alone; the clock's callbacks hold it weakly, so dropping a run
// ends every pending step of it.
//
// A run type with a cancel() of its own (the board strikes' runs, whose targeting and pictures
// outlive nothing but must be stopped by hand) has it called by cancelAll, in the order the runs
// were added, before the runs are dropped; every other run ends by being dropped.
template <class Run = StrikeRun>
class StrikeRunList {
public:
    void add(std::shared_ptr<Run> run) { _runs.push_back(std::move(run)); }
    // The run is over. Safe from inside the run's own callbacks: the caller holds the run.
    void finish(const Run& run) {
        std::erase_if(_runs, [&run](const std::shared_ptr<Run>& held) { return held.get() == &run; });
    }
    // Forgets every run the test picks out (runs that are over but still kept for their show).
    template <class Test>
    void forgetIf(Test test) {
        std::erase_if(_runs, [&test](const std::shared_ptr<Run>& held) { return test(*held); });
    }
    // The action's clean: every run still listed ends without landing.
    void cancelAll() {
        // A run's going may reach back into the list (or the battle); empty it first.
        auto ending = std::move(_runs);
        _runs.clear();
        if constexpr (requires(Run& run) { run.cancel(); }) {
            for (const auto& run : ending) run->cancel();
        }
        ending.clear();
    }
    const std::vector<std::shared_ptr<Run>>& runs() const { return _runs; }
    std::size_t size() const { return _runs.size(); }

private:
    std::vector<std::shared_ptr<Run>> _runs;
};

}  // namespace vortalis
