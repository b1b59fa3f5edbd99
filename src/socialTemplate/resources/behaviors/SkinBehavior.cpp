/*
 * Reads a skin's look, sounds and rarity from the settings and answers whether the skin belongs to
 * a given hero.
 */
#include "socialTemplate/resources/behaviors/SkinBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

SkinBehavior::SkinBehavior(const Value& settings)
    : _champions(BehaviorReader::value(settings, "champions", Value::array())),
      _avatar(BehaviorReader::text(settings, "avatar")),
      _emotions(BehaviorReader::value(settings, "emotions", nullptr)),
      _soundData(BehaviorReader::value(settings, "sounds", nullptr)),
      _rarity(BehaviorReader::text(settings, "rarity", "Default")) {}

bool SkinBehavior::checkChampion(std::string_view heroTypeId) const {
    if (!_champions.isArray()) return false;
    // Entries that are not strings are skipped, not converted: a number 7 does not match the id
    // "7".
    for (const auto& champion : _champions.asArray().entries)
        if (champion.isString() && champion.string() == heroTypeId) return true;
    return false;
}

}  // namespace vortalis
