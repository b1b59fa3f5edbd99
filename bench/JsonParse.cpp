// JSON text of game-data shape (a descriptions file of resource types with nested behaviour
// records, cost lists and names) parsed into loose values, next to the library's own DOM parse
// of the same text: the gap is the price of building Values.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace {

// Grows an array of near-identical records until its JSON text reaches targetBytes, then wraps it
// in an object with a version. The text depends on the index i alone, so equal targets give equal
// text on every run.
std::string makeDescriptionsText(std::size_t targetBytes) {
    using engine::Value;
    Value resources = Value::array();
    // No bound here: the size test at the end of the body is the only way out.
    for (int i = 0;; ++i) {
        Value behaviours = Value::object({
            {"collectibleBehavior", Value::object({{"maxAmount", 99999}, {"stackable", true}})},
            {"purchasableBehavior",
             Value::object({{"cost", Value::array({Value::object({{"typeId", "currency-shards"}, {"amount", 150 + i % 40}})})},
                            {"sellPrice", 0.25 * (i % 9)}})},
            {"spellBehavior", Value::object({{"mana", Value::array({3, 0, 5, 0, 0, 2})},
                                             {"actions", Value::array({Value::object({{"name", "DealDamage"},
                                                                                      {"value", 12 + i % 7},
                                                                                      {"target", "opponent"}})})}})},
        });
        resources.push(Value::object({
            {"typeId", "spell-" + std::to_string(i)},
            {"name", "SPELL-NAME-" + std::to_string(i)},
            {"description", "A bolt of storm light that strikes the opponent and charges the air gems."},
            {"tags", Value::array({"spell", "air", i % 2 ? "rare" : "common"})},
            {"behaviors", behaviours},
        }));
        // Measuring the size means serialising the whole array, so it is done only at i = 0, 256,
        // 512 and so on, when the array holds 1, 257 or 513 records. The text can therefore
        // overshoot the target by up to 256 records, and a target of 0 still yields one.
        if (i % 256 == 0 && engine::Json::stringify(resources).size() >= targetBytes) break;
    }
    return engine::Json::stringify(Value::object({{"version", 42}, {"resources", resources}}));
}

const std::string& descriptionsText() {
    // Built on the first call and shared by both benchmarks, which fetch it before their loops so
    // that generation stays out of the timings.
    static const std::string text = makeDescriptionsText(5 * 1024 * 1024);
    return text;
}

void BM_ParseIntoValue(benchmark::State& state) {
    const std::string& text = descriptionsText();
    for (auto _ : state) {
        // The result dies at the end of each pass, so the time covers freeing the tree as well as
        // building it; the DOM loop below does the same.
        auto result = engine::Json::parse(text);
        benchmark::DoNotOptimize(result.value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ParseIntoLibraryDom(benchmark::State& state) {
    const std::string& text = descriptionsText();
    for (auto _ : state) {
        auto dom = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(dom);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_ParseIntoValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseIntoLibraryDom)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
