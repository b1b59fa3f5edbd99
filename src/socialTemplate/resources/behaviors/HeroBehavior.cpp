/*
 * Reads a hero's settings into fields and resolves display names and random picks on demand. Names
 * are kept as localisation keys and looked up at each call, while skins and auras are kept as raw
 * lists to draw from.
 */
#include "socialTemplate/resources/behaviors/HeroBehavior.h"

#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

// Without "control" the hero is played by the computer, as isAI() then returns true. Lists such as
// "skills" fall back to an empty array, but "auras" and "skins" to null, so readers of those must
// expect null.
HeroBehavior::HeroBehavior(const Value& settings, std::string_view /*typeId*/)
    : _control(BehaviorReader::text(settings, "control", CONTROL_AI)),
      _critter(BehaviorReader::boolean(settings, "critter", false)),
      _skills(BehaviorReader::value(settings, "skills", Value::array())),
      _health(BehaviorReader::integer(settings, "health", 100)),
      _elements(BehaviorReader::value(settings, "elements", Value::array())),
      _avatar(BehaviorReader::text(settings, "avatar")),
      _auras(BehaviorReader::value(settings, "auras", nullptr)),
      _difficulty(BehaviorReader::optionalText(settings, "difficulty")),
      _skins(BehaviorReader::value(settings, "skins", nullptr)),
      _aiData(BehaviorReader::value(settings, "aiData", nullptr)),
      _emotions(BehaviorReader::value(settings, "emotions", Value::object())),
      _heroType(BehaviorReader::text(settings, "heroType", "typeNotSet")),
      _soundsData(BehaviorReader::value(settings, "sounds", Value::object())),
      _stateMachine(BehaviorReader::value(settings, "stateMachine", nullptr)),
      _heroTitleKey(BehaviorReader::optionalText(settings, "avatarName")),
      _defaultSkinNameKey(BehaviorReader::optionalText(settings, "skinName")) {}

// An empty key counts as missing. With neither "avatarName" nor "heroType" set the result is
// "notSet_NAME hero title typeNotSet", which shows on screen which text is lacking.
std::string HeroBehavior::heroTitle() const {
    if (_heroTitleKey && !_heroTitleKey->empty()) return Text::byKey(*_heroTitleKey);
    return "notSet_NAME hero title " + _heroType;
}

std::string HeroBehavior::defaultSkinName() const {
    if (_defaultSkinNameKey && !_defaultSkinNameKey->empty()) return Text::byKey(*_defaultSkinNameKey);
    return "notSet_NAME default skin name " + _heroType;
}

std::optional<std::string> HeroBehavior::getRandomSkinTypeId() const { return BehaviorReader::pickUnseeded(_skins); }
std::optional<std::string> HeroBehavior::getRandomAuraTypeId() const { return BehaviorReader::pickUnseeded(_auras); }

}  // namespace vortalis
