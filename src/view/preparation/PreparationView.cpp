/*
 * Runs the screen on which a hero, an aura, potions and a trial opponent are chosen before a
 * battle. createView builds the layout tree, the panels and the buttons; changeDisplay then
 * selects which nodes a phase shows. A panel's choice is passed on as an event of the view, and
 * hero, skin and aura choices also run through heroRule or auraRule into applyGate, which sets the
 * ready and purchase buttons and the locked message. The methods share _phase, so it has to be set
 * before the rules run, and clean releases what createView and the stage hooks set up.
 */
#include "view/preparation/PreparationView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "config/AppConstants.h"
#include "config/FontNames.h"
#include "config/GameConfig.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "events/CustomEventDispatcher.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/TrialManager.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/common/TwoLabelsButton.h"
#include "view/preparation/AuraPanel.h"
#include "view/preparation/ChampionPanel.h"
#include "view/preparation/HeroMasteryView.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/PotionPanel.h"
#include "view/preparation/TrialOpponentsPanel.h"
#include "view/preparation/SpellTipPages.h"

namespace vortalis {

namespace {

// The phases, by their names.
constexpr std::string_view HERO = "PHASE_HERO";
constexpr std::string_view SIDEKICK = "PHASE_SIDEKICK";
constexpr std::string_view WAIT = "PHASE_WAIT";
constexpr std::string_view TRIAL_HERO = "PHASE_TRIAL_HERO";
constexpr std::string_view TRIAL_AURA = "PHASE_TRIAL_AURA";
constexpr std::string_view TRIAL_OPPONENT = "PHASE_TRIAL_OPPONENT";

// An empty id gives null without asking the store, which the rules treat as no choice at all.
std::shared_ptr<ResourceDescription> describe(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
}

std::shared_ptr<engine::DisplayObjectContainer> containerOf(const std::shared_ptr<engine::DisplayObject>& object) {
    return std::dynamic_pointer_cast<engine::DisplayObjectContainer>(object);
}

// Looks up a named text inside a group. A missing group, a group that is no container, a missing
// child and a child of another type all end as null, so callers have one result to test.
template <class T>
std::shared_ptr<T> textIn(const std::shared_ptr<engine::DisplayObject>& group, std::string_view name) {
    auto holder = containerOf(group);
    return std::dynamic_pointer_cast<T>(holder ? holder->getChildByName(name) : nullptr);
}

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

}  // namespace

PreparationView::PreparationView() = default;

PreparationView::~PreparationView() {
    // These apply when the view goes away without clean; after clean _stage is null and nothing is
    // removed twice. The key listeners capture a raw this, so they must not outlive the view.
    if (_stage && _keyDown) _stage->removeEventListener(_keyDown);
    if (_stage && _keyUp) _stage->removeEventListener(_keyUp);
}

// Looks the node up afresh on each call, so it also finds a control that has taken a placeholder's
// name, and it gives null before createView and after clean.
std::shared_ptr<engine::DisplayObject> PreparationView::node(std::string_view name) const {
    return _root ? _root->getChildByName(name) : nullptr;
}

void PreparationView::setShown(std::string_view name, bool shown) {
    if (auto found = node(name)) found->setVisible(shown);
}

bool PreparationView::shows(std::string_view name) const {
    auto found = node(name);
    return found && found->visible();
}

void PreparationView::createView(const std::shared_ptr<GameConfig>& config) {
    _config = config;
    // The group shot of the heroes, dimmed well down, behind everything: the chosen hero stands
    // in front of it and must stand out.
    if (auto picture = GameAssetManager::instance().getTexture("splashArtGroupShot")) {
        auto backdrop = engine::Image::create(picture);
        backdrop->setAlpha(0.15);
        backdrop->setTouchable(false);
        _backdrop = backdrop;
        addChild(_backdrop);
    }
    // If the layout cannot be built, the method stops here and the panels and buttons stay null.
    // That is why the other methods test their pointers before use.
    _root = buildLayoutTree(LAYOUT_ID, {}, "the preparation screen");
    if (!_root) return;
    addChild(_root);
    const engine::Value layout = GameAssetManager::instance().getJson(LAYOUT_ID);
    const engine::Value& data = config->gameData();
    auto auraDetail = containerOf(node("auraDetail"));
    auto setup = containerOf(node("setup"));

    // The path leads to the first entry (index 0) of the aura list in the layout data; AuraPanel
    // receives that definition as the template for its rows.
    const engine::Value auraItem = UiBuilder::findItemDefinition(
        layout, {engine::Value("auraDetail"), engine::Value("listContainer"), engine::Value("auraList"), engine::Value(0.0)});
    _auraPanel = std::make_shared<AuraPanel>(auraDetail, setup, true, true, auraItem);
    _potionPanel = std::make_shared<PotionPanel>(auraDetail);
    const engine::Value skin = data.get(GameConfig::SKIN);
    _championPanel = std::make_shared<ChampionPanel>(
        _root, setup, layout, skin.isString() ? std::optional<std::string>(skin.toText()) : std::nullopt,
        data.get(GameConfig::TRIAL).toBoolean());

    // The view owns the panels and buttons, and their listeners hold a weak pointer to the view,
    // since a shared one would form a cycle that keeps both alive. shared_from_this needs an
    // owning shared_ptr, so createView cannot be called from the constructor.
    std::weak_ptr<PreparationView> weak = std::static_pointer_cast<PreparationView>(shared_from_this());
    // The panels' choices go on to the controller first, then the screen follows them.
    _championPanel->addEventListener(ChampionPanel::CHAMPION_CHANGE, [weak](engine::Event& event) {
        auto view = weak.lock();
        if (!view) return;
        view->dispatchEventWith(CHAMPION_CHANGE, false, event.data());
        view->heroRule();
    });
    _championPanel->addEventListener(ChampionPanel::SKIN_CHANGE, [weak](engine::Event& event) {
        auto view = weak.lock();
        if (!view) return;
        view->dispatchEventWith(SKIN_CHANGE, false, event.data());
        view->heroRule();
    });
    _auraPanel->addEventListener(AuraPanel::AURA_CHANGE, [weak](engine::Event& event) {
        auto view = weak.lock();
        if (!view) return;
        view->dispatchEventWith(AURA_CHANGE, false, event.data());
        view->auraRule(event.data());
    });
    // Potions play no part in the gate, so the choice is just passed on and no rule runs after it.
    _potionPanel->addEventListener(PotionPanel::POTIONS_CHANGE, [weak](engine::Event& event) {
        if (auto view = weak.lock()) view->dispatchEventWith(POTIONS_CHANGE, false, event.data());
    });
    _opponentsPanel = TrialOpponentsPanel::create(_root);
    // The trial id is read from the game data when the event arrives, not when the listener is
    // made, because showTrialInfo changes it as the player moves between heroes. The texts switch
    // from the trial's own to those of the chosen level.
    _opponentsPanel->addEventListener(TrialOpponentsPanel::TRIAL_OPPONENT_CHANGE, [weak](engine::Event& event) {
        auto view = weak.lock();
        if (!view || !view->_config) return;
        const auto& panel = *view->_opponentsPanel;
        view->showTrialTexts(Text::byKey(panel.currentLevelName()), Text::byKey(panel.currentLevelDescription()));
        view->dispatchEventWith(TRIAL_OPPONENT_CHANGE, false,
                                engine::Value::object({{"aiTypeId", event.data()},
                                                       {"levelId", panel.currentLevel()},
                                                       {"trialId", DataUtils::safeValue(view->_config->gameData(), GameConfig::TRIAL_ID)}}));
    });

    if (auto detail = node("heroDetail")) {
        detail->setTouchable(false);
        _masteryView = std::make_shared<HeroMasteryView>(containerOf(detail));
        _masteryView->setVisible(false);
    }
    // The quad goes in at index 0, behind the group's other children, and multiplies what lies
    // beneath it. Grey 0xAA is 170 of 255, so a white backdrop of 255 comes out at 170 and other
    // colours keep about two thirds of their brightness. A group without a size still gets a quad
    // of 1 by 1.
    if (auto spell = containerOf(node("spell"))) {
        auto grey = engine::Quad::create(std::max(1.0, spell->width()), std::max(1.0, spell->height()), 0xAAAAAA);
        grey->setBlendMode(engine::BlendMode::of(engine::BlendMode::Kind::Multiply));
        spell->addChildAt(grey, 0);
    }

    _readyButton = engine::Button::create();
    _readyButton->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    _readyButton->setLabel(Text::byKey(data.get(GameConfig::TRIAL).toBoolean() ? "BUTTON-FIGHT" : "BUTTON-READY"));
    if (auto place = node("button")) UiBuilder::replaceUiElement(place, _readyButton);
    _backButton = engine::Button::create();
    _backButton->setStyleName(ThemeNames::MENU_BACK_BUTTON);
    if (auto place = node("backButton")) UiBuilder::replaceUiElement(place, _backButton, true, false);
    _shardsButton = engine::Button::create();
    _shardsButton->setTouchable(false);
    if (GameAssetManager::instance().hasTexture("iconShards"))
        _shardsButton->setDefaultIcon(engine::Image::create(GameAssetManager::instance().getTexture("iconShards")));
    if (auto place = node("shardsButton")) UiBuilder::replaceUiElement(place, _shardsButton);
    // The bus is a shared instance that outlives the view, so the listener ids are kept for clean
    // to remove. Should an event arrive after the view is gone, the weak pointer makes it do
    // nothing.
    _busListeners.push_back(bus().addEventListener(InterfaceEvent::RESOURCES_CHANGE, [weak] {
        if (auto view = weak.lock()) view->refreshShards();
    }));
    _busListeners.push_back(bus().addEventListener(std::string(PreparationGate::SHARDS) + std::string(InterfaceEvent::UPDATE), [weak] {
        if (auto view = weak.lock()) view->refreshShards();
    }));
    _addShardsButton = engine::Button::create();
    _addShardsButton->setStyleName(ThemeNames::ADD_SOFT_CURRENCY);
    if (auto place = node("addShards")) UiBuilder::replaceUiElement(place, _addShardsButton);
    _addShardsButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(SOFT_CURRENCY, false, view->selectedItem());
    });
    _infoButton = engine::Button::create();
    _infoButton->setStyleName(ThemeNames::INFO_BUTTON_SMALL);
    _infoButton->setLabel(Text::byKey("BUTTON-INFO"));
    if (auto place = node("infoButton")) UiBuilder::replaceUiElement(place, _infoButton);
    if (data.get(GameConfig::TRIAL).toBoolean())
        if (auto anchors = std::dynamic_pointer_cast<engine::AnchorLayoutData>(_infoButton->layoutData())) {
            // In a trial the button is centred. NaN takes the right anchor away first, so that it
            // does not compete with the horizontal centre.
            anchors->setRight(std::numeric_limits<double>::quiet_NaN());
            anchors->setHorizontalCenter(0);
        }
    _infoButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto view = weak.lock()) view->dispatchEventWith(INFO, false, view->selectedItem());
    });

    _purchaseButton = TwoLabelsButton::create();
    _purchaseButton->setStyleName(ThemeNames::PURCHASE_BUTTON);
    _purchaseButton->setLabel2(Text::byKey("BUTTON-UNLOCK"));
    _purchaseButton->setVisible(false);
    if (auto place = node("purchase")) UiBuilder::replaceUiElement(place, _purchaseButton);
    // The button has no fixed meaning: applyGate stores the event and its data for the item on
    // show, and an empty _buyEvent means there is nothing to buy.
    _purchaseButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        auto view = weak.lock();
        if (view && !view->_buyEvent.empty()) view->dispatchEventWith(view->_buyEvent, false, view->_buyData);
    });
    _upgradeButton = TwoLabelsButton::create();
    _upgradeButton->setStyleName(ThemeNames::PURCHASE_BUTTON);
    _upgradeButton->setVisible(false);
    if (auto place = node("levelUp")) UiBuilder::replaceUiElement(place, _upgradeButton);
    // An upgrade is sent as an ordinary aura purchase, but for the next aura stored by
    // showUpgrade, not for the one selected in the list.
    _upgradeButton->addEventListener(engine::Event::TRIGGERED, [weak] {
        auto view = weak.lock();
        if (view && !view->_upgradeTo.empty())
            view->dispatchEventWith(BUY_AURA, false,
                                    engine::Value::object({{"auraTypeId", view->_upgradeTo}, {"transition", false}}));
    });
    _lockedMessage = textIn<engine::TextField>(node("lockedMessage"), "message");
    if (auto locked = node("lockedMessage")) {
        locked->setTouchable(false);
        locked->setVisible(false);
    }
    if (_lockedMessage) {
        _lockedMessage->setHorizontalAlign(engine::HorizontalAlign::Right);
        _lockedMessage->setVerticalAlign(engine::VerticalAlign::Center);
        _lockedMessage->setWordWrap(true);
    }
    _prepareMessage = textIn<engine::TextField>(node("message"), "message");
    _title = textIn<engine::TextField>(node("title"), "title");
    // The light face loses its thin strokes at these sizes: every text names its face.
    if (_lockedMessage) _lockedMessage->setFontName(std::string(FontNames::MENU_REGULAR));
    for (const auto& heading : {_prepareMessage, _title, textIn<engine::TextField>(node("trialHeroInfo"), "name")})
        if (heading) heading->setFontName(std::string(FontNames::MENU_TITLE));
    if (auto description = textIn<engine::TextField>(node("trialHeroInfo"), "desc")) {
        description->setFontName(std::string(FontNames::MENU_REGULAR));
        description->setWordWrap(true);
    }

    // The fade takes the index of the aura detail and so pushes it one place up: whatever stood
    // below the detail is darkened, the detail itself is not. Without an aura detail the quad is
    // never added to the tree.
    _fade = engine::Quad::create(LayoutHelper::getStageWidth(), LayoutHelper::getStageHeight(), 0x000000);
    _fade->setAlpha(FADE_ALPHA);
    _fade->setTouchable(false);
    if (auraDetail) _root->addChildAt(_fade, _root->getChildIndex(auraDetail.get()));
    // The shards label and the sizes are set before the stage hook, so the key handling starts on
    // a screen that is already filled and measured.
    refreshShards();
    updateToScreenRatio();
    attachStage();
}

