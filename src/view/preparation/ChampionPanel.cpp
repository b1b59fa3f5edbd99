/*
 * Fills a grid of heroes and a list of the chosen hero's skins, and shows that hero's name,
 * picture and spell tips. Choosing a hero leads through onHeroChangeHandler to selectHero, which
 * rebuilds the skin list, restores the skin remembered for that hero and raises the change events;
 * choosing a skin leads to onSkinChangeHandler, which updates the memory. _currentHero and
 * _rememberedSkins are shared by both paths, so _currentHero has to be set before the skin list is
 * touched.
 */
#include "view/preparation/ChampionPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "manager/TrialManager.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/layout/TiledLayout.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/ui/UiBuilder.h"
#include "view/preparation/ChampionSkinItem.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/HeroesItem.h"
#include "view/preparation/SpellTipPages.h"

namespace vortalis {

namespace {

std::shared_ptr<ResourceDescription> describe(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
}

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF, which bytes above 127 become where char is signed.
std::string upperCase(std::string text) {
    // The names are written in the Latin letters; bytes of other letters pass unchanged.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Stable, so descriptions of equal display order keep the order in which the store gave them.
std::vector<std::shared_ptr<ResourceDescription>> byDisplayOrder(std::vector<std::shared_ptr<ResourceDescription>> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->displayOrder() < b->displayOrder(); });
    return list;
}

std::vector<std::shared_ptr<engine::DisplayObject>> renderersOf(const std::shared_ptr<engine::List>& list) {
    std::vector<std::shared_ptr<engine::DisplayObject>> rows;
    if (!list) return rows;
    // Rows without a renderer and rows that cannot be touched are left out, so positions in the
    // result are not row indexes.
    for (int i = 0; i < static_cast<int>(list->dataProvider()->length()); ++i)
        if (auto* renderer = list->rendererAt(i); renderer && renderer->touchable()) rows.push_back(renderer->shared_from_this());
    return rows;
}

}  // namespace

// Lists one hero per hero type, in display order. The sort comes before the check for repeated
// types, so it also decides which hero stands for a type: of two sharing one, with display orders
// 2 and 5, the one with 2 is listed.
std::vector<std::string> ChampionPanel::heroesFor(bool trial) {
    std::vector<std::string> heroes;
    const ResourceManager* store = ResourceManager::instance();
    if (!store) return heroes;
    std::vector<std::shared_ptr<ResourceDescription>> described;
    for (const auto& description : store->getAllDescriptions())
        if (description && description->heroBehavior()) described.push_back(description);
    std::set<std::string> types;
    for (const auto& description : byDisplayOrder(std::move(described))) {
        const HeroBehavior& hero = *description->heroBehavior();
        // A hero without a control word is one of the opponents' heroes.
        if (hero.control().empty() || hero.isAI() || hero.critter()) continue;
        // A trial is fought only with a hero that has one.
        if (trial && !TrialManager::findTrialForHero(description->typeId())) continue;
        // A hero without a type counts under its own id and so is not merged with other untyped
        // heroes. This test comes last because insert claims the type: a hero refused above must
        // not take the place of a later one that fits.
        if (!types.insert(hero.heroType().empty() ? description->typeId() : hero.heroType()).second) continue;
        heroes.push_back(description->typeId());
    }
    return heroes;
}

// The first row is the hero's own look, marked by a "skinTypeId" that is not a string; skinRowOf
// finds it by that mark. An unknown hero gives no rows at all, not even this one.
std::vector<engine::Value> ChampionPanel::skinRowsFor(std::string_view heroTypeId) {
    std::vector<engine::Value> rows;
    auto heroDescription = describe(heroTypeId);
    const HeroBehavior* hero = heroDescription ? heroDescription->heroBehavior().get() : nullptr;
    if (!hero) return rows;
    rows.push_back(engine::Value::object({{"name", hero->defaultSkinName()},
                                          {"skinTypeId", nullptr},
                                          {"complete", true},
                                          {"rarity", "Default"}}));
    const ResourceManager* store = ResourceManager::instance();
    std::vector<std::shared_ptr<ResourceDescription>> skins;
    for (const auto& description : store->getAllDescriptions()) {
        const SkinBehavior* skin = description ? description->skinBehavior().get() : nullptr;
        // A skin may name the hero by its id or by its hero type; either is enough.
        if (!skin || !(skin->checkChampion(heroTypeId) || skin->checkChampion(hero->heroType()))) continue;
        skins.push_back(description);
    }
    for (const auto& description : byDisplayOrder(std::move(skins))) {
        const std::int32_t held = store->getResourceCountByDescription(*description);
        // A skin the player neither owns nor can buy is not offered.
        if (held == 0 && !description->purchasableBehavior()) continue;
        // A skin held once gets "complete" true. One not held gets here just when it can be
        // bought, and its "complete" is false.
        rows.push_back(engine::Value::object({{"name", description->name()},
                                              {"skinTypeId", description->typeId()},
                                              {"complete", held > 0},
                                              {"rarity", description->skinBehavior()->rarity()}}));
    }
    return rows;
}

