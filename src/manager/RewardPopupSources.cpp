#include "manager/RewardPopupSources.h"

#include "engine/display/DisplayObjectContainer.h"
#include "manager/DailyRewardManager.h"
#include "manager/RankingManager.h"
#include "manager/XpManager.h"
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
}

}  // namespace vortalis
