/*
 * Holds the settings of a popup for a lacking type as plain values. The constructor sets them all
 * and there are no setters, so the getters only hand out what was read then.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "NotEnough": what to offer when the player lacks this type; nothing reads it yet.
class NotEnoughBehavior {
public:
    // Both arguments have defaults, so an object can be built from nothing and then holds the
    // default values.
    explicit NotEnoughBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    // The text getters return references into this object, which must outlive their use.
    const std::string& popupType() const noexcept { return _popupType; }
    const std::string& popupHeader() const noexcept { return _popupHeader; }
    const std::string& popupMessage() const noexcept { return _popupMessage; }
    const std::optional<std::string>& popupImage() const noexcept { return _popupImage; }
    const std::string& actionId() const noexcept { return _actionId; }
    // An empty array when the data has no list, so it can be walked without a null check.
    const engine::Value& itemList() const noexcept { return _itemList; }
    const std::optional<std::string>& getsByUpgradeOf() const noexcept { return _getsByUpgradeOf; }
    const std::optional<std::string>& cantGetMoreMessage() const noexcept { return _cantGetMoreMessage; }
    const std::optional<std::string>& cantGetMoreImage() const noexcept { return _cantGetMoreImage; }
    // True unless the data says otherwise.
    bool autoClosePopup() const noexcept { return _autoClosePopup; }

private:
    std::string _popupType;
    std::string _popupHeader;
    std::string _popupMessage;
    std::optional<std::string> _popupImage;
    std::string _actionId;
    engine::Value _itemList;
    std::optional<std::string> _getsByUpgradeOf;
    std::optional<std::string> _cantGetMoreMessage;
    std::optional<std::string> _cantGetMoreImage;
    bool _autoClosePopup;
};

}  // namespace vortalis
