// Building a layout into a display tree, as a busy screen does when it opens: rows of a
// container holding a picture, a scale-9 frame and a text, the rows anchored to the one above
// by a sibling reference. Measured at 100, 300 and 1000 nodes side by side to show that the
// cost grows in line with the node count. Target: 300 nodes in under 2 ms.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Value.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Texture.h"
#include "engine/ui/console/ConsoleFont.h"
#include "utils/ui/UiBuilder.h"

namespace {

using engine::Value;

// A root with rows of four nodes each (the row container and its three children).
Value layoutOfNodes(int nodes) {
    Value children = Value::array();
    const int rows = (nodes - 1) / 4;
    for (int row = 0; row < rows; ++row) {
        const std::string name = "row" + std::to_string(row);
        Value anchors = Value::object({{"left", 10}, {"right", 10}});
        if (row > 0) {
            anchors.set("top", 4);
            anchors.set("instancetop", "row" + std::to_string(row - 1));
        } else {
            anchors.set("top", 0);
        }
        Value rowChildren = Value::array(
            {Value::object({{"type", "bitmap"}, {"name", "icon"}, {"texture", "icon.png"}, {"x", 2.4}, {"y", 3},
                            {"left", 2}, {"top", 3}, {"width", 40}, {"height", 40}}),
             Value::object({{"type", "movie clip"}, {"name", "frame"}, {"texture", "frame"}, {"x", 50}, {"y", 0},
                            {"width", 300.5}, {"height", 46},
                            {"scalingGridRect", Value::object({{"left", 10}, {"top", 10}, {"right", 30}, {"bottom", 30}})}}),
             Value::object({{"type", "text"}, {"name", "label"}, {"text", "Row text"}, {"fontSize", 14},
                            {"fontColor", "#FFFFFF"}, {"alignment", "left"}, {"x", 60}, {"y", 8}, {"width", 280},
                            {"height", 30}})});
        children.push(Value::object({{"type", "movie clip"}, {"name", name}, {"x", 0}, {"y", row * 50.0},
                                     {"width", 400}, {"height", 46},
                                     {"layoutData", Value::object({{"anchorData", anchors}})},
                                     {"children", rowChildren}}));
    }
    return Value::object({{"type", "movie clip"}, {"name", "screen"}, {"width", 1024}, {"height", 768},
                          {"layoutData", Value::object({{"layoutType", "anchor"}})}, {"children", children}});
}

void BM_BuildLayout(benchmark::State& state) {
    engine::ConsoleFont::registerIfMissing();
    vortalis::UiBuilder::resetForTests();
    auto texture = engine::Texture::fromColor(40, 40, 0xFFFFFFFF);
    vortalis::UiBuilder::setTextureFactory([texture](std::string_view) { return texture; });
    // Every text takes the one registered font, so the build has nothing to report.
    vortalis::UiBuilder::registerFontForOverride(std::string(engine::ConsoleFont::NAME));
    const Value layout = layoutOfNodes(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto tree = vortalis::UiBuilder::buildUI(layout, "bench");
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetComplexityN(state.range(0));
    vortalis::UiBuilder::resetForTests();
}
BENCHMARK(BM_BuildLayout)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
