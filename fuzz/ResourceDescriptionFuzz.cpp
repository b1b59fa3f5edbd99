// Any text as one entry of the descriptions file: the description and every behaviour record
// it builds must read it without crashing, and every accessor must answer. The raw text also
// goes through the offer-date reader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/ExchangeBehavior.h"
#include "socialTemplate/resources/behaviors/GraduationBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/MonetizationBehavior.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/behaviors/RankBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "utils/Debug.h"

// Builds one resource description from the input text and calls the accessors of whichever
// behaviours that text produced. Logging is switched off once per process, by the initializer of a
// static. The raw text goes to the date reader first and then, wrapped as a string value, to
// initDescription, which has to run before the accessors. Each behaviour is fetched from the
// description and used only if it is there, with fixed arguments, so the entry is what varies
// between inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bad entries log errors by design; keeping them would only fill the consoles.
    static const bool quiet = (vortalis::Debug::logToConsole(false), vortalis::Debug::logToInAppConsole(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vortalis::MonetizationBehavior::parseDate(text);

    auto description = std::make_shared<vortalis::ResourceDescription>();
    // The value holds the text itself, not a parsed object, so reading it is left to
    // initDescription.
    description->initDescription(engine::Value(text));
    (void)description->toString();
    (void)description->longDescription();
    (void)description->bigView();
    // Asks for each listed name, including those the entry does not have, so both answers of the
    // lookup are reached.
    for (auto name : vortalis::BehaviorNames::availableBehaviors) (void)description->hasBehavior(name);

    if (const auto& hero = description->heroBehavior()) {
        (void)hero->heroTitle();
        (void)hero->getRandomSkinTypeId();
        (void)hero->getRandomAuraTypeId();
    }
    if (const auto& skill = description->skillBehavior()) {
        // The index stays below the size of outcomeData, read again on each pass; a skill without
        // outcomes skips the loop.
        for (std::size_t i = 0; i < skill->outcomeData().size(); ++i) (void)skill->outcomeIsActiveInGameMode(i, "time");
    }
    if (const auto& skin = description->skinBehavior()) (void)skin->checkChampion("hero");
    if (const auto& level = description->levelBehavior()) {
        // Both player slots are asked even when the entry describes one of them or neither.
        for (auto slot : {vortalis::LevelBehavior::PLAYER_1, vortalis::LevelBehavior::PLAYER_2}) {
            (void)level->getNameByPlayerId(slot);
            (void)level->getAuraByPlayerId(slot);
            (void)level->getHealthByPlayerId(slot);
        }
        // Comes after the getters, so they read the level as the entry built it, before the
        // description's own data behaviour is merged in.
        level->updateData(description->dataBehavior());
    }
    if (const auto& config = description->configBehavior()) {
        (void)config->getHeroXP(true);
        (void)config->defaultTip();
    }
    if (const auto& rank = description->rankBehavior()) (void)rank->getLeagueNameForWinsCount(3);
    // Covers the lowest start: rewards over the span from 0 to 100, and the next threshold as seen
    // from 0.
    if (const auto& graduation = description->graduationBehavior()) {
        (void)graduation->calculateRewards(0, 100);
        (void)graduation->calculateNextThresh(0);
    }
    if (const auto& exchange = description->exchangeBehavior()) (void)exchange->getExchangeMaxAmountForTypeId();
    // The type id is fixed, so an entry that sets no cost in "shards" exercises the lookup of an
    // absent cost.
    if (const auto& purchase = description->purchasableBehavior()) (void)purchase->getCostByTypeId("shards");
    if (const auto& popup = description->popupBehavior()) (void)popup->mayShowInScene("battleScene");
    if (const auto& offer = description->monetizationBehavior()) (void)offer->isTimeLimitedOffer();
    return 0;
}
