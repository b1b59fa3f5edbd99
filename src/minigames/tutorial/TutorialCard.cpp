#include "minigames/tutorial/TutorialCard.h"

#include <cmath>

#include "config/CommandConfig.h"
#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "engine/display/TouchEvent.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {
constexpr std::string_view PORTRAIT = "gemMerchantCircle";
constexpr double PORTRAIT_SIZE = 120;
constexpr double SIDE_PORTRAIT_SIZE = 90;
constexpr double MARGIN = 16;
constexpr double BUTTON_WIDTH = 140;
constexpr double BUTTON_HEIGHT = 48;
constexpr double CLOSE_AT = 15;
}  // namespace

std::shared_ptr<TutorialCard> TutorialCard::create(std::string_view variant, std::string text) {
    auto card = std::shared_ptr<TutorialCard>(new TutorialCard(variant, std::move(text)));
    card->build();
    return card;
}

TutorialCard::TutorialCard(std::string_view variant, std::string text) : _variant(variant), _text(std::move(text)) {}

TutorialCard::~TutorialCard() {
    if (_tween)
        if (const auto& clock = JugglerController::instance().tutorial()) clock->remove(_tween);
}

void TutorialCard::build() {
    const double stageWidth = LayoutHelper::getStageWidth(), stageHeight = LayoutHelper::getStageHeight();
    // The welcome cards stand in the middle; the others beside the board, clear of the gems
    // and the spells they talk about.
    const bool wide = _variant == "swapbigface" || _variant == "tut-07-01" || _variant == "tut-07-02" ||
                      _variant == "tut-01-01";
    const double width = wide ? WIDTH : SIDE_WIDTH, height = wide ? HEIGHT : SIDE_HEIGHT;
    auto panel = engine::Quad::create(width, height, 0x1B1530);
    panel->setAlpha(0.92);
    addChild(panel);
    addChild(engine::Quad::create(width, 3, 0xE8C46A));
    const double portraitSize = wide ? PORTRAIT_SIZE : SIDE_PORTRAIT_SIZE;
    double textLeft = MARGIN, textTop = MARGIN;
    if (auto texture = GameAssetManager::instance().getTexture(PORTRAIT, GameAssetManager::COMMON)) {
        auto portrait = engine::Image::create(texture);
        portrait->setScale(portraitSize / std::max(1.0, std::max(portrait->width(), portrait->height())));
        if (wide) {
            portrait->setPosition(MARGIN, (height - portrait->height()) / 2);
            textLeft = MARGIN * 2 + portraitSize;
        } else {
            portrait->setPosition((width - portrait->width()) / 2, MARGIN);
            textTop = MARGIN * 1.5 + portraitSize;
        }
        portrait->setTouchable(false);
        addChild(portrait);
    }
    engine::TextFormat format;
    format.font = "OpenSans-Light";
    format.size = 20;
    format.color = 0xFFFFFF;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    const bool closable = playerCloses(_variant);
    const double textHeight = height - textTop - (closable ? BUTTON_HEIGHT + MARGIN : MARGIN);
    auto field = engine::TextField::create(width - textLeft - MARGIN, textHeight, _text, format);
    field->setTouchable(false);
    field->setPosition(textLeft, textTop);
    addChild(field);
    place(wide, width, height, stageWidth, stageHeight);
    if (!closable) return;
    std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
    if (tapAnywhere(_variant)) {
        // A tap anywhere on the screen closes these as the OK does; the OK stays on top of it.
        auto area = engine::Quad::create(stageWidth, stageHeight, 0xFFFFFF);
        area->setAlpha(0);
        area->setPosition(-x(), -y());
        area->addEventListener(engine::TouchEvent::TOUCH, [weak, target = area.get()](engine::TouchEvent& event) {
            if (!event.getTouch(*target, engine::TouchPhase::Ended)) return;
            if (auto card = weak.lock()) card->pressOk();
        });
        _tapArea = area;
        addChildAt(area, 0);
    }
    auto ok = engine::Button::create(Text::byKey("BUTTON-OK"));
    ok->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    ok->setSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    ok->setPosition(wide ? width - BUTTON_WIDTH - MARGIN : (width - BUTTON_WIDTH) / 2, height - BUTTON_HEIGHT - MARGIN / 2);
    ok->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto card = weak.lock()) card->pressOk();
    });
    addChild(ok);
    _ok = ok;
    // The welcome cards offer a way out of the tutorial at the screen's top left: the skip asks
    // first, and the card stays until the answer ends the battle.
    if (hasCloseButton(_variant)) {
        _close = engine::Button::create();
        _close->setStyleName(ThemeNames::CLOSE_BUTTON);
        _close->setPosition(CLOSE_AT - x(), CLOSE_AT - y());
        _close->addEventListener(engine::Event::TRIGGERED, [] {
            CustomEventDispatcher::instance().executeCommand(CommandConfig::SKIP_TUTORIAL_COMMAND, engine::Value::object());
        });
        addChild(_close);
    }
}

void TutorialCard::place(bool wide, double width, double height, double stageWidth, double stageHeight) {
    if (wide) {
        setPosition(std::floor((stageWidth - width) / 2), std::floor((stageHeight - height) / 2));
    } else {
        // "upper" cards face the top of the screen; every other one its middle.
        const double y = _variant == "upper" ? 70 : std::floor((stageHeight - height) / 2);
        setPosition(std::floor(stageWidth - width - 8), y);
    }
}

bool TutorialCard::hasCloseButton(std::string_view variant) { return variant == "tut-07-01" || variant == "tut-01-01"; }
// The first lesson's move and spell cards go only when the player has made the move or cast the
// spell they ask for.
bool TutorialCard::playerCloses(std::string_view variant) { return variant != "tut-07-03" && variant != "tut-07-04"; }
bool TutorialCard::tapAnywhere(std::string_view variant) { return variant == "tut-07-05" || variant == "tut-07-06"; }

void TutorialCard::startAnims() {
    setAlpha(0);
    fade(1, false);
}

void TutorialCard::pressOk() {
    if (_closed) return;
    _closed = true;
    if (_ok) _ok->setTouchable(false);
    if (_tapArea) _tapArea->setTouchable(false);
    dispatchEventWith(std::string(CONTINUE));
    fade(0, true);
}

void TutorialCard::fade(double to, bool removeAfter) {
    const auto& clock = JugglerController::instance().tutorial();
    if (_tween && clock) clock->remove(_tween);
    if (!clock) {
        setAlpha(to);
        if (removeAfter) removeFromParent();
        return;
    }
    _tween = engine::Tween::create(shared_from_this(), FADE_TIME);
    _tween->fadeTo(to);
    if (removeAfter) {
        std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
        _tween->onComplete([weak] {
            if (auto card = weak.lock()) card->removeFromParent();
        });
    }
    clock->add(_tween);
}

}  // namespace vortalis
