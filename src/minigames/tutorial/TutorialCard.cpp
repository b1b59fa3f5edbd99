#include "minigames/tutorial/TutorialCard.h"

#include <cmath>

#include "config/ThemeNames.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {
constexpr std::string_view PORTRAIT = "gemMerchantCircle";
constexpr double PORTRAIT_SIZE = 120;
constexpr double MARGIN = 16;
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
    auto panel = engine::Quad::create(WIDTH, HEIGHT, 0x1B1530);
    panel->setAlpha(0.92);
    addChild(panel);
    auto edge = engine::Quad::create(WIDTH, 3, 0xE8C46A);
    addChild(edge);
    double textLeft = MARGIN;
    if (auto texture = GameAssetManager::instance().getTexture(PORTRAIT, GameAssetManager::COMMON)) {
        auto portrait = engine::Image::create(texture);
        const double scale = PORTRAIT_SIZE / std::max(1.0, std::max(portrait->width(), portrait->height()));
        portrait->setScale(scale);
        portrait->setPosition(MARGIN, (HEIGHT - portrait->height()) / 2);
        portrait->setTouchable(false);
        addChild(portrait);
        textLeft = MARGIN * 2 + PORTRAIT_SIZE;
    }
    engine::TextFormat format;
    format.font = "OpenSans-Light";
    format.size = 20;
    format.color = 0xFFFFFF;
    auto field = engine::TextField::create(WIDTH - textLeft - MARGIN, HEIGHT - 70, _text, format);
    field->setTouchable(false);
    field->setPosition(textLeft, MARGIN);
    addChild(field);
    auto ok = engine::Button::create(Text::byKey("BUTTON-OK"));
    ok->setStyleName(ThemeNames::MENU_NEXT_BUTTON);
    ok->setSize(140, 48);
    ok->setPosition(WIDTH - 140 - MARGIN, HEIGHT - 48 - MARGIN / 2);
    std::weak_ptr<TutorialCard> weak = std::static_pointer_cast<TutorialCard>(shared_from_this());
    ok->addEventListener(engine::Event::TRIGGERED, [weak] {
        if (auto card = weak.lock()) card->pressOk();
    });
    addChild(ok);

    double y = std::floor((stageHeight - HEIGHT) / 2);
    if (_variant == "upper") y = 20;
    else if (_variant == "lower" || _variant == "swap") y = stageHeight - HEIGHT - 20;
    setPosition(std::floor((stageWidth - WIDTH) / 2), y);
}

void TutorialCard::startAnims() {
    setAlpha(0);
    fade(1, false);
}

void TutorialCard::pressOk() {
    if (_closed) return;
    _closed = true;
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
