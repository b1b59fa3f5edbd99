// An emitter and a posed skeleton drawn together by the software back end, saved as a PNG
// and read back, checked at chosen pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "engine/skeleton/SkeletonView.h"
#include "support/ParticleTesting.h"
#include "support/PixelTesting.h"
#include "support/SkeletonFixture.h"
#include "support/TempFolder.h"

using namespace engine;
using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;
using vortalis::test::SteadyRandom;

namespace {

// The fixture skeleton's page: green on the left half (the torso), blue on the right (the hands).
std::shared_ptr<Texture> twoColourPage() {
    std::vector<std::uint8_t> rgba(64 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * 64 + x) * 4];
            p[0] = 0;
            p[1] = x < 32 ? 255 : 0;
            p[2] = x < 32 ? 0 : 255;
            p[3] = 255;
        }
    }
    return Texture::fromPixels(64, 32, std::move(rgba));
}

// One red square particle, 12 px wide, of the given alpha and blend factors.
std::shared_ptr<ParticleSystem> redParticle(double x, double y, double alpha, std::uint32_t source,
                                            std::uint32_t destination) {
    ParticlePreset preset;
    preset.maxParticles = 1;
    preset.particleLifeSpan = 1;
    preset.startParticleSize = 12;
    preset.finishParticleSize = 12;
    preset.startColor = {1, 0, 0, alpha};
    preset.finishColor = {1, 0, 0, alpha};
    preset.blendFuncSource = source;
    preset.blendFuncDestination = destination;
    auto emitter = ParticleSystem::create(preset, Texture::fromColor(8, 8, 0xFFFFFFFF));
    emitter->setEmitterPosition(x, y);
    emitter->populate(1);
    return emitter;
}

}  // namespace

TEST(EffectsRender, AnEmitterOverAPosedSkeletonOffscreen) {
    SteadyRandom random(0.5);
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(64, 64, &error);
    ASSERT_TRUE(renderer) << error;

    auto root = DisplayObjectContainer::create();
    auto skeleton = std::make_shared<Skeleton>(
        vortalis::test::skeletonFixtureData(1, vortalis::test::skeletonFixtureAtlas(twoColourPage())));
    skeleton->findBone("root")->pose.x = 4;  // the whole figure 4 px to the right
    skeleton->updateWorldTransform();
    auto hero = SkeletonView::create(skeleton);
    hero->setPosition(20, 66);  // torso over x 8..40, y 14..46; hand over x 26..42, y 2..10
    root->addChild(hero);
    // Normal cover (one, one minus source alpha) beside the figure, additive light (source
    // alpha, one) at half strength on the torso.
    root->addChild(redParticle(54, 54, 1, 1, 771));
    root->addChild(redParticle(24, 30, 0.5, 770, 1));

    renderer->beginFrame(0x000000);
    renderer->drawTree(*root);
    renderer->endFrame();
    TempFolder folder;
    const std::string path = (folder.path() / "effects.png").string();
    ASSERT_TRUE(PngFile::save(renderer->readPixels(), path, &error)) << error;
    const PixelBuffer frame = PngFile::load(path, &error);
    ASSERT_EQ(frame.width, 64) << error;

    EXPECT_THAT(pixelAt(frame, 12, 40), NearColor(Rgba{0, 255, 0, 255}, 2));     // torso
    EXPECT_THAT(pixelAt(frame, 34, 6), NearColor(Rgba{0, 0, 128, 255}, 2));      // hand, tinted by its slot
    EXPECT_THAT(pixelAt(frame, 24, 30), NearColor(Rgba{128, 255, 0, 255}, 3));   // light added on the torso
    EXPECT_THAT(pixelAt(frame, 54, 54), NearColor(Rgba{255, 0, 0, 255}, 2));     // the covering particle
    EXPECT_THAT(pixelAt(frame, 4, 60), NearColor(Rgba{0, 0, 0, 255}, 0));        // nothing drawn here
    EXPECT_THAT(pixelAt(frame, 54, 46), NearColor(Rgba{0, 0, 0, 255}, 0));       // just outside the particle
}
