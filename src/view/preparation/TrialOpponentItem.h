#pragma once

#include <memory>
#include <string>

#include "view/preparation/FramedHeroItem.h"

namespace engine {
class ColorMatrixFilter;
class TextField;
}  // namespace engine

namespace vortalis {

// One level of a hero trial in the preparation screen's opponent strip: a frame (default,
// selected or locked), the opponent facing left, a star over a won level, "INFO-BOSS" over the
// last level not yet won, and a lock and grey look for a level not open yet. The row is the
// frame's width and 30 units taller: the band above the frame holds the star or the label.
//
// Row keys (a level record of the trial manager): "opponentid", "complete", "locked", "boss",
// and "pickable" (whether the player may choose the row: the trial is complete). An opponent
// the game data does not describe has no portrait and takes no touches.
class TrialOpponentItem : public FramedHeroItem {
public:
    static constexpr double BAND = 30;
    static constexpr double PORTRAIT_SCALE = 0.38;

    TrialOpponentItem();
    ~TrialOpponentItem() override;
    static std::shared_ptr<TrialOpponentItem> create();

    const std::string& opponentId() const { return _opponentId; }
    bool showsBoss() const;
    bool greyed() const;

protected:
    void commitData() override;

private:
    std::shared_ptr<engine::TextField> _boss;
    std::shared_ptr<engine::ColorMatrixFilter> _grey;
    std::string _opponentId;
    double _frameWidth = 104;
    double _frameHeight = 124;
};

}  // namespace vortalis
