/*
 * Runs a purchase screen from two layouts, a confirmation and a celebration, both built hidden by
 * createView() and filled from the same item. The buttons only report: closing and confirming go
 * out as events, and the owner calls purchaseSuccesful() once the purchase is made. That call
 * swaps the layouts and starts the animations on the menu juggler, and exit() plays the way out
 * before it sends GO_BACK. Every started tween is also kept here, because clean() has to take it
 * off the juggler.
 */
#include "view/store/ConfirmationView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "config/AppConstants.h"
#include "config/FontNames.h"
#include "config/SceneConfig.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Texture.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "manager/AuraUpgradeManager.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/battleScene/animations/HeroPortrait.h"

namespace vortalis {

namespace {

constexpr std::string_view SHARDS = "shards";
constexpr const char* CELEBRATION_SOUNDS[] = {"TutorialSpotlight1", "TutorialSpotlight2", "TutorialSpotlight3"};

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

// Null without a store as well as for an absent or empty id, so a description in hand also proves
// that the store exists.
std::shared_ptr<ResourceDescription> describe(const std::optional<std::string>& typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && typeId && !typeId->empty() ? store->getResourceDescriptionByTypeId(*typeId) : nullptr;
}

// An absent id is stored as null, so `_backData` has all three keys whatever was passed.
engine::Value idOrNull(const std::optional<std::string>& id) { return id ? engine::Value(*id) : engine::Value(nullptr); }

// Texts of a layout start with the layout's own face; the screen names the faces it wants.
std::shared_ptr<engine::TextField> textAt(const std::shared_ptr<engine::DisplayObject>& node) {
    return std::dynamic_pointer_cast<engine::TextField>(node);
}

}  // namespace

ConfirmationView::ConfirmationView() = default;

ConfirmationView::~ConfirmationView() {
    // The bus is shared and outlives the view. clean() sets the id to 0, so the listener is
    // removed here only if clean() never ran.
    if (_resourcesListener) bus().removeEventListener(_resourcesListener);
}

std::shared_ptr<engine::DisplayObject> ConfirmationView::find(bool celebration,
                                                              std::initializer_list<std::string_view> path) const {
    // `celebration` picks the layout to search. The walk goes one name per level and ends with
    // null at the first name missing; a layout that was not built gives null in the same way.
    std::shared_ptr<engine::DisplayObject> at = celebration ? _celebration : _confirmation;
    for (const auto name : path) {
        auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(at);
        at = holder ? holder->getChildByName(name) : nullptr;
        if (!at) return nullptr;
    }
    return at;
}

void ConfirmationView::setText(bool celebration, std::initializer_list<std::string_view> path, const std::string& text,
                               std::string_view font) {
    // A text the layout lacks is passed over without a word, which lets the hero and aura layouts
    // differ. An empty font leaves the field's own face in place.
    if (auto field = textAt(find(celebration, path))) {
        if (!font.empty()) field->setFontName(std::string(font));
        field->setText(text);
    }
}

std::string ConfirmationView::textShown(bool celebration, std::string_view name) const {
    // The named text anywhere in the container's inner group.
    for (const auto& path : {std::initializer_list<std::string_view>{"innerContainer", "textContainer"},
                             std::initializer_list<std::string_view>{"innerContainer"}}) {
        // The inner text group is searched before the group around it, so a name found in both
        // gives the inner text. No match gives an empty string.
        auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(find(celebration, path));
        if (auto field = holder ? textAt(holder->getChildByName(name)) : nullptr) return field->text();
    }
    return {};
}

void ConfirmationView::createView(std::optional<std::string> heroTypeId, std::optional<std::string> skinTypeId,
                                  std::optional<std::string> auraTypeId) {
    // The ids are kept as they came in, so that a visit to the shards store can lead back to the
    // same purchase.
    _backData = engine::Value::object(
        {{"heroTypeId", idOrNull(heroTypeId)}, {"skinTypeId", idOrNull(skinTypeId)}, {"auraTypeId", idOrNull(auraTypeId)}});
    // The most specific id is what is being bought: an aura goes before a skin, and a skin before
    // its hero. With hero "h1" and skin "s1" the item is "s1". An empty string counts as absent.
    for (const auto& id : {auraTypeId, skinTypeId, heroTypeId}) {
        if (id && !id->empty()) {
            _itemId = *id;
            break;
        }
    }
    auto description = describe(_itemId);
    // Settled before the layouts are built, as auras have a pair of their own.
    _aura = description && description->auraBehavior();
    _confirmation = buildLayoutTree(_aura ? "auraConfirmationContainer" : "confirmationContainer", {}, "the purchase confirmation");
    _celebration = buildLayoutTree(_aura ? "auraUnlockedContainer" : "unlockedContainer", {}, "the purchase celebration");
    for (const auto& container : {_confirmation, _celebration}) {
        if (!container) continue;
        // prepareHero() or prepareAura() shows the confirmation later and purchaseSuccesful() the
        // celebration, so an id without a description shows neither.
        container->setVisible(false);
        addChild(container);
    }
    // Must come before the pictures are prepared, since their place and scale are worked out from
    // the size of their holders.
    updateToScreenRatio();
    createButtons();
    if (description) {
        ResourceManager* store = ResourceManager::instance();
        auto item = store ? store->getResourceItemByTypeId(_itemId) : nullptr;
        if (!item && store) {
            // Not held yet, which is why it is being bought: an item of the type, outside the store.
            item = std::make_shared<ResourceItem>(store->eventDispatcher());
            item->init(description, _itemId);
        }
        // A description exists only if the store does, so by now `item` has been either found or
        // made. A hero or skin goes before an aura here.
        if (description->heroBehavior() || description->skinBehavior()) prepareHero(*item);
        else if (_aura) prepareAura(*item);
    }
    // The rays turn behind the celebration's content only once it shows.
    if (auto texture = GameAssetManager::instance().getTexture("overlayGoldenBurst"); texture && _celebration) {
        _rays = engine::Image::create(texture);
        // The rays are a fifth wider than the screen: at a width of 1000 the side is 1200, and a
        // texture 600 wide is scaled by 2.
        const double side = LayoutHelper::getWidth() * 1.2;
        // The pivot lies in the middle of the texture, so the rays turn about their own centre.
        _rays->setPivotX(texture->width() / 2);
        _rays->setPivotY(texture->height() / 2);
        _rays->setScaleX(side / texture->width());
        _rays->setScaleY(side / texture->height());
        _rays->setPosition(LayoutHelper::getWidth() / 2, LayoutHelper::getHeight() / 2);
        _rays->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Screen));
        // The rays cover most of the layout and must not catch touches meant for what lies under
        // them.
        _rays->setTouchable(false);
        // Index 1 is above the background, which purchaseSuccesful() expects as child 0, and below
        // the rest. In a layout without children the index falls to 0.
        _celebration->addChildAt(_rays, std::min(1, _celebration->numChildren()));
        _raysTween = engine::Tween::create(_rays, RAYS_TURN_SECONDS);
        // A full turn ends at the angle it began with, so the repeats join without a jump. The
        // tween is not on a juggler yet; purchaseSuccesful() adds it.
        _raysTween->animate("rotation", 2 * std::numbers::pi);
        _raysTween->setRepeatCount(RAYS_REPEATS);
    }
    // The token is tested before `this` is used, in case the event arrives when the view is gone.
    _resourcesListener = bus().addEventListener(InterfaceEvent::RESOURCES_CHANGE, [alive = std::weak_ptr<bool>(aliveToken()), this] {
        if (alive.lock()) refreshShards();
    });
}