// Each layout part is optional: a missing placeholder leaves its list made and filled but not
// attached, and missing texts are skipped later. Nothing is selected here; defaultValue or the
// player does that.
ChampionPanel::ChampionPanel(const std::shared_ptr<engine::DisplayObjectContainer>& root,
                             const std::shared_ptr<engine::DisplayObjectContainer>& setup, const engine::Value& layout,
                             std::optional<std::string> presetSkin, bool trial)
    : _presetSkin(std::move(presetSkin)), _trial(trial) {
    // The grid of heroes.
    std::vector<engine::Value> heroRows;
    for (const auto& typeId : heroesFor(trial)) {
        // Outside a trial no trial is looked up, and "trialComplete" is false for the whole grid.
        const auto heroTrial = trial ? TrialManager::findTrialForHero(typeId) : std::nullopt;
        heroRows.push_back(engine::Value::object(
            {{"typeId", typeId}, {"trialComplete", heroTrial && TrialManager::isTrialComplete(*heroTrial)}}));
    }
    // With no heroes to offer, two blank rows stand in the grid. They have no "typeId", so
    // choosing one ends in onHeroChangeHandler without effect.
    if (heroRows.empty()) heroRows = {engine::Value::object(), engine::Value::object()};
    for (std::size_t i = 0; i < heroRows.size(); ++i) heroRows[i].set("cnt", static_cast<double>(i));
    _heroList = engine::List::create();
    _heroList->setStyleName(ThemeNames::VERTICAL_OVERLAPPING_LIST);
    _heroList->setItemRendererFactory([] { return HeroesItem::create(); });
    _heroList->dataProvider()->setItems(std::move(heroRows));
    if (auto place = root ? root->getChildByName("hero") : nullptr) UiBuilder::replaceUiElement(place, _heroList);
    // Set after the replacement, because the list may take over the placeholder's layout there.
    if (auto tiles = std::dynamic_pointer_cast<engine::TiledLayout>(_heroList->layout())) tiles->setRequestedColumnCount(2);
    _heroListener = _heroList->addEventListener(engine::Event::CHANGE, [this] { onHeroChangeHandler(); });

    // The skin list, from the layout's skin item.
    _skinGroup = root ? root->getChildByName("skinList") : nullptr;
    auto skinGroup = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(_skinGroup);
    if (skinGroup) {
        _skinsHeader = skinGroup->getChildByName("skinsHeader");
        if (auto header = std::dynamic_pointer_cast<engine::TextField>(_skinsHeader)) {
            header->setText(Text::byKey("BUTTON-SKINS"));
            header->setFontName(std::string(FontNames::MENU_TITLE));
            header->setVerticalAlign(engine::VerticalAlign::Center);
        }
    }
    // Follows the layout from "skinList" to "skin" to its first entry. The factory below keeps its
    // own copy of this definition, as renderers can be made long after the constructor has
    // returned.
    const engine::Value skinTemplate = UiBuilder::findItemDefinition(layout, {engine::Value("skinList"), engine::Value("skin"), engine::Value(0.0)});
    _skinList = engine::List::create();
    _skinList->setStyleName(ThemeNames::NO_BACKGROUND_LIST_SCROLL_HIDING);
    _skinList->setItemRendererFactory([skinTemplate] { return ChampionSkinItem::create(skinTemplate); });
    if (auto place = skinGroup ? skinGroup->getChildByName("skin") : nullptr) {
        // The sample skin's children are disposed of before the list moves into its place.
        if (auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(place)) holder->removeChildren(0, -1, true);
        UiBuilder::replaceUiElement(place, _skinList);
    }
    _skinListener = _skinList->addEventListener(engine::Event::CHANGE, [this] { onSkinChangeHandler(); });

    if (auto holder = root ? root->getChildByName("heroContainer") : nullptr)
        _heroContainer = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(holder);
    if (auto detail = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(root ? root->getChildByName("heroDetail") : nullptr)) {
        _heroName = std::dynamic_pointer_cast<engine::TextField>(detail->getChildByName("heroName"));
        _lock = detail->getChildByName("lock");
        if (_lock) _lock->setVisible(false);
    }
    if (setup) _summaryName = std::dynamic_pointer_cast<engine::TextField>(setup->getChildByName("name"));
    _spellTips = std::make_shared<SpellTipPages>(
        std::dynamic_pointer_cast<engine::DisplayObjectContainer>(root ? root->getChildByName("spell") : nullptr));
    for (const auto& name : {_heroName, _summaryName}) {
        if (!name) continue;
        name->setFontName(std::string(FontNames::MENU_TITLE));
        name->setVerticalAlign(engine::VerticalAlign::Center);
    }
}

