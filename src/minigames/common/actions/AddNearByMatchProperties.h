#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// Gives random gems the nearby-match mark: a match next to a "destroy" gem destroys it too; a
// match next to a "HALLUCINOGEN" gem (one that keeps showing random faces) cures it. The marks
// exist in the holder's turns only: a suspension takes them away, a continue puts them back on
// the same gems.
class AddNearByMatchProperties : public SkillAction {
public:
    static constexpr std::string_view PROPERTY_DESTROY = "destroy";
    static constexpr std::string_view PROPERTY_HALLUCINOGEN = "HALLUCINOGEN";
    static constexpr std::int32_t DEFAULT_COUNT = 5;
    // Seeded draws the random pick may make at most.
    static constexpr int PICK_TRIES = 200;

    AddNearByMatchProperties(const engine::Value& params, MinigameManager* minigame);

    void execute(const Callback& callback, const engine::Value& data) override;
    void remove(const Callback& callback, const engine::Value& data, bool safeRemove = false) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override { unmark(); }
    void continueEffect() override { mark(); }

    const BlockList& markedGems() const { return _gems; }

private:
    BlockList randomPick(std::int32_t count) const;
    void mark();
    void unmark();

    engine::Value _params;
    MinigameManager* _minigame;
    Callback _callback;
    BlockList _gems;
    std::optional<std::string> _property;
    // Whether the listed gems carry this action's marks now: a second mark without an unmark in
    // between (or the reverse) would add or take entries that belong to no one, or to another
    // holder.
    bool _marked = false;
};

}  // namespace vortalis
