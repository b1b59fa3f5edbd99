#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "view/base/BaseView.h"
#include "view/mainMenu/MenuKeyNavigation.h"
#include "view/preparation/PreparationGate.h"

namespace engine {
class Button;
class DisplayObject;
class KeyboardEvent;
class LayoutGroup;
class Quad;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

class AuraPanel;
class ChampionPanel;
class GameConfig;
class HeroMasteryView;
class HeroPortrait;
class PotionPanel;
class TrialOpponentsPanel;
class TwoLabelsButton;

// The preparation screen "preparationScene", built from the layout "prepScreen": the hero grid,
// skin list and the chosen hero in the hero phases; the aura strip, the aura's detail and the
// potion slots in the aura phases; the summary and the prepare-match text while waiting. It
// shows the phase its controller gives it, keeps ready, purchase and the locked message in step
// with the current choice (PreparationGate), and passes its panels' choices on.
//
// Events raised on the view (not bubbling), for its controller: "CHAMPION_CHANGE" (hero type
// id), "SKIN_CHANGE" (skin type id or null), "AURA_CHANGE" ({typeId, count}), "POTIONS_CHANGE"
// (list of potion type ids), "TRIAL_OPPONENT_CHANGE" ({aiTypeId, levelId, trialId}), "BUY_HERO" / "BUY_SKIN" ({heroTypeId, skinTypeId, transition
// false}), "BUY_AURA" ({auraTypeId: the chosen aura, or from the upgrade button its next level;
// transition false}), "INFO" and "SOFT_CURRENCY" ({selectedItem}) and "BACK" (Escape or the window's back
// key: the same step as the back button, once per press).
//
// Keyboard: Tab and the arrows walk the phase's tiles, rows and slots, then ready and back;
// Enter or Space presses the focused one.
class PreparationView : public BaseView {
public:
    static constexpr std::string_view LAYOUT_ID = "prepScreen";
    static constexpr std::string_view BUY_HERO = "BUY_HERO";
    static constexpr std::string_view BUY_SKIN = "BUY_SKIN";
    static constexpr std::string_view BUY_AURA = "BUY_AURA";
    static constexpr std::string_view INFO = "INFO";
    static constexpr std::string_view SOFT_CURRENCY = "SOFT_CURRENCY";
    static constexpr std::string_view BACK = "BACK";
    static constexpr std::string_view CHAMPION_CHANGE = "CHAMPION_CHANGE";
    static constexpr std::string_view SKIN_CHANGE = "SKIN_CHANGE";
    static constexpr std::string_view AURA_CHANGE = "AURA_CHANGE";
    static constexpr std::string_view POTIONS_CHANGE = "POTIONS_CHANGE";
    static constexpr std::string_view TRIAL_OPPONENT_CHANGE = "TRIAL_OPPONENT_CHANGE";
    static constexpr double PREPARE_MATCH_SECONDS = 18;
    static constexpr double FADE_ALPHA = 0.7;
    static constexpr double TRIAL_INFO_MARGIN = 24;

    PreparationView();
    ~PreparationView() override;

    void createView(const std::shared_ptr<GameConfig>& config);
    // Selects the hero, then the aura, then the potions, each raising its change event.
    void defaultVales(std::string_view heroTypeId, std::optional<std::string> auraTypeId,
                      const std::vector<std::string>& potions = {});
    void cacheDefaultPositions(int sidekickType) { (void)sidekickType; }
    void changeDisplay(std::string_view phase, int sidekickType = 2, bool firstDisplay = false);
    void startPrepareMessage();
    void stopPrepareMessage();
    void hidePopups();

    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    const std::shared_ptr<engine::Button>& readyButton() const { return _readyButton; }
    const std::shared_ptr<engine::Button>& backButton() const { return _backButton; }
    const std::shared_ptr<TwoLabelsButton>& purchaseButton() const { return _purchaseButton; }
    // Buys the chosen aura's next level ahead of its uses ("BUY_AURA" with the next aura).
    const std::shared_ptr<TwoLabelsButton>& upgradeButton() const { return _upgradeButton; }
    // "SOFT_CURRENCY" (the shards store) and "INFO" (the hero card), each with the hero panel's
    // choice; shown only where the edition has store screens.
    const std::shared_ptr<engine::Button>& addShardsButton() const { return _addShardsButton; }
    const std::shared_ptr<engine::Button>& infoButton() const { return _infoButton; }
    // {selectedItem: {heroTypeId, skinTypeId, transition false, hideSkins true}} of the hero panel.
    engine::Value selectedItem() const;
    // The chosen hero as it stands large, in a trial the chosen opponent (none before the first).
    std::shared_ptr<HeroPortrait> heroPicture() const;
    const std::string& phase() const { return _phase; }
    const PreparationGate::Decision& decision() const { return _decision; }
    std::string lockedMessage() const;
    std::string prepareMessage() const;
    std::string shardsShown() const;
    std::string titleShown() const;

