/*
 * Keeps a sign-in's reward list only if it is an array.
 */
#include "manager/LoginRewardManager.h"

#include <memory>

namespace vortalis {

void LoginRewardManager::init(const engine::Value& rewards) {
    if (rewards.isArray()) _rewards = rewards;
}

}  // namespace vortalis
