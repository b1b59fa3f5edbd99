#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class List;
class TextField;
}  // namespace engine

namespace vortalis {

class HeroPortrait;
class SpellTipPages;

// The hero half of the preparation screen: the hero grid (two staggered columns of
// HeroesItem), the skin list of the chosen hero (ChampionSkinItem rows from the layout's skin
// item), the chosen hero standing large in "heroContainer", and its name in "heroDetail" and in
// the summary group "setup". It remembers one skin per hero while it lives, so returning to a
// hero brings its skin back, and gives the skin it was made with to the first hero chosen that
// has none remembered.
//
// Events on the panel (not bubbling): "CHAMPION_CHANGE" with the hero's type id, then
// "SKIN_CHANGE" with the skin's type id or null for the hero's own look (twice for a remembered
// skin: once from its row, once more to confirm it).
//
// Heroes offered: every hero the game describes that a player controls, one per hero type, in
// display order; in a trial only heroes with a trial (none, until trials are described), so the
// grid then holds two empty tiles.
class ChampionPanel : public engine::EventDispatcher {
public:
    static constexpr std::string_view CHAMPION_CHANGE = "CHAMPION_CHANGE";
    static constexpr std::string_view SKIN_CHANGE = "SKIN_CHANGE";
    static constexpr double PICTURE_SCALE = 1.45;

    ChampionPanel(const std::shared_ptr<engine::DisplayObjectContainer>& root,
                  const std::shared_ptr<engine::DisplayObjectContainer>& setup, const engine::Value& layout,
                  std::optional<std::string> presetSkin, bool trial);
    ~ChampionPanel() override;

    // Selects the hero; nothing when the grid has no such hero.
    void defaultValue(std::string_view heroTypeId);

    const std::string& currentChampionId() const { return _currentHero; }
    std::optional<std::string> currentSkinId() const;
    // The big picture on show (none before the first hero).
    const std::shared_ptr<HeroPortrait>& newChampionImage() const { return _picture; }

    void setLockedChampionView(bool locked);
    bool lockedChampionView() const { return _locked; }
    void hidePopups() {}

    const std::shared_ptr<engine::List>& heroList() const { return _heroList; }
    const std::shared_ptr<engine::List>& skinList() const { return _skinList; }
    // The chosen hero's spells, shown while waiting for a match.
    const std::shared_ptr<SpellTipPages>& spellTips() const { return _spellTips; }
    // The hero tiles and skin rows on show, in order (keyboard reach).
    std::vector<std::shared_ptr<engine::DisplayObject>> heroRenderers() const;
    std::vector<std::shared_ptr<engine::DisplayObject>> skinRenderers() const;

    // The heroes of the grid for this mode, in order (empty rows not counted).
    static std::vector<std::string> heroesFor(bool trial);
    // The skin rows of a hero: its own look first, then its skins the player owns or can buy.
    static std::vector<engine::Value> skinRowsFor(std::string_view heroTypeId);

    void clean();

private:
    void onHeroChangeHandler();
    void onSkinChangeHandler();
    void selectHero(const std::string& heroTypeId);
    void rebuildSkins(const std::string& heroTypeId);
    void showPicture(const std::string& heroTypeId, const std::string& skinTypeId);
    void showNames(const std::string& heroTypeId, bool upperCaseSummary);
    int heroRowOf(std::string_view heroTypeId) const;
    int skinRowOf(const std::optional<std::string>& skinTypeId) const;

    std::shared_ptr<engine::List> _heroList;
    std::shared_ptr<engine::List> _skinList;
    std::weak_ptr<engine::DisplayObjectContainer> _heroContainer;
    std::shared_ptr<engine::DisplayObject> _skinGroup;
    std::shared_ptr<engine::DisplayObject> _skinsHeader;
    std::shared_ptr<engine::DisplayObject> _lock;
    std::shared_ptr<engine::TextField> _heroName;
    std::shared_ptr<engine::TextField> _summaryName;
    std::shared_ptr<HeroPortrait> _picture;
    std::shared_ptr<SpellTipPages> _spellTips;
    std::map<std::string, std::optional<std::string>, std::less<>> _rememberedSkins;
    std::optional<std::string> _presetSkin;
    std::string _currentHero;
    bool _trial = false;
    bool _locked = false;
    bool _skinHandling = true;
    engine::ListenerId _heroListener = 0;
    engine::ListenerId _skinListener = 0;
};

}  // namespace vortalis
