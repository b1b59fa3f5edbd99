/*
 * Supplies the commands of the developers' console: a table of names with help texts, and the
 * functions that carry them out. registerAll joins the two by name and hands CheatManager a
 * callback that takes the raw optional argument. The handlers split and check that argument, then
 * act through the game's singletons: resources, the event bus, battle switches, sound, saved
 * sign-in data and server commands. Results and refusals go to the console or the debug log. Work
 * that has to wait is put on a juggler's clock, so it runs after the handler has returned and must
 * own what it uses.
 */
#include "console/CheatCommands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "command/InitRemotingManagerCommand.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "console/CheatManager.h"
#include "console/PopupControlsReport.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Json.h"
#include "engine/ui/console/DebugConsolePanel.h"
#include "events/ActionConfig.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ToastManager.h"
#include "manager/TutorialManager.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/StrikeHold.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"
#include "server/commands/ChangeUsernameCommand.h"
#include "server/commands/CheatChallengeCommand.h"
#include "server/commands/SetRequestableCommand.h"
#include "server/commands/SimulateSeasonCheckCommand.h"
#include "server/commands/SubmitLogCommand.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

namespace {

using Argument = std::optional<std::string>;
using engine::Value;

// Compared exactly, with case: "Off" is not this word and counts as on wherever switchedOn
// decides.
constexpr std::string_view OFF = "off";
// This and the next five are event types, used as they stand to look up listeners. Changing the
// text of one cuts the command off from those registered under it, and the command then reports
// that nobody hears it.
constexpr std::string_view CHEAT_HEALTH = "cheatHealt";
constexpr std::string_view CHEAT_SHIELD = "cheatShield";
constexpr std::string_view CHEAT_CHANGE_BLOCK = "cheatChangeBlock";
constexpr std::string_view CHEAT_SHUFFLE = "cheatShuffle";
constexpr std::string_view CHEAT_ENABLE_STORE = "cheatEnableStore";
constexpr std::string_view CHALLENGE_REQUEST = "challengeRequest";
constexpr std::string_view DEFAULT_CHANGE_BLOCK = "block-amplifier";
constexpr std::string_view DEFAULT_LOCATION = "location-01";
constexpr std::string_view DEFAULT_AURA = "aura-ConcentrationAura";
constexpr double DELAY_SECONDS = 1;
constexpr double SOUND_SPACING_SECONDS = 2;
constexpr std::int32_t CHALLENGE_MODE_CASUAL = 1;

// Words separated by runs of blanks; none for no argument.
std::vector<std::string> wordsOf(const Argument& argument) {
    // Blanks and tabs separate the words, and a run of them counts once: "  a \t b" gives "a" and
    // "b". An argument made only of blanks gives no words, the same as no argument, so callers can
    // test the word count alone.
    std::vector<std::string> words;
    if (!argument) return words;
    std::string word;
    for (char c : *argument) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has an unspecified content, so it must be cleared before it
            // collects the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator behind it, so the loop leaves it unsaved.
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Accepts a text only when the whole of it is one finite number. "1e3" gives 1000 and "-2.5" gives
// -2.5, while "12abc", "inf" and an empty text give nothing. Range and wholeness are left to the
// callers.
std::optional<double> numberOf(const std::string& text) {
    if (text.empty()) return std::nullopt;
    // strtod sets errno on a range error but does not reset it on success, so an old value would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, which refuses trailing characters. The
    // finite test is needed as well, because strtod reads "inf" and "nan" without an error.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A switch command without an argument turns its switch on, and so does any word but "off".
bool switchedOn(const Argument& argument) { return !argument || *argument != OFF; }

std::string onOff(bool on) { return on ? "on" : "off"; }

// Reports the missing game data itself, so a caller that gets null only has to return. The pointer
// is borrowed from ResourceManager and must not be deleted.
ResourceManager* store(CheatManager& manager) {
    auto* resources = ResourceManager::instance();
    if (!resources) manager.consoleError("The game data is not loaded yet.");
    return resources;
}

// Gives null for an empty id and for a lookup that throws, so the handlers need one null test and
// no exception of the lookup reaches the console. It serves as the test for whether a type id
// exists.
std::shared_ptr<ResourceDescription> descriptionOf(ResourceManager& resources, std::string_view typeId) {
    if (typeId.empty()) return nullptr;
    try {
        return resources.getResourceDescriptionByTypeId(typeId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string itemText(const ResourceItem& item) {
    return "item typeId='" + item.typeId() + "' uid='" + item.uid() + "' value='" + std::to_string(item.value()) + "'";
}

// Copies the list into a vector of shared pointers, with an empty vector standing for no list. The
// caller can then walk the items without depending on the manager's own container.
std::vector<std::shared_ptr<ResourceItem>> itemsOfType(ResourceManager& resources, std::string_view typeId) {
    auto list = resources.getResourceItemListByTypeId(typeId);
    if (!list) return {};
    return std::vector<std::shared_ptr<ResourceItem>>(list->begin(), list->end());
}

// An empty uid, which is what a command without an argument passes, is answered here with null and
// is not looked up.
std::shared_ptr<ResourceItem> itemByUid(ResourceManager& resources, std::string_view uid) {
    if (uid.empty()) return nullptr;
    return resources.getResourceItemByUid(uid);
}

// An event for a screen that may not be up: says so when nobody hears it.
void dispatchToListeners(CheatManager& manager, std::string_view type, Value data, std::string_view whoHears,
                         bool bubbles = false) {
    auto& bus = CustomEventDispatcher::instance();
    if (!bus.hasEventListener(type)) {
        manager.consoleError("Nobody hears \"" + std::string(type) + "\": " + std::string(whoHears) + ".");
        return;
    }
    // Bubbling is off unless the caller asks for it; of the commands here only challenge does.
    bus.dispatchEventWith(type, bubbles, std::move(data));
}

void notBuilt(CheatManager& manager, std::string_view what) {
    manager.consoleError(std::string(CheatCommands::NOT_BUILT) + std::string(what));
}

// Runs the call once on the given clock after the delay, or reports that there is no clock and
// returns false. The call outlives the handler that made it, so it must capture by value and not
// refer to the handler's locals.
bool later(CheatManager& manager, const std::shared_ptr<engine::Juggler>& clock, double seconds,
           std::function<void()> call) {
    if (!clock) {
        manager.consoleError("No clock runs yet: the command cannot be scheduled.");
        return false;
    }
    // The juggler takes the call first and the seconds second, the reverse of this function's own
    // parameters.
    clock->delayCall(std::move(call), seconds);
    return true;
}

// ---- Resources ------------------------------------------------------------------------------

void setRes(CheatManager& m, const Argument& argument) {
    // The argument is checked in full before the game data is asked for, so a typing mistake is
    // reported even when no data is loaded. The order of the checks is: word count, number, sign,
    // wholeness, known type, maximum.
    const auto words = wordsOf(argument);
    if (words.size() < 2) {
        m.consoleLog("Invalid arguments count.");
        return;
    }
    const std::string& typeId = words[0];
    const auto requested = numberOf(words[1]);
    if (!requested) {
        m.consoleLog("Value must be a number: '" + words[1] + "'.");
        return;
    }
    if (*requested < 0) {
        m.consoleLog("Value must be non negative number.");
        return;
    }
    // A value such as 2.5 is refused here, since the later cast to an integer would silently make
    // it 2.
    if (std::floor(*requested) != *requested) {
        m.consoleLog("Value must be a whole number.");
        return;
    }
    auto* resources = store(m);
    if (!resources) return;
    auto description = descriptionOf(*resources, typeId);
    if (!description) {
        m.consoleError("This command works only with collectible items!");
        return;
    }
    // The limit belongs to the type, so this check has to follow the lookup. It also has to stand
    // before the cast, which would be undefined for a number too large for the integer.
    if (*requested > description->maxValue()) {
        m.consoleLog("Value must be less or equal to " + std::to_string(description->maxValue()) + ".");
        return;
    }
    const auto target = static_cast<std::int32_t>(*requested);
    // A collectible type keeps its amount as the value of one item, and addResourceItem takes a
    // difference. With 30 held, a request for 50 adds 20 and a request for 10 adds -20.
    if (description->collectible()) {
        auto item = resources->getResourceItemByTypeId(typeId);
        if (item) resources->addResourceItem(item, target - item->value());
        return;
    }
    // Other types are counted by instances, each with its own uid, so reaching the target means
    // creating the missing ones. With 2 held and 5 asked for, the loop runs for 2, 3 and 4 and
    // creates three. Items are not removed: a target below the count only prints a message, and an
    // equal one does nothing.
    const std::int32_t count = resources->getResourceCountByDescription(*description);
    if (count < target) {
        m.consoleLog("Creating new instances for resource with typeId='" + typeId + "'");
        for (std::int32_t i = count; i < target; ++i) {
            auto item = resources->addResourceItemByDesc(description);
            if (item) m.consoleLog("new resource item uid='" + item->uid() + "'");
        }
    } else if (count > target) {
        m.consoleLog(
            "Can't change items count. Requested value is less than current count of items and items are not "
            "collectible.");
    }
}

void getRes(CheatManager& m, const Argument& argument) {
    auto* resources = store(m);
    if (!resources) return;
    // The whole argument is the key, without splitting into words. It is tried as a type id first
    // and as a uid only when no such type exists, so a type id wins if a text could be both.
    const std::string key = argument.value_or("");
    if (auto description = descriptionOf(*resources, key)) {
        // A collectible type is reported as one amount; any other is listed item by item, because
        // each instance has a uid and value of its own.
        if (description->collectible()) {
            m.consoleLog("Resource item with typeId='" + key + "' value='" +
                         std::to_string(resources->getResourceCountByDescription(*description)) + "'.");
            return;
        }
        const auto items = itemsOfType(*resources, key);
        m.consoleLog("Resource item with typeId='" + key + "' count='" + std::to_string(items.size()) + "'");
        for (const auto& item : items) m.consoleLog("\t" + itemText(*item));
        return;
    }
    if (auto item = itemByUid(*resources, key)) m.consoleLog(itemText(*item));
    else m.consoleError("Invalid typeId or uid.");
}

void getResType(CheatManager& m, const Argument& argument) {
    auto* resources = store(m);
    if (!resources) return;
    const std::string typeId = argument.value_or("");
    // Checking the type first lets the two answers differ: an unknown id is an error, while a
    // known type without items is an ordinary message.
    if (!descriptionOf(*resources, typeId)) {
        m.consoleError("Invalid resource type ID: '" + typeId + "'");
        return;
    }
    const auto items = itemsOfType(*resources, typeId);
    if (items.empty()) {
        m.consoleLog("Any item with typeId='" + typeId + "' not exist.");
        return;
    }
    m.consoleLog("Existing items with typeId='" + typeId + "':");
    for (const auto& item : items) m.consoleLog("\t" + itemText(*item));
}

void getResUid(CheatManager& m, const Argument& argument) {
    auto* resources = store(m);
    if (!resources) return;
    const std::string uid = argument.value_or("");
    if (auto item = itemByUid(*resources, uid)) m.consoleLog(itemText(*item));
    else m.consoleError("Item with uid='" + uid + "' doesn't exists.");
}

void getResAll(CheatManager& m, const Argument&) {
    auto* resources = store(m);
    if (!resources) return;
    auto items = resources->getAllResources();
    // Each item's text is made once and kept beside it, so sorting does not build it again for
    // every comparison. The comparison looks at the text alone; comparing whole pairs would order
    // equal texts by pointer, which changes from run to run.
    std::vector<std::pair<std::string, std::shared_ptr<ResourceItem>>> sorted;
    sorted.reserve(items.size());
    for (const auto& item : items) sorted.emplace_back(item->toString(), item);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m.consoleLog("Resources items count='" + std::to_string(sorted.size()) + "':");
    // The text used for sorting is not the one printed: the lines show type id, uid and value.
    for (const auto& [text, item] : sorted) m.consoleLog("\t" + itemText(*item));
}

// ---- Console, strings, popups ---------------------------------------------------------------

void showString(CheatManager&, const Argument& argument) {
    const std::string key = argument.value_or("");
    const auto text = Text::byKey(key, Value(), true);
    // A key without a string is shown as "null", which keeps it apart from a key whose string is
    // empty. The answer goes to the debug log and not through the console manager.
    Debug::log("string for key: '" + key + "'  is: " + text.value_or("null"));
}

void showPopup(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    if (words.empty()) {
        m.consoleError("Name a popup type id, optionally followed by its data.");
        return;
    }
    // The text after the type id is the data; a JSON text gives the object an opener passes
    // (a developer can then see a popup as the game shows it).
    Value data = Value::object();
    if (words.size() > 1) {
        const std::string rest = argument->substr(argument->find(words[1]));
        const auto parsed = engine::Json::parse(rest);
        // When the text after the type id is not valid JSON, the popup gets the second word alone
        // as a plain string, and further words are dropped. With no second word it gets an empty
        // object.
        data = parsed.ok() ? parsed.value : Value(words[1]);
    }
    // The factory logs its own error for a type id it does not know.
    auto popup = PopupFactory::createPopupByTypeId(words[0], data);
    if (!popup) return;
    PopUpManager::addPopUp(popup, LayerNames::DEFAULT_POPUP_LAYER, false);
    // The console steps aside for the popup: its panel would cover the popup's top, and a popup
    // that focuses its own text field would take the console's key as a character.
    m.hideConsole();
    // Started only after the popup has been added and the console hidden, so the report describes
    // the popup as the player sees it.
    PopupControlsReport::logWhenStill(popup);
}

void popupControls(CheatManager&, const Argument&) {
    // The cast gives null both when no popup is open and when the top one is not a BasePopup;
    // either case logs "none".
    if (auto popup = std::dynamic_pointer_cast<BasePopup>(PopUpManager::topPopUp()))
        PopupControlsReport::logWhenStill(popup);
    else
        Debug::log("Popup controls: none");
}

// ---- Battle switches and events --------------------------------------------------------------

void flag(CheatManager& m, bool& target, std::string_view name, const Argument& argument) {
    // The target is a static switch owned by the game, read elsewhere when the battle needs it.
    // Writing it is the whole effect, so the command also works before a battle starts.
    target = switchedOn(argument);
    m.consoleLog(std::string(name) + " " + onOff(target));
}

void playersValues(CheatManager& m, std::string_view event, const Argument& argument) {
    const auto words = wordsOf(argument);
    // Both words must read as numbers before anything is sent, so the listeners get no half-valid
    // pair.
    if (words.size() < 2 || !numberOf(words[0]) || !numberOf(words[1])) {
        m.consoleError("Give two numbers: the player's value, then the enemy's.");
        return;
    }
    Value list = Value::array();
    // The words are sent as the texts that were typed, not as converted numbers: "100 99" becomes
    // an array of the strings "100" and "99", player first. A listener has to do its own
    // conversion.
    for (const auto& word : words) list.push(word);
    dispatchToListeners(m, event, list, "no battle is running");
}

void match3change(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    const std::string typeId = words.empty() ? std::string(DEFAULT_CHANGE_BLOCK) : words[0];
    auto* resources = store(m);
    if (!resources) return;
    // The type is checked against the game data first, so an id that does not exist is logged here
    // and no event goes out.
    if (!descriptionOf(*resources, typeId)) {
        Debug::error("There is no item with typeId: " + typeId, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    dispatchToListeners(m, CHEAT_CHANGE_BLOCK, Value(typeId), "no battle is running");
}

// "on" arms the hold for the next strike that can be held, "on" and an action's name for the next
// strike of that action; "off" disarms it and lets a held battle run on.
void match3holdStrike(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    // An action name counts only after a first word other than "off", so "off" always ends with an
    // empty name. An empty name means that any strike that can be held will do.
    const std::string only = words.size() > 1 && words[0] != OFF ? words[1] : std::string();
    // A name outside the list is refused before any state changes, so a misspelt action leaves an
    // earlier hold as it was. The message lists the accepted names, separated by commas.
    if (!only.empty() && std::find(StrikeHold::ACTIONS.begin(), StrikeHold::ACTIONS.end(), only) == StrikeHold::ACTIONS.end()) {
        std::string known;
        for (const auto action : StrikeHold::ACTIONS) known += (known.empty() ? "" : ", ") + std::string(action);
        m.consoleError("No strike of " + only + " can be held; name one of " + known + ".");
        return;
    }
    // The name is stored before the hold is armed, so an armed hold does not stand with the name
    // of an earlier command.
    StrikeHold::only = only;
    // Only the first word may reach the switch. The full text "off something" is not equal to
    // "off" and would arm the hold.
    flag(m, StrikeHold::armed, "match3holdStrike", words.empty() ? argument : Argument(words[0]));
    if (!only.empty() && StrikeHold::armed) m.consoleLog("match3holdStrike waits for " + only);
    // Sent on every disarming, whether or not a battle is being held. It goes straight to the
    // event bus, without the complaint made elsewhere when nobody listens, because "off" is valid
    // with no battle running.
    if (!StrikeHold::armed) CustomEventDispatcher::instance().dispatchEventWith(StrikeHold::BATTLE_RESUME);
}

void match3aiLevel(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    const auto number = words.empty() ? std::nullopt : numberOf(words[0]);
    // Fractions are cut towards zero, so 2.9 gives 2 and -1.5 gives -1. No argument, or a word
    // that is not a number, sets the level back to 0.
    BattleManager::MODE_AI_LEVEL = number ? static_cast<std::int32_t>(std::trunc(*number)) : 0;
    m.consoleLog("match3aiLevel " + std::to_string(BattleManager::MODE_AI_LEVEL));
}

void match3shuffle(CheatManager& m, const Argument&) {
    m.hideConsole();
    dispatchToListeners(m, CHEAT_SHUFFLE, Value(), "no battle is running");
}

void match3end(CheatManager& m, const Argument& argument) {
    // The whole argument is the result and "win" is the default. Only the exact text "win" sets
    // the won entry to true, and any other word ends the game as not won while still being passed
    // on as the message.
    const std::string result = argument.value_or("win");
    m.hideConsole();
    // The result text is captured by value, because the call runs one second later, when this
    // function's locals are gone. The console is already hidden by then.
    later(m, m.surfaces().rootClock, DELAY_SECONDS, [result] {
        CustomEventDispatcher::instance().dispatchEventWith(
            "updateGameManager", false,
            Value::object({{std::string(CustomEventDispatcher::ACTION_NAME), std::string(ActionConfig::EXECUTE_COMMAND)},
                           {std::string(CustomEventDispatcher::COMMAND_NAME), std::string(CommandConfig::END_GAME_COMMAND)},
                           {"message", result},
                           {"won", result == "win"}}));
    });
}

void devTrigger(CheatManager& m, const Argument&) {
    // Builds a purchase message with two rewards in the shape of a server message and passes it to
    // the server event dispatcher, so the listeners for such events react without a purchase.
    later(m, m.surfaces().rootClock, DELAY_SECONDS, [] {
        const Value message = Value::object(
            {{"f", "PurchaseCompleteI"},
             {"args", Value::object({{"r", 0},
                                     {"rewards", Value::array({Value::object({{"itemid", "shards"}, {"amount", 11}}),
                                                               Value::object({{"itemid", "skin-ki-01"}, {"amount", 11}})})},
                                     {"itemid", "bundle-shardsKi"}})}});
        ServerEvent event(message);
        RemotingManager::instance().dispatchServerEvent(event);
    });
}

// Shared last step of playLevel and battle: swaps the main HUD for the preloader, then changes to
// the battle scene with the game's configuration. The flag fixes which of the two view commands
// runs first; battle shows the preloader first, playLevel removes the HUD first.
void startBattleScene(const std::shared_ptr<GameConfig>& config, bool preloaderFirst, bool withoutTransition) {
    auto& bus = CustomEventDispatcher::instance();
    if (preloaderFirst) {
        bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
        bus.executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
    } else {
        bus.executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
        bus.executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER);
    }
    Value data = Value::object({{"gameConfig", Value::native(config)}});
    // The entry is written only to switch the transition off. Otherwise it stays absent and the
    // scene command's own default applies.
    if (withoutTransition) data.set("transition", false);
    bus.executeChangeSceneCommand(SceneConfig::BATTLE_SCENE, data);
}

void playLevel(CheatManager&, const Argument& argument) {
    if (!argument) {
        Debug::log("level typeId is not set.");
        return;
    }
    auto config = std::make_shared<GameConfig>();
    config->gameData().set("locationTypeId", std::string(DEFAULT_LOCATION));
    // The whole argument is taken as the level's type id and is not looked up here, so a wrong id
    // shows itself only when the battle scene uses it. The location is a fixed default.
    config->gameData().set(std::string(GameConfig::LEVEL_TYPE_ID), *argument);
    Debug::log("Starts singleplay level: " + *argument + ".");
    startBattleScene(config, false, true);
}

void heroProgress(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    if (words.empty()) {
        m.consoleError("Name a hero type id.");
        return;
    }
    auto* resources = store(m);
    if (!resources) return;
    const std::string& typeId = words[0];
    if (!descriptionOf(*resources, typeId)) {
        Debug::error("There is no item with typeId: " + *argument, Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    const auto items = itemsOfType(*resources, typeId);
    // Only the first item of the type is used. A type with no items and an item without a hero
    // component both end in the same error below.
    const auto hero = items.empty() ? nullptr : items.front()->heroComponent();
    if (!hero) {
        Debug::error("ResourceItem with typeId: " + *argument + " has no Hero component.", Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    const auto& config = ResourceManager::config();
    // The amount comes from the game's settings for a casual battle, with the first parameter
    // false. Without settings it is 0, and the hero is still reported with unchanged experience.
    const std::int32_t experience = config ? config->getHeroXP(false, ConfigBehavior::BATTLE_MODE_PVP_CASUAL) : 0;
    hero->addXP(experience);
    // Level and experience are read after addXP, so the line shows the state with any change of
    // level included.
    m.consoleLog(typeId + ": +" + std::to_string(experience) + " experience, now level " + std::to_string(hero->level) +
                 " with " + std::to_string(hero->xp));
}

// The first hero whose type id holds the word, and its base name: "hero-ki-player" gives
// "hero-ki".
struct HeroMatch {
    std::string typeId;
    std::string baseName;
};

// Searches in the order of the game data and stops at the first type id that contains the word,
// with case counting. A short word can match several heroes, so a longer part of the id is needed
// to choose between them. A game without a hero list gives nothing.
std::optional<HeroMatch> findHero(ResourceManager& resources, std::string_view word) {
    const auto* heroes = resources.getResourceDescriptionListByBehavior(BehaviorNames::HERO_BEHAVIOR);
    if (!heroes) return std::nullopt;
    for (const auto& hero : *heroes) {
        const std::string& typeId = hero->typeId();
        if (typeId.find(word) == std::string::npos) continue;
        // The part after the last dash is dropped. For a hero without a side suffix that part is
        // the hero's own name: "hero-sol" gives the base "hero", so the full id has to be kept
        // beside it. An id without a dash is its own base.
        const auto dash = typeId.rfind('-');
        return HeroMatch{typeId, dash == std::string::npos ? typeId : typeId.substr(0, dash)};
    }
    return std::nullopt;
}

// The base name with the side's suffix when the game data has that hero; otherwise the hero
// found, which plays either side (the game data names most heroes without a suffix).
std::string sideTypeId(ResourceManager& resources, const HeroMatch& hero, std::string_view suffix) {
    // For "hero-ki-player" on the AI side the base "hero-ki" gives "hero-ki-ai", used if the game
    // data knows it. For "hero-sol" the attempt is "hero-ai", and when that is unknown "hero-sol"
    // itself is returned.
    std::string named = hero.baseName + std::string(suffix);
    return descriptionOf(resources, named) ? named : hero.typeId;
}

void battle(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    if (words.size() < 2) {
        m.consoleError("Name two heroes, and \"moves\" for a battle of moves.");
        return;
    }
    auto* resources = store(m);
    if (!resources) return;
    const auto first = findHero(*resources, words[0]);
    const auto second = findHero(*resources, words[1]);
    // Logged before the check, so when a search fails the line shows which of the two words
    // matched no hero: its side reads "null".
    Debug::log("Battle: " + (first ? first->baseName : std::string("null")) + " vs " +
               (second ? second->baseName : std::string("null")));
    if (!first || !second) return;
    // Only the exact third word "moves" selects a battle of moves; no third word, or any other,
    // gives a battle against time. The same flag picks both the level and the battle type below,
    // so the two agree.
    const bool moves = words.size() > 2 && words[2] == "moves";
    const auto& settings = ResourceManager::config();
    auto config = std::make_shared<GameConfig>();
    // A reference to the configuration's own data, not a separate object, so the entries set here
    // are the ones startBattleScene passes on.
    const Value& data = config->gameData();
    data.set(std::string(GameConfig::GAME_TYPE), std::string(GameConfig::MULTI_PLAYER));
    data.set(std::string(GameConfig::PLAYER), sideTypeId(*resources, *first, "-player"));
    data.set(std::string(GameConfig::AI_TYPE_ID), sideTypeId(*resources, *second, "-ai"));
    data.set(std::string(GameConfig::AURA), std::string(DEFAULT_AURA));
    // Stays empty when the settings are not there; the level entry is then written as an empty
    // text and not left out.
    std::string level;
    if (settings) level = moves ? settings->multiplayerLevelTypeId_movesMode() : settings->multiplayerLevelTypeId_timeMode();
    data.set(std::string(GameConfig::LEVEL_TYPE_ID), level);
    data.set(std::string(GameConfig::BATTLE_TYPE), moves ? GameConfig::BATTLE_TYPE_MOVES : GameConfig::BATTLE_TYPE_TIME);
    startBattleScene(config, true, false);
}

// ---- Sounds, tutorial, window -----------------------------------------------------------------

void mute(CheatManager& m, const Argument& argument) {
    // The command switches the muting, not the sound: "off" brings the sound back, while "on", no
    // argument or any other word mutes.
    const bool unmute = argument && *argument == OFF;
    // Sounds, music and voice are separate groups, and each needs its own request. The console
    // line below speaks for all three.
    for (std::string_view group : {SoundManager::GROUP_SOUNDS, SoundManager::GROUP_MUSIC, std::string_view("vo")}) {
        SoundManager::instance().mute(Value::object(
            {{"group", std::string(group)},
             {"mute", std::string(unmute ? SoundManager::MUTE_OFF : SoundManager::MUTE_ON)}}));
    }
    m.consoleLog(unmute ? "Sounds, music and voice unmuted." : "Sounds, music and voice muted.");
}

void eraseTutorial(CheatManager& m, const Argument&) {
    // Forgets which steps have been triggered; it does not restart anything in the running game.
    TutorialManager::instance().clearTriggeredSteps();
    m.consoleLog("Tutorial erased: the next start plays the first tutorial battle.");
}

void skipTutorial(CheatManager& m, const Argument&) {
    TutorialManager::instance().skipTutorial();
    m.consoleLog("Tutorial skipped.");
}

void soundsCheck(CheatManager&, const Argument&) {
    auto& assets = GameAssetManager::instance();
    // The id is known only after addEventListener returns, but the callback that must remove the
    // listener is built before that. The shared value lets every copy of the callback see the id
    // assigned later.
    auto listener = std::make_shared<engine::ListenerId>(0);
    // Shared for the same reason: the copy held by the listener and the local one must agree on
    // whether the sounds have been scheduled, or the list could be played twice.
    auto finished = std::make_shared<bool>(false);
    auto onLoaded = [listener, finished] {
        auto& manager = GameAssetManager::instance();
        // Two preloads are requested, so a completion can arrive while something is still loading.
        // Such a call does nothing and keeps the listener for a later one.
        if (*finished || manager.isLoading()) return;
        *finished = true;
        // Removed before the sounds are scheduled, so later preloads of the game no longer reach
        // this callback.
        manager.removeEventListener(*listener);
        Debug::log("sounds ready");
        auto group = manager.assetManager(SceneConfig::BATTLE_SCENE);
        if (!group) return;
        const auto& clock = JugglerController::instance().menu();
        if (!clock) return;
        double delay = 0;
        // The calls are all scheduled at once, each 2 seconds after the one before: the first
        // three sounds start at 0, 2 and 4 seconds. A sound longer than 2 seconds overlaps the
        // next.
        for (const auto& name : group->getSoundNames()) {
            clock->delayCall(
                [name] {
                    Debug::log("sound: " + name);
                    // Read when the sound starts and not when it is scheduled, so a volume changed
                    // during the check applies to the sounds still to come. Without a saved volume
                    // the sound plays at 1.0.
                    const auto& volume = AccountCache::instance().soundsTransform();
                    SoundManager::instance().playSound(
                        Value::object({{"name", name},
                                       {"sceneName", std::string(SceneConfig::BATTLE_SCENE)},
                                       {"duplicate", true},
                                       {"transform", volume ? volume->volume : 1.0}}));
                },
                delay);
            delay += SOUND_SPACING_SECONDS;
        }
    };
    *listener = assets.addEventListener(GameAssetManager::PRELOAD_COMPLETE, onLoaded);
    // The listener has to be in place before the preloads start, or a completion that comes at
    // once would be missed.
    assets.preloadMainAssetsForScene(SceneConfig::BATTLE_SCENE);
    assets.preloadOptionalAssetsForScene(SceneConfig::BATTLE_SCENE);
    Debug::log("start sounds download ");
    // Loaded already: no completion will come.
    if (!assets.isLoading()) onLoaded();
}

void fullScreen(CheatManager& m, const Argument&) {
    const auto& enter = m.surfaces().fullScreen;
    // The window may offer no full-screen function, and the function may report failure. The test
    // of the function comes first because calling an empty std::function throws; both cases give
    // the same message.
    if (!enter || !enter()) m.consoleError("This window cannot go full screen.");
}

// ---- Player data and sign-in ------------------------------------------------------------------

void clearCache(CheatManager& m, const Argument&) {
#if VORTALIS_DEVELOPMENT_BUILD
    // Compiled only when the build switch is a non-zero value; an undefined macro counts as 0 in
    // #if. In other builds the command stays registered but only explains why it does nothing.
    AccountCache::instance().deletePlayer();
    m.consoleLog("Delete player success");
#else
    notBuilt(m, "deleting the player is a developers' operation.");
#endif
}

void logStrings(CheatManager& m, const Argument& argument) {
    // Stricter than the other switches: only "on" or no argument turns the logging on, and any
    // other word turns it off.
    const bool on = !argument || *argument == "on";
    Text::logStrings(on);
    m.consoleLog(std::string("logStrings ") + onOff(on));
}

// Writes the two things a later sign-in needs: the service's own record, and the mark of which
// service was used last. Nothing signs in here.
void saveSignIn(std::string_view service, Value record, std::uint32_t bit) {
    auto& cache = AccountCache::instance();
    cache.setServiceData(service, record);
    // The bit replaces the saved value and is not added to it, so the chosen service is the only
    // one marked afterwards.
    cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION, Value(static_cast<std::int32_t>(bit)));
}

void loginGuest(CheatManager& m, const Argument& argument) {
    if (!argument) return;
    // The whole argument is the password, blanks included. The message below leaves it out, so
    // this handler does not write it to the log.
    saveSignIn(AccountCache::SERVICE_GUEST, Value::object({{std::string(AccountCache::PASS), *argument}}),
               InitRemotingManagerCommand::SBIT_GT);
    m.consoleLog("The next login signs in as the guest account with the password given.");
}

void loginEmail(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    if (words.size() < 2) return;
    // The first word is the address and the second the password, so a password containing a blank
    // cannot be given this way. With fewer than two words nothing is saved and nothing is printed.
    saveSignIn(AccountCache::SERVICE_EMAIL,
               Value::object({{std::string(AccountCache::PASS), words[1]}, {"email", words[0]}}),
               InitRemotingManagerCommand::SBIT_EM);
    m.consoleLog("The next login signs in with the e-mail account given.");
}

void loginAgain(CheatManager& m, const Argument&) {
    // Uses the menu's juggler, unlike the battle commands, which use the root clock. The saved
    // sign-in data is not touched here.
    later(m, JugglerController::instance().menu(), DELAY_SECONDS, [] {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::LOGOUT_COMMAND, Value::object());
    });
}

void logout(CheatManager& m, const Argument& argument) {
    struct Service {
        std::string_view name;
        std::uint32_t bit;
    };
    // Pairs each service's record with its bit in the previous-session value. A service missing
    // here could be neither named in the command nor cleared by it.
    static constexpr Service services[] = {
        {AccountCache::SERVICE_FACEBOOK, InitRemotingManagerCommand::SBIT_FB},
        {AccountCache::SERVICE_GUEST, InitRemotingManagerCommand::SBIT_GT},
        {AccountCache::SERVICE_GAMECENTER, InitRemotingManagerCommand::SBIT_GC},
        {AccountCache::SERVICE_GOOGLE, InitRemotingManagerCommand::SBIT_GP},
        {AccountCache::SERVICE_EMAIL, InitRemotingManagerCommand::SBIT_EM},
    };
    auto& cache = AccountCache::instance();
    bool any = false;
    for (const auto& service : services) {
        // Without an argument no service is skipped and all are cleared; with one, only the exact
        // name matches.
        if (argument && *argument != service.name) continue;
        any = true;
        cache.setServiceData(service.name, Value(nullptr));
        // Read again for each service, so that each pass starts from the value the pass before
        // wrote. Otherwise only the last service's bit would end up cleared.
        const Value saved = cache.getServiceData(AccountCache::SERVICE_PREVIOUS_SESSION);
        const auto bits = saved.isNullish() ? 0 : saved.toInt32();
        // Clears this service's bit and keeps the others: a saved 6 with bit 2 becomes 4. The bit
        // operation is done on unsigned values and converted back, since the cache stores a signed
        // integer. A value never saved counts as 0.
        cache.setServiceData(AccountCache::SERVICE_PREVIOUS_SESSION,
                             Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) & ~service.bit)));
        // This edition has no social-network SDK to sign out of: the saved data is all there is.
        m.consoleLog("Sign-in data of '" + std::string(service.name) + "' cleared.");
    }
    // Reached with an argument only, since without one the first pass already sets the flag; that
    // is why the optional can be read here without a test.
    if (!any) m.consoleError("No such service: '" + *argument + "'.");
}

// ---- Server requests ----------------------------------------------------------------------------

void setRequestable(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    const std::string word = words.empty() ? std::string() : words[0];
    // There is no default for this command: a missing word is refused like a wrong one, so the
    // setting on the server changes only on an explicit "true" or "false".
    if (word != "true" && word != "false") {
        Debug::log("Incorrect param for /setRequestable: " + word + ". " + "Must be true or false.");
        return;
    }
    std::make_shared<SetRequestableCommand>(word == "true")->execute();
    // Says that the request was handed over, not that the server accepted it; no answer is waited
    // for here. The same holds for the other commands below that report something as sent.
    m.consoleLog("SetRequestable " + word + " sent.");
}

void submit(CheatManager& m, const Argument&) {
    // The log is collected before the confirmation is printed, so that line is not part of what is
    // submitted.
    std::make_shared<SubmitLogCommand>(m.panel().wholeLog())->execute();
    m.consoleLog("Log submitted.");
}

void changeUsername(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    if (words.empty()) return;
    std::make_shared<ChangeUsernameCommand>(words[0])->execute();
    m.consoleLog("ChangeUsername " + words[0] + " sent.");
}

void simulateSeasonCheck(CheatManager& m, const Argument&) {
    std::make_shared<SimulateSeasonCheckCommand>()->execute();
    m.consoleLog("SimulateSeasonEnd sent.");
}

void dailyCheat(CheatManager& m, const Argument&) {
    std::make_shared<CheatChallengeCommand>()->execute();
    m.consoleLog("CheatChallenge sent: log in again for the next daily reward.");
}

void challenge(CheatManager& m, const Argument& argument) {
    const auto words = wordsOf(argument);
    if (words.empty()) return;
    // Only the exact second word "time" asks for a battle against time; any other word, or none,
    // means a battle of moves. The battle command has it the other way round and falls back to
    // time.
    const bool time = words.size() > 1 && words[1] == "time";
    dispatchToListeners(
        m, CHALLENGE_REQUEST,
        Value::object({{"mode", CHALLENGE_MODE_CASUAL},
                       {"type", time ? GameConfig::BATTLE_TYPE_TIME : GameConfig::BATTLE_TYPE_MOVES},
                       {"uid", words[0]},
                       {"username", std::string(CheatCommands::CHALLENGE_USERNAME)}}),
        "the challenges start with the main menu, after the sign-in", true);
}

// ---- Toasts, store, friends -------------------------------------------------------------------

void showToast(CheatManager&, const Argument& argument) {
    auto& toasts = ToastManager::getInstance();
    if (!argument) {
        toasts.createTestMessage("", "Test message", 0);
        return;
    }
    const auto words = wordsOf(argument);
    // Header and message are one word each, because blanks separate the parts: "Header Message 1"
    // fills all three. Missing parts become empty texts.
    const std::string header = !words.empty() ? words[0] : std::string();
    const std::string message = words.size() > 1 ? words[1] : std::string();
    const auto type = words.size() > 2 ? numberOf(words[2]) : std::nullopt;
    // The sign is checked before the conversion, because casting a negative floating-point number
    // to an unsigned integer is undefined. A negative, missing or non-numeric type becomes 0, and
    // 2.7 becomes 2.
    toasts.createTestMessage(header, message, type && *type >= 0 ? static_cast<std::uint32_t>(*type) : 0);
}

void buyAndExchangePack(CheatManager& m, const Argument& argument) {
    const std::string typeId = argument.value_or("");
    auto* resources = store(m);
    if (!resources) return;
    auto description = descriptionOf(*resources, typeId);
    if (!description) {
        Debug::warning("There is no resource description with typeId: '" + typeId + "'.");
        return;
    }
    notBuilt(m, "the store's pack exchange (\"" + std::string(CommandConfig::EXCHANGE_RANDOM_PACK_COMMAND) +
                    "\") is not built yet.");
}

void enableStore(CheatManager& m, const Argument&) {
    dispatchToListeners(m, CHEAT_ENABLE_STORE, Value(), "the side bar is not shown");
}

}  // namespace

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. Its names are what registerAll matches with the handlers, letter for letter and
// with case: "SimulateSeasonCheck" and "changeusername" must be spelled the same in both places.
const std::vector<CheatCommands::Entry>& CheatCommands::entries() {
    static const std::vector<Entry> table = {
        {"setRes",
         "Set value or count for resource item. If item is collectible sets just value, if not remove items if gived "
         "items count is less than count in game. CLIENT ONLY!",
         "setRes typeId value"},
        {"getRes",
         "Returns information about resource item by type ID or UID. Type ID is used for collectible items, UID for "
         "others.",
         "getRes typeId or uid"},
        {"getResType", "Returns information about resource item by type ID.", "getResType typeId"},
        {"getResUid", "Returns information about resource item by UID.", "getResUid uid"},
        {"getResAll", "Returns information about all defined resource items.", "getResAll"},
        {"hide", "Hide console.", std::nullopt},
        {"resize", "resize and replace console.", std::nullopt},
        {"showString", "shows string by key", std::nullopt},
        {"showPopup", "shows popup by typeId with data (a JSON text or a word), and hides the console.", std::nullopt},
        {"popupControls", "logs where the top popup's controls are, in window pixels, once it stands still",
         "popupControls"},
        {"match3slow", "Sets match3 minigame animation time 10x longer", "match3slow on/off"},
        {"match3freeMove", "Sets match3 minigame in free moves lode", "match3freeMove on/off"},
        {"match3health", "Sets health for both players", "match3health  100 99"},
        {"match3shield", "Sets shield for both players", "match3shield  100 99"},
        {"match3change", "Changes choosen gem to given type", "match3change  block-amplifier"},
        {"match3noAI", "Sets match3 minigame in user vs user in singleplayer mode ", "match3noAI on/off"},
        {"match3aiLevel", "Sets match3 minigame AI level ", "match3aiLevel -1/0/1/2/3"},
        {"match3kozakAI", "Sets match3 minigame in very hard AI mode  ", "match3kozakAI on/off"},
        {"match3spellReady", "Sets match3 minigame in spells  always ready mode", "match3spellReady on/off"},
        {"match3holdStrike", "Pauses the battle halfway through the next strike's flight (of the action named); off lets it run on",
         "match3holdStrike on/off [ACTION_DAMAGE_STRIKEBASE/ACTION_DAMAGE_KNIFE_STRIKE/ACTION_DAMAGE_ELECTRIC_STRIKE/ACTION_PROJECTILE_TOSS]"},
        {"match3shuffle", "Shuffles the board", "match3shuffle"},
        {"match3end", "Ends game with given result win/lose", "match3end win/lose"},
        {"devTrigger", "trigger to do something if dev needs.", std::nullopt},
        {"playLevel", "starts singleplay with given Level typeId.", std::nullopt},
        {"mute", "mute sounds on/off", std::nullopt},
        {"eraseTutorial", "erases triggered tutorial steps,", std::nullopt},
        {"skipTutorial", "skips tutorial", std::nullopt},
        {"SimulateSeasonCheck", "sends SimulatesSeasonEnd command.", std::nullopt},
        {"fullScreen", "changes view to FullScreen", std::nullopt},
        {"heroProgress", "calls hero progress", "heroProgress typeId win/lose"},
        {"battle", "calls battle hero vs hero", "battle sol knight moves"},
        {"buyAndExchangePack", "Buys a resource (if purchasable) and exchanges it (if exchangeable).",
         "buyAndExchangePack pack-jewels3"},
        {"enableStore", "Enables store button", "enableStore"},
        {"soundsCheck", "Downloads and plays all sounds", "soundsCheck"},
        {"clearCache", "Clears cache data", "clearCache"},
        {"logStrings", "Logs Strings to the console", "logStrings on/off"},
        {"loginGuest", "sets guest account password to be used for the next login", "loginGuest 581907"},
        {"loginEmail", "sets emailand password to be used for the next login", "loginEmail dev@example.com tanGlide"},
        {"loginAgain", "Disconnects and starts login sequence again", "loginAgain"},
        {"logout", "clears login data for service, or all if service not set", "logout guest/facebook/gamecenter"},
        {"setRequestable", "Sets your ability to receive requests on the chat server", "setRequestable true"},
        {"submit", "Submits log to the server", std::nullopt},
        {"changeusername", "Attempts to change your username based on the first parameter.", "changeusername MajorTom"},
        {"challenge", "Sends challenge request to given uid", "challenge 1234567 time/moves"},
        {"changeStatus", "Simulates friend status change by gameId or randomly", std::nullopt},
        {"showToast", "Shows toast", "showToast Header Message 1"},
        {"dailyCheat", "Skip to next daily reward", "Relogin and enjoy next deily reward"},
        {"facebookInvite", "calls external facebook invite", std::nullopt},
    };
    return table;
}

// Joins the table with the handlers and registers one command for each pair, in the order of the
// table. Call it with a manager that lives as long as its commands can run, since every callback
// keeps a reference to it.
void CheatCommands::registerAll(CheatManager& manager) {
    using Handler = std::function<void(CheatManager&, const Argument&)>;
    auto flagOf = [](bool& target, std::string_view name) -> Handler {
        // Capturing the reference parameter by reference binds to the static switch itself, so the
        // handler stays valid after flagOf returns. The name is a view and must come from a
        // literal; a temporary string would leave it dangling.
        return [&target, name](CheatManager& m, const Argument& argument) { flag(m, target, name, argument); };
    };
    auto eventOf = [](std::string_view event) -> Handler {
        // Both players' commands share one handler and differ only in the event captured here, a
        // view of a constant that lives as long as the program.
        return [event](CheatManager& m, const Argument& argument) { playersValues(m, event, argument); };
    };
    auto missing = [](std::string_view what) -> Handler {
        // Gives the command a handler that only prints the reason, so typing it brings an
        // explanation instead of nothing.
        return [what](CheatManager& m, const Argument&) { notBuilt(m, what); };
    };
    const std::vector<std::pair<std::string_view, Handler>> handlers = {
        {"setRes", setRes},
        {"getRes", getRes},
        {"getResType", getResType},
        {"getResUid", getResUid},
        {"getResAll", getResAll},
        {"hide", [](CheatManager& m, const Argument&) { m.hideConsole(); }},
        {"resize", [](CheatManager& m, const Argument&) { m.resizeConsole(); }},
        {"showString", showString},
        {"showPopup", showPopup},
        {"popupControls", popupControls},
        {"match3slow", flagOf(MinigameManager::SLOW_MODE, "match3slow")},
        {"match3freeMove", flagOf(BattleManager::MODE_FREE_MOVES, "match3freeMove")},
        {"match3health", eventOf(CHEAT_HEALTH)},
        {"match3shield", eventOf(CHEAT_SHIELD)},
        {"match3change", match3change},
        {"match3noAI", flagOf(BattleManager::MODE_NO_AI, "match3noAI")},
        {"match3aiLevel", match3aiLevel},
        {"match3kozakAI", flagOf(BattleManager::MODE_AI_KOZAK, "match3kozakAI")},
        {"match3spellReady", flagOf(BattleManager::MODE_SPELL_READY, "match3spellReady")},
        {"match3holdStrike", match3holdStrike},
        {"match3shuffle", match3shuffle},
        {"match3end", match3end},
        {"devTrigger", devTrigger},
        {"playLevel", playLevel},
        {"mute", mute},
        {"eraseTutorial", eraseTutorial},
        {"skipTutorial", skipTutorial},
        {"SimulateSeasonCheck", simulateSeasonCheck},
        {"fullScreen", fullScreen},
        {"heroProgress", heroProgress},
        {"battle", battle},
        {"buyAndExchangePack", buyAndExchangePack},
        {"enableStore", enableStore},
        {"soundsCheck", soundsCheck},
        {"clearCache", clearCache},
        {"logStrings", logStrings},
        {"loginGuest", loginGuest},
        {"loginEmail", loginEmail},
        {"loginAgain", loginAgain},
        {"logout", logout},
        {"setRequestable", setRequestable},
        {"submit", submit},
        {"changeusername", changeUsername},
        {"challenge", challenge},
        {"changeStatus", missing("the friends list is not built yet, so no friend can change status.")},
        {"showToast", showToast},
        {"dailyCheat", dailyCheat},
        {"facebookInvite", missing("the invite dialog belongs to the web page of the web edition.")},
    };
    const auto& table = entries();
    for (const Entry& entry : table) {
        auto found = std::find_if(handlers.begin(), handlers.end(),
                                  [&entry](const auto& handler) { return handler.first == entry.name; });
        // A table entry without a handler is passed over and never becomes a command. A handler
        // without a table entry is not registered either, since only the table is walked.
        if (found == handlers.end()) continue;
        // Copied because the list of handlers is local to this function, while the registered
        // callback goes on running after it returns.
        Handler handler = found->second;
        // Marks the two commands whose argument holds a password. A new command that takes one has
        // to be added here, or it is registered as an ordinary command.
        const bool secret = entry.name == "loginGuest" || entry.name == "loginEmail";
        manager.registerCommand(
            std::string(entry.name),
            [&manager, handler](const Argument& argument) { handler(manager, argument); }, entry.help, entry.usage,
            secret);
    }
}

}  // namespace vortalis
