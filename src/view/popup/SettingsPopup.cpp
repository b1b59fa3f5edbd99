/*
 * Fills the settings skin with live controls and carries their changes into AccountCache,
 * SoundManager, the command bus and the hooks the application installs. initializeHandler() builds
 * the controls, mostly by swapping named placeholders in the skin, and each one is recorded in
 * _controls so that clean() can strip its listeners. Volume changes reach the cached transforms at
 * once, while saving waits for a mute change or closePopup(). The listeners added here hold the
 * popup weakly and check isLive(), so an event that arrives late does nothing.
 */
#include "view/popup/SettingsPopup.h"

#include <algorithm>
#include <cmath>

#include "config/AppConstants.h"
#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ToggleButton.h"
#include "events/CustomEventDispatcher.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/Debug.h"
#include "utils/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "utils/sounds/SoundObject.h"
#include "utils/ui/StickySlider.h"
#include "utils/ui/UiBuilder.h"
#include "view/base/BaseView.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

namespace {

constexpr std::string_view FROM_MAIN_MENU = "mainMenu";
constexpr std::string_view FROM_TUTORIAL = "tutorial";
constexpr std::string_view WIPE_GUEST_POPUP = "popup-whipeOutGuest";
const engine::Rectangle FILL_GRID{7, 7, 18, 2};
const engine::Rectangle FRAME_GRID{10, 10, 44, 4};

// Shared by all settings popups and kept between them. An empty function means that nothing was
// installed, so each use tests it before calling.
struct Hooks {
    std::function<void()> exit;
    std::function<void()> fullScreen;
    std::function<void(const std::string&)> submitLogs;
};
Hooks& hooks() {
    static Hooks installed;
    return installed;
}

// A missing texture gives a flat 32 by 16 quad in the fallback colour, so the control still has a
// size and can be seen. With a grid the picture is sliced in nine, which keeps its corners
// undistorted when a track is stretched; a null grid gives a plain image.
std::shared_ptr<engine::DisplayObject> picture(std::string_view id, const engine::Rectangle* grid,
                                               std::uint32_t fallback) {
    auto texture = GameAssetManager::instance().getTexture(id);
    if (!texture) return engine::Quad::create(32, 16, fallback);
    if (grid) return engine::Scale9Image::create(texture, *grid);
    return engine::Image::create(texture);
}

// A button without a label whose look is just its picture. The slider factories build thumbs and
// tracks from it.
std::shared_ptr<engine::Button> part(std::string_view id, const engine::Rectangle* grid, std::uint32_t fallback) {
    auto button = engine::Button::create();
    button->setStyleName("none");
    button->setHasLabelTextRenderer(false);
    button->setDefaultSkin(picture(id, grid, fallback));
    return button;
}

// The first node of that name under the container, searching depth first.
}  // namespace

void SettingsPopup::setApplicationExit(std::function<void()> exit) { hooks().exit = std::move(exit); }
void SettingsPopup::setFullScreenSwitch(std::function<void()> toggle) { hooks().fullScreen = std::move(toggle); }
void SettingsPopup::setLogSubmitter(std::function<void(const std::string&)> submit) {
    hooks().submitLogs = std::move(submit);
}

SettingsPopup::SettingsPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), std::move(data), std::string(LAYOUT)) {
    // Needed only by switchFullScreen(), which refits the scene along with the popup; it may be
    // null.
    _scene = _data.get("scene").native<BaseView>();
    // A snapshot taken at construction: onVolumeChange() changes the playing volume of just these
    // sounds.
    _music = SoundManager::instance().getSoundsByGroup("music");
}

// When "from" holds no text this is an empty string, which matches neither known origin and so
// takes the concede path in the quit label and in onQuitHandler().
std::string SettingsPopup::from() const { return _data.get("from").toTextOrNull().value_or(std::string()); }

// Adds the header alone and leaves out the base version; the other titles are text fields already
// in the skin, filled in by initializeHandler() and makeSlider().
void SettingsPopup::createTexts() {
    if (description() && description()->headerText()) addHeaderText(*description()->headerText());
}

