#pragma once

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/PixelBuffer.h"
#include "engine/display/Stage.h"
#include "engine/render/PngFile.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/core/ValidationQueue.h"
#include "support/PixelTesting.h"

namespace vortalis::test {

// The stage drawn by the software renderer on black, after the waiting controls are validated,
// and written to `path` as PNG; an empty picture when no renderer can be made. `above` (the
// native layer's drawing stage) is drawn over it, as the frame loop does.
inline engine::PixelBuffer drawStageToPng(engine::Stage& stage, int width, int height, const std::string& path,
                                          engine::DisplayObject* above = nullptr) {
    engine::ValidationQueue::instance().process();
    std::string error;
    auto renderer = engine::SdlRenderer::createOffscreen(width, height, &error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return {};
    renderer->beginFrame(0x000000);
    renderer->drawTree(stage);
    if (above) renderer->drawTree(*above);
    renderer->endFrame();
    engine::PixelBuffer picture = renderer->readPixels();
    EXPECT_TRUE(engine::PngFile::save(picture, path, &error)) << error;
    return picture;
}

// How many pixels of the rectangle are within `tolerance` of the colour (text strokes, icons).
inline int countNear(const engine::PixelBuffer& picture, int x0, int y0, int x1, int y1, Rgba color, int tolerance) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = pixelAt(picture, x, y);
            count += std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
                     std::abs(p.b - color.b) <= tolerance;
        }
    return count;
}

}  // namespace vortalis::test
