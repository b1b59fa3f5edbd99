// A list of 1,000 rows on a 1024 x 576 stage, scrolled one screen per frame, with a virtual
// vertical layout: only the rows in view have renderers, which are reused as rows scroll in
// and out. Measured per frame: the scroll, the validation pass (the list lays out, recycles and
// commits renderers) and the walk of the stage that drawing does (into a sink that only counts
// meshes). Target: under 0.5 ms of engine work per frame.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"
#include "engine/display/Stage.h"
#include "engine/ui/console/ConsoleFont.h"
#include "engine/ui/controls/DefaultListItemRenderer.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/core/ValidationQueue.h"
#include "engine/ui/data/ListCollection.h"
#include "engine/ui/layout/LinearLayout.h"

namespace {

using namespace engine;

class CountingSink : public IRenderSink {
public:
    std::size_t meshes = 0;
    void drawMesh(const Mesh&, const RenderState&) override { ++meshes; }
};

struct ListScene {
    std::shared_ptr<Stage> stage = Stage::create(1024, 576);
    std::shared_ptr<List> list = List::create();
    CountingSink sink;
    RenderTraversal traversal{sink};

    explicit ListScene(int rowCount) {
        ConsoleFont::registerIfMissing();
        std::vector<Value> rows;
        rows.reserve(static_cast<std::size_t>(rowCount));
        for (int i = 0; i < rowCount; ++i) rows.push_back(Value::object({{"label", "Row number " + std::to_string(i)}}));
        auto layout = std::make_shared<VerticalLayout>();
        layout->setUseVirtualLayout(true);
        layout->setHorizontalAlign(HorizontalLayoutAlign::Justify);
        list->setLayout(layout);
        // Rows as a theme would dress them: a skin of their size and a label in a real font.
        list->setItemRendererInitializer([](Control& control) {
            auto& row = static_cast<DefaultListItemRenderer&>(control);
            row.setDefaultSkin(Quad::create(1024, 48, 0x303040));
            row.defaultLabelProperties()->set("font", std::string(ConsoleFont::NAME));
            row.defaultLabelProperties()->set("size", 16);
            row.defaultLabelProperties()->set("color", 0xFFFFFF);
        });
        list->setDataProvider(std::make_shared<ListCollection>(std::move(rows)));
        list->setSize(1024, 576);
        stage->addChild(list);
        ValidationQueue::instance().process();
    }

    void frame() {
        double next = list->verticalScrollPosition() + list->visibleHeight();
        if (next > list->maxVerticalScrollPosition()) next = 0;
        list->setVerticalScrollPosition(next);
        ValidationQueue::instance().process();
        traversal.render(*stage);
    }
};

void ScrollOneScreenPerFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    for (int i = 0; i < 10; ++i) scene.frame();  // the renderer pool reaches its size
    for (auto _ : state) scene.frame();
    state.counters["renderers"] = scene.list->createdRendererCount();
    state.counters["meshesPerFrame"] =
        benchmark::Counter(static_cast<double>(scene.sink.meshes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(ScrollOneScreenPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
