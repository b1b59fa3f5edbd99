#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "view/popup/BasePopup.h"

namespace engine {
class Button;
class Slider;
class ToggleButton;
}  // namespace engine

namespace vortalis {

class BaseView;
class SoundObject;
class StickySlider;

// The settings ("settings", layout "settingsPopup"): music, sound and voice volumes, one mute
// for all sound, a way out that depends on where it was opened ("from": "mainMenu" logs out or,
// on the desktop-store edition, quits; "tutorial" leaves the tutorial; anything else concedes),
// full screen on the desktop-store and web editions from the main menu, and a one-time
// diagnostic report. It closes on the back event and saves the player state on every close.
//
// The volumes change live: sound and voice to value / 100; music to at least 0.001 (never
// silent by the slider), applied at once to the music that plays. A guest's log-out first asks
// through "popup-whipeOutGuest" on "topPopupLayer" and goes on only on "ok".
class SettingsPopup : public BasePopup {
public:
    static constexpr std::string_view LAYOUT = "settingsPopup";
    static constexpr double MIN_MUSIC_VOLUME = 0.001;
    static constexpr std::string_view SUBMIT_LOGS_TEXT = "Submit Logs";

    // What the platform does for the popup; each is installed by the application core or the
    // server link, and a missing one makes its control do nothing but say so in the log.
    static void setApplicationExit(std::function<void()> exit);
    static void setFullScreenSwitch(std::function<void()> toggle);
    static void setLogSubmitter(std::function<void(const std::string& report)> submit);

    SettingsPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

    void closePopup() override;
    void clean() override;

    const std::shared_ptr<engine::ToggleButton>& muteToggle() const { return _muteToggle; }
    const std::shared_ptr<StickySlider>& musicSlider() const { return _musicSlider; }
    const std::shared_ptr<StickySlider>& soundSlider() const { return _soundSlider; }
    const std::shared_ptr<StickySlider>& voiceSlider() const { return _voiceSlider; }
    const std::shared_ptr<engine::Button>& quitButton() const { return _quitButton; }
    const std::shared_ptr<engine::Button>& backButton() const { return _backButton; }
    const std::shared_ptr<engine::Button>& okButton() const { return _okButton; }
    const std::shared_ptr<engine::Button>& submitLogsButton() const { return _submitLogsButton; }
    const std::shared_ptr<engine::Button>& fullScreenButton() const { return _fullScreenButton; }
    // The guest-wipe confirmation while it is open.
    const std::shared_ptr<BasePopup>& wipeConfirmation() const { return _wipeConfirmation; }

protected:
    void createButtons() override {}
    void createTexts() override;
    void initializeHandler() override;
    void layoutChildren() override;

private:
    std::string from() const;
    std::shared_ptr<StickySlider> makeSlider(std::string_view placeholder, std::string_view titleName,
                                             std::string_view titleKey, double volume);
    std::shared_ptr<engine::Button> placeButton(std::string_view placeholder, std::string_view styleName,
                                                std::string_view textKey);
    void onVolumeChange(const StickySlider* slider);
    void onMuteChange();
    void refreshMuteLook();
    void onQuitHandler();
    void logOut();
    void switchFullScreen();
    void submitLogs();
    // Runs the action on the desktop-store edition at the trigger, elsewhere on the next release
    // anywhere after a press that began on the button.
    void armReleaseAction(const std::shared_ptr<engine::Button>& button, void (SettingsPopup::*action)());
    void disarmRelease();

    std::shared_ptr<BaseView> _scene;
    std::vector<std::shared_ptr<SoundObject>> _music;
    std::shared_ptr<engine::ToggleButton> _muteToggle;
    std::shared_ptr<StickySlider> _musicSlider, _soundSlider, _voiceSlider;
    std::shared_ptr<engine::Button> _quitButton, _backButton, _okButton, _submitLogsButton, _fullScreenButton;
    std::vector<std::shared_ptr<engine::DisplayObject>> _controls;
    std::shared_ptr<BasePopup> _wipeConfirmation;
    std::weak_ptr<engine::DisplayObject> _releaseStage;
    engine::ListenerId _releaseListener = 0;
};

}  // namespace vortalis
