#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

// A shield swells at the screen centre and flies to the owner's health bar (0.7 s); on arrival
// the battle tutorial hears "SHIELD_READY". Only drawn: it never makes its ability useful.
class ShieldVisual : public SkillAction {
public:
    static constexpr std::string_view TEXTURE = "shield";
    static constexpr std::string_view SHIELD_ACTIVATED = "SHIELD_ACTIVATED";
    static constexpr std::string_view SHIELD_READY = "SHIELD_READY";
    static constexpr double SWELL_TIME = 0.4;
    static constexpr double SWELL_SCALE = 3;
    static constexpr double SWELL_ALPHA = 0.5;
    static constexpr double FLIGHT_TIME = 0.3;
    static constexpr double ARRIVAL_SCALE = 0.25;

    ShieldVisual(const engine::Value& params, MinigameManager* minigame) : _params(params), _minigame(minigame) {}
    ~ShieldVisual() override { _drawings.clean(); }
    ShieldVisual(const ShieldVisual&) = delete;
    ShieldVisual& operator=(const ShieldVisual&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    bool isUseful() override { return false; }
    void clean() override {
        _drawings.clean();
        _minigame = nullptr;
        _parentAbility.reset();
    }
    MinigameManager* targetMinigame() const override { return _minigame; }

private:
    engine::Value _params;
    MinigameManager* _minigame;
    ActionPictures::Drawings _drawings;
};

}  // namespace vortalis
