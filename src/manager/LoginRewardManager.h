#pragma once

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"

namespace vortalis {

// The login rewards of the last sign-in that carried some (a list of reward lists of
// {"itemid", "amount"}) and the show-once flag. The flag starts set and the first menu screen
// to come up clears it; nothing sets it again in the run, so the rewards show at most once.
class LoginRewardManager : public engine::Singleton<LoginRewardManager> {
public:
    // The sign-in reply's "rewards": a list replaces the held one, anything else leaves it.
    void init(const engine::Value& rewards);
    // The held list, or null.
    const engine::Value& getRewardData() const { return _rewards; }
    bool showPopup() const { return _showPopup; }
    void setShowPopup(bool value) { _showPopup = value; }
    void clean() { _rewards = engine::Value(); }

private:
    friend class engine::Singleton<LoginRewardManager>;
    LoginRewardManager() = default;

    engine::Value _rewards;
    bool _showPopup = true;
};

}  // namespace vortalis
