/*
 * Fills the popup texts, item list and upgrade hints for a lacking type from its settings, in one
 * pass with no later changes.
 */
#include "socialTemplate/resources/behaviors/NotEnoughBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

// Some keys differ from their fields: "popupId" feeds _popupType and "getByUpgradeOf" feeds
// _getsByUpgradeOf. Four texts fall back to "noType", while the optional ones have no fallback
// text.
NotEnoughBehavior::NotEnoughBehavior(const engine::Value& settings, std::string_view /*typeId*/)
    : _popupType(BehaviorReader::text(settings, "popupId", "noType")),
      _popupHeader(BehaviorReader::text(settings, "popupHeader", "noType")),
      _popupMessage(BehaviorReader::text(settings, "popupMessage", "noType")),
      _popupImage(BehaviorReader::optionalText(settings, "popupImage")),
      _actionId(BehaviorReader::text(settings, "actionId", "noType")),
      _itemList(BehaviorReader::value(settings, "itemList", engine::Value::array())),
      _getsByUpgradeOf(BehaviorReader::optionalText(settings, "getByUpgradeOf")),
      _cantGetMoreMessage(BehaviorReader::optionalText(settings, "cantGetMoreMessage")),
      _cantGetMoreImage(BehaviorReader::optionalText(settings, "cantGetMoreImage")),
      _autoClosePopup(BehaviorReader::boolean(settings, "autoClosePopup", true)) {}

}  // namespace vortalis