// Turns a stored volume of 0 to 1 into a slider of whole steps from 0 to 100. The slider is
// returned even when the skin lacks the placeholder, so the three slider members are never null
// once initializeHandler() has set them.
std::shared_ptr<StickySlider> SettingsPopup::makeSlider(std::string_view placeholder, std::string_view titleName,
                                                        std::string_view titleKey, double volume) {
    auto slider = StickySlider::create();
    slider->setMinimum(0);
    slider->setMaximum(100);
    slider->setStep(1);
    slider->setTrackLayoutMode(engine::TrackLayoutMode::Split);
    slider->setThumbFactory([] { return part("sliderThumb", nullptr, 0xE8EEF6); });
    slider->setMinimumTrackFactory([] { return part("progressBarFill", &FILL_GRID, 0x2A8A20); });
    slider->setMaximumTrackFactory([] { return part("progressBarFrame", &FRAME_GRID, 0x1A2230); });
    // Rounded to the step: 0.456 becomes 45.6 and then 46, and the music minimum of 0.001 shows as
    // 0. It is set before the CHANGE listener is added, so opening the popup does not write the
    // rounded value back over the stored one.
    slider->setValue(std::round(volume * 100));
    if (auto spot = BasePopup::findDescendant(skin().get(), placeholder)) UiBuilder::replaceUiElement(spot, slider);
    if (auto title = std::dynamic_pointer_cast<engine::TextField>(BasePopup::findDescendant(skin().get(), titleName))) {
        title->setText(Text::byKey(titleKey));
        title->setTouchable(false);
    }
    std::weak_ptr<SettingsPopup> weak = std::static_pointer_cast<SettingsPopup>(shared_from_this());
    // Serves only to tell onVolumeChange() which slider moved. The slider holds the listener, so
    // the pointer is valid whenever the event fires, and a shared pointer would make the slider
    // own itself.
    const StickySlider* raw = slider.get();
    slider->addEventListener(engine::Event::CHANGE, [weak, raw] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onVolumeChange(raw);
    });
    _controls.push_back(slider);
    return slider;
}

// An empty textKey makes a button without a label, as for the back button. Like a slider, the
// button is returned and recorded even if its placeholder is not found.
std::shared_ptr<engine::Button> SettingsPopup::placeButton(std::string_view placeholder, std::string_view styleName,
                                                           std::string_view textKey) {
    auto button = engine::Button::create(textKey.empty() ? std::string() : Text::byKey(textKey));
    button->setStyleName(styleName);
    if (textKey.empty()) button->setHasLabelTextRenderer(false);
    if (auto spot = BasePopup::findDescendant(skin().get(), placeholder)) UiBuilder::replaceUiElement(spot, button, true, false);
    _controls.push_back(button);
    return button;
}

