/*
 * Gives rendering tests an offscreen renderer and an empty root container, both made afresh for
 * each test. Tests fill the tree, and show() or frame() draws one complete frame of it and returns
 * the pixels, so the renderer's figures afterwards describe that frame.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/render/SdlRenderer.h"
#include "support/PixelTesting.h"

namespace engine::test {

// A 64 x 64 software-rendered output and a tree to draw into it; the tree's root space is the
// output's pixels.
class OffscreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = SdlRenderer::createOffscreen(64, 64, &error);
        // A fatal failure here leaves `root` null, but GoogleTest then skips the test's body, so
        // tests can use both pointers unchecked.
        ASSERT_TRUE(renderer) << error;
        root = DisplayObjectContainer::create();
    }

    PixelBuffer show(const DisplayObject& tree, std::uint32_t background = 0x000000) {
        renderer->beginFrame(background);
        renderer->drawTree(tree);
        renderer->endFrame();
        return renderer->readPixels();
    }
    PixelBuffer frame(std::uint32_t background = 0x000000) { return show(*root, background); }

    // The parent shares ownership; the returned pointer lets a test change the quad between
    // frames.
    std::shared_ptr<Quad> addQuad(DisplayObjectContainer& parent, double x, double y, double width, double height,
                                  std::uint32_t color) {
        auto quad = Quad::create(width, height, color);
        quad->setPosition(x, y);
        parent.addChild(quad);
        return quad;
    }

    std::shared_ptr<SdlRenderer> renderer;
    std::shared_ptr<DisplayObjectContainer> root;
};

}  // namespace engine::test
