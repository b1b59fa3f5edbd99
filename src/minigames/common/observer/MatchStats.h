#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/IDestroyedGroupObserver.h"

namespace vortalis {

class MinigameManager;

// Counts destroyed and matched gems for the mover, plays the match sounds and reports the
// creation of special gems to analytics.
class MatchStats : public IDestroyedGroupObserver {
public:
    // The analytics report: an event name and its "type" parameter.
    using TrackEvent = std::function<void(std::string_view eventName, std::string_view type)>;

    enum class Kind { Amplifier, Bomb, Power, Plain };

    explicit MatchStats(MinigameManager* minigame, TrackEvent track = {});

    void beforeGroupDestroy(const BlockList& group, bool byMatch) override;
    void afterGroupDestroy(const BlockList&, bool) override {}
    void clean() override;

private:
    std::string_view keyOf(std::string_view prefix, std::string_view type);
    void add(std::string_view key, double value, const std::string& player);
    void sound(std::string_view key, const engine::Value& data = engine::Value());
    void bigMatch(std::string_view key, std::string_view eventName, std::string_view soundKey, const std::string& type,
                  const std::string& player);

    MinigameManager* _minigame;
    TrackEvent _track;
    std::string _key;
    std::vector<Kind> _kinds;
};

}  // namespace vortalis
