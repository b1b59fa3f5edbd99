/*
 * Draws a number over an optional picture, both centred on the container's origin apart from the
 * text's drop. The texture's size, or the fallback when it is missing, sets the text box and the
 * reported size.
 */
#include "view/common/NumberedPicture.h"

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

std::shared_ptr<engine::Sprite> NumberedPicture::create(std::int32_t number, double scale, std::uint32_t textColor,
                                                        double* width, double* height) const {
    auto container = engine::Sprite::create();
    auto texture = GameAssetManager::instance().getTexture(picture, GameAssetManager::COMMON);
    const double pictureWidth = texture ? texture->width() : fallbackWidth;
    const double pictureHeight = texture ? texture->height() : fallbackHeight;
    if (texture) {
        auto image = engine::Image::create(texture);
        image->setName(pictureChild);
        image->setPivot(pictureWidth / 2, pictureHeight / 2);
        container->addChild(image);
    }
    engine::TextFormat format;
    format.font = FONT;
    format.size = fontSize;
    format.color = textColor;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    format.verticalAlign = engine::VerticalAlign::Center;
    const double boxHeight = pictureHeight - boxTrim;
    auto text = engine::TextField::create(pictureWidth, boxHeight, std::to_string(number), format);
    text->setName("level");
    // A smaller pivot moves the text down: a box 144 high with a drop of 10 has its pivot at 62,
    // so its centre lies 10 below the origin.
    text->setPivot(pictureWidth / 2, boxHeight / 2 - drop);
    container->addChild(text);
    container->setScale(scale);
    // Flattened only after both children are added, so the cached drawing holds them.
    container->flatten();
    // Sizes are reported before scaling, in the container's own units, which is what a pivot
    // needs.
    if (width) *width = pictureWidth;
    if (height) *height = pictureHeight;
    return container;
}

}  // namespace vortalis
