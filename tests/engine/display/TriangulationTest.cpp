/*
 * Checks the cutting of outlines into triangles by measuring the result instead of expecting
 * particular triangles. Signed areas computed here serve as the reference for both coverage and
 * winding. Outlines without area must give nothing, and self-crossing ones need just end with
 * valid indices.
 */
#include "engine/display/Triangulation.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Twice the signed area of the triangle; the sign flips with the winding.
double cross(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Sums the cross products of neighbouring points, with the modulus closing the outline. The square
// gives (100 + 100) / 2 = 100, and -100 when wound the other way.
double outlineArea(const std::vector<Point>& outline) {
    double sum = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

struct OutlineCase {
    const char* name;
    std::vector<Point> outline;
};
}  // namespace

// The triangles must cover exactly the outline's area, all wound as the outline (so none is
// folded over another), use only the outline's points and be no more than an outline of n
// points needs (n - 2).
TEST(Triangulation, CutsOutlinesIntoTrianglesThatCoverThemOnce) {
    const OutlineCase cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"square wound the other way", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"L shape", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}},
        {"C shape with a deep notch", {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}}},
        {"star", {{5, 0}, {6, 4}, {10, 4}, {7, 6}, {8, 10}, {5, 7}, {2, 10}, {3, 6}, {0, 4}, {4, 4}}},
        {"repeated and in-line points", {{0, 0}, {5, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> indices;
        // The 100 is added to each index, as if 100 vertices were already in the mesh, so the
        // checks below subtract it.
        Triangulation::triangulate(c.outline, 100, indices);
        ASSERT_EQ(indices.size() % 3, 0u);
        EXPECT_LE(indices.size() / 3, c.outline.size() - 2);
        const double expectedArea = outlineArea(c.outline);
        double area = 0;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // The subtraction is unsigned: an index below 100 wraps to a huge number and fails
            // too. It must stop the test, as the next lines index the outline with it.
            for (int k = 0; k < 3; ++k) ASSERT_LT(indices[i + k] - 100, c.outline.size());
            const double twice = cross(c.outline[indices[i] - 100], c.outline[indices[i + 1] - 100],
                                       c.outline[indices[i + 2] - 100]);
            // The product is positive just when both signs agree, so a triangle without area fails
            // as well.
            EXPECT_GT(twice * expectedArea, 0) << "triangle " << i / 3 << " wound against the outline";
            area += twice / 2;
        }
        EXPECT_NEAR(area, expectedArea, 1e-9);
    }
}

TEST(Triangulation, OutlinesWithoutAreaGiveNothing) {
    // No points, too few points, points on one line and one point three times.
    const std::vector<std::vector<Point>> outlines = {{}, {{1, 1}, {2, 2}}, {{0, 0}, {5, 5}, {10, 10}}, {{3, 3}, {3, 3}, {3, 3}}};
    for (const auto& outline : outlines) {
        std::vector<std::uint32_t> indices;
        Triangulation::triangulate(outline, 0, indices);
        EXPECT_TRUE(indices.empty());
    }
}

TEST(Triangulation, SelfCrossingOutlinesEndWithTrianglesOfTheirPoints) {
    // The two halves of the bow tie wind in opposite ways and their areas cancel to 0, so there is
    // no winding or area to compare with.
    const std::vector<Point> bowTie = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    std::vector<std::uint32_t> indices;
    Triangulation::triangulate(bowTie, 0, indices);
    EXPECT_EQ(indices.size() % 3, 0u);
    for (auto index : indices) EXPECT_LT(index, bowTie.size());
}