// Each part is left as it is when its input is absent: an empty hero id or an unset aura changes
// nothing. The potions differ, since an empty list deselects all the slots.
void PreparationView::defaultVales(std::string_view heroTypeId, std::optional<std::string> auraTypeId,
                                   const std::vector<std::string>& potions) {
    if (_championPanel && !heroTypeId.empty()) _championPanel->defaultValue(heroTypeId);
    if (_auraPanel && auraTypeId) _auraPanel->defaultValue(*auraTypeId);
    if (_potionPanel) _potionPanel->defaultValue(potions);
}

void PreparationView::changeDisplay(std::string_view phase, int, bool) {
    // Stored before anything else because heroRule, auraRule, applyGate and showUpgrade read
    // _phase, not the argument. An unknown phase is stored and logged too, but the return below
    // leaves the screen as it was.
    _phase = std::string(phase);
    Debug::log("changeDisplay " + _phase);
    const bool known = phase == HERO || phase == TRIAL_HERO || phase == SIDEKICK || phase == TRIAL_AURA || phase == WAIT ||
                       phase == TRIAL_OPPONENT;
    if (!_root || !known) return;
    const bool heroPhase = phase == HERO || phase == TRIAL_HERO;
    const bool auraPhase = phase == SIDEKICK || phase == TRIAL_AURA;
    setShown("hero", heroPhase);
    setShown("heroListGradient", heroPhase);
    // The locked state here may be that of an earlier choice; heroRule, called further down for
    // the hero phases, works it out again and sets this list once more.
    setShown("skinList", phase == HERO && !(_championPanel && _championPanel->lockedChampionView()));
    setShown("heroDetail", phase == HERO);
    setShown("auraDetail", auraPhase);
    if (_fade) _fade->setVisible(auraPhase);
    setShown("heroContainer", phase != TRIAL_OPPONENT);
    setShown("opponentContainer", phase == TRIAL_OPPONENT);
    setShown("trialOpponentList", phase == TRIAL_OPPONENT);
    setShown("spell", phase == WAIT);
    setShown("setup", phase == WAIT);
    setShown("message", phase == WAIT);
    setShown("trialHeroInfo", phase == TRIAL_HERO || phase == TRIAL_OPPONENT);
    // The title is hidden while waiting, where the "message" node shows the progress text instead.
    // Its text is still set below, to the champion wording, but titleShown returns an empty string
    // for a hidden title.
    setShown("title", phase != WAIT);
    // The shards store and the hero card are store screens: where the edition has none, the
    // buttons that lead there stay hidden rather than lead nowhere.
    const bool storeOpens = AppConstants::storeAvailable();
    const bool shardsStoreEdition =
        AppConstants::platform != AppConstants::PLATFORM_STEAM && AppConstants::platform != AppConstants::PLATFORM_WEB;
    if (_addShardsButton) _addShardsButton->setVisible(storeOpens && shardsStoreEdition);
    if (_infoButton) _infoButton->setVisible(storeOpens && heroPhase);
    if (_title)
        _title->setText(Text::byKey(auraPhase                  ? "INFO-CHOOSE-AURA"
                                    : phase == TRIAL_OPPONENT ? "INFO-CHOOSE-OPPONENT"
                                                              : "INFO-CHOOSE-CHAMPION"));
    if (_backButton) _backButton->setVisible(true);
    if (_shardsButton) _shardsButton->setVisible(true);
    // Hidden for each phase first; in the aura phases auraRule below brings it back if the current
    // aura has a next one for sale.
    if (_upgradeButton) _upgradeButton->setVisible(false);
    if (heroPhase) heroRule();
    if (auraPhase && _auraPanel) auraRule(_auraPanel->currentRecord());
    // This has to stand before the showTrialInfo call below. For a finished trial that call
    // changes the label to "BUTTON-PLAY-TRIAL-AGAIN", and in the reverse order the plain label
    // would overwrite it.
    if (phase == TRIAL_HERO || phase == TRIAL_AURA || phase == TRIAL_OPPONENT) {
        if (_readyButton)
            _readyButton->setLabel(Text::byKey(phase == TRIAL_HERO ? "BUTTON-PLAY-TRIAL"
                                               : phase == TRIAL_AURA ? "BUTTON-READY"
                                                                     : "BUTTON-FIGHT"));
    }
    // Again, or for the first time, by the trial of the hero on show.
    if (phase == TRIAL_HERO) showTrialInfo();
    if (phase == TRIAL_HERO || phase == TRIAL_OPPONENT) {
        // The texts stand at the right edge beside the hero, at the left edge while the
        // opponent stands large on the right.
        auto info = std::dynamic_pointer_cast<engine::Control>(node("trialHeroInfo"));
        // One side is anchored and the other released. With both set, the block would be tied to
        // the two edges at once when the phase changes from hero to opponent.
        if (auto anchors = info ? std::dynamic_pointer_cast<engine::AnchorLayoutData>(info->layoutData()) : nullptr) {
            constexpr double NONE = std::numeric_limits<double>::quiet_NaN();  // no anchor
            anchors->setLeft(phase == TRIAL_OPPONENT ? TRIAL_INFO_MARGIN : NONE);
            anchors->setRight(phase == TRIAL_OPPONENT ? NONE : 0);
        }
    }
    // Runs before the ready button is decided below, so that the trial's current opponent has been
    // handed to the panel by the time the game data is asked for an opponent id.
    if (phase == TRIAL_OPPONENT) showOpponents();
    // A trial's opponent comes from its levels: without one, ready has no battle to start.
    if (phase == TRIAL_OPPONENT && _readyButton && _config)
        _readyButton->setVisible(DataUtils::safeValue(_config->gameData(), GameConfig::AI_TYPE_ID).isString());
    // The layout is brought up to date before the buttons are collected, so the key handling works
    // on the rows and places of the new phase.
    _root->validate();
    refreshKeys();
}