void SettingsPopup::initializeHandler() {
    BasePopup::initializeHandler();
    updateToScreenRatio();
    hideOnBackEvent();
    if (auto title = std::dynamic_pointer_cast<engine::TextField>(BasePopup::findDescendant(skin().get(), "titleTextField")))
        title->setText(Text::byKey("SETTINGS-TITLE"));

    auto& cache = AccountCache::instance();
    // A missing transform counts as full volume, so its slider starts at 100; onVolumeChange()
    // then has no cached transform to write to.
    const auto volumeOf = [](const std::shared_ptr<SoundTransform>& transform) {
        return transform ? transform->volume : 1.0;
    };
    _musicSlider = makeSlider("musicSlider", "musicTitle", "SETTINGS-MUSIC-TITLE", volumeOf(cache.musicTransform()));
    _soundSlider = makeSlider("soundSlider", "soundsTitle", "SETTINGS-SOUNDS-TITLE", volumeOf(cache.soundsTransform()));
    _voiceSlider =
        makeSlider("voiceOverSlider", "voiceoverTitle", "SETTINGS-VOICEOVER-TITLE", volumeOf(cache.voTransform()));

    const bool fromMainMenu = from() == FROM_MAIN_MENU;
    const bool steam = AppConstants::platform == AppConstants::PLATFORM_STEAM;
    // The label must follow the same cases as onQuitHandler(), or the button would promise
    // something else than it does. From the main menu it reads quit on Steam and log out
    // elsewhere; the tutorial and a match have their own texts whatever the platform.
    const std::string_view quitKey = fromMainMenu              ? (steam ? "BUTTON-QUIT" : "BUTTON-LOGOUT")
                                     : from() == FROM_TUTORIAL ? "BUTTON-EXIT-TUTORIAL"
                                                               : "BUTTON-CONCEDE-MATCH";
    _quitButton = placeButton("quitButton", "MENU_CLOSE_RED_SMALL_BUTTON", quitKey);
    _backButton = placeButton("cancelButton", "MENU_BACK_BUTTON", {});
    _okButton = placeButton("okButton", fromMainMenu ? "MENU_NEXT_BUTTON" : "MENU_NEXT_SMALL_BUTTON",
                            fromMainMenu ? "BUTTON-OK" : "BUTTON-RETURN-TO-GAME");
    std::weak_ptr<SettingsPopup> weak = std::static_pointer_cast<SettingsPopup>(shared_from_this());
    const auto on = [weak](const std::shared_ptr<engine::Button>& button, void (SettingsPopup::*action)()) {
        button->addEventListener(engine::Event::TRIGGERED, [weak, action] {
            if (auto popup = weak.lock(); popup && popup->isLive()) ((*popup).*action)();
        });
    };
    on(_quitButton, &SettingsPopup::onQuitHandler);
    // Both answer "ok"; registered as the popup's OK buttons, so whoever asks the popup for its
    // answers (the developers' report of its controls) finds them.
    registerOkButton(_okButton);
    registerOkButton(_backButton);

    _submitLogsButton = engine::Button::create(SUBMIT_LOGS_TEXT);
    _submitLogsButton->setStyleName("MENU_BIG_BUTTON");
    // Kept out of the automatic layout because layoutChildren() places it by hand at the bottom.
    // It is added to the popup itself, not to the skin, through the container's own addChild even
    // if a class in between overrides it.
    _submitLogsButton->setIncludeInLayout(false);
    engine::DisplayObjectContainer::addChild(_submitLogsButton);
    _controls.push_back(_submitLogsButton);
    armReleaseAction(_submitLogsButton, &SettingsPopup::submitLogs);
    const bool web = AppConstants::platform == AppConstants::PLATFORM_WEB;
    // In all other cases _fullScreenButton stays null, and layoutChildren() moves the log button
    // down into its place.
    if (fromMainMenu && (steam || web)) {
        _fullScreenButton = engine::Button::create(Text::byKey("BUTTON-FULL-SCREEN"));
        _fullScreenButton->setStyleName("MENU_BIG_BUTTON");
        _fullScreenButton->setIncludeInLayout(false);
        engine::DisplayObjectContainer::addChild(_fullScreenButton);
        _controls.push_back(_fullScreenButton);
        armReleaseAction(_fullScreenButton, &SettingsPopup::switchFullScreen);
    }

    _muteToggle = engine::ToggleButton::create(Text::byKey("BUTTON-MUTE-SOUND-SELECTED"));
    if (auto spot = BasePopup::findDescendant(skin().get(), "soundsCheck")) UiBuilder::replaceUiElement(spot, _muteToggle, true, false);
    _controls.push_back(_muteToggle);
    _muteToggle->addEventListener(engine::Event::CHANGE, [weak] {
        if (auto popup = weak.lock(); popup && popup->isLive()) popup->onMuteChange();
    });
    // Selecting it here mutes the sound and voice groups too, so all three share one state.
    _muteToggle->setSelected(SoundManager::instance().isMute("music"));
    // With the music not muted the toggle keeps its state and no CHANGE fires, so this call gives
    // the sliders their first look. It needs all three sliders and the toggle to exist.
    refreshMuteLook();
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

// Stacks the two extra buttons upwards from 14 above the bottom edge, centred. With a height of
// 640 and buttons 50 high, bottom is 626, full screen goes to y 576 and the log button to 516,
// leaving a gap of 10; without full screen the log button takes 576. Each button is validated
// first, as its width and height are used right after.
void SettingsPopup::layoutChildren() {
    BasePopup::layoutChildren();
    const double bottom = actualHeight() - 14;
    if (_fullScreenButton) {
        _fullScreenButton->validate();
        _fullScreenButton->setPosition(std::round((actualWidth() - _fullScreenButton->width()) / 2),
                                       bottom - _fullScreenButton->height());
    }
    if (_submitLogsButton) {
        _submitLogsButton->validate();
        const double above = _fullScreenButton ? _fullScreenButton->height() + 10 : 0;
        _submitLogsButton->setPosition(std::round((actualWidth() - _submitLogsButton->width()) / 2),
                                       bottom - above - _submitLogsButton->height());
    }
}

// Writes the new volume to the cached transform of the slider that moved, if there is one. A
// slider at 0 stores 0 for sounds and voice but 0.001 for music, and 50 stores 0.5 for each. Only
// music is also pushed to sounds already held here.
void SettingsPopup::onVolumeChange(const StickySlider* slider) {
    auto& cache = AccountCache::instance();
    const double value = slider->value() / 100;
    if (slider == _soundSlider.get()) {
        if (cache.soundsTransform()) cache.soundsTransform()->volume = value;
    } else if (slider == _voiceSlider.get()) {
        if (cache.voTransform()) cache.voTransform()->volume = value;
    } else if (slider == _musicSlider.get()) {
        const double volume = std::max(MIN_MUSIC_VOLUME, value);
        if (cache.musicTransform()) cache.musicTransform()->volume = volume;
        for (const auto& sound : _music) sound->volume(volume);
    }
}

void SettingsPopup::onMuteChange() {
    // The toggle is the single source of the state: all three groups get the same value, whatever
    // each had before. Unlike a volume change, this is saved at once.
    const std::string state = _muteToggle->isSelected() ? "mute_on" : "mute_off";
    for (std::string_view group : {"music", "sounds", "vo"})
        SoundManager::instance().mute(engine::Value::object({{"group", std::string(group)}, {"mute", state}}));
    refreshMuteLook();
    AccountCache::instance().forceFlushData();
}

// Brings label, opacity and sliders in line with the toggle and can be called again at will, since
// both states set every property. Muted, the minimum track takes the frame picture that the
// maximum track normally has, and the slider loses its thumb and its input. Slider values are not
// touched, so unmuting brings back the same volumes.
void SettingsPopup::refreshMuteLook() {
    const bool muted = _muteToggle->isSelected();
    _muteToggle->setLabel(Text::byKey(muted ? "BUTTON-MUTE-SOUND-UNSELECTED" : "BUTTON-MUTE-SOUND-SELECTED"));
    if (auto inner = BasePopup::findDescendant(skin().get(), "innerContainer")) inner->setAlpha(muted ? 0.5 : 1);
    for (const auto& slider : {_musicSlider, _soundSlider, _voiceSlider}) {
        slider->setTrackLayoutMode(muted ? engine::TrackLayoutMode::Single : engine::TrackLayoutMode::Split);
        slider->setMinimumTrackFactory(muted ? [] { return part("progressBarFrame", &FRAME_GRID, 0x1A2230); }
                                             : [] { return part("progressBarFill", &FILL_GRID, 0x2A8A20); });
        slider->setShowThumb(!muted);
        slider->setEnabled(!muted);
        slider->validate();
    }
}

void SettingsPopup::onQuitHandler() {
    const std::string origin = from();
    auto& bus = CustomEventDispatcher::instance();
    if (origin == FROM_MAIN_MENU) {
        // This path returns without closing the popup. If no exit hook is installed, a warning is
        // logged and the settings stay usable.
        if (AppConstants::platform == AppConstants::PLATFORM_STEAM) {
            if (hooks().exit)
                hooks().exit();
            else
                Debug::warning("Quit asked for, but the application gave the settings no way to exit.");
            return;
        }
        // A value of 1 means that logging out must be confirmed first; any other value logs out
        // and closes directly. logOut() sets it back to 0.
        if (AccountCache::instance().getServiceData("previousSession").toNumber() == 1) {
            // A second press while the question is open must not stack another one; the field is
            // emptied when the question closes.
            if (_wipeConfirmation) return;
            _wipeConfirmation = PopupFactory::createPopupByTypeId(WIPE_GUEST_POPUP, engine::Value::object());
            // Without a confirmation popup nothing is logged out, so the guest's data is never
            // dropped unasked.
            if (!_wipeConfirmation) return;
            std::weak_ptr<SettingsPopup> weak = std::static_pointer_cast<SettingsPopup>(shared_from_this());
            // This popup owns the confirmation, so the listener holds the popup weakly to avoid a
            // cycle.
            _wipeConfirmation->addEventListener(BasePopup::CLOSE, [weak](engine::Event& event) {
                auto popup = weak.lock();
                if (!popup || !popup->isLive()) return;
                // Emptied before the answer is looked at, so that after a refusal the quit button
                // can ask again.
                popup->_wipeConfirmation.reset();
                if (event.data().get(EXIT_BY).toText() != EXIT_BY_OK) return;
                popup->logOut();
                popup->closePopup();
            });
            PopUpManager::addPopUp(_wipeConfirmation, PopUpManager::TOP_POPUP_LAYER);
            return;
        }
        logOut();
        closePopup();
        return;
    }
    if (origin == FROM_TUTORIAL) {
        bus.executeCommand("skipTutorialCommand", engine::Value::object());
    } else {
        // Any origin other than the two known ones ends here, and is passed along so that the
        // command knows where the request came from.
        bus.executeCommand("concedeGameCommand", engine::Value::object({{"from", origin}}));
    }
    closePopup();
}

// The stored session, guest and e-mail entries are reset before the command runs, so whatever it
// reads from the cache no longer describes the old login. Saving is left to the closePopup() that
// both callers make next.
void SettingsPopup::logOut() {
    auto& cache = AccountCache::instance();
    cache.setServiceData("previousSession", 0);
    cache.setServiceData("guest", engine::Value(nullptr));
    cache.setServiceData("email", engine::Value(nullptr));
    CustomEventDispatcher::instance().executeCommand("logoutCommand", engine::Value::object());
}

void SettingsPopup::switchFullScreen() {
    if (hooks().fullScreen)
        hooks().fullScreen();
    else
        Debug::warning("Full screen asked for, but the application gave the settings no switch.");
    // Both are refitted after the switch because the screen ratio may have changed; this happens
    // even when no switch is installed.
    updateToScreenRatio();
    if (_scene) _scene->updateToScreenRatio();
}

void SettingsPopup::submitLogs() {
    // Null once a report was sent, because moving from a shared pointer empties it;
    // layoutChildren() makes the same test. The local copy below keeps the button alive until it
    // has been stripped and disposed.
    if (!_submitLogsButton) return;
    // Taken away first, so a popup sends one report at most.
    auto button = std::move(_submitLogsButton);
    // Removed from the list too, otherwise clean() would later work on a disposed button.
    std::erase(_controls, button);
    button->removeEventListeners();
    button->removeFromParent();
    button->dispose();
    if (hooks().submitLogs)
        hooks().submitLogs(Debug::dumpInfoToString());
    else
        Debug::warning("No server link to submit the logs through.");
}

// Off Steam this takes two stages: a press on the button puts a listener on the stage, and the
// first release seen there removes that listener and runs the action. The release need not be over
// the button, so sliding off does not cancel it.
void SettingsPopup::armReleaseAction(const std::shared_ptr<engine::Button>& button, void (SettingsPopup::*action)()) {
    std::weak_ptr<SettingsPopup> weak = std::static_pointer_cast<SettingsPopup>(shared_from_this());
    if (AppConstants::platform == AppConstants::PLATFORM_STEAM) {
        button->addEventListener(engine::Event::TRIGGERED, [weak, action] {
            if (auto popup = weak.lock(); popup && popup->isLive()) ((*popup).*action)();
        });
        return;
    }
    // Browsers allow full screen and uploads only inside the handler of a real mouse release.
    std::weak_ptr<engine::Button> weakButton = button;
    button->addEventListener(engine::TouchEvent::TOUCH, [weak, weakButton, action](engine::TouchEvent& event) {
        auto popup = weak.lock();
        auto pressed = weakButton.lock();
        if (!popup || !pressed || !popup->isLive() || !event.getTouch(*pressed, engine::TouchPhase::Began)) return;
        auto* stage = popup->stage();
        if (!stage) return;
        // Drops a listener left from an earlier press whose release never came, so that one
        // release cannot run two actions. The two armed buttons share this single slot, and the
        // latest press wins.
        popup->disarmRelease();
        // Remembered weakly, because disarmRelease() must reach the same stage even after the
        // popup has left it, without keeping the stage alive.
        popup->_releaseStage = stage->shared_from_this();
        popup->_releaseListener =
            stage->addEventListener(engine::TouchEvent::TOUCH, [weak, action](engine::TouchEvent& e) {
                auto owner = weak.lock();
                if (!owner || !owner->isLive()) return;
                bool released = false;
                // One event can carry several touches; the end of any of them counts as the
                // release.
                for (const auto& touch : e.touches()) released = released || touch.phase == engine::TouchPhase::Ended;
                if (!released) return;
                // Disarmed before the action, so the next release on the stage does not run it
                // again.
                owner->disarmRelease();
                ((*owner).*action)();
            });
    });
}

// Does nothing when no listener is armed or the stage is gone, so callers need not check first.
void SettingsPopup::disarmRelease() {
    if (auto stage = _releaseStage.lock()) stage->removeEventListener(_releaseListener);
    _releaseStage.reset();
    _releaseListener = 0;
}

void SettingsPopup::closePopup() {
    // Slider changes live only in the cache until this flush. A popup that is no longer live skips
    // it but still goes through the base close.
    if (isLive()) AccountCache::instance().forceFlushData();
    BasePopup::closePopup();
}

void SettingsPopup::clean() {
    // The release listener sits on the stage and not on a control, so the loop below would not
    // remove it.
    disarmRelease();
    // Listeners go before the references are dropped, since a control held elsewhere could outlive
    // the list and still call back.
    for (const auto& control : _controls) control->removeEventListeners();
    _controls.clear();
    _music.clear();
    _scene.reset();
    BasePopup::clean();
}

}  // namespace vortalis