void ConfirmationView::createButtons() {
    // The view owns the buttons, and a strong pointer in their listeners would keep view and
    // buttons alive through each other. shared_from_this() also means that the view must already
    // be held by a shared_ptr, so this can't move into the constructor.
    std::weak_ptr<ConfirmationView> weak = std::static_pointer_cast<ConfirmationView>(shared_from_this());
    auto place = [](const std::shared_ptr<engine::DisplayObject>& where, const std::shared_ptr<engine::Button>& button,
                    bool applySize) {
        // With no node to replace, the button is still made and wired but stays out of the layout.
        if (where) UiBuilder::replaceUiElement(where, button, true, applySize);
    };
    _closeButton = engine::Button::create();
    _closeButton->setStyleName(ThemeNames::CLOSE_BUTTON);
    place(find(false, {"closeButton"}), _closeButton, true);
    _closeButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(GO_BACK);
    });

    _shardsButton = engine::Button::create();
    _shardsButton->setStyleName(ThemeNames::SOFT_CURRENCY_BUTTON);
    // This one only displays the balance; `_addShardsButton` is the one to press.
    _shardsButton->setTouchable(false);
    if (GameAssetManager::instance().hasTexture("iconShards"))
        _shardsButton->setDefaultIcon(engine::Image::create(GameAssetManager::instance().getTexture("iconShards")));
    place(find(false, {"shards"}), _shardsButton, true);
    // The label is set at once, as the listener would otherwise fill it only at the next change of
    // resources.
    refreshShards();

    _addShardsButton = engine::Button::create();
    _addShardsButton->setStyleName(ThemeNames::ADD_SOFT_CURRENCY);
    place(find(false, {"addShards"}), _addShardsButton, true);
    // The shards store is opened only where the edition has one.
    const bool noStoreEdition = AppConstants::platform == AppConstants::PLATFORM_STEAM || AppConstants::platform == AppConstants::PLATFORM_WEB;
    // Both conditions must hold: an edition outside the two listed, and a store that is available
    // at this moment. The button is hidden rather than left out, so its listener is attached
    // either way.
    _addShardsButton->setVisible(!noStoreEdition && AppConstants::storeAvailable());
    _addShardsButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        auto view = weak.lock();
        if (!view) return;
        // This scene is queued with its ids before the change to the store scene is asked for.
        bus().dispatchEventWith("updateSceneQueue", false,
                                engine::Value::object({{"sceneName", SceneConfig::CONFIRMATION_SCENE}, {"sceneData", view->_backData}}));
        bus().executeChangeSceneCommand(SceneConfig::IAP_SCENE, engine::Value::object({{"transition", false}}));
    });

    _confirmButton = engine::Button::create();
    _confirmButton->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    _confirmButton->setLabel(Text::byKey("BUTTON-CONFIRM"));
    place(find(false, {"confirmButton"}), _confirmButton, false);
    // Nothing is bought here. The view stays as it is until its owner answers with
    // purchaseSuccesful().
    _confirmButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(CONFIRM_PURCHASE);
    });

    _readyButton = engine::Button::create();
    _readyButton->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    _readyButton->setLabel(Text::byKey("BUTTON-READY"));
    // This button belongs to the celebration. purchaseSuccesful() hides it until the layout has
    // grown to full size.
    place(find(true, {"backButton"}), _readyButton, false);
    _readyButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->exit();
    });
}

