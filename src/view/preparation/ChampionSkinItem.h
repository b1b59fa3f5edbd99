#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "view/preparation/TemplateItemRenderer.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class TextField;
}  // namespace engine

namespace vortalis {

// One row of the skin list, drawn from the layout's skin item (its frame "bg" and its text
// "name"): the skin's name, a lock for a skin the player does not own, and, when selected, a
// gold frame and the row standing out to the left.
//
// Row keys: "name" (""), "complete" (true: owned; the default look always is), "rarity".
class ChampionSkinItem : public TemplateItemRenderer {
public:
    static constexpr double SELECTED_SHIFT = 24;
    static constexpr std::string_view DEFAULT_RARITY = "Default";

    explicit ChampionSkinItem(const engine::Value& itemTemplate);
    static std::shared_ptr<ChampionSkinItem> create(const engine::Value& itemTemplate);

    void select();
    void deselect();

    bool showsLock() const;
    double contentShift() const;
    std::string shownName() const;
    // The name plate in place of the template's "bg", and the rarity it shows.
    const std::shared_ptr<engine::DisplayObject>& frame() const { return _frame; }
    const std::string& frameRarity() const { return _frameRarity; }

protected:
    void commitData() override;
    void draw() override;

private:
    void useRarityFrame(const std::string& rarity);

    std::shared_ptr<engine::DisplayObject> _selectedFrame;
    std::shared_ptr<engine::DisplayObject> _frame;
    std::string _frameRarity;
    std::shared_ptr<engine::TextField> _name;
    std::shared_ptr<engine::Image> _lock;
    bool _selectedLook = false;
    bool _lookApplied = false;
};

}  // namespace vortalis
