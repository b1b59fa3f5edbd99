/*
 * Turns popup settings into typed fields and decides in which scenes a popup may show. The
 * constructor reads each key with a default and sends the mask colour through parseColor;
 * mayShowInScene later consults the two scene lists kept from that pass.
 */
#include "socialTemplate/resources/behaviors/PopupBehavior.h"

#include "engine/core/NumberText.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

namespace {
// The text form parsed as an integer: "0x" (or "0X") switches to base 16; no number gives 0.
std::int32_t parseColor(const Value& held) {
    // Going through the text form lets the data hold the colour as a number or as a text.
    const std::string text = held.toText();
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        std::uint32_t value = 0;
        bool any = false;
        for (i += 2; i < text.size(); ++i) {
            const char c = text[i];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) break;
            // Unsigned arithmetic wraps, so only the low 32 bits remain: "0xFF000000" ends up as
            // -16777216 in the signed result. Reading stops at the first character that is no hex
            // digit, so "0x12zz" gives 18.
            value = value * 16 + static_cast<std::uint32_t>(digit);
            any = true;
        }
        if (!any) return 0;
        // Subtracting from 0u negates without signed overflow.
        return static_cast<std::int32_t>(negative ? 0u - value : value);
    }
    // Gets the whole text, not the rest from i, so the blanks and sign skipped above are still in
    // it.
    return engine::NumberText::parseLeadingInt(text);
}
}  // namespace

PopupBehavior::PopupBehavior(const Value& settings, std::string_view typeId, std::weak_ptr<ResourceDescription> owner)
    : _typeId(typeId),
      _owner(std::move(owner)),
      _popupType(BehaviorReader::text(settings, "popupType", "noType")),
      _layer(BehaviorReader::text(settings, "layer", "default")),
      _maskColor(parseColor(BehaviorReader::value(settings, "maskColor", "0x000000"))),
      _maskAlpha(engine::NumberText::parseLeadingFloat(BehaviorReader::value(settings, "maskAlpha", 0).toText())),
      _priority(BehaviorReader::integer(settings, "priority", 0)),
      _headerText(BehaviorReader::optionalText(settings, "header")),
      _messageText(BehaviorReader::optionalText(settings, "message")),
      _okButtonText(BehaviorReader::optionalText(settings, "okBtnText")),
      _cancelButtonText(BehaviorReader::optionalText(settings, "cancelBtnText")),
      _useHeaderX(BehaviorReader::boolean(settings, "useHeaderX", false)),
      _hideFooter(BehaviorReader::boolean(settings, "hideFooter", false)),
      _footerCancel(BehaviorReader::boolean(settings, "footerCancel", false)),
      _sceneWhiteList(BehaviorReader::value(settings, "sceneWhiteList", Value::array())),
      _sceneBlackList(BehaviorReader::value(settings, "sceneBlackList", Value::array())),
      _data(BehaviorReader::value(settings, "data", nullptr)) {}

// Names must match exactly, and entries that are not texts are skipped. With "map" in both lists,
// "map" may show and every other scene is refused; with both lists empty, every scene is allowed.
bool PopupBehavior::mayShowInScene(std::string_view sceneName) const {
    const auto contains = [&](const Value& list) {
        // A list value of another kind contains nothing, so such a black list blocks no scene.
        if (!list.isArray()) return false;
        for (const auto& scene : list.asArray().entries)
            if (scene.isString() && scene.string() == sceneName) return true;
        return false;
    };
    if (_sceneWhiteList.size() > 0) return contains(_sceneWhiteList);
    return !contains(_sceneBlackList);
}

}  // namespace vortalis