// Settles the gate for the current hero and skin in order: no known hero passes with nothing to
// buy, a locked hero offers its own purchase, and a skin is looked at once the hero is available.
// A locked skin on a locked hero therefore leads to the hero's price first.
void PreparationView::heroRule() {
    if (!_championPanel) return;
    const std::string hero = _championPanel->currentChampionId();
    auto heroDescription = describe(hero);
    if (!heroDescription) {
        applyGate(nullptr, {}, {});
    } else if (!PreparationGate::isAvailable(*heroDescription)) {
        // The locked look is set before the skin list is decided at the end of the method, which
        // reads it back from the panel.
        _championPanel->setLockedChampionView(true);
        if (_masteryView) _masteryView->setVisible(false);
        applyGate(heroDescription, BUY_HERO,
                  engine::Value::object({{"heroTypeId", hero}, {"skinTypeId", nullptr}, {"transition", false}}));
    } else {
        _championPanel->setLockedChampionView(false);
        showMastery(hero);
        const auto skin = _championPanel->currentSkinId();
        auto skinDescription = skin ? describe(*skin) : nullptr;
        if (skinDescription && !PreparationGate::isAvailable(*skinDescription)) {
            applyGate(skinDescription, BUY_SKIN,
                      engine::Value::object({{"heroTypeId", hero}, {"skinTypeId", *skin}, {"transition", false}}));
        } else {
            // A null description means nothing stands in the way: the decision is ready, and with
            // empty buy data the purchase button has no event left from the previous choice.
            applyGate(nullptr, {}, {});
        }
    }
    // The skin list follows the locked look only while the hero phase shows.
    setShown("skinList", _phase == HERO && !_championPanel->lockedChampionView());
    if (_phase == TRIAL_HERO) showTrialInfo();
}