void ConfirmationView::putPicture(bool celebration, std::shared_ptr<engine::DisplayObject> picture, std::string_view holder) {
    auto place = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(find(celebration, {"innerContainer", "previewContainer", holder}));
    if (!place || !picture) return;
    // What the holder had before, such as the layout's own sample picture, is removed and disposed
    // of, so the new picture stands alone.
    place->removeChildren(0, -1, true);
    place->addChild(picture);
}

void ConfirmationView::prepareHero(const ResourceItem& item) {
    if (_confirmation) _confirmation->setVisible(true);
    const auto& description = item.itemDescription();
    const bool skin = description->skinBehavior() != nullptr;
    // A hero being bought is its own hero when no hero id was passed. A skin can't stand in for
    // one, so its hero id then stays empty, and the hero's name is left blank below.
    const std::string heroId = _backData.get("heroTypeId").toTextOrNull().value_or(skin ? std::string() : _itemId);
    auto hero = describe(heroId);
    // One portrait for each layout, because a display object can have only one parent.
    for (const bool celebration : {false, true}) {
        auto holder = find(celebration, {"innerContainer", "previewContainer", "pictureContainer"});
        auto portrait = HeroPortrait::create(heroId, skin ? _itemId : std::string(), PICTURE_SCALE);
        // Bottom middle of the holder in whole pixels: 301 by 400 gives (150, 400). It is measured
        // before putPicture() empties the holder, which may change its size.
        if (holder) portrait->setPosition(std::trunc(holder->width() / 2), std::trunc(holder->height()));
        // Kept so that clean() can call each portrait's own clean().
        _portraits.push_back(portrait);
        putPicture(celebration, portrait, "pictureContainer");
    }
    setText(false, {"innerContainer", "textContainer", "name"}, description->name(), FontNames::MENU_REGULAR);
    if (auto name = textAt(find(false, {"innerContainer", "textContainer", "name"}))) name->setWordWrap(true);
    setText(false, {"innerContainer", "textContainer", "title"}, Text::byKey("UNLOCK-TITLE"), FontNames::MENU_TITLE);
    showPrice(item);
    setText(true, {"innerContainer", "title"}, Text::byKey("UNLOCKED-TITLE"), FontNames::MENU_TITLE);
    // For a skin this line carries the skin's name and "heroName" below the hero's. For a hero it
    // carries the hero's title, or nothing if the description has no hero behaviour.
    setText(true, {"innerContainer", "heroTitle"},
            skin ? description->name() : (hero && hero->heroBehavior() ? hero->heroBehavior()->heroTitle() : std::string()),
            FontNames::MENU_REGULAR);
    setText(true, {"innerContainer", "heroName"}, hero ? hero->name() : std::string(), FontNames::MENU_TITLE);
}

