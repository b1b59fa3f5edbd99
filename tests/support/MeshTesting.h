#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/Mesh.h"

namespace vortalis::test {

// One quad of a mesh built of quads (four corners each: top-left, top-right, bottom-left,
// bottom-right): where it lies and which part of the root texture it shows.
struct QuadPatch {
    engine::Rectangle position;
    engine::Rectangle uv;
};

inline std::ostream& operator<<(std::ostream& out, const QuadPatch& p) {
    return out << "{pos " << p.position.x << "," << p.position.y << " " << p.position.width << "x"
               << p.position.height << " uv " << p.uv.x << "," << p.uv.y << " " << p.uv.width << "x" << p.uv.height
               << "}";
}

inline std::vector<QuadPatch> quadPatchesOf(const engine::Mesh& mesh) {
    std::vector<QuadPatch> patches;
    const auto& v = mesh.vertices();
    for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
        const auto& tl = v[i];
        const auto& br = v[i + 3];
        patches.push_back({{tl.x, tl.y, br.x - tl.x, br.y - tl.y}, {tl.u, tl.v, br.u - tl.u, br.v - tl.v}});
    }
    return patches;
}

inline void expectPatchesNear(const std::vector<QuadPatch>& actual, const std::vector<QuadPatch>& expected,
                              double tolerance = 1e-5) {
    ASSERT_EQ(actual.size(), expected.size());
    const auto near = [tolerance](const engine::Rectangle& a, const engine::Rectangle& b) {
        return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
               std::abs(a.width - b.width) <= tolerance && std::abs(a.height - b.height) <= tolerance;
    };
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(near(actual[i].position, expected[i].position) && near(actual[i].uv, expected[i].uv))
            << "patch " << i << ": " << actual[i] << " expected " << expected[i];
    }
}

// The area the triangles of a mesh cover, counting each triangle once (overlaps twice).
inline double triangleAreaOf(const engine::Mesh& mesh) {
    double area = 0;
    const auto& v = mesh.vertices();
    const auto& ix = mesh.indices();
    for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        const auto &a = v[ix[i]], &b = v[ix[i + 1]], &c = v[ix[i + 2]];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

}  // namespace vortalis::test