ChampionPanel::~ChampionPanel() { clean(); }

// None has two sources: a hero with nothing remembered yet, and one whose own look was chosen.
// selectHero tells them apart by asking the map itself.
std::optional<std::string> ChampionPanel::currentSkinId() const {
    auto it = _rememberedSkins.find(_currentHero);
    return it == _rememberedSkins.end() ? std::nullopt : it->second;
}

std::vector<std::shared_ptr<engine::DisplayObject>> ChampionPanel::heroRenderers() const { return renderersOf(_heroList); }
std::vector<std::shared_ptr<engine::DisplayObject>> ChampionPanel::skinRenderers() const { return renderersOf(_skinList); }

int ChampionPanel::heroRowOf(std::string_view heroTypeId) const {
    if (!_heroList) return -1;
    const auto& rows = _heroList->dataProvider()->items();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get("typeId").isString() && rows[i].get("typeId").toText() == heroTypeId) return static_cast<int>(i);
    return -1;
}

// Without an id this looks for the own-look row, whose "skinTypeId" is not a string, which is row
// 0 in a list from skinRowsFor. The result is -1 when nothing matches.
int ChampionPanel::skinRowOf(const std::optional<std::string>& skinTypeId) const {
    if (!_skinList) return -1;
    const auto& rows = _skinList->dataProvider()->items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const engine::Value id = rows[i].get("skinTypeId");
        if (!skinTypeId ? !id.isString() : (id.isString() && id.toText() == *skinTypeId)) return static_cast<int>(i);
    }
    return -1;
}

// Selects a starting hero; one that is not in the grid changes nothing.
void ChampionPanel::defaultValue(std::string_view heroTypeId) {
    const int row = heroRowOf(heroTypeId);
    if (row < 0) return;
    _currentHero = std::string(heroTypeId);
    _heroList->setSelectedIndex(row);
    // Comes after the selection, because selectHero writes the summary name in capitals. A hero
    // called "Iron Fox" then reads "IRON FOX" in the detail and "Iron Fox" in the summary.
    showNames(_currentHero, false);
}

void ChampionPanel::onHeroChangeHandler() {
    const int row = _heroList ? _heroList->selectedIndex() : -1;
    if (row < 0) return;
    const engine::Value typeId = _heroList->dataProvider()->getItemAt(static_cast<std::size_t>(row)).get("typeId");
    if (!typeId.isString()) return;
    selectHero(typeId.toText());
}

// The order matters: the hero is set first, as the skin memory is looked up by it, and
// "CHAMPION_CHANGE" goes out before the skin is selected, so a listener knows the hero by the time
// it hears of the skin.
void ChampionPanel::selectHero(const std::string& heroTypeId) {
    _currentHero = heroTypeId;
    showNames(heroTypeId, true);
    rebuildSkins(heroTypeId);
    // The preset skin belongs to the first hero chosen that has nothing remembered, and is used
    // once. An empty preset is stored as none, which means the hero's own look.
    if (_presetSkin && !_rememberedSkins.count(heroTypeId)) {
        _rememberedSkins[heroTypeId] = _presetSkin->empty() ? std::nullopt : _presetSkin;
        _presetSkin.reset();
    }
    const std::optional<std::string> skin = currentSkinId();
    showPicture(heroTypeId, skin.value_or(std::string()));
    dispatchEventWith(CHAMPION_CHANGE, false, engine::Value(heroTypeId));
    if (skin) {
        const int row = skinRowOf(skin);
        if (row >= 0) _skinList->setSelectedIndex(row);
        // Raised here whether or not the skin has a row, so a remembered skin that is missing from
        // the list is still announced.
        dispatchEventWith(SKIN_CHANGE, false, engine::Value(*skin));
    } else {
        // Selects the own-look row. When the list reports this as a change, onSkinChangeHandler
        // announces the empty skin.
        _skinList->setSelectedIndex(skinRowOf(std::nullopt));
    }
}