void ConfirmationView::prepareAura(const ResourceItem& item) {
    if (_confirmation) _confirmation->setVisible(true);
    const auto& description = item.itemDescription();
    setText(false, {"innerContainer", "textContainer", "name"}, description->longName(), FontNames::MENU_REGULAR);
    setText(false, {"innerContainer", "textContainer", "title"}, Text::byKey("UNLOCK-TITLE"), FontNames::MENU_TITLE);
    showPrice(item);
    // The aura's icon in the frame of its level, as the aura step shows it.
    const int level = AuraUpgradeManager::getAuraLevel(_itemId);
    auto& assets = GameAssetManager::instance();
    for (const bool celebration : {false, true}) {
        auto content = find(celebration, {"innerContainer", "previewContainer", "content"});
        auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(content);
        // A layout without this holder loses its picture only; the other layout is still filled.
        if (!holder) continue;
        holder->removeChildren(0, -1, true);
        const double side = std::max(1.0, content->width());
        // A level with no frame texture shows the icon alone.
        if (auto frame = assets.hasTexture("auraLevelFrame" + std::to_string(level))
                             ? engine::Image::create(assets.getTexture("auraLevelFrame" + std::to_string(level)))
                             : nullptr) {
            // Scaled to the holder's width: a side of 200 and a texture 100 wide give 2.
            frame->setScale(side / frame->texture()->width());
            holder->addChild(frame);
        }
        if (assets.hasTexture(description->genericView())) {
            auto icon = engine::Image::create(assets.getTexture(description->genericView()));
            // The pivot is taken before scaling, in the icon's own size, so the icon sits centred
            // at side / 2 whatever its scale.
            icon->setPivotX(icon->width() / 2);
            icon->setPivotY(icon->height() / 2);
            // The icon fills 70 percent of the side, within the frame: a side of 200 and a texture
            // 140 wide give 1. The lower bound of 1 keeps an empty texture from dividing by zero.
            icon->setScale(side * 0.7 / std::max(1.0, icon->texture()->width()));
            icon->setPosition(side / 2, side / 2);
            holder->addChild(icon);
        }
    }
    setText(true, {"innerContainer", "itemName"}, description->longName(), FontNames::MENU_TITLE);
    // Only the face is changed; the wording stays the layout's own.
    if (auto title = textAt(find(true, {"innerContainer", "title"}))) title->setFontName(std::string(FontNames::MENU_TITLE));
}

