/*
 * Turns the player's auras into row records, shows them as a strip and mirrors the selected one in
 * the detail and summary groups. Control runs from the list's change notification to
 * onListChangeHandler, which rebuilds the rows, copies the chosen record into _current, fills the
 * texts, icon and level marks from it, and then raises "AURA_CHANGE". The records are made in
 * recordFor alone, so the first filling and the later refreshes agree. Layout children are looked
 * up by name and may be missing; the code then skips that part of the display.
 */
#include "view/preparation/AuraPanel.h"

#include <algorithm>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/layout/LinearLayout.h"
#include "manager/AuraUpgradeManager.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/PurchaseFlow.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/assets/GameAssetManager.h"
#include "view/preparation/ItemRenderer.h"
#include "view/preparation/PreparationGate.h"

namespace vortalis {

namespace {

// Looks two levels down, group first and then name. A null parent, a missing child or a child of
// another type gives null, so callers test the result and not the steps on the way.
template <class T>
std::shared_ptr<T> childOf(const std::shared_ptr<engine::DisplayObjectContainer>& parent, std::string_view group,
                           std::string_view name) {
    auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent ? parent->getChildByName(group) : nullptr);
    return std::dynamic_pointer_cast<T>(holder ? holder->getChildByName(name) : nullptr);
}

std::shared_ptr<engine::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::DisplayObjectContainer>& parent,
                                                            std::string_view name) {
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent ? parent->getChildByName(name) : nullptr);
}

// Puts a plain fill of a child's place and size where the child was; none when it is missing.
std::shared_ptr<engine::Quad> replaceByFill(engine::DisplayObjectContainer& parent, std::string_view name, std::uint32_t colour) {
    auto old = parent.getChildByName(name);
    if (!old) return nullptr;
    // A side of zero is raised to 1, so the fill has a real size that can be scaled later: an old
    // child of 0 by 12 becomes a fill of 1 by 12.
    auto fill = engine::Quad::create(std::max(1.0, old->width()), std::max(1.0, old->height()), colour);
    fill->setName(std::string(name));
    fill->setPosition(old->x(), old->y());
    // The fill goes in at the old child's index before the old child leaves, so it keeps the same
    // depth among its siblings. After a removal the index could no longer be asked for.
    parent.addChildAt(fill, parent.getChildIndex(old.get()));
    parent.removeChild(old.get(), true);
    return fill;
}

}  // namespace