// Besides the texts this writes the hero's trial id into the shared game data, or null for a hero
// without a trial. showOpponents and the opponent event read it from there, so it must run before
// the opponent phase. Outside a trial game it changes nothing.
void PreparationView::showTrialInfo() {
    if (!_config || !_championPanel || !DataUtils::booleanValue(_config->gameData(), GameConfig::TRIAL, false)) return;
    const auto trial = TrialManager::findTrialForHero(_championPanel->currentChampionId());
    _config->gameData().set(std::string(GameConfig::TRIAL_ID), trial ? engine::Value(*trial) : engine::Value(nullptr));
    showTrialTexts(trial ? TrialManager::getTrialName(*trial) : std::string(),
                   trial ? TrialManager::getTrialDescription(*trial) : std::string());
    if (_readyButton && _phase == TRIAL_HERO)
        _readyButton->setLabel(
            Text::byKey(trial && TrialManager::isTrialComplete(*trial) ? "BUTTON-PLAY-TRIAL-AGAIN" : "BUTTON-PLAY-TRIAL"));
}

void PreparationView::showTrialTexts(const std::string& name, const std::string& description) {
    auto nameText = textIn<engine::TextField>(node("trialHeroInfo"), "name");
    auto descriptionText = textIn<engine::TextField>(node("trialHeroInfo"), "desc");
    std::string upper = name;
    // Letters are raised byte by byte. The unsigned char parameter matters, because toupper is
    // undefined for negative values, which bytes above 127 can be as plain char.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (nameText) nameText->setText(upper);
    if (descriptionText) {
        descriptionText->setText(description);
        // The description hangs 30 below the name, measured after the name's text is set, as a
        // longer name may take more height. A name at y 40 with height 50 puts the description at
        // 120.
        if (nameText) descriptionText->setY(nameText->y() + nameText->height() + 30);
    }
}

