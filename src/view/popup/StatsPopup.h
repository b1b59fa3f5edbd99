#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "view/popup/BasePopup.h"

namespace engine {
class Alert;
class List;
}  // namespace engine

namespace vortalis {

// The player's counters in a list (name and count per row), and the way to wipe the player data
// kept on this device: any cancel control asks first in an alert and closes the popup with
// "cancel"; "delete" in that alert deletes the stored player and says to refresh. A counter the
// game data does not describe has no row (it has no name to show); with no row at all, a line
// says that nothing is counted yet.
class StatsPopup : public BasePopup {
public:
    static constexpr std::array<std::string_view, 8> COUNTERS = {
        "diamonds", "shards", "stat-single-played", "stat-single-won", "stat-multi-played", "stat-multi-won",
        "rank", "rank-stars"};
    static constexpr double HEIGHT = 620;
    static constexpr std::string_view DELETE_LABEL = "delete";
    static constexpr std::string_view CANCEL_LABEL = "cancel";

    StatsPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

    const std::shared_ptr<engine::List>& list() const { return _list; }
    // The question asked before the data goes, once a cancel control was pressed.
    const std::shared_ptr<engine::Alert>& confirmation() const { return _confirmation; }
    void updateToScreenRatio(bool fit = true) override;

protected:
    void initializeHandler() override;
    void cancelButtonTriggeredHandler() override;

private:
    std::shared_ptr<engine::List> _list;
    std::shared_ptr<engine::Alert> _confirmation;
};

}  // namespace vortalis
