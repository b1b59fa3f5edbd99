#pragma once

#include <memory>
#include <string>

#include "view/preparation/FramedHeroItem.h"

namespace engine {
class TextField;
}  // namespace engine

namespace vortalis {

// One tile of the preparation screen's hero grid: a frame (default, selected or locked), the
// hero standing in it, its name, a lock mark for a hero the player may not take yet and a star
// for a finished trial. Rows with an odd "cnt" draw half a tile lower, so that the grid's two
// columns stagger. A row without "typeId" is an empty tile that takes no touches.
//
// Row keys: "typeId", "trialComplete" (false), "cnt" (0).
class HeroesItem : public FramedHeroItem {
public:
    static constexpr double TILE_WIDTH = 104;
    static constexpr double TILE_HEIGHT = 124;
    static constexpr double PORTRAIT_SCALE = 0.42;

    HeroesItem();
    ~HeroesItem() override;
    static std::shared_ptr<HeroesItem> create();

    const std::string& typeId() const { return _typeId; }
    bool locked() const { return _locked; }
    // How far the zig-zag moves the tile down.
    double contentOffset() const;

    engine::DisplayObject* hitTest(const engine::Point& localPoint) override;
    engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;

protected:
    void commitData() override;
    void selectionChanged() override;

private:
    std::shared_ptr<engine::TextField> _name;
    std::string _typeId;
};

}  // namespace vortalis
