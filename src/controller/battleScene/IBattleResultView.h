#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

class BaseView;

// The result screen's view as its controller drives it. It raises on its base view "next"
// (main menu), "REMATCH" {"ranked"} (rematch or new match) and "PREPARE" (change hero).
class IBattleResultView {
public:
    static constexpr std::string_view NEXT = "next";
    static constexpr std::string_view REMATCH = "REMATCH";
    static constexpr std::string_view PREPARE = "PREPARE";

    virtual ~IBattleResultView() = default;
    virtual std::shared_ptr<BaseView> baseView() = 0;
    // Builds the screen from the result data ("ranked", "playerTypeId", "playerSkinId", "gameConfig").
    virtual void createView(const engine::Value& resultData) = 0;
    // The background picture's id, which a practice replay's loading screen shows.
    virtual engine::Value backgroundImage() const = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