    const std::shared_ptr<engine::LayoutGroup>& rootContainer() const { return _root; }
    const std::shared_ptr<ChampionPanel>& championPanel() const { return _championPanel; }
    const std::shared_ptr<AuraPanel>& auraPanel() const { return _auraPanel; }
    const std::shared_ptr<PotionPanel>& potionPanel() const { return _potionPanel; }
    const std::shared_ptr<HeroMasteryView>& masteryView() const { return _masteryView; }
    const std::shared_ptr<TrialOpponentsPanel>& opponentsPanel() const { return _opponentsPanel; }
    // The trial texts on show: the name (upper case) and the description.
    std::string trialNameShown() const;
    std::string trialDescriptionShown() const;
    const MenuKeyNavigation& keys() const { return _keys; }
    // Whether a named element of the layout is on show.
    bool shows(std::string_view name) const;

private:
    std::shared_ptr<engine::DisplayObject> node(std::string_view name) const;
    void setShown(std::string_view name, bool shown);
    void heroRule();
    // The current hero's trial: its id into the game data and its texts on show.
    void showTrialInfo();
    void showTrialTexts(const std::string& name, const std::string& description);
    void showOpponents();
    void showMastery(const std::string& heroTypeId);
    void auraRule(const engine::Value& aura);
    void showUpgrade(const std::optional<std::string>& nextAura, std::int32_t level);
    void applyGate(const std::shared_ptr<ResourceDescription>& description, std::string_view buyEvent,
                   engine::Value buyData);
    void refreshShards();
    void refreshKeys();
    void onKeyDownHandler(engine::KeyboardEvent& event);
    void attachStage();

    std::shared_ptr<GameConfig> _config;
    std::shared_ptr<engine::LayoutGroup> _root;
    std::shared_ptr<engine::DisplayObject> _backdrop;
    std::shared_ptr<ChampionPanel> _championPanel;
    std::shared_ptr<AuraPanel> _auraPanel;
    std::shared_ptr<PotionPanel> _potionPanel;
    std::shared_ptr<HeroMasteryView> _masteryView;
    std::shared_ptr<TrialOpponentsPanel> _opponentsPanel;
    std::shared_ptr<engine::Button> _readyButton;
    std::shared_ptr<engine::Button> _backButton;
    std::shared_ptr<engine::Button> _shardsButton;
    std::shared_ptr<TwoLabelsButton> _purchaseButton;
    std::shared_ptr<TwoLabelsButton> _upgradeButton;
    std::shared_ptr<engine::Button> _addShardsButton;
    std::shared_ptr<engine::Button> _infoButton;
    std::string _upgradeTo;
    std::shared_ptr<engine::TextField> _lockedMessage;
    std::shared_ptr<engine::TextField> _prepareMessage;
    std::shared_ptr<engine::TextField> _title;
    std::shared_ptr<engine::Quad> _fade;
    std::shared_ptr<engine::Tween> _prepareTween;
    std::shared_ptr<double> _prepareValue = std::make_shared<double>(0);
    std::string _phase;
    std::string _buyEvent;
    engine::Value _buyData;
    PreparationGate::Decision _decision;
    MenuKeyNavigation _keys;
    engine::EventDispatcher* _stage = nullptr;
    engine::ListenerId _keyDown = 0;
    engine::ListenerId _keyUp = 0;
    engine::ListenerId _stageListener = 0;
    std::vector<engine::ListenerId> _busListeners;
    bool _backHeld = false;
};

}  // namespace vortalis