// The panel has to be filled for the trial before an opponent can be selected in it. A trial id
// that is null becomes an empty string, and without a current level or an opponent for it no
// default is chosen.
void PreparationView::showOpponents() {
    if (!_opponentsPanel || !_config) return;
    const std::string trial = DataUtils::safeValue(_config->gameData(), GameConfig::TRIAL_ID).toTextOrNull().value_or("");
    _opponentsPanel->updateOpponents(trial);
    const auto level = TrialManager::getTrialCurrentLevel(trial);
    const auto opponent = level ? TrialManager::getTrialLevelOpponent(trial, *level) : std::nullopt;
    if (opponent) _opponentsPanel->defaultValue(*opponent);
}

std::string PreparationView::trialNameShown() const {
    auto text = textIn<engine::TextField>(node("trialHeroInfo"), "name");
    return text ? text->text() : std::string();
}

std::string PreparationView::trialDescriptionShown() const {
    auto text = textIn<engine::TextField>(node("trialHeroInfo"), "desc");
    return text ? text->text() : std::string();
}

void PreparationView::showMastery(const std::string& heroTypeId) {
    if (!_masteryView) return;
    // Only a hero the player holds has a mastery to show.
    ResourceManager* store = ResourceManager::instance();
    // Stricter than the gate: a hero that is available to everyone but has a count of 0 passes
    // isAvailable, yet has no item to read a level from, so the mastery view stays hidden.
    const bool held = store && store->getResourceCountByTypeId(heroTypeId) > 0;
    const auto item = held ? store->getResourceItemByTypeId(heroTypeId) : nullptr;
    const auto& hero = item ? item->heroComponent() : nullptr;
    if (hero) _masteryView->updateValues(hero->level, hero->xpProgress());
    _masteryView->setVisible(hero != nullptr);
}

