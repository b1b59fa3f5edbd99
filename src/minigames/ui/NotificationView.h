#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

namespace engine {
class TextField;
}

namespace vortalis {

// A small counter badge: a picture with a number on it. The number shows only above 1, so a
// count of 1 is the bare picture. Without its picture the badge is an empty container that is
// still placed and removed like any other.
class NotificationView final : public engine::Sprite {
public:
    static constexpr std::string_view DEFAULT_FONT = "OpenSans-Light";
    static constexpr std::string_view DEFAULT_PICTURE = "notification";
    static constexpr std::uint32_t TEXT_COLOUR = 0xFFC6C5;

    explicit NotificationView(std::string_view fontName = DEFAULT_FONT, std::string_view pictureId = DEFAULT_PICTURE);
    static std::shared_ptr<NotificationView> create(std::string_view fontName = DEFAULT_FONT,
                                                    std::string_view pictureId = DEFAULT_PICTURE) {
        return std::make_shared<NotificationView>(fontName, pictureId);
    }

    void updateNotifiaction(std::int32_t amount);
    void clearNotification();
    void clean();

    std::int32_t count() const { return _count; }
    // The number shown, empty when none.
    std::string shownText() const;
    bool hasPicture() const { return _hasPicture; }

    std::string type;

private:
    std::int32_t _count = 0;
    bool _hasPicture = false;
    std::shared_ptr<engine::TextField> _text;
};

}  // namespace vortalis