// createList runs in this constructor's body and not in the base's, because it calls the virtual
// buildCollectionData: during the base constructor that call would reach the base version, which
// returns no rows. The list is therefore filled before the detail fields below are looked up, and
// building the rows must not depend on them.
AuraPanel::AuraPanel(const std::shared_ptr<engine::DisplayObjectContainer>& auraDetail,
                     const std::shared_ptr<engine::DisplayObjectContainer>& setup, bool canBuy, bool canEquip,
                     const engine::Value& itemTemplate)
    : BasePanel(canBuy, canEquip, itemTemplate), _details(auraDetail), _setup(setup) {
    // The sample children of the layout are disposed of before the list takes the strip's place.
    // When the strip is missing, createList still makes and fills the list but does not attach it.
    auto strip = containerOf(containerOf(auraDetail, "listContainer"), "auraList");
    if (strip) strip->removeChildren(0, -1, true);
    createList(strip, ThemeNames::HORIZONTAL_OVERLAPPING_LIST,
               [template_ = itemTemplate] { return ItemRenderer::create(template_); });
    // Read after createList, since the list takes over the placeholder's layout there. With the
    // gap of -30, two rows 100 units wide start 70 units apart.
    if (auto strip = std::dynamic_pointer_cast<engine::LinearLayout>(_list ? _list->layout() : nullptr)) {
        // Neighbouring auras overlap by 30 units, next to the ends too; with the zig-zag of the
        // rows the strip becomes two staggered rows.
        strip->setGap(-30);
        strip->setFirstGap(-30);
        strip->setLastGap(-30);
        strip->setPadding(10);
        strip->setHorizontalAlign(engine::HorizontalLayoutAlign::Center);
        strip->setHasVariableItemDimensions(true);
        strip->setManageVisibility(true);
    }
    if (auto header = childOf<engine::TextField>(auraDetail, "potions", "potionsHeader")) {
        header->setText(Text::byKey("INFO-POTIONS"));
        header->setFontName(std::string(FontNames::MENU_TITLE));
    }
    _name = childOf<engine::TextField>(auraDetail, "name", "name");
    _description = childOf<engine::TextField>(auraDetail, "desc", "desc");
    if (_name) _name->setFontName(std::string(FontNames::MENU_TITLE));
    if (_description) {
        _description->setFontName(std::string(FontNames::MENU_REGULAR));
        _description->setWordWrap(true);
        // The box holds three lines at the layout's size: a longer description shrinks to fit
        // rather than losing its last line.
        _description->setAutoScale(true);
    }
    _progress = auraDetail ? auraDetail->getChildByName("progress") : nullptr;
    _auraLock = auraDetail ? auraDetail->getChildByName("auraLock") : nullptr;
    if (auto progress = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(_progress)) {
        // The bar and its backing are plain fills of the layout's sizes: the bar is scaled by the
        // progress and coloured by the level.
        _bar = replaceByFill(*progress, "auraProgressBar", 0xFFFFFF);
        replaceByFill(*progress, "auraProgressBarBg", 0x000000);
        _levelText = std::dynamic_pointer_cast<engine::TextField>(progress->getChildByName("level"));
        _maxText = std::dynamic_pointer_cast<engine::TextField>(progress->getChildByName("max"));
        for (const auto& text : {_levelText, _maxText})
            if (text) text->setFontName(std::string(FontNames::MENU_REGULAR));
        if (_maxText) {
            _maxText->setFontSize(MAX_TEXT_SIZE);
            _maxText->setHorizontalAlign(engine::HorizontalAlign::Right);
        }
    }
    // The progress group and the lock stay hidden until a selection has a record to show; level -1
    // matches no frame or mark, so showLevel hides those as well.
    if (_progress) _progress->setVisible(false);
    if (_auraLock) _auraLock->setVisible(false);
    showLevel(-1);
}

// Gives an empty value when the store or the description is missing. "cnt" is the row's position
// in the strip, while "count" is the amount held. "upgrade" is set just when upgradeOf finds an
// aura, so its presence alone tells that the next level is for sale: an aura of level 1 then
// carries "upgrade" 2.
engine::Value AuraPanel::recordFor(std::string_view auraTypeId, int index) {
    const ResourceManager* store = ResourceManager::instance();
    auto description = store ? store->getResourceDescriptionByTypeId(auraTypeId) : nullptr;
    if (!description) return engine::Value();
    std::int32_t count = store->getResourceCountByDescription(*description);
    // A negative count stands for an unlimited amount and is shown as 3; a count of 0 stays 0.
    if (count < 0) count = 3;
    const bool available = PreparationGate::isAvailable(*description);
    const std::string& typeId = description->typeId();
    const std::int32_t level = AuraUpgradeManager::getAuraLevel(typeId);
    engine::Value record = engine::Value::object({{"label", description->name()},
                                                  {"description", description->description()},
                                                  {"typeId", typeId},
                                                  {"iconId", description->genericView()},
                                                  {"cnt", static_cast<double>(index)},
                                                  {"count", static_cast<double>(count)},
                                                  {"level", static_cast<double>(level)},
                                                  {"locked", !available},
                                                  {"isMaxLevel", AuraUpgradeManager::isMaxAuraLevel(typeId)},
                                                  {"levelProgress", AuraUpgradeManager::getAuraProgress(typeId)},
                                                  {"hasLevels", AuraUpgradeManager::hasLevels(typeId)}});
    if (upgradeOf(typeId)) record.set("upgrade", static_cast<double>(level + 1));
    return record;
}