// The record may be something other than an object, or lack a "typeId"; both count as no aura,
// which is ready and has no upgrade. The upgrade is worked out whether or not the aura itself is
// locked.
void PreparationView::auraRule(const engine::Value& aura) {
    const engine::Value typeId = aura.isObject() ? aura.get("typeId") : engine::Value();
    auto description = typeId.isString() ? describe(typeId.toText()) : nullptr;
    if (!description || PreparationGate::isAvailable(*description))
        applyGate(nullptr, {}, {});
    else
        applyGate(description, BUY_AURA, engine::Value::object({{"auraTypeId", typeId}, {"transition", false}}));
    // The current level goes along because the label names the level after it.
    showUpgrade(description ? AuraPanel::upgradeOf(description->typeId()) : std::nullopt,
                description ? AuraUpgradeManager::getAuraLevel(description->typeId()) : 0);
}

void PreparationView::showUpgrade(const std::optional<std::string>& nextAura, std::int32_t level) {
    // Stored even when the button stays hidden, and emptied when there is no next aura, so the
    // button's listener cannot send the upgrade of an aura chosen earlier.
    _upgradeTo = nextAura.value_or(std::string());
    if (!_upgradeButton) return;
    // The button belongs to the aura phases: another phase's rule never shows it.
    const bool auraPhase = _phase == SIDEKICK || _phase == TRIAL_AURA;
    auto next = nextAura ? describe(*nextAura) : nullptr;
    const auto& purchase = next ? next->purchasableBehavior() : nullptr;
    // The next aura has to be for sale; one without a purchase entry hides the button, and its
    // labels keep their old text.
    _upgradeButton->setVisible(auraPhase && purchase != nullptr);
    if (!purchase) return;
    // The cast to a whole number keeps decimals off the label: a cost of 250 reads "250", where
    // to_string on a double would give "250.000000". An aura at level 2 is offered as level 3.
    _upgradeButton->setLabel(std::to_string(static_cast<std::int64_t>(purchase->getCostByTypeId(PreparationGate::SHARDS))));
    _upgradeButton->setLabel2(Text::byKey("AURA-LABEL-UPGRADE-TO", engine::Value::object({{"value", static_cast<double>(level + 1)}})));
}

// Turns a description into a decision and puts it on the buttons. A null description is the way to
// say that nothing has to be bought.
void PreparationView::applyGate(const std::shared_ptr<ResourceDescription>& description, std::string_view buyEvent,
                                engine::Value buyData) {
    // A screen between phases (waiting) keeps its buttons as the controller set them.
    if (_phase == WAIT) return;
    _decision = PreparationGate::decide(description);
    // The event is kept just for a real purchase, so a locked or ready item leaves it empty and
    // the purchase button's listener sends nothing.
    _buyEvent = _decision.purchase ? std::string(buyEvent) : std::string();
    _buyData = std::move(buyData);
    if (_readyButton) _readyButton->setVisible(_decision.ready);
    if (_purchaseButton) {
        _purchaseButton->setVisible(_decision.purchase);
        _purchaseButton->setLabel(std::to_string(_decision.price));
    }
    if (_lockedMessage) _lockedMessage->setText(_decision.lockedMessage);
    setShown("lockedMessage", !_decision.lockedMessage.empty());
    // If the button with the key focus has just been hidden, or none has it, the list is rebuilt;
    // otherwise the focus is left where the player put it.
    if (!_keys.focused() || !_keys.focused()->visible()) refreshKeys();
}

