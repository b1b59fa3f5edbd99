/*
 * Gives text tests a fixture font on a blank page and a render sink that keeps what it is handed,
 * so drawing can be checked without a real back end.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/display/Mesh.h"
#include "engine/display/RenderTraversal.h"
#include "engine/text/BitmapFont.h"
#include "support/MonoFontFixture.h"

namespace text_testing {

// The fixture font over a plain 128 x 64 page at the given scale.
inline std::shared_ptr<engine::BitmapFont> monoFont(double scale = 1) {
    auto parsed = engine::BitmapFontParser::parse(vortalis::test::monoFontText(), "mono.fnt");
    if (!parsed.ok()) throw std::logic_error(parsed.error);
    // Scale enlarges the pixels, not the layout: at scale 2 the page has 256 x 128 pixels.
    auto page = engine::Texture::fromColor(int(128 * scale), int(64 * scale), 0xFFFFFFFF, scale);
    return engine::BitmapFont::create(*parsed.font, {page});
}

// What a back end is handed.
struct RecordingSink : engine::IRenderSink {
    struct Draw {
        // Not owned, so good for telling meshes apart; the vertices are a copy taken at draw time.
        const engine::Mesh* mesh;
        std::vector<engine::Vertex> vertices;
        std::size_t indexCount;
        engine::RenderState state;
    };
    std::vector<Draw> draws;
    void drawMesh(const engine::Mesh& mesh, const engine::RenderState& state) override {
        draws.push_back({&mesh, mesh.vertices(), mesh.indices().size(), state});
    }
};

}  // namespace text_testing
