#include "view/popup/MerchantMessagePopup.h"

#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "utils/GameAssetManager.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

MerchantMessagePopup::MerchantMessagePopup(std::shared_ptr<PopupBehavior> description, engine::Value data,
                                           bool easyClose)
    : BasePopup(std::move(description), std::move(data), std::string(LAYOUT), easyClose) {}

std::shared_ptr<engine::DisplayObjectContainer> MerchantMessagePopup::balloon() const {
    auto group = getSkinChild("speach");
    if (!group || !group->asContainer()) return nullptr;
    return std::static_pointer_cast<engine::DisplayObjectContainer>(group);
}

engine::Rectangle MerchantMessagePopup::balloonBox() const {
    auto group = balloon();
    if (!group) return {};
    auto background = group->getChildByName("bg");
    return background ? background->getBounds(group.get()) : group->getBounds(group.get());
}

void MerchantMessagePopup::createTexts() {
    auto group = balloon();
    auto message = group ? std::dynamic_pointer_cast<engine::TextField>(group->getChildByName("message")) : nullptr;
    if (!message) return;
    message->setVerticalAlign(engine::VerticalAlign::Top);
    message->setAutoScale(true);
    message->setText(description() && description()->messageText() ? Text::byKey(*description()->messageText())
                                                                     : std::string());
}

void MerchantMessagePopup::initializeHandler() {
    BasePopup::initializeHandler();
    placeIllustration(getSkinChild("merchant"), skin().get());
}

std::shared_ptr<engine::DisplayObject> MerchantMessagePopup::placeIllustration(
    const std::shared_ptr<engine::DisplayObject>& place, engine::DisplayObject* skin) {
    auto texture = GameAssetManager::instance().getTexture(ILLUSTRATION);
    if (!place || !place->parent() || !texture) return nullptr;
    auto illustration = LayoutedImage::create(texture);
    illustration->setTouchable(false);
    UiBuilder::replaceUiElement(place, illustration, true, false);
    if (auto* skinControl = dynamic_cast<engine::Control*>(skin)) skinControl->validate();
    // The strips are placed once, where the laid-out illustration stands.
    auto* container = illustration->parent();
    auto edge = GameAssetManager::instance().getTexture(EDGE);
    if (!container || !edge) return illustration;
    const double height = LayoutHelper::getStageHeight() + 4;
    for (const bool left : {true, false}) {
        auto strip = engine::Image::create(edge);
        strip->setTextureSmoothing(engine::TextureSmoothing::None);
        strip->setTouchable(false);
        strip->setWidth(EDGE_WIDTH);
        strip->setHeight(height);
        strip->setY(-2);
        if (left) {
            // Mirrored: its dark side on the illustration's left edge.
            strip->setScaleX(-strip->scaleX());
            strip->setX(illustration->x());
        } else {
            strip->setX(illustration->x() + illustration->width());
        }
        container->addChildAt(strip, container->getChildIndex(illustration.get()) + 1);
    }
    return illustration;
}

std::shared_ptr<engine::DisplayObjectContainer> MerchantMessagePopup::addSpeachButton() {
    auto group = balloon();
    if (!group) return nullptr;
    auto next = buildButton("BUTTON-NEXT");
    next->setStyleName("MENU_NEXT_BUTTON");
    group->addChild(next);
    // At full size and inside the balloon's corner: at half size its label cannot be read, and
    // it would stand half outside the balloon.
    next->validate();
    const auto bounds = balloonBox();
    next->setPosition(bounds.right() - next->width() - 16, bounds.bottom() - next->height() - 14);
    registerCancelButton(next);
    return group;
}

}  // namespace vortalis
