#include "view/common/LevelBadge.h"

#include <string>

#include "engine/display/Mesh.h"
#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

std::int32_t LevelBadge::badgeBand(std::int32_t level) {
    if (level < 3) return 1;
    if (level < 5) return 3;
    if (level < 20) return 5;
    if (level <= 50) return 20;
    if (level < 99) return 51;
    return 99;
}

std::int32_t LevelBadge::frameBand(std::int32_t level) {
    const std::int32_t band = badgeBand(level);
    return band == 51 ? 50 : band;
}

std::shared_ptr<engine::Sprite> LevelBadge::create(std::int32_t level, double scale, std::uint32_t textColor) {
    auto badge = engine::Sprite::create();
    auto texture = GameAssetManager::instance().getTexture("level" + std::to_string(badgeBand(level)),
                                                           GameAssetManager::COMMON);
    const double width = texture ? texture->width() : FONT_SIZE * 2;
    const double height = texture ? texture->height() : FONT_SIZE * 2;
    if (texture) {
        auto icon = engine::Image::create(texture);
        icon->setName("icon");
        icon->setPivot(width / 2, height / 2);
        badge->addChild(icon);
    }
    engine::TextFormat format;
    format.font = std::string(FONT);
    format.size = FONT_SIZE;
    format.color = textColor;
    format.horizontalAlign = engine::HorizontalAlign::Center;
    format.verticalAlign = engine::VerticalAlign::Center;
    auto number = engine::TextField::create(width, height, std::to_string(level), format);
    number->setName("level");
    number->setPivot(width / 2, height / 2 - TEXT_DROP);
    badge->addChild(number);
    badge->setScale(scale);
    badge->flatten();
    return badge;
}

}  // namespace vortalis