// The conditions are tested from the cheapest lookup onwards, and the first that fails ends in
// none: the aura is known and available, the chain has a next member with a description, and that
// member can be bought for shards. The id returned is the next aura's, not the one passed in.
std::optional<std::string> AuraPanel::upgradeOf(std::string_view auraTypeId) {
    const ResourceManager* store = ResourceManager::instance();
    auto description = store ? store->getResourceDescriptionByTypeId(auraTypeId) : nullptr;
    if (!description || !PreparationGate::isAvailable(*description)) return std::nullopt;
    const auto next = AuraUpgradeManager::getNextLevelAura(auraTypeId);
    // An empty next id counts as no next aura. The store needs no test of its own here, since a
    // description found above proves it exists.
    auto nextDescription = next && !next->empty() ? store->getResourceDescriptionByTypeId(*next) : nullptr;
    // Only what the server sells ahead: an aura with a price in shards, not locked for purchase.
    const auto& purchase = nextDescription ? nextDescription->purchasableBehavior() : nullptr;
    if (!purchase || purchase->getCostByTypeId(PreparationGate::SHARDS) <= 0 ||
        PurchaseFlow::isLockedForPurchase(nextDescription.get()))
        return std::nullopt;
    return next;
}

std::vector<engine::Value> AuraPanel::buildCollectionData() {
    // Each chain at the member the player has reached, and every aura in no chain.
    std::vector<std::shared_ptr<ResourceDescription>> auras;
    // Auras in chains come from the upgrade manager, the rest from the store's descriptions. The
    // hasLevels test in the second loop keeps members of a chain from being added again.
    for (const auto& item : AuraUpgradeManager::getCurrentAuras())
        if (item && item->itemDescription()) auras.push_back(item->itemDescription());
    if (const ResourceManager* store = ResourceManager::instance())
        for (const auto& description : store->getAllDescriptions())
            if (description && description->auraBehavior() && !AuraUpgradeManager::hasLevels(description->typeId()))
                auras.push_back(description);
    // The sort is stable: auras of equal display order stay as gathered, chains before the auras
    // without levels, so the strip does not reshuffle between builds.
    std::stable_sort(auras.begin(), auras.end(),
                     [](const auto& a, const auto& b) { return a->displayOrder() < b->displayOrder(); });
    std::vector<engine::Value> rows;
    // The number of rows built so far serves as the index, so the third aura gets "cnt" 2, which
    // is also its position in the list.
    for (const auto& aura : auras) rows.push_back(recordFor(aura->typeId(), static_cast<int>(rows.size())));
    return rows;
}

// An item decides the row by its own description. Without one the type id is read back from the
// row being replaced, so this has to run before that row is overwritten; a row with no type id
// keeps nothing but its "cnt".
engine::Value AuraPanel::buildDataForItem(const std::shared_ptr<ResourceItem>& item, int index) {
    if (item && item->itemDescription()) return recordFor(item->itemDescription()->typeId(), index);
    // An aura the player holds none of has no item: the row keeps its aura.
    const engine::Value typeId = _list ? _list->dataProvider()->getItemAt(static_cast<std::size_t>(index)).get("typeId")
                                       : engine::Value();
    return typeId.isString() ? recordFor(typeId.toText(), index) : engine::Value::object({{"cnt", static_cast<double>(index)}});
}

// Selects the row of the given aura and leaves the selection as it was when there is no such row.
void AuraPanel::defaultValue(std::string_view auraTypeId) {
    if (!_list) return;
    const auto& rows = _list->dataProvider()->items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].get("typeId").isString() && rows[i].get("typeId").toText() == auraTypeId) {
            // A row that is already selected may bring no change notification, so the handler is
            // called directly. It returns at once if that row has been shown before.
            if (_list->selectedIndex() == static_cast<int>(i)) onListChangeHandler();
            else _list->setSelectedIndex(static_cast<int>(i));
            return;
        }
    }
}

// None until a first selection has been handled, because _current is not an object before that.
std::optional<std::string> AuraPanel::currentAuraId() const {
    const engine::Value id = _current.isObject() ? _current.get("typeId") : engine::Value();
    return id.isString() ? std::optional<std::string>(id.toText()) : std::nullopt;
}

