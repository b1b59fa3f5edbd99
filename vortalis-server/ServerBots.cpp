/*
 * Turns the game's JSON descriptions into a list of heroes a bot may play, then draws opponents
 * from that list. The roster keeps two lists side by side, hero ids and their auras and skins, and
 * one drawn index reads both.
 */
#include "ServerBots.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Json.h"

namespace vortalis::server {

using engine::Value;

namespace {

// What a bot is called: a player sees it as an opponent's login, so these read as players' names.
constexpr const char* BOT_NAMES[] = {"Aldric", "Brenna", "Corvin", "Dagny",  "Elowen", "Fenwick", "Garrick", "Hesper",
                                     "Isolde", "Jarek",  "Kestra", "Lorcan", "Maelis", "Niamh",   "Orrin",   "Perrin",
                                     "Quenby", "Rook",   "Sabine", "Torvald", "Ulla",  "Vesna",   "Wystan",  "Yara"};

// A value that is no list gives no texts. Empty strings are dropped too, so an empty aura or skin
// in a bot can only mean that its hero lists none.
std::vector<std::string> textsOf(const Value& list) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; list.isArray() && i < list.size(); ++i)
        if (list.at(i).isString() && !list.at(i).string().empty()) texts.push_back(list.at(i).string());
    return texts;
}

// An index in [0, count) from one draw; a draw outside [0, 1) is clamped.
std::size_t indexOf(double draw, std::size_t count) {
    // A NaN would pass through the clamp, and converting it to an integer is undefined.
    if (!std::isfinite(draw)) draw = 0;
    const double scaled = std::floor(std::clamp(draw, 0.0, 1.0) * static_cast<double>(count));
    // With 24 names a draw of 0.5 gives 12, while 1.0 scales to 24 and is brought back to 23. The
    // count must not be 0, as count - 1 would wrap.
    return std::min(count - 1, static_cast<std::size_t>(scaled));
}

}  // namespace

std::optional<BotRoster> BotRoster::fromDescriptions(const std::string& json, std::string& error) {
    const auto parsed = engine::Json::parse(json);
    if (!parsed.ok() || !parsed.value.isArray()) {
        error = "descriptions.json: " + (parsed.ok() ? std::string("not a list of descriptions") : parsed.error);
        return std::nullopt;
    }
    BotRoster roster;
    for (std::size_t i = 0; i < parsed.value.size(); ++i) {
        const Value entry = parsed.value.at(i);
        const Value behaviors = entry.get("behavior_list");
        const Value typeId = entry.get("typeId");
        if (!typeId.isString() || typeId.string().empty() || !behaviors.isObject()) continue;
        // "Bot" is read after "Hero": an entry with both is what its "Bot" says.
        const Value hero = behaviors.has("Bot") ? behaviors.get("Bot") : behaviors.get("Hero");
        if (!hero.isObject()) continue;
        const Value control = hero.get("control");
        const bool computer = control.isNullish() || (control.isString() && control.string() == "ai");
        if (!computer || hero.get("critter").toBoolean()) continue;
        // Both lists grow together, past every skip above; pick relies on equal positions.
        roster._heroes.push_back(typeId.string());
        roster._looks.push_back({textsOf(hero.get("auras")), textsOf(hero.get("skins"))});
    }
    return roster;
}

std::optional<ServerBot> BotRoster::pick(const std::function<double()>& draw) const {
    if (_heroes.empty()) return std::nullopt;
    // An empty list takes no draw, so a bot uses two to four.
    const std::size_t k = indexOf(draw(), _heroes.size());
    ServerBot bot;
    bot.heroId = _heroes[k];
    bot.name = BOT_NAMES[indexOf(draw(), std::size(BOT_NAMES))];
    const Hero& look = _looks[k];
    if (!look.auras.empty()) bot.aura = look.auras[indexOf(draw(), look.auras.size())];
    if (!look.skins.empty()) bot.skin = look.skins[indexOf(draw(), look.skins.size())];
    return bot;
}

}  // namespace vortalis::server
