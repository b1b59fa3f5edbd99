#pragma once

#include <memory>
#include <string>

#include "engine/ui/controls/DefaultListItemRenderer.h"

namespace engine {
class Image;
class Sprite;
class TextField;
}  // namespace engine

namespace vortalis {

class HeroPortrait;

// One tile of the preparation screen's hero grid: a frame (default, selected or locked), the
// hero standing in it, its name, a lock mark for a hero the player may not take yet and a star
// for a finished trial. Rows with an odd "cnt" draw half a tile lower, so that the grid's two
// columns stagger. A row without "typeId" is an empty tile that takes no touches.
//
// Row keys: "typeId", "trialComplete" (false), "cnt" (0).
class HeroesItem : public engine::DefaultListItemRenderer {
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
    bool showsSelectedFrame() const;
    bool showsDefaultFrame() const;
    bool showsLockedFrame() const;
    bool showsStar() const;
    const std::shared_ptr<HeroPortrait>& portrait() const { return _portrait; }

    engine::DisplayObject* hitTest(const engine::Point& localPoint) override;
    engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;
    void dispose() override;

protected:
    void commitData() override;
    void draw() override;

private:
    void applyFrames();

    std::shared_ptr<engine::Sprite> _content;
    std::shared_ptr<engine::Image> _selectedFrame;
    std::shared_ptr<engine::Image> _defaultFrame;
    std::shared_ptr<engine::Image> _lockedFrame;
    std::shared_ptr<engine::Image> _lockMark;
    std::shared_ptr<engine::Image> _star;
    std::shared_ptr<engine::TextField> _name;
    std::shared_ptr<HeroPortrait> _portrait;
    std::string _typeId;
    bool _locked = false;
    bool _lastSelected = false;
    bool _framesApplied = false;
};

}  // namespace vortalis