void ChampionPanel::rebuildSkins(const std::string& heroTypeId) {
    if (_spellTips) _spellTips->setHero(heroTypeId);
    if (!_skinList) return;
    // Emptying the list can drop the selection and report a change. _currentHero is already the
    // new hero by now, so without this guard the handler would overwrite the skin remembered for
    // it with none.
    _skinHandling = false;
    _skinList->dataProvider()->removeAll();
    _skinList->dataProvider()->setItems(skinRowsFor(heroTypeId));
    _skinHandling = true;
}

// Remembers the choice under the current hero, announces it and updates the picture. The own look
// and a lost selection are both stored as none and announced with a null value.
void ChampionPanel::onSkinChangeHandler() {
    if (!_skinHandling || _currentHero.empty()) return;
    const int row = _skinList->selectedIndex();
    const engine::Value id = row >= 0 ? _skinList->dataProvider()->getItemAt(static_cast<std::size_t>(row)).get("skinTypeId")
                                      : engine::Value();
    if (id.isString() && !id.toText().empty()) {
        _rememberedSkins[_currentHero] = id.toText();
        dispatchEventWith(SKIN_CHANGE, false, id);
        showPicture(_currentHero, id.toText());
        return;
    }
    _rememberedSkins[_currentHero] = std::nullopt;
    dispatchEventWith(SKIN_CHANGE, false, engine::Value(nullptr));
    showPicture(_currentHero, "");
    // A selection that was lost goes back to the own-look row. If that calls this handler again,
    // the row is 0 or more and the step is not repeated.
    if (row < 0) {
        const int ownLook = skinRowOf(std::nullopt);
        if (ownLook >= 0) _skinList->setSelectedIndex(ownLook);
    }
}

// Works out the avatar first and leaves the picture as it is when the avatar is the same or empty,
// so two skins sharing one avatar cause no rebuild.
void ChampionPanel::showPicture(const std::string& heroTypeId, const std::string& skinTypeId) {
    auto holder = _heroContainer.lock();
    if (!holder) return;
    const std::string avatar = HeroPortrait::avatarOf(heroTypeId, skinTypeId);
    if (_picture && _picture->avatarId() == avatar) return;
    if (avatar.empty()) return;
    auto picture = HeroPortrait::create(heroTypeId, skinTypeId, PICTURE_SCALE);
    // Tested before the old picture is removed, so the holder does not stand empty when the new
    // one has nothing to draw.
    if (!picture->drawsHero()) return;  // the previous picture stays
    if (_picture) {
        _picture->clean();
        _picture->removeFromParent(true);
    }
    // Stands at the middle, 40 units above the bottom, on whole units: a holder of 301 by 400
    // gives 150, 360.
    picture->setPosition(std::trunc(holder->width() / 2), std::trunc(holder->height() - 40));
    holder->addChild(picture);
    _picture = picture;
}

// A hero without a description empties both texts, so the previous hero's name does not remain.
// The detail name is in capitals in either case; the flag affects the summary alone.
void ChampionPanel::showNames(const std::string& heroTypeId, bool upperCaseSummary) {
    auto description = describe(heroTypeId);
    const std::string name = description ? description->name() : std::string();
    if (_heroName) _heroName->setText(upperCase(name));
    if (_summaryName) _summaryName->setText(upperCaseSummary ? upperCase(name) : name);
}

// A locked hero keeps its picture and name; the skins give way to the lock.
void ChampionPanel::setLockedChampionView(bool locked) {
    _locked = locked;
    if (_skinGroup) _skinGroup->setVisible(!locked);
    if (_lock) _lock->setVisible(locked);
}

// Runs from the destructor as well, so it must bear a second call: the listener ids go back to 0
// and are not removed twice. The listeners hold a plain pointer to this panel and may not outlive
// it.
void ChampionPanel::clean() {
    if (_heroList && _heroListener) _heroList->removeEventListener(_heroListener);
    if (_skinList && _skinListener) _skinList->removeEventListener(_skinListener);
    _heroListener = 0;
    _skinListener = 0;
    // A picture that went over to the loading cover lives on there.
    if (_picture && _picture->parent() == _heroContainer.lock().get()) _picture->clean();
    if (_spellTips) _spellTips->clean();
}

}  // namespace vortalis
