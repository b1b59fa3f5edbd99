// The descriptions file loaded into the resource store and indexed by type id, behaviour and
// alias: 5,000 entries of the game data's shape, from JSON text, from raw DEFLATE bytes, and the
// reset at logout that rebuilds everything from the kept parse. Target: under 50 ms per load.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Json.h"
#include "engine/core/Value.h"
#include "engine/crypto/Deflate.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "utils/Debug.h"

namespace {

using engine::Value;

Value cost(const char* typeId, int amount) {
    return Value::array({Value::object({{"typeId", typeId}, {"value", amount}})});
}

// Heroes, skins, spells, auras, levels, quests and currencies in the proportions of the game.
Value entry(int i) {
    const std::string id = std::to_string(i);
    Value behaviours = Value::object();
    Value aliases = Value::array();
    // Each remainder receives 625 of the 5,000 entries, since 5,000 / 8 is exact. Remainders 2 and
    // 3 share a branch, so there are 1,250 skills, and four of the eight remainders are marked
    // Collectible, which gives that behaviour 2,500 entries.
    switch (i % 8) {
        case 0:
            behaviours.set("Hero", Value::object({{"stateMachine", Value::object()}}));
            // Only multiples of 8 get here, so i % 100 is a multiple of 4 and prices run from 500
            // to 596: entry 104 costs 504.
            behaviours.set("Purchase", Value::object({{"purchaseCost", cost("shards", 500 + i % 100)}}));
            aliases.push("hero");
            break;
        case 1:
            behaviours.set("Skin", Value::object());
            behaviours.set("Collectible", true);
            behaviours.set("Purchase", Value::object({{"purchaseCost", cost("shards", 200)}, {"purchaseAmount", 1}}));
            aliases.push("skin");
            break;
        case 2:
        case 3:
            behaviours.set("Skill", Value::object());
            aliases.push("spell");
            break;
        case 4:
            behaviours.set("Aura", Value::object());
            behaviours.set("Collectible", true);
            behaviours.set("Craft", Value::object({{"amount", 3}, {"cost", cost("shards", 50)}}));
            break;
        case 5:
            behaviours.set("Level", Value::object());
            break;
        case 6:
            behaviours.set("Quest", Value::object());
            behaviours.set("Collectible", true);
            break;
        default:
            behaviours.set("Collectible", true);
            behaviours.set("Currency", true);
            break;
    }
    // Remainders 4 to 7 add no alias, so their typeAliasId is an empty array rather than an absent
    // key.
    return Value::object({
        {"typeId", "type" + id},
        {"name", "TYPE-NAME-" + id},
        {"description", "TYPE-DESCRIPTION-" + id},
        {"genericView", "icon_" + id},
        {"smallView", "icon_small_" + id},
        {"displayorder", i % 97},
        {"typeAliasId", aliases},
        {"behavior_list", behaviours},
    });
}

const std::string& descriptionsText() {
    // Built on the first call and kept for the whole run, so both load benchmarks and the reset
    // read the same text.
    static const std::string text = [] {
        Value entries = Value::array();
        for (int i = 0; i < 5000; ++i) entries.push(entry(i));
        return engine::Json::stringify(entries);
    }();
    return text;
}

struct Store {
    // The store is built from the reporter member, so the reporter must stay declared before it:
    // members are initialised in declaration order, whatever the order of this list.
    Store() : reporter(std::make_shared<vortalis::DataEventsReporter>(nullptr)), store(reporter) {}
    std::shared_ptr<vortalis::DataEventsReporter> reporter;
    vortalis::ResourceManager store;
};

void quietLogs() { vortalis::Debug::logLevel(vortalis::Debug::LOG_DISABLE_ALL); }

// Only the load is timed: making and dropping the store is not part of it.
template <class Load>
void timeLoads(benchmark::State& state, const Load& load) {
    quietLogs();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<Store>();
        state.ResumeTiming();
        load(fresh->store);
        // Looks up the last entry, so its id must follow the entry count. The lookup falls inside
        // the timed span.
        benchmark::DoNotOptimize(fresh->store.getResourceDescriptionByTypeId("type4999"));
        state.PauseTiming();
        // Dropped by hand while the clock is paused; left to the end of the scope, the destruction
        // would be timed.
        fresh.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}

void BM_LoadDescriptionsText(benchmark::State& state) {
    // Fetched before the loop so that generating the JSON is not timed.
    const auto& text = descriptionsText();
    timeLoads(state, [&](vortalis::ResourceManager& store) { store.initWithData(text); });
}
BENCHMARK(BM_LoadDescriptionsText)->Unit(benchmark::kMillisecond);

void BM_LoadDescriptionsDeflate(benchmark::State& state) {
    // Static because the library may run this function several times while it settles the
    // iteration count; the text is compressed once.
    static const std::string bytes = engine::Deflate::deflateRaw(descriptionsText());
    timeLoads(state, [&](vortalis::ResourceManager& store) { store.initWithData(vortalis::ResourceManager::Bytes{bytes}); });
}
BENCHMARK(BM_LoadDescriptionsDeflate)->Unit(benchmark::kMillisecond);

void BM_ResetFromBackup(benchmark::State& state) {
    quietLogs();
    Store loaded;
    loaded.store.initWithData(descriptionsText());
    for (auto _ : state) {
        // The same store is rebuilt every iteration, so nothing needs pausing, and the parse done
        // by the load above stays outside the timing.
        loaded.store.removeAllAndRecreateFromBackup();
        benchmark::DoNotOptimize(loaded.store.getResourceDescriptionListByBehavior("heroBehavior"));
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ResetFromBackup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
