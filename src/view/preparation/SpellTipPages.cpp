/*
 * Pages through a hero's spells inside a layout group built elsewhere, one spell at a time with
 * name, description and icon. The constructor finds the text fields and icon holder and hooks up
 * the two arrows; setHero then fills the list of skill ids, and until it does the arrows have
 * nothing to turn. Page changes all go through show, which keeps the current index and looks the
 * skill up again by id. Missing layout elements, textures or descriptions leave their part blank.
 */
#include "view/preparation/SpellTipPages.h"

#include <cctype>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

namespace {

std::shared_ptr<ResourceDescription> describe(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
}

std::shared_ptr<engine::DisplayObjectContainer> containerIn(const std::shared_ptr<engine::DisplayObjectContainer>& parent,
                                                            std::string_view name) {
    // A null parent gives null, so lookups can be chained without a check at each level.
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(parent ? parent->getChildByName(name) : nullptr);
}

std::shared_ptr<engine::Image> picture(std::string_view id) {
    auto& assets = GameAssetManager::instance();
    return assets.hasTexture(id) ? engine::Image::create(assets.getTexture(id)) : nullptr;
}

// A hero's skill list names skills with an optional level after a colon.
std::string skillId(const std::string& entry) { return entry.substr(0, entry.find(':')); }

std::shared_ptr<engine::Button> arrow(bool pointsRight) {
    auto button = engine::Button::create();
    button->setStyleName(ThemeNames::NONE);
    if (auto skin = picture("buttonArrowCircle")) {
        skin->setScale(0.55);
        if (pointsRight) {
            // The negative scale mirrors the picture about its pivot. With the pivot at the
            // texture's full width w, the result still covers 0 to 0.55w; with the pivot at 0 it
            // would lie left of the button's origin. This has to follow setScale, which would undo
            // the mirroring.
            skin->setScaleX(-0.55);
            skin->setPivotX(skin->texture()->width());
        }
        button->setDefaultSkin(skin);
    }
    return button;
}

}  // namespace

SpellTipPages::SpellTipPages(const std::shared_ptr<engine::DisplayObjectContainer>& spellGroup) {
    auto content = containerIn(spellGroup, "content");
    auto inside = containerIn(content, "inside");
    _name = std::dynamic_pointer_cast<engine::TextField>(inside ? inside->getChildByName("name") : nullptr);
    _description = std::dynamic_pointer_cast<engine::TextField>(inside ? inside->getChildByName("desc") : nullptr);
    _icon = containerIn(content, "icon");
    if (_name) _name->setFontName(std::string(FontNames::MENU_TITLE));
    if (_description) {
        _description->setFontName(std::string(FontNames::MENU_REGULAR));
        _description->setWordWrap(true);
    }
    _left = arrow(false);
    _right = arrow(true);
    if (auto place = spellGroup ? spellGroup->getChildByName("leftArrow") : nullptr) UiBuilder::replaceUiElement(place, _left, true, false);
    if (auto place = spellGroup ? spellGroup->getChildByName("rightArrow") : nullptr) UiBuilder::replaceUiElement(place, _right, true, false);
    _left->addEventListener(engine::Event::TRIGGERED, [this] { previous(); });
    _right->addEventListener(engine::Event::TRIGGERED, [this] { next(); });
}

SpellTipPages::~SpellTipPages() { clean(); }

// Rebuilds the pages in the order of KINDS, not of the hero's list, taking for each kind the first
// skill whose use type matches. An unknown hero leaves no pages.
void SpellTipPages::setHero(std::string_view heroTypeId) {
    _pages.clear();
    auto hero = describe(heroTypeId);
    const engine::Value skills = hero && hero->heroBehavior() ? hero->heroBehavior()->skills() : engine::Value();
    for (std::string_view kind : KINDS) {
        for (std::size_t i = 0; skills.isArray() && i < skills.size(); ++i) {
            auto skill = describe(skillId(skills.at(i).toText()));
            const SkillBehavior* behavior = skill ? skill->skillBehavior().get() : nullptr;
            if (!behavior || behavior->useType().value_or(std::string()) != kind) continue;
            _pages.push_back(skill->typeId());
            break;
        }
    }
    // Index -1 stands for no page and makes show blank the texts and icon.
    show(_pages.empty() ? -1 : 0);
}

void SpellTipPages::next() {
    if (!_pages.empty()) show((_index + 1) % static_cast<int>(_pages.size()));
}

void SpellTipPages::previous() {
    // The size is added first because % keeps the sign in C++: from page 0 of 3, (0 + 3 - 1) % 3
    // gives 2, where -1 % 3 would give -1.
    if (!_pages.empty()) show((_index + static_cast<int>(_pages.size()) - 1) % static_cast<int>(_pages.size()));
}

std::string SpellTipPages::shownName() const { return _name ? _name->text() : std::string(); }

// The index must be -1 or a valid position in _pages, as it isn't checked here.
void SpellTipPages::show(int index) {
    _index = index;
    auto skill = index >= 0 ? describe(_pages[static_cast<std::size_t>(index)]) : nullptr;
    if (_name) _name->setText(skill ? skill->name() : std::string());
    if (_description) _description->setText(skill ? skill->description() : std::string());
    if (!_icon) return;
    _icon->removeChildren(0, -1, true);
    if (!skill) return;
    if (auto own = picture(skill->genericView())) {
        own->setPivotX(own->width() / 2);
        own->setPivotY(own->height() / 2);
        _icon->addChild(own);
        return;
    }
    // A spell without a picture of its own shows the mana it costs, one gem a colour.
    const engine::Value cost = skill->skillBehavior() ? skill->skillBehavior()->cost() : engine::Value();
    for (std::size_t i = 0; cost.isArray() && i < cost.size(); ++i) {
        std::string mana = cost.at(i).get("type").toText();
        if (mana.empty()) continue;
        // Texture names need a capital here: "red" becomes "manaIconRed". The cast matters because
        // toupper is undefined for negative char values.
        mana[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mana[0])));
        auto gem = picture("manaIcon" + mana);
        if (!gem) continue;
        gem->setPivotX(gem->width() / 2);
        gem->setPivotY(gem->height() / 2);
        gem->setScale(1.4);
        // Gems stack 36 apart: y is -18, then 18, so two sit evenly about the origin. A skipped
        // entry leaves its place empty, since i still counts it.
        gem->setY(-18 + 36 * static_cast<double>(i));
        _icon->addChild(gem);
    }
}

// The arrow listeners capture a raw this, so they must go before the object does; afterwards the
// arrows no longer turn pages.
void SpellTipPages::clean() {
    if (_left) _left->removeEventListeners();
    if (_right) _right->removeEventListeners();
}

}  // namespace vortalis
