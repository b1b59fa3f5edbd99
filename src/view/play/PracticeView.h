#pragma once

#include <string_view>

#include "view/play/TileScreenView.h"

namespace vortalis {

// The practice screen's two tiles side by side, centred: a timed and a moves duel against an
// easy computer opponent. A press raises TIMED or MOVES on the view; the controller builds the
// battle.
class PracticeView : public TileScreenView {
public:
    static constexpr std::string_view TIMED = "timed";
    static constexpr std::string_view MOVES = "moves";
    static constexpr double TILE_HEIGHT = 320;

protected:
    void layoutTiles(engine::LayoutGroup& root, double width, double height) override;
};

}  // namespace vortalis
