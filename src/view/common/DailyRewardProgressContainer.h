#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Quad;
}  // namespace engine

namespace vortalis {

// The progress towards the daily calendar's chest, drawn on a layout group that holds the
// bar's placeholders "progressFull" and "progressEmpty", "chest" with "chestOpened" and
// "chestClosed", and six dots "dot_0" to "dot_5", each with "dotFull" and "dotEmpty". The
// placeholders become a gold bar over a dark track. It is no display object itself: it works
// on the group it is given and keeps it until `clean`.
//
// The calendar's values come from the caller (the daily reward holder): today's reward index
// counted from 0, and whether today's reward is the chest.
class DailyRewardProgressContainer {
public:
    static constexpr std::uint32_t FULL_COLOR = 0xE8B64C;
    static constexpr std::uint32_t EMPTY_COLOR = 0x3A3028;
    static constexpr int DOTS = 6;

    explicit DailyRewardProgressContainer(std::shared_ptr<engine::DisplayObjectContainer> group);

    // The chest open or closed; the dots of the rewards before today's filled and the bar up to
    // the last of them (the whole track once all six are); with no reward before today's, all
    // empty and a bar 1 unit wide, or, when `hideForNoCurrent`, the group hidden.
    void update(std::int32_t currentRewardNum, bool chestOpened, bool hideForNoCurrent = false);
    void clean() { _group.reset(); }

    const std::shared_ptr<engine::Quad>& fullBar() const { return _full; }
    const std::shared_ptr<engine::Quad>& emptyBar() const { return _empty; }

private:
    std::shared_ptr<engine::DisplayObject> child(std::initializer_list<const char*> path) const;

    std::shared_ptr<engine::DisplayObjectContainer> _group;
    std::shared_ptr<engine::Quad> _full;
    std::shared_ptr<engine::Quad> _empty;
};

}  // namespace vortalis
