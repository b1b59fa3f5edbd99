#include "manager/LoginRewardManager.h"

#include <memory>

namespace vortalis {

namespace {

std::unique_ptr<LoginRewardManager>& slot() {
    static std::unique_ptr<LoginRewardManager> holder;
    return holder;
}

}  // namespace

LoginRewardManager& LoginRewardManager::instance() {
    auto& holder = slot();
    if (!holder) holder.reset(new LoginRewardManager());
    return *holder;
}

void LoginRewardManager::resetInstance() { slot().reset(); }

void LoginRewardManager::init(const engine::Value& rewards) {
    if (rewards.isArray()) _rewards = rewards;
}

}  // namespace vortalis
