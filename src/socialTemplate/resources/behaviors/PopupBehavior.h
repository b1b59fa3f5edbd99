#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

class ResourceDescription;

// "Popup": what every popup of the game is built from. Also built directly from a popup's
// argument object, with no type id and no owner.
class PopupBehavior {
public:
    explicit PopupBehavior(const engine::Value& settings = {}, std::string_view typeId = {},
                           std::weak_ptr<ResourceDescription> owner = {});

    // Selects the popup class; "noType" is none.
    const std::string& popupType() const noexcept { return _popupType; }
    void popupType(std::string type) { _popupType = std::move(type); }
    const std::string& layer() const noexcept { return _layer; }
    void layer(std::string layer) { _layer = std::move(layer); }
    // "0x" texts are read in base 16, others in base 10; no number: 0.
    std::int32_t maskColor() const noexcept { return _maskColor; }
    void maskColor(std::int32_t color) noexcept { _maskColor = color; }
    double maskAlpha() const noexcept { return _maskAlpha; }
    void maskAlpha(double alpha) noexcept { _maskAlpha = alpha; }
    std::int32_t priority() const noexcept { return _priority; }
    void priority(std::int32_t priority) noexcept { _priority = priority; }

    const std::optional<std::string>& headerText() const noexcept { return _headerText; }
    const std::optional<std::string>& messageText() const noexcept { return _messageText; }
    // No key, no OK button.
    const std::optional<std::string>& okButtonText() const noexcept { return _okButtonText; }
    // No key, no cancel button.
    const std::optional<std::string>& cancelButtonText() const noexcept { return _cancelButtonText; }
    void cancelButtonText(std::optional<std::string> key) { _cancelButtonText = std::move(key); }
    bool useHeaderX() const noexcept { return _useHeaderX; }
    bool hideFooter() const noexcept { return _hideFooter; }
    bool footerCancel() const noexcept { return _footerCancel; }
    // Scene names; when the white list is not empty it alone decides.
    const engine::Value& sceneWhiteList() const noexcept { return _sceneWhiteList; }
    const engine::Value& sceneBlackList() const noexcept { return _sceneBlackList; }
    // Free data for the popup class; null when unset.
    const engine::Value& data() const noexcept { return _data; }
    const std::string& typeId() const noexcept { return _typeId; }
    // The owning description, or null.
    std::shared_ptr<ResourceDescription> resourceDescription() const { return _owner.lock(); }

    // Whether the popup may show in the scene by its white and black lists.
    bool mayShowInScene(std::string_view sceneName) const;

private:
    std::string _typeId;
    std::weak_ptr<ResourceDescription> _owner;
    std::string _popupType;
    std::string _layer;
    std::int32_t _maskColor;
    double _maskAlpha;
    std::int32_t _priority;
    std::optional<std::string> _headerText;
    std::optional<std::string> _messageText;
    std::optional<std::string> _okButtonText;
    std::optional<std::string> _cancelButtonText;
    bool _useHeaderX;
    bool _hideFooter;
    bool _footerCancel;
    engine::Value _sceneWhiteList;
    engine::Value _sceneBlackList;
    engine::Value _data;
};

}  // namespace vortalis
