/*
 * Builds a picture and a text field once, in the constructor, and afterwards only rewrites the
 * text. When the texture is missing there is no text field, so the other methods check for it
 * first.
 */
#include "minigames/ui/NotificationView.h"

#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

NotificationView::NotificationView(std::string_view fontName, std::string_view pictureId) {
    if (!GameAssetManager::instance().hasTexture(pictureId)) return;
    auto picture = engine::Image::create(GameAssetManager::instance().getTexture(pictureId));
    addChild(picture);
    _hasPicture = true;
    engine::TextFormat format;
    format.font = std::string(fontName);
    format.size = 20;
    format.color = TEXT_COLOUR;
    _text = engine::TextField::create(picture->width() - 3, picture->height(), {}, format);
    _text->setAutoScale(true);
    addChild(_text);
    updateNotifiaction(0);
}

void NotificationView::updateNotifiaction(std::int32_t amount) {
    _count += amount;
    if (_text) _text->setText(amount > 1 ? std::to_string(_count) : std::string());
}

void NotificationView::clearNotification() {
    type.clear();
    _count = 0;
    // Adding zero leaves the count alone but rewrites the text, which blanks it.
    updateNotifiaction(0);
}

std::string NotificationView::shownText() const { return _text ? _text->text() : std::string(); }

// The count survives this, but shownText gives an empty string from here on.
void NotificationView::clean() {
    removeChildren();
    if (_text) _text->dispose();
    _text.reset();
}

}  // namespace vortalis