void ConfirmationView::showPrice(const ResourceItem& item) {
    const auto& purchase = item.itemDescription()->purchasableBehavior();
    // An item that has no purchase behaviour shows a price of 0.
    const double price = purchase ? purchase->getCostByTypeId(SHARDS) : 0;
    auto field = textAt(find(false, {"innerContainer", "textContainer", "priceContainer", "price"}));
    if (!field) return;
    field->setFontName(std::string(FontNames::MENU_NUMBERS));
    field->setColor(FontNames::COLOR_PINK_SHARDS);
    // The fraction is cut off, not rounded: 120.9 shows as "120".
    field->setText(std::to_string(static_cast<std::int64_t>(price)));
}

std::string ConfirmationView::priceShown() const {
    auto field = textAt(find(false, {"innerContainer", "textContainer", "priceContainer", "price"}));
    return field ? field->text() : std::string();
}

void ConfirmationView::refreshShards() {
    const ResourceManager* store = ResourceManager::instance();
    // Runs from createButtons() and at every change of resources. Without a store the balance
    // reads 0, and before the button exists the call does nothing.
    if (_shardsButton) _shardsButton->setLabel(std::to_string(store ? store->getResourceCountByTypeId(SHARDS) : 0));
}

std::string ConfirmationView::shardsShown() const { return _shardsButton ? _shardsButton->label() : std::string(); }

bool ConfirmationView::celebrating() const { return _celebration && _celebration->visible(); }

void ConfirmationView::purchaseSuccesful() {
    // Without a celebration layout the call has no effect, and the confirmation stays up.
    if (!_celebration) return;
    // The product is cut to a whole index: 0.5 times 3 sounds gives 1. Taking the minimum below
    // holds the index at 2 even if the draw were exactly 1.
    const auto pick = static_cast<std::size_t>(engine::UnseededRandom::next() * std::size(CELEBRATION_SOUNDS));
    engine::Value sound = engine::Value::object({{"name", CELEBRATION_SOUNDS[std::min(pick, std::size(CELEBRATION_SOUNDS) - 1)]},
                                                 {"sceneName", SceneConfig::COMMON},
                                                 {"duplicate", true}});
    // The volume goes along only if the account has a sound setting.
    if (const auto& transform = AccountCache::instance().soundsTransform()) sound.set("transform", transform->volume);
    SoundManager::instance().playSound(sound);

    if (_confirmation) _confirmation->setVisible(false);
    // The background stays in place and unscaled under the growing celebration.
    if (_celebration->numChildren() > 0) {
        // Child 0 is taken for the background. It moves to the bottom of the view itself, and
        // exit() later fades it on its own. Each call moves one child out, so this is meant to run
        // once per view.
        _background = _celebration->getChildAt(0);
        addChildAt(_background, 0);
    }
    const double centreX = LayoutHelper::getStageWidth() / 2.0;
    const double centreY = LayoutHelper::getStageHeight() / 2.0;
    // With pivot and position both at the stage centre the layout grows from the middle, and at
    // scale 1 it lies just where it lay before: a centre of (500, 300) cancels itself out.
    _celebration->setPivotX(centreX);
    _celebration->setPivotY(centreY);
    _celebration->setPosition(centreX, centreY);
    _celebration->setVisible(true);
    const auto& menu = JugglerController::instance().menu();
    // The rays start turning only now, so no time of their tween is spent while the layout is
    // hidden.
    if (_raysTween && menu) menu->add(_raysTween);
    _celebration->setScale(0);
    if (_readyButton) _readyButton->setVisible(false);
    auto popIn = engine::Tween::create(_celebration, POP_IN_SECONDS, engine::Transitions::EASE_OUT);
    popIn->scaleTo(1);
    // The player can go on only after the growth is over. The button is held weakly, so the tween
    // doesn't keep it alive past clean().
    popIn->onComplete([ready = std::weak_ptr<engine::Button>(_readyButton)] {
        if (auto button = ready.lock()) button->setVisible(true);
    });
    _tweens.push_back(popIn);
    // Without a juggler nothing would move the scale away from 0, so the layout is set to full
    // size at once.
    if (menu) menu->add(popIn);
    else _celebration->setScale(1);
}

