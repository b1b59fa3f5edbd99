#pragma once

#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "view/profile/AchievementRenderer.h"

namespace engine {
class ColorMatrixFilter;
class DisplayObjectContainer;
class Quad;
class TextField;
}  // namespace engine

namespace vortalis {

// One card of the quest log's row, built once from the layout's card and given one
// achievement record at a time: the badge between two fades and on a background, all in the
// badge's colour, the name in capitals, and either (open) the count, a bar and the shards it
// pays (the amount with the shards' icon after it), greyed, or (complete) its description in
// colour.
class AchievementItem : public AchievementRenderer {
public:
    static constexpr double CARD_WIDTH = 275;
    static constexpr double CARD_HEIGHT = 472;
    static constexpr double BAR_WIDTH = 264;
    static constexpr double BAR_HEIGHT = 33;
    static constexpr std::uint32_t BAR_COLOR = 0x7926B4;
    static constexpr std::uint32_t REWARD_COLOR = 0xD266D0;

    explicit AchievementItem(const engine::Value& itemTemplate);
    static std::shared_ptr<AchievementItem> create(const engine::Value& itemTemplate);

    std::string nameText() const;
    std::string progressText() const;
    std::string rewardText() const;
    // The shards' icon beside the reward's amount (shown with an amount).
    bool showsRewardIcon() const;
    // The card's own description (shown once complete).
    bool showsDescription() const;
    std::uint32_t backgroundColor() const;

protected:
    void commitData() override;

private:
    std::shared_ptr<engine::DisplayObjectContainer> _inner;
    std::shared_ptr<engine::DisplayObjectContainer> _picture;
    std::shared_ptr<engine::Quad> _background;
    std::shared_ptr<engine::TextField> _name;
    std::shared_ptr<engine::TextField> _description;
    std::shared_ptr<engine::TextField> _progressDescription;
    std::shared_ptr<engine::TextField> _progressText;
    std::shared_ptr<engine::TextField> _reward;
    std::shared_ptr<engine::DisplayObject> _rewardIcon;
};

}  // namespace vortalis
