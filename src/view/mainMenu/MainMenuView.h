#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/display/Rectangle.h"
#include "view/common/DailyRewardProgressContainer.h"
#include "view/base/BaseView.h"
#include "view/mainMenu/MenuKeyNavigation.h"

namespace engine {
class Button;
class DisplayObject;
class DisplayObjectContainer;
class LayoutGroup;
class TextInput;
class TextField;
}  // namespace engine

namespace vortalis {

class TwoLabelsButton;

// The hub screen, built from the layout "mainMenu" of group "mainMenuScene": the player card
// (name, level badge, experience bar), the player's rank under it, the column of six buttons that lead to the play, quests,
// leaderboards, friends, shop and chat screens (the friends and chat ones count friends online
// and unread messages), the button of the how-to-play guide, the settings button of the
// desktop-store edition, the hidden social-connect button and the daily-chest panels.
//
// Every resize builds the whole screen anew from the current state and goes on listening; the
// counters are the only parts that follow changes while the screen is up.
class MainMenuView : public BaseView {
public:
    static constexpr std::string_view LAYOUT_ID = "mainMenu";
    static constexpr std::string_view SCENE_GROUP = "mainMenuScene";
    static constexpr double MENU_BUTTON_WIDTH = 300;
    static constexpr double LOGO_WIDE_SHRINK = 0.28;
    static constexpr double MAX_PROGRESS_WIDTH = 195;
    static constexpr double MAX_PROGRESS_HEIGHT = 28;
    static constexpr std::uint32_t PROGRESS_COLOR = 0x3FCB4A;
    static constexpr double PROGRESS_INSET = 3;
    // The bar's art has rounded ends 7 units wide.
    static constexpr double PROGRESS_MIN_DRAWN = 14;
    static constexpr engine::Rectangle PROGRESS_FRAME_GRID{10, 10, 44, 4};
    static constexpr engine::Rectangle PROGRESS_FILL_GRID{7, 7, 18, 2};
    // The level's card frame stands this far out around the player card; the backing under it
    // stays inside the frame's rounded rim.
    static constexpr double CARD_FRAME_OUTSET_X = 10;
    static constexpr double CARD_FRAME_OUTSET_Y = 4;
    static constexpr double CARD_FRAME_RIM = 4;
    static constexpr std::uint32_t CARD_BACKING_COLOR = 0x0C0E16;
    static constexpr double CARD_BACKING_ALPHA = 0.6;

    // What the player card shows of the player's experience, read at every build of the view.
    struct PlayerCard {
        std::int32_t level = 1;
        double progress = 0;
        std::string progressDescription = "0 / 0";
    };
    void setPlayerCardSource(std::function<PlayerCard()> source) { _playerCardSource = std::move(source); }

    // The daily-reward calendar as the small daily panel shows it, read at every build.
    struct DailyCalendar {
        bool active = false;  // today's reward is not the chest (and there is a calendar)
        std::int32_t current = -1;
        bool chestOpened = false;
        std::string chestSkinPicture;  // the raw picture of the skin the chest holds
    };
    void setDailyCalendarSource(std::function<DailyCalendar()> source) { _dailyCalendarSource = std::move(source); }
    // The small daily panel, shown while the calendar is active.
    bool showsDailyPanel() const;

    // The player's standing on the ranked ladder, read at every build; no badge hides the card.
    struct RankCard {
        std::shared_ptr<engine::DisplayObjectContainer> badge;
        std::string tierName;
        std::int32_t points = 0;
    };
    void setRankCardSource(std::function<RankCard()> source) { _rankCardSource = std::move(source); }

    static constexpr double BIG_PANEL_SLIDE_TIME = 0.2;
    static constexpr double PANEL_BACK_ALPHA = 0.85;
    static constexpr double CHEST_PICTURE_WIDTH = 320;
    static constexpr double CHEST_PICTURE_HEIGHT = 240;
    // The big panel with the chest and its skin slides up over the screen from the bottom edge
    // on the menu clock; pressing the small panel again, or the big one's top or bottom strip,
    // slides it back down. A press during a slide stops it and starts the other from where the
    // press says (in: from the bottom edge).
    void forceShowBigDailyPopup();
    void hideBigDailyPopup();
    // Up (or on its way up) since the last slide began.
    bool bigDailyPanelUp() const { return _bigPanelUp; }
    const std::shared_ptr<engine::Button>& dailyShowArrow() const { return _showArrow; }
    const std::shared_ptr<engine::Button>& dailyOpenArea() const { return _openBigArea; }
    const std::shared_ptr<engine::Button>& dailyCloseArea() const { return _closeBigArea; }
    // The two strips of the big panel that slide it down: top, then bottom.
    const std::vector<std::shared_ptr<engine::Button>>& bigPanelCloseAreas() const { return _bigCloseAreas; }

    void createView();
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;

