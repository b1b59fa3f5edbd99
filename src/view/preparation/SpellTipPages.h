#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class DisplayObjectContainer;
class TextField;
}  // namespace engine

namespace vortalis {

// The spells of the chosen hero, one page at a time, in the group "spell" of the preparation
// screen (shown while waiting for a match): the spell's name, its description and its icon (the
// spell's own picture, or the mana it costs). Pages go in the order control, passive,
// offensive, defensive, ultimate; a kind the hero has no spell of gets no page and is stepped
// over. The arrows (in place of "leftArrow" and "rightArrow") turn the pages, both ends wrap.
class SpellTipPages {
public:
    static constexpr std::string_view KINDS[] = {"control", "passive", "offensive", "defensive", "ultimate"};

    explicit SpellTipPages(const std::shared_ptr<engine::DisplayObjectContainer>& spellGroup);
    ~SpellTipPages();

    // The hero's pages, the first one shown.
    void setHero(std::string_view heroTypeId);
    void next();
    void previous();

    // The skill type ids of the pages, in order, and the one shown (-1: none).
    const std::vector<std::string>& pages() const { return _pages; }
    int pageIndex() const { return _index; }
    std::string shownName() const;
    // The page's description text (null when the layout has none).
    const std::shared_ptr<engine::TextField>& description() const { return _description; }

    const std::shared_ptr<engine::Button>& leftArrow() const { return _left; }
    const std::shared_ptr<engine::Button>& rightArrow() const { return _right; }

    void clean();

private:
    void show(int index);

    std::shared_ptr<engine::TextField> _name;
    std::shared_ptr<engine::TextField> _description;
    std::shared_ptr<engine::DisplayObjectContainer> _icon;
    std::shared_ptr<engine::Button> _left;
    std::shared_ptr<engine::Button> _right;
    std::vector<std::string> _pages;
    int _index = -1;
};

}  // namespace vortalis
