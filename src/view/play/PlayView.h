#pragma once

#include <string_view>

#include "view/play/TileScreenView.h"

namespace vortalis {

// The play screen's four tiles: the timed and the moves quick fights on the top row, learn and
// the bottom-right tile below. The bottom row has the trials tile before the practice tile
// while the switch is on. A press raises the tile's event on the view (no data); the controller
// does the rest.
class PlayView : public TileScreenView {
public:
    // On: the bottom row holds the trials tile beside the practice tile, which stays the way
    // to a free battle against the computer. Off: the practice tile alone.
    static constexpr bool TMP_FLAG_TRIALS_ENABLED = true;

    static constexpr std::string_view LEARN = "learn";
    static constexpr std::string_view TRIALS = "trials";
    static constexpr std::string_view PRACTICE = "practice";
    static constexpr std::string_view TIMED = "timed";
    static constexpr std::string_view MOVES = "moves";
    static constexpr double BOTTOM_ROW_HEIGHT = 170;

    explicit PlayView(bool trialsEnabled = TMP_FLAG_TRIALS_ENABLED) : _trialsEnabled(trialsEnabled) {}

protected:
    void layoutTiles(engine::LayoutGroup& root, double width, double height) override;

private:
    bool _trialsEnabled;
};

}  // namespace vortalis
