/*
 * Fills the reward popups' set of callbacks with lambdas that ask the ranking, experience and
 * daily reward managers. The managers are read when a popup calls a lambda, not while wiring, so a
 * popup gets the values of that moment. Running the function again simply assigns the callbacks
 * anew.
 */
#include "manager/RewardPopupSources.h"

#include "engine/display/DisplayObjectContainer.h"
#include "manager/DailyRewardManager.h"
#include "manager/RankingManager.h"
#include "manager/XpManager.h"
#include "view/common/DailyRewardProgressContainer.h"
#include "view/popup/RewardPopup.h"

namespace vortalis {

void installRewardPopupSources() {
    auto& sources = RewardPopup::progressionSources();
    sources.currentRatingValue = [] { return RankingManager::currentRatingValue(); };
    sources.rankBadge = [](double points) -> std::shared_ptr<engine::DisplayObject> {
        return RankingManager::buildBadgeByBattlePoints(points);
    };
    sources.rankName = [](int points) { return RankingManager::getRankNameByBattlePoints(points); };
    sources.levelBadge = [](int level, double scale) -> std::shared_ptr<engine::DisplayObject> {
        return XpManager::getLevelBadge(level, scale);
    };
    sources.dailyRewardNumber = [] { return DailyRewardManager::instance().curentRewardNum(); };
    // The days taken toward the chest; hidden before the first one.
    sources.dailyChestProgress = [](const std::shared_ptr<engine::DisplayObject>& place) {
        // The cast gives null when the place is no container, and then no progress is drawn.
        auto group = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(place);
        if (!group) return;
        const auto& calendar = DailyRewardManager::instance();
        // The progress container is a temporary around the popup's own group and lives only for
        // this update.
        DailyRewardProgressContainer(group).update(calendar.curentRewardNum(), calendar.isChestOpened(), true);
    };
}

}  // namespace vortalis
