#include "view/popup/MerchantFacePopup.h"

#include <cmath>

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/DataUtils.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

MerchantFacePopup::CurrentLevel& currentLevel() {
    static MerchantFacePopup::CurrentLevel level;
    return level;
}

std::shared_ptr<engine::TextField> whiteText(double width, double height, double size, const std::string& text) {
    engine::TextFormat format;
    format.font = "OpenSans-Regular";
    format.size = size;
    format.color = 0xFFFFFF;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    auto field = engine::TextField::create(width, height, text, format);
    field->setTouchable(false);
    return field;
}

}  // namespace

void MerchantFacePopup::setCurrentLevel(CurrentLevel level) { currentLevel() = std::move(level); }

MerchantFacePopup::MerchantFacePopup(const engine::Value& data) {
    const bool shortTutorial = DataUtils::safeValue(data, "shortTutorial", false).toBoolean();
    const std::string levelTypeId = DataUtils::safeValue(data, "levelTypeId", "").toText();
    if (shortTutorial) {
        _variant = Variant::Short;
        _headerKey = "tut-shortTutorialCompleteHeader";
        _bodyKey = "tut-shortTutorialCompleteBody";
    } else if (levelTypeId == LAST_TUTORIAL_LEVEL) {
        _variant = Variant::Complete;
        _headerKey = "tut-tutorialCompleteHeader";
        _bodyKey = "tut-tutorialCompleteBody";
    } else {
        _variant = Variant::Level;
        _headerKey = "tut-levelCompleteHeader";
        _bodyKey = "tut-levelCompleteBody";
    }
}

std::shared_ptr<MerchantFacePopup> MerchantFacePopup::create(const engine::Value& data) {
    auto overlay = std::make_shared<MerchantFacePopup>(data);
    overlay->build();
    return overlay;
}

MerchantFacePopup::~MerchantFacePopup() {
    if (const auto& clock = JugglerController::instance().tutorial())
        for (const auto& fade : _fades) clock->remove(fade);
}

void MerchantFacePopup::build() {
    const double width = LayoutHelper::getStageWidth(), height = LayoutHelper::getStageHeight();
    _backdrop = engine::Sprite::create();
    _front = engine::Sprite::create();
    addChild(_backdrop);
    addChild(_front);

    // The dim catches every touch: nothing under the overlay reacts.
    auto dim = engine::Quad::create(width, height, 0x000000);
    dim->setAlpha(DIM_ALPHA);
    _backdrop->addChild(dim);
    double portraitBottom = 0;
    if (auto texture = GameAssetManager::instance().getTexture(PORTRAIT, GameAssetManager::COMMON)) {
        auto portrait = engine::Image::create(texture);
        portrait->setTouchable(false);
        portrait->setPosition(std::floor((width - portrait->width()) / 2), -PORTRAIT_RISE);
        _backdrop->addChild(portrait);
        portraitBottom = portrait->y() + portrait->height();
    }

    _header = whiteText(600, 60, 36, Text::byKey(_headerKey));
    _header->setPosition(std::floor((width - _header->width()) / 2), portraitBottom);
    _front->addChild(_header);
    _body = whiteText(500, 240, 22, Text::byKey(_bodyKey));
    _body->setVerticalAlign(engine::VerticalAlign::Top);
    _body->setPosition(std::floor((width - _body->width()) / 2), height / 2);
    _front->addChild(_body);

    switch (_variant) {
        case Variant::Short:
            addButton(LETS_GO, width / 4, Action::NextBattle);
            addButton(MAIN_MENU, width * 3 / 4, Action::PlayScreen);
            break;
        case Variant::Level:
            addButton(MAIN_MENU, width / 4, Action::PlayScreen);
            addButton(CONTINUE, width * 3 / 4, Action::NextBattle);
            break;
        case Variant::Complete: addButton(MAIN_MENU, width / 2, Action::PlayScreen); break;
    }

    for (const auto& layer : {_backdrop, _front}) {
        layer->setAlpha(0);
        auto fade = engine::Tween::create(layer, FADE_TIME);
        fade->fadeTo(1);
        if (const auto& clock = JugglerController::instance().tutorial()) clock->add(fade);
        _fades.push_back(std::move(fade));
    }
}

void MerchantFacePopup::addButton(std::string_view label, double centreX, Action action) {
    auto button = engine::Button::create(std::string(label));
    button->setStyleName(ThemeNames::MENU_BIG_BUTTON);
    button->setHorizontalAlign(engine::ContentHorizontalAlign::Center);
    button->setSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    button->setPosition(centreX - BUTTON_WIDTH / 2, LayoutHelper::getStageHeight() - BUTTON_HEIGHT);
    std::weak_ptr<MerchantFacePopup> weak = std::static_pointer_cast<MerchantFacePopup>(shared_from_this());
    button->addEventListener(engine::Event::TRIGGERED, [weak, action] {
        if (auto overlay = weak.lock(); overlay && !overlay->_cleared) overlay->act(action);
    });
    _front->addChild(button);
    _buttons.push_back(std::move(button));
}

void MerchantFacePopup::act(Action action) {
    auto& bus = CustomEventDispatcher::instance();
    if (action == Action::PlayScreen) {
        bus.executeChangeOverlaySceneCommand("mainHudScene",
                                             engine::Value::object({{"overlayScene", true}, {"transition", false}}));
        bus.executeChangeSceneCommand("playScene", engine::Value::object({{"transition", false}}));
        bus.executePushStateCommand(-1, -1, "inMenu");
    } else {
        // The level the progress names at the tap: after a lost level it is that level again.
        const std::string level = currentLevel() ? currentLevel()() : std::string();
        bus.executeCommand(TUTORIAL_COMMAND, engine::Value::object({{"tutorialLevelId", level}}));
    }
    clear();
}

void MerchantFacePopup::clear() {
    if (_cleared) return;
    _cleared = true;
    if (const auto& clock = JugglerController::instance().tutorial())
        for (const auto& fade : _fades) clock->remove(fade);
    _fades.clear();
    for (const auto& layer : {_backdrop, _front})
        if (layer) layer->removeChildren(0, -1, true);
    removeChildren(0, -1, true);
    _backdrop.reset();
    _front.reset();
    _header.reset();
    _body.reset();
    _buttons.clear();
}

}  // namespace vortalis
