// Any bytes as a skeleton and its atlas: text before a line "---" is the atlas, the rest the
// skeleton's JSON (all of it when there is no such line, read without an atlas). Each reader
// gives its result or an error; a skeleton that reads plays every animation on a state, poses
// and draws without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"
#include "engine/display/Texture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAtlas.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonView.h"

namespace {

class DiscardingSink : public engine::IRenderSink {
public:
    void drawMesh(const engine::Mesh& mesh, const engine::RenderState&) override {
        for (std::uint32_t index : mesh.indices())
            if (index >= mesh.vertices().size()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace engine;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view json = input;
    std::shared_ptr<const SkeletonAtlas> atlas;
    if (const std::size_t split = input.find("\n---\n"); split != std::string_view::npos) {
        const SkeletonAtlasResult parsed =
            SkeletonAtlas::parse(input.substr(0, split), "fuzz.atlas", Texture::fromColor(16, 16, 0xFFFFFFFF));
        if (parsed.ok() == !parsed.error.empty()) std::abort();
        atlas = parsed.atlas;
        json = input.substr(split + 5);
    }
    const SkeletonJsonResult read = SkeletonJson::read(json, "fuzz.json", 0.5, atlas);
    if (read.ok() == !read.error.empty()) std::abort();
    if (!read.ok()) return 0;

    auto skeleton = std::make_shared<Skeleton>(read.data);
    auto mixes = std::make_shared<AnimationStateData>(read.data);
    mixes->defaultMix = 0.2;
    auto state = AnimationState::create(mixes);
    auto view = SkeletonView::create(skeleton, state);
    DiscardingSink sink;
    RenderTraversal traversal(sink);
    bool loop = false;
    for (const Animation& animation : read.data->animations) {
        state->setAnimation(0, animation.name, loop);
        state->addAnimation(1, animation.name, !loop, 0.1);
        for (int frame = 0; frame < 4; ++frame) {
            view->advanceTime(0.3);
            traversal.render(*view);
        }
        std::vector<const SkeletonEvent*> events;
        animation.apply(*skeleton, -1, animation.duration * 1.5, loop, &events, 0.5, MixBlend::Replace);
        loop = !loop;
    }
    skeleton->updateWorldTransform();
    (void)view->getBounds(nullptr);
    return 0;
}
