/*
 * Holds the player's tutorial progress and converts it to and from the stored record. The methods
 * that change progress alter the fields first and then call save(), which asks AccountCache to
 * flush; deserialize() fills the same fields without saving. The first call of instance() installs
 * the callbacks through which the cache and the merchant popup read this object, and
 * resetInstance() takes them away again. The level id and the hint lists are worked out from the
 * fields on request.
 */
#include "manager/TutorialManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/core/Json.h"
#include "socialTemplate/resources/AccountCache.h"
#include "utils/Debug.h"
#include "view/popup/MerchantFacePopup.h"

namespace vortalis {

using engine::Value;

namespace {

// One flag shared by the constructor and the destructor, so a new instance may be built once the
// earlier one is destroyed.
bool& constructed() {
    static bool made = false;
    return made;
}

void warnKind(std::string_view key, std::string_view expected) {
    Debug::warning("TutorialManager: the record's \"" + std::string(key) + "\" is not " + std::string(expected) +
                   "; the default is kept");
}

}  // namespace

TutorialManager::TutorialManager() {
    // The throw comes before the flag is set, and a constructor that throws runs no destructor, so
    // a refused second instance leaves the first one's flag standing.
    if (constructed()) throw std::logic_error("Singleton!");
    constructed() = true;
}

TutorialManager::~TutorialManager() { constructed() = false; }

TutorialManager& TutorialManager::instance() {
    auto& holder = storage();
    if (!holder) {
        holder = std::make_unique<TutorialManager>();
        // Installed after the holder is filled, so a callback that calls instance() finds this
        // object and does not start another construction.
        AccountCache::instance().tutorialRecordSource([] { return instance().serialize(); });
        MerchantFacePopup::setCurrentLevel([] { return instance().getCurrentLevelId().value_or(std::string()); });
    }
    return *holder;
}

void TutorialManager::resetInstance() {
    // The callbacks go before the object does: left in place, they would call instance() and build
    // a fresh manager with default progress.
    if (storage()) {
        AccountCache::instance().tutorialRecordSource({});
        MerchantFacePopup::setCurrentLevel({});
    }
    storage().reset();
}

bool TutorialManager::isTutorialLevel(std::string_view levelTypeId) {
    return std::find(TUTORIAL_LEVELS_SEQUENTIAL.begin(), TUTORIAL_LEVELS_SEQUENTIAL.end(), levelTypeId) !=
           TUTORIAL_LEVELS_SEQUENTIAL.end();
}

std::vector<std::string> TutorialManager::allSituationalNames() {
    return {SITUATIONAL_TUTORIAL_NAMES.begin(), SITUATIONAL_TUTORIAL_NAMES.end()};
}

Value TutorialManager::serialize() const {
    Value names = Value::array();
    for (const auto& name : _situational) names.push(name);
    return Value::object({{"steps", _triggeredSteps.clone()},
                          {"skip", _skip},
                          {"currentLevelIndex", _currentLevelIndex},
                          {"situationalStesp", names},
                          {"playedShortTutorial", _playedShortTutorial}});
}

void TutorialManager::deserialize(const Value& record) {
    if (!record.isObject()) return;
    // Treats a missing key and an undefined value alike. A null value is passed on, fails the kind
    // check below and is warned about.
    auto read = [&record](std::string_view key) -> const Value* {
        const Value* value = record.find(key);
        return value && !value->isUndefined() ? value : nullptr;
    };
    // Each field is set to its default before its key is read, so a record replaces the earlier
    // progress and never mixes with it.
    _triggeredSteps = Value::array();
    if (const Value* steps = read("steps")) {
        if (steps->isArray()) _triggeredSteps = steps->clone();
        else warnKind("steps", "a list");
    }
    _skip = false;
    if (const Value* skip = read("skip")) {
        if (skip->isBoolean()) _skip = skip->boolean();
        else warnKind("skip", "a flag");
    }
    _currentLevelIndex = 1;
    if (const Value* index = read("currentLevelIndex")) {
        // The comparison with the untruncated number rejects fractions: 2.5 becomes 2, which
        // differs from 2.5, so the default 1 stays. A value that is not a number is taken as 0 and
        // refused too.
        const int level = index->isNumber() ? index->toInt32() : 0;
        // Anything but 1..6 or -1 would name a level that does not exist.
        if (index->isNumber() && index->number() == level && (level == -1 || (level >= 1 && level <= LEVELS_NUM)))
            _currentLevelIndex = level;
        else
            warnKind("currentLevelIndex", "1 to 6 or -1");
    }
    // A missing list means no hint has been shown yet, while a stored empty list stays empty.
    // Entries that are not strings are dropped without a warning.
    _situational = allSituationalNames();
    if (const Value* names = read("situationalStesp")) {
        if (names->isArray()) {
            _situational.clear();
            for (const Value& name : names->asArray().entries)
                if (name.isString()) _situational.push_back(name.toText());
        } else {
            warnKind("situationalStesp", "a list");
        }
    }
    _playedShortTutorial = false;
    if (const Value* played = read("playedShortTutorial")) {
        if (played->isBoolean()) _playedShortTutorial = played->boolean();
        else warnKind("playedShortTutorial", "a flag");
    }
}

std::optional<std::string> TutorialManager::getCurrentLevelId() const {
    if (_skip || _currentLevelIndex == -1) return std::nullopt;
    // Indexes 1 to 6 give "level-tutorial-01" to "level-tutorial-06"; the short battle
    // "level-tutorial-07" is never returned here.
    return std::string(LEVEL_ID_PREFIX) + std::to_string(_currentLevelIndex);
}

void TutorialManager::shwitchToNextIndex() {
    // 5 becomes 6, and 6 becomes -1 because 7 exceeds LEVELS_NUM. The separate test for -1 keeps a
    // finished tutorial finished; without it -1 + 1 would give level 0.
    _currentLevelIndex = _currentLevelIndex + 1 > LEVELS_NUM || _currentLevelIndex == -1 ? -1 : _currentLevelIndex + 1;
    save();
}

// Leaves _skip and the triggered steps alone, so after a skip getCurrentLevelId() still returns
// none.
void TutorialManager::revindTutorialLevels() {
    _currentLevelIndex = 1;
    _situational = allSituationalNames();
    save();
}

// Goes further than revindTutorialLevels(): the skip and the triggered steps are reset as well.
// _playedShortTutorial is kept.
void TutorialManager::clearTriggeredSteps() {
    _skip = false;
    _triggeredSteps = Value::array();
    _currentLevelIndex = 1;
    _situational = allSituationalNames();
    AccountCache::instance().tutorialShown(false);
    save();
}

void TutorialManager::skipTutorial() {
    _skip = true;
    save();
}

void TutorialManager::markSituationalStep(std::string_view name) {
    // An unknown or already removed name changes nothing, though the state is still saved.
    if (auto at = std::find(_situational.begin(), _situational.end(), name); at != _situational.end())
        _situational.erase(at);
    save();
}

std::vector<std::string> TutorialManager::getSituationalStepIds(const std::optional<std::string>& mainListName) const {
    // Tested before _skip, so this list is given even after a skip, and in full each time, since
    // markSituationalStep() shortens only _situational. A call without a list name matches neither
    // constant and gets the remaining hints, or none after a skip.
    if (mainListName == PRE_REGISTER_STEPS)
        return {PRE_REGISTER_SITUATIONAL_TUTORIAL_NAMES.begin(), PRE_REGISTER_SITUATIONAL_TUTORIAL_NAMES.end()};
    if (mainListName == SHORT_TUTORIAL_STEPS || _skip) return {};
    return _situational;
}

// The record built here goes only to the log; the cache is handed nothing and depends on the
// source installed by instance().
void TutorialManager::save() const {
    Debug::log("Tutorial progress: " + engine::Json::stringify(serialize()), Debug::LOG_CHANNEL_TUTORIAL);
    AccountCache::instance().forceFlushData();
}

}  // namespace vortalis