// Does nothing on a panel that cannot equip, during its own refresh, without a selection, or when
// the row shown is chosen again. _currentIndex is a row position, so it relies on the rows keeping
// their order; updateList replaces records in place and does not move them.
void AuraPanel::onListChangeHandler() {
    if (!canEquip() || !_list || _selecting) return;
    const int index = _list->selectedIndex();
    if (index < 0 || index == _currentIndex) return;
    _currentIndex = index;
    // Replacing the rows and selecting the index again can notify this handler once more. The flag
    // makes such nested calls return, and it is cleared before the event goes out, so a listener
    // may select another aura.
    _selecting = true;
    updateList();
    // Read after updateList, so the detail shows the refreshed record and not the one from before
    // a purchase.
    _current = _list->dataProvider()->getItemAt(static_cast<std::size_t>(index));
    _list->setSelectedIndex(index);
    _selecting = false;
    showIcon(_current.get("iconId").toText());
    if (_name) _name->setText(_current.get("label").toText());
    const double level = _current.get("level").toNumber();
    if (_levelText) _levelText->setText(Text::byKey("INFO-AURA-LEVEL", engine::Value::object({{"level", level}})));
    if (_maxText) {
        const engine::Value upgrade = _current.get("upgrade");
        // The end of a chain wins over an upgrade, and an aura with neither gets an empty text,
        // which wipes what the previous aura left there.
        _maxText->setText(_current.get("isMaxLevel").toBoolean() ? Text::byKey("INFO-MAX-LEVEL")
                          : upgrade.isNumber() ? Text::byKey("INFO-AURA-UPGRADE-AVAILABLE", engine::Value::object({{"value", upgrade}}))
                                               : std::string());
    }
    const bool locked = _current.get("locked").toBoolean();
    if (_progress) _progress->setVisible(_current.get("hasLevels").toBoolean() && !locked);
    // Scales the bar from its left edge, held within 0 and 1: a progress of 0.75 fills three
    // quarters, and 1.3 fills it completely.
    if (_bar) _bar->setScaleX(std::clamp(_current.get("levelProgress").toNumber(), 0.0, 1.0));
    if (_description) _description->setText(_current.get("description").toText());
    // A locked aura is shown as level 0 whatever its record says, which brings up the backing
    // "level0" and the lock.
    showLevel(locked ? 0 : static_cast<int>(level));
    // Raised last, when _current and the display already agree, so a listener that asks for
    // currentRecord gets the new aura.
    dispatchEventWith(AURA_CHANGE, false,
                      engine::Value::object({{"typeId", _current.get("typeId")}, {"count", _current.get("count")}}));
}

// Puts the same icon into the detail and the summary. An empty id or an unknown texture returns
// early and leaves the previous icon standing.
void AuraPanel::showIcon(const std::string& iconId) {
    auto& assets = GameAssetManager::instance();
    if (iconId.empty() || !assets.hasTexture(iconId)) return;
    for (const auto& group : {_details, _setup}) {
        auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(
            containerOf(containerOf(group, "iconContainer"), "icon"));
        if (!holder) continue;
        holder->removeChildren(0, -1, true);
        // Made anew for each group, since a display object can stand under one parent at a time.
        auto icon = engine::Image::create(assets.getTexture(iconId));
        // The pivot is set from the unscaled size, so the order matters: an icon of 80 by 60 turns
        // on 40, 30 and is then drawn 96 by 72 around the same middle.
        icon->setPivotX(icon->width() / 2);
        icon->setPivotY(icon->height() / 2);
        icon->setScale(DETAIL_ICON_SCALE);
        holder->addChild(icon);
    }
}

// Shows the one backing and the one progress mark whose number equals the level and hides the
// others. Level 2 shows "level2" and "progress2"; level 0 shows "level0" and no mark, as the marks
// start at 1; -1 shows none.
void AuraPanel::showLevel(int level) {
    if (_bar) _bar->setColor(AuraUpgradeManager::getColorForLevel(level));
    for (const auto& group : {_details, _setup}) {
        auto frames = containerOf(group, "iconContainer");
        if (!frames) continue;
        for (int n = 0; n <= 3; ++n)
            if (auto frame = frames->getChildByName("level" + std::to_string(n))) frame->setVisible(n == level);
    }
    if (auto marks = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(_progress))
        for (int n = 1; n <= 3; ++n)
            if (auto mark = marks->getChildByName("progress" + std::to_string(n))) mark->setVisible(n == level);
    // For whole levels this holds at 0 alone: -1 means nothing is chosen yet and must not look
    // locked.
    if (_auraLock) _auraLock->setVisible(level >= 0 && level < 1);
}

}  // namespace vortalis