void PreparationView::startPrepareMessage() {
    // A second start drops the running tween first, or two tweens would drive the same value.
    stopPrepareMessage();
    *_prepareValue = 0;
    // The tween holds this function, so value and text are captured weakly and a tick after the
    // view is gone does nothing. The number is rounded down: 42.7 shows as 42.
    auto show = [weak = std::weak_ptr<double>(_prepareValue), text = std::weak_ptr<engine::TextField>(_prepareMessage)] {
        auto value = weak.lock();
        auto field = text.lock();
        if (value && field)
            field->setText(Text::byKey("INFO-PREPARE-MATCH", engine::Value::object({{"value", std::floor(*value)}})));
    };
    // Shown once by hand, so the text starts at 0 before the first tick, and also when there is no
    // juggler to run the tween.
    show();
    const auto& menu = JugglerController::instance().menu();
    if (!menu) return;
    _prepareTween = engine::Tween::create(PREPARE_MATCH_SECONDS, engine::Transitions::EASE_OUT);
    // The count stops at 99, not 100. With the ease-out curve it runs fast at first and slows
    // towards the end.
    _prepareTween->animate(std::weak_ptr<double>(_prepareValue), 99);
    _prepareTween->onUpdate(show);
    // Read once at the start: a game with a server config changes to the connecting text when the
    // count ends, others stay at 99.
    const bool challenge = _config && !DataUtils::safeValue(_config->gameData(), GameConfig::SERVER_CONFIG).isNullish();
    _prepareTween->onComplete([challenge, text = std::weak_ptr<engine::TextField>(_prepareMessage)] {
        if (auto field = text.lock(); field && challenge) field->setText(Text::byKey("INFO-CONNECTING-MATCH"));
    });
    menu->add(_prepareTween);
}

void PreparationView::stopPrepareMessage() {
    // Removing the tween skips its completion, so the message keeps the last number shown.
    if (!_prepareTween) return;
    if (const auto& menu = JugglerController::instance().menu()) menu->remove(_prepareTween);
    _prepareTween.reset();
}

void PreparationView::hidePopups() {
    if (_championPanel) _championPanel->hidePopups();
}

// Asks the panel for a new picture rather than handing out the one on screen; null when the panel
// is missing.
std::shared_ptr<HeroPortrait> PreparationView::heroPicture() const {
    // A trial's battle is the opponent's: the loading screen shows who the player goes to meet.
    if (_config && DataUtils::booleanValue(_config->gameData(), GameConfig::TRIAL, false))
        return _opponentsPanel ? _opponentsPanel->newOpponentImage() : nullptr;
    return _championPanel ? _championPanel->newChampionImage() : nullptr;
}

// Shared payload of the info and add-shards buttons. A hero without a chosen skin sends null for
// the skin, and before the panel exists the hero id is an empty string.
engine::Value PreparationView::selectedItem() const {
    const std::string hero = _championPanel ? _championPanel->currentChampionId() : std::string();
    const auto skin = _championPanel ? _championPanel->currentSkinId() : std::nullopt;
    return engine::Value::object({{"selectedItem", engine::Value::object({{"heroTypeId", hero},
                                                                          {"skinTypeId", skin ? engine::Value(*skin) : engine::Value(nullptr)},
                                                                          {"transition", false},
                                                                          {"hideSkins", true}})}});
}

// The text can remain set on a hidden node, so visibility is tested first and a message that is
// not shown reads as empty.
std::string PreparationView::lockedMessage() const { return shows("lockedMessage") && _lockedMessage ? _lockedMessage->text() : std::string(); }
std::string PreparationView::prepareMessage() const { return _prepareMessage ? _prepareMessage->text() : std::string(); }
std::string PreparationView::shardsShown() const { return _shardsButton ? _shardsButton->label() : std::string(); }
std::string PreparationView::titleShown() const { return shows("title") && _title ? _title->text() : std::string(); }

void PreparationView::refreshShards() {
    const ResourceManager* store = ResourceManager::instance();
    if (_shardsButton) _shardsButton->setLabel(std::to_string(store ? store->getResourceCountByTypeId(PreparationGate::SHARDS) : 0));
}

void PreparationView::updateToScreenRatio(bool) {
    const double width = LayoutHelper::getStageWidth();
    const double height = LayoutHelper::getStageHeight();
    if (_root) {
        // The aura detail is sized on its own as well as the root, since it covers the full stage.
        _root->setSize(width, height);
        if (auto detail = std::dynamic_pointer_cast<engine::LayoutGroup>(node("auraDetail"))) detail->setSize(width, height);
    }
    if (_fade) {
        _fade->setWidth(width);
        _fade->setHeight(height);
    }
    if (auto image = std::dynamic_pointer_cast<engine::Image>(_backdrop)) {
        // The larger ratio wins, so the picture covers the stage and may overhang in one
        // direction. A 1600 by 900 stage with a 1000 by 1000 texture gives max(1.6, 0.9) = 1.6, a
        // picture of 1600 by 1600. The texture's own size is used because it does not change with
        // the scale, so repeated calls do not add up.
        const double cover = std::max(width / image->texture()->width(), height / image->texture()->height());
        image->setScale(cover);
    }
    if (_root) _root->validate();
}