void ConfirmationView::exit() {
    // Hidden first, so that a second press can't start the way out again during the animation.
    if (_readyButton) _readyButton->setVisible(false);
    const auto& menu = JugglerController::instance().menu();
    std::weak_ptr<ConfirmationView> weak = std::static_pointer_cast<ConfirmationView>(shared_from_this());
    // With nothing to animate or nothing to animate it, the view reports back straight away.
    if (!menu || !_celebration) {
        dispatchEventWith(GO_BACK);
        return;
    }
    // The background is no longer a child of the celebration, so it needs a fade of its own and
    // doesn't grow with the rest.
    if (_background) {
        auto fade = engine::Tween::create(_background, EXIT_FADE_SECONDS, engine::Transitions::EASE_OUT);
        fade->fadeTo(0);
        _tweens.push_back(fade);
        menu->add(fade);
    }
    auto grow = engine::Tween::create(_celebration, EXIT_SECONDS, engine::Transitions::EASE_OUT);
    grow->scaleTo(3);
    grow->fadeTo(0);
    // GO_BACK waits for the end of the growth, so the owner doesn't take the view down in the
    // middle of it.
    grow->onComplete([weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(GO_BACK);
    });
    _tweens.push_back(grow);
    menu->add(grow);
}

void ConfirmationView::updateToScreenRatio(bool) {
    for (const auto& container : {_confirmation, _celebration}) {
        if (!container) continue;
        container->setSize(LayoutHelper::getStageWidth(), LayoutHelper::getStageHeight());
        // The layout is worked out at once, so code that runs next reads the new sizes.
        container->validate();
    }
}

void ConfirmationView::clean() {
    if (const auto& menu = JugglerController::instance().menu()) {
        // The juggler holds the tweens too and would go on driving the layouts after the view has
        // let go of them. This has to come before the lists are cleared, as they are what names
        // the tweens to remove.
        if (_raysTween) menu->remove(_raysTween);
        for (const auto& tween : _tweens) menu->remove(tween);
    }
    _raysTween.reset();
    _tweens.clear();
    for (const auto& portrait : _portraits)
        if (auto hero = std::dynamic_pointer_cast<HeroPortrait>(portrait)) hero->clean();
    _portraits.clear();
    if (auto pictures = GameAssetManager::instance().assetManager(GameAssetManager::NOT_CACHED)) pictures->purge();
    if (_resourcesListener) bus().removeEventListener(_resourcesListener);
    // Tells the destructor that the listener is already gone.
    _resourcesListener = 0;
    if (_confirmation) {
        _confirmation->removeFromParent(true);
        _confirmation.reset();
    }
    BaseView::clean();
    _celebration.reset();
    _background.reset();
    _rays.reset();
    _closeButton.reset();
    _shardsButton.reset();
    _addShardsButton.reset();
    _confirmButton.reset();
    _readyButton.reset();
}

}  // namespace vortalis
