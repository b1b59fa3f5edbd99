#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/controls/DefaultListItemRenderer.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace vortalis {

class HeroPortrait;

// A preparation-screen tile that stands a hero in a frame: the selected, default or locked
// frame, a lock mark and a star, the hero's portrait, all in one content sprite above an
// invisible touch box. The hero grid and the trial opponents' strip differ in what they place
// where and what a row says; the frames follow the selection and the lock alike.
class FramedHeroItem : public engine::DefaultListItemRenderer {
public:
    ~FramedHeroItem() override;

    bool showsSelectedFrame() const;
    bool showsDefaultFrame() const;
    bool showsLockedFrame() const;
    bool showsLock() const;
    bool showsStar() const;
    const std::shared_ptr<HeroPortrait>& portrait() const { return _portrait; }

    void dispose() override;

protected:
    // `owner` names the tile in the warning about a picture the art lacks.
    explicit FramedHeroItem(std::string_view owner);

    // The invisible box of this size takes the touches; the frames draw on top of it.
    void setTouchBox(double width, double height);
    // The current portrait leaves the tile.
    void dropPortrait();
    // Shows the frame and the lock mark for the selection and `_locked`.
    void applyFrames();
    void draw() override;
    // Called when the selection changed since the frames were last shown.
    virtual void selectionChanged() {}

    std::shared_ptr<engine::Sprite> _content;
    std::shared_ptr<engine::Image> _selectedFrame;
    std::shared_ptr<engine::Image> _defaultFrame;
    std::shared_ptr<engine::Image> _lockedFrame;
    std::shared_ptr<engine::Image> _lock;
    std::shared_ptr<engine::Image> _star;
    std::shared_ptr<HeroPortrait> _portrait;
    bool _locked = false;

private:
    std::shared_ptr<engine::Image> picture(std::string_view id) const;

    std::string _owner;
    bool _lastSelected = false;
    bool _framesApplied = false;
};

}  // namespace vortalis