// Rebuilds the full list of buttons for the keys: first the rows of the current phase, then the
// common buttons. Nothing happens before the view is on a stage. Hidden buttons are passed along
// as well, since visibility is not tested here.
void PreparationView::refreshKeys() {
    if (!_stage || !_root) return;
    std::vector<std::shared_ptr<engine::Button>> buttons;
    auto add = [&buttons](const std::vector<std::shared_ptr<engine::DisplayObject>>& rows) {
        // Rows that are not buttons are left out, as the cast gives null for them.
        for (const auto& row : rows)
            if (auto button = std::dynamic_pointer_cast<engine::Button>(row)) buttons.push_back(button);
    };
    if ((_phase == HERO || _phase == TRIAL_HERO) && _championPanel) {
        add(_championPanel->heroRenderers());
        if (_phase == HERO && shows("skinList")) add(_championPanel->skinRenderers());
    }
    if ((_phase == SIDEKICK || _phase == TRIAL_AURA) && _auraPanel) {
        add(_auraPanel->rowRenderers());
        if (_potionPanel)
            for (const auto& slot : _potionPanel->slots()) buttons.push_back(slot);
    }
    if (_phase == TRIAL_OPPONENT && _opponentsPanel) add(_opponentsPanel->rowRenderers());
    if (_phase == WAIT && _championPanel && _championPanel->spellTips()) {
        buttons.push_back(_championPanel->spellTips()->leftArrow());
        buttons.push_back(_championPanel->spellTips()->rightArrow());
    }
    // In the screen's order: the upgrade stands left of ready (or purchase, in the same place).
    for (const auto& button : {std::static_pointer_cast<engine::Button>(_upgradeButton), _readyButton,
                               std::static_pointer_cast<engine::Button>(_purchaseButton), _backButton})
        if (button) buttons.push_back(button);
    _keys.setButtons(std::move(buttons));
}

void PreparationView::attachStage() {
    // The work waits for a stage, because the key events come from it. The callback returns early
    // if clean has already dropped the root.
    whenOnStage(*this, _stageListener, [this](engine::Stage& onStage) {
        if (!_root) return;
        _stage = &onStage;
        _keys.attach(onStage, _root);
        _keyDown = onStage.addEventListener(engine::KeyboardEvent::KEY_DOWN,
                                            [this](engine::Event& event) { onKeyDownHandler(static_cast<engine::KeyboardEvent&>(event)); });
        // Releasing either back key ends the hold that onKeyDownHandler started, so the next press
        // counts again.
        _keyUp = onStage.addEventListener(engine::KeyboardEvent::KEY_UP, [this](engine::Event& event) {
            const auto code = static_cast<engine::KeyboardEvent&>(event).keyCode();
            if (code == engine::KeyCode::ESCAPE || code == engine::KeyCode::BACK) _backHeld = false;
        });
        refreshKeys();
    });
}

void PreparationView::onKeyDownHandler(engine::KeyboardEvent& event) {
    if (event.keyCode() != engine::KeyCode::ESCAPE && event.keyCode() != engine::KeyCode::BACK) return;
    // A popup on top took the key (the back keys close it first).
    if (event.isDefaultPrevented()) return;
    // A held key may send several key-down events; _backHeld lets the first one through and stops
    // the rest until the key-up. A hidden back button also switches the keys off, and such a press
    // does not count as held.
    if (_backHeld || !_backButton || !_backButton->visible()) return;
    _backHeld = true;
    dispatchEventWith(BACK);
}

// Undoes the setup from the outside in: running work and listeners first, then the panels, then
// the base view, and last the pointers. The panels are cleaned while they and the tree still
// exist.
void PreparationView::clean() {
    stopPrepareMessage();
    _keys.clean();
    // The listeners go while _stage is still known. Clearing the ids and the pointer afterwards
    // keeps a second clean or the destructor from removing them again, and makes refreshKeys
    // return at once.
    if (_stage && _keyDown) _stage->removeEventListener(_keyDown);
    if (_stage && _keyUp) _stage->removeEventListener(_keyUp);
    _keyDown = _keyUp = 0;
    _stage = nullptr;
    if (_stageListener) removeEventListener(_stageListener);
    _stageListener = 0;
    // These ids belong to the shared bus, so dropping the view's own listeners would not take them
    // away.
    for (const auto id : _busListeners) bus().removeEventListener(id);
    _busListeners.clear();
    if (_championPanel) _championPanel->clean();
    if (_auraPanel) _auraPanel->clean();
    if (_potionPanel) _potionPanel->clean();
    if (_opponentsPanel) _opponentsPanel->clean();
    BaseView::clean();
    // With the pointers gone, late calls such as refreshShards or applyGate pass their null tests
    // and touch nothing on the old screen.
    _championPanel.reset();
    _auraPanel.reset();
    _potionPanel.reset();
    _opponentsPanel.reset();
    _masteryView.reset();
    _readyButton.reset();
    _backButton.reset();
    _shardsButton.reset();
    _purchaseButton.reset();
    _upgradeButton.reset();
    _addShardsButton.reset();
    _infoButton.reset();
    _root.reset();
    _backdrop.reset();
    _fade.reset();
    _config.reset();
}

}  // namespace vortalis