    // Sends a rename to the server and answers through exactly one of the two callbacks; the
    // default sends "ChangeUsername" to the master server.
    using RenameRequest =
        std::function<void(const std::string& name, std::function<void()> onSuccess, std::function<void()> onFail)>;
    static void setRenameRequest(RenameRequest request);

    // The name editor over the player card: the dim layer on the default popup layer, the input
    // in place of the name. Confirming (Enter or the confirm button) shows the new name at once
    // and sends it; the dim layer cancels.
    void openNameEditor();
    void confirmNameEdit();
    void closeNameEditor();
    bool nameEditorOpen() const { return _editorOpen; }
    void onCancelAfterDim(engine::Event& event) override;
    void onConfirmAfterDim(engine::Event& event) override;
    const std::shared_ptr<engine::Button>& editButton() const { return _editButton; }
    const std::shared_ptr<engine::TextInput>& nameInput() const { return _nameInput; }

    void addFBConnectButton();
    void removeFBConnectButton();

    const std::shared_ptr<engine::LayoutGroup>& tree() const { return _tree; }
    // The six menu buttons in column order (play, quests, rank, friends, store, chat).
    const std::vector<std::shared_ptr<engine::Button>>& menuButtons() const { return _menuButtons; }
    const std::shared_ptr<TwoLabelsButton>& friendsButton() const { return _friendsButton; }
    const std::shared_ptr<TwoLabelsButton>& chatButton() const { return _chatButton; }
    const std::shared_ptr<engine::Button>& settingsButton() const { return _settingsButton; }
    // Opens the how-to-play guide.
    const std::shared_ptr<engine::Button>& howToPlayButton() const { return _howToPlayButton; }
    const std::shared_ptr<engine::Button>& fbButton() const { return _fbButton; }
    std::shared_ptr<engine::TextField> userNameText() const;
    std::shared_ptr<engine::DisplayObject> logo() const;
    const MenuKeyNavigation& keys() const { return _keys; }

    // A node of the built layout by its path of names; null (and a warning) when it lacks one.
    std::shared_ptr<engine::DisplayObject> node(std::initializer_list<std::string_view> path) const;

private:
    void buildPlayerCard();
    void buildNameEdit();
    void buildLevelBadge();
    void buildCardFrame(std::int32_t level);
    std::shared_ptr<engine::Button> placeMenuButton(std::string_view name, std::shared_ptr<engine::Button> button,
                                                    std::string_view styleName, std::string_view labelKey,
                                                    std::string_view sceneName, bool keepOwnSize);
    std::shared_ptr<TwoLabelsButton> placeCounterButton(std::string_view name, std::string_view styleName,
                                                        std::string_view labelKey, std::string_view sceneName,
                                                        std::string_view iconWith, std::string_view iconWithout,
                                                        bool keepOwnSize);
    void scaleLogo();
    void buildSettingsButton();
    void buildHowToPlayButton();
    void buildDailyPanels();
    void buildSmallDailyPanel(engine::DisplayObjectContainer& small, const DailyCalendar& calendar);
    void buildBigDailyPanel(engine::DisplayObjectContainer& small, const DailyCalendar& calendar);
    void buildRankCard();
    void buildFBConnectButton();
    void updateFriendsCounter();
    void updateChatCounter();
    void teardown();
    void attachKeys();

    std::shared_ptr<engine::LayoutGroup> _tree;
    std::vector<std::shared_ptr<engine::Button>> _menuButtons;
    std::shared_ptr<TwoLabelsButton> _friendsButton;
    std::shared_ptr<TwoLabelsButton> _chatButton;
    std::shared_ptr<engine::Button> _settingsButton;
    std::shared_ptr<engine::Button> _howToPlayButton;
    std::shared_ptr<engine::Button> _fbButton;
    std::shared_ptr<engine::Button> _editButton;
    std::shared_ptr<engine::TextInput> _nameInput;
    std::string _oldName;
    bool _editorOpen = false;
    bool _fbButtonWanted = false;
    engine::ListenerId _unreadListener = 0;
    engine::ListenerId _statusListener = 0;
    engine::ListenerId _stageListener = 0;
    MenuKeyNavigation _keys;
    std::function<PlayerCard()> _playerCardSource;
    std::function<DailyCalendar()> _dailyCalendarSource;
    std::function<RankCard()> _rankCardSource;
    std::shared_ptr<engine::Button> _showArrow;
    std::shared_ptr<engine::Button> _hideArrow;
    std::shared_ptr<engine::Button> _openBigArea;
    std::shared_ptr<engine::Button> _closeBigArea;
    std::vector<std::shared_ptr<engine::Button>> _bigCloseAreas;
    std::shared_ptr<engine::DisplayObject> _bigPanel;
    std::shared_ptr<engine::DisplayObject> _smallPanelBack;
    std::optional<DailyRewardProgressContainer> _dailyProgress;
    bool _bigPanelUp = false;
};

}  // namespace vortalis
