/*
 * Draws through a shape's Graphics and judges the result by what the shape then reports: bounds,
 * triangles, vertex colours, hit tests and revision numbers. Commands go in through graphics() and
 * nothing is rendered, so the generated mesh is the evidence. A table of drawings covers the
 * geometry, and the later tests follow command sequences step by step. The last test gives two
 * shapes the same commands but reads one of them only at the end, since the time of reading must
 * not change the triangles.
 */
#include "engine/display/Graphics.h"

#include <cmath>
#include <functional>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "support/GeometryTesting.h"
#include "support/MeshTesting.h"

using namespace engine;
using vortalis::test::expectRectNear;
using vortalis::test::triangleAreaOf;

namespace {
constexpr double PI = std::numbers::pi;

// One drawing and what must come of it. The shape stays unmoved at its parent's origin, so the
// bounds and the hit points can be written in the drawing's own coordinates.
struct ShapeCase {
    const char* name;
    std::function<void(Graphics&)> draw;
    // Given as x, y, width and height. For the mitred corner, x runs from 0 to 105 and y from -5
    // to 100: half the thickness of 10 sticks out past the corner, while the butt ends add
    // nothing.
    Rectangle bounds;
    double boundsTolerance;
    double area;  // of the triangles; negative: not checked
    // Curves become straight pieces, so their area only comes close to the true one; the circle is
    // allowed 1 percent.
    double areaTolerance;
    // Many of the outside points lie within the bounds, so a hit test on the box alone would fail.
    // The circle's (27, 27) is about 32.5 from the centre, beyond the radius of 25.
    std::vector<Point> inside, outside;
};
}  // namespace

TEST(Graphics, FillsAndLinesHaveTheirBoundsAreasAndHits) {
    // The expected numbers come from geometry. The rounded rectangle's 20 is a corner diameter:
    // four 10 x 10 corner squares less a circle of radius 10 are missing from 5000. The quadratic
    // curve peaks at half of 100 and covers two thirds of its 100 x 50 box, which is 10000 / 3.
    // The cubic peaks at 75 and covers 6000. The ring is a 52 square less a 48 square, because a
    // line of 2 lies half on each side of the edge.
    const ShapeCase cases[] = {
        {"filled rectangle", [](Graphics& g) { g.beginFill(0xFF0000); g.drawRect(10, 20, 30, 40); },
         {10, 20, 30, 40}, 1e-9, 1200, 1e-9, {{11, 21}, {39, 59}}, {{9, 30}, {41, 30}}},
        {"filled circle", [](Graphics& g) { g.beginFill(0xFF0000); g.drawCircle(50, 50, 25); },
         {25, 25, 50, 50}, 1e-9, PI * 625, 0.01 * PI * 625, {{50, 50}, {26, 50}, {50, 74}}, {{27, 27}, {73, 73}}},
        {"filled ellipse", [](Graphics& g) { g.beginFill(0); g.drawEllipse(0, 0, 100, 40); },
         {0, 0, 100, 40}, 1e-9, PI * 50 * 20, 0.01 * PI * 1000, {{50, 20}, {2, 20}}, {{5, 3}}},
        {"rounded rectangle", [](Graphics& g) { g.beginFill(0); g.drawRoundRect(0, 0, 100, 50, 20); },
         {0, 0, 100, 50}, 1e-9, 5000 - (400 - PI * 100), 10, {{50, 25}, {10, 1}, {1, 10}}, {{0.5, 0.5}, {99.5, 49.5}}},
        {"concave path filled by its outline",
         [](Graphics& g) {
             g.beginFill(0x00FF00, 0.5);
             g.moveTo(0, 0);
             g.lineTo(30, 0);
             g.lineTo(30, 10);
             g.lineTo(10, 10);
             g.lineTo(10, 30);
             // The path stops here without a line back to (0, 0), so the fill has to close it. The
             // L then covers 30 x 10 plus 10 x 20, which is 500, and (20, 20) falls into its
             // notch.
             g.lineTo(0, 30);
             g.endFill();
         },
         {0, 0, 30, 30}, 1e-9, 500, 1e-9, {{5, 25}, {25, 5}}, {{20, 20}}},
        {"quadratic curve reaches half way to its control point",
         [](Graphics& g) { g.beginFill(0); g.curveTo(50, 100, 100, 0); },
         {0, 0, 100, 50}, 0.05, 100.0 * 100 / 3, 20, {{50, 40}}, {{50, 55}, {5, 20}}},
        {"cubic curve reaches three quarters of its control points",
         [](Graphics& g) { g.beginFill(0); g.cubicCurveTo(0, 100, 100, 100, 100, 0); },
         {0, 0, 100, 75}, 0.05, 6000, 25, {{50, 70}}, {{50, 80}}},
        {"line: thickness across, butt ends",
         [](Graphics& g) { g.lineStyle(4, 0xFFFFFF); g.moveTo(0, 10); g.lineTo(100, 10); },
         {0, 8, 100, 4}, 1e-5, 400, 1e-9, {{50, 9}, {99, 11.5}}, {{50, 12.5}, {100.5, 10}}},
        {"line corner mitred",
         [](Graphics& g) { g.lineStyle(10, 0); g.lineTo(100, 0); g.lineTo(100, 100); },
         {0, -5, 105, 105}, 1e-5, 2000, 1e-6, {{104, -4}, {100, 50}}, {{90, 10}}},
        {"sharp turn bevelled instead of a long spike",
         [](Graphics& g) { g.lineStyle(10, 0); g.lineTo(100, 0); g.lineTo(0, 10); },
         {-0.4975, -5, 100.995, 19.975}, 1e-3, -1, 0, {{50, 0}}, {{101, -3}, {110, -3}}},
        {"outlined rectangle is a ring", [](Graphics& g) { g.lineStyle(2, 0); g.drawRect(0, 0, 50, 50); },
         {-1, -1, 52, 52}, 1e-5, 52 * 52 - 48 * 48, 1e-6, {{0, 25}, {25, 50.5}}, {{25, 25}}},
    };
    // Shared by all cases; it gives getBounds a space outside the shape to measure in.
    auto parent = DisplayObjectContainer::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shape = Shape::create();
        parent->addChild(shape);
        c.draw(shape->graphics());
        const Rectangle bounds = shape->getBounds(parent.get());
        expectRectNear(bounds, c.bounds, c.boundsTolerance);
        if (c.area >= 0) {
            // A hole or a piece covered twice can leave the bounds right, but not the area.
            EXPECT_NEAR(triangleAreaOf(*shape), c.area, c.areaTolerance);
        }
        // A hit returns the object itself and a miss returns null. The point is printed because
        // the trace names only the case.
        for (const Point& p : c.inside) EXPECT_EQ(shape->hitTest(p), shape.get()) << p.x << "," << p.y;
        for (const Point& p : c.outside) EXPECT_EQ(shape->hitTest(p), nullptr) << p.x << "," << p.y;
        shape->removeFromParent();
    }
}

TEST(Graphics, VerticesCarryTheFillAndLineColours) {
    auto shape = Shape::create();
    Graphics& g = shape->graphics();
    g.beginFill(0x112233, 0.25);
    // The line alpha of 2 is out of range on purpose, for the check at the end.
    g.lineStyle(2, 0x445566, 2);
    g.drawRect(0, 0, 10, 10);
    // Four corners for the fill, then four vertices for each of the four sides of the outline. The
    // two loops below rely on the fill coming first.
    ASSERT_EQ(shape->numVertices(), 4 + 4 * 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(shape->vertexColor(i), 0x112233u);
        EXPECT_FLOAT_EQ(shape->vertexAlpha(i), 0.25);
    }
    for (int i = 4; i < shape->numVertices(); ++i) {
        EXPECT_EQ(shape->vertexColor(i), 0x445566u);
        EXPECT_FLOAT_EQ(shape->vertexAlpha(i), 1);  // kept within 0 to 1
    }
}

// The path in progress shows at once, and every later command keeps what came before.
TEST(Graphics, PathsShowAsTheyGrowAndClearDropsEverything) {
    auto shape = Shape::create();
    Graphics& g = shape->graphics();
    const auto revision = shape->revision();
    g.beginFill(0);
    g.lineTo(10, 0);
    // The pen starts at (0, 0), so there are only two points so far and they enclose nothing.
    EXPECT_TRUE(shape->indices().empty());
    g.lineTo(10, 10);
    // The third point makes the triangle (0, 0), (10, 0), (10, 10) without waiting for endFill.
    EXPECT_EQ(shape->indices().size(), 3u);
    EXPECT_GT(shape->revision(), revision);
    g.moveTo(20, 0);  // the triangle is kept as it is
    g.lineTo(30, 0);
    g.lineTo(30, 10);
    // The fill outlives moveTo: a second triangle appears without another beginFill, and its three
    // indices join the first three.
    EXPECT_EQ(shape->indices().size(), 6u);
    EXPECT_EQ(g.pen(), (Point{30, 10}));

    g.clear();
    EXPECT_TRUE(shape->indices().empty());
    EXPECT_EQ(g.pen(), (Point{0, 0}));
    g.lineTo(10, 10);  // no fill and no line after clear
    EXPECT_TRUE(shape->indices().empty());
    // With no triangles left the bounds are an empty rectangle at the origin, although the pen has
    // moved on to (10, 10).
    expectRectNear(shape->getBounds(shape.get()), {0, 0, 0, 0});
}

TEST(Graphics, InvisibleOrUntouchableShapesAreNotHit) {
    auto shape = Shape::create();
    shape->graphics().beginFill(0);
    shape->graphics().drawCircle(0, 0, 10);
    shape->setTouchable(false);
    EXPECT_EQ(shape->hitTest({0, 0}), nullptr);
    // Touch is turned back on so that the next miss can only come from the shape being invisible.
    shape->setTouchable(true);
    shape->setVisible(false);
    EXPECT_EQ(shape->hitTest({0, 0}), nullptr);
}

// The triangles are made when read: a shape read only at the end must hold exactly what one
// read after every command holds, and a command that changes them still counts as a change at
// once (for the parents too).
TEST(Graphics, TrianglesReadLateMatchTrianglesReadAfterEveryCommand) {
    using Command = std::function<void(Graphics&)>;
    struct LateCase {
        const char* name;
        std::vector<Command> commands;
    };
    const LateCase cases[] = {
        {"a filled and stroked path point by point",
         {[](Graphics& g) { g.beginFill(0x112233, 0.5); }, [](Graphics& g) { g.lineStyle(2, 0xFF0000); },
          [](Graphics& g) { g.lineTo(40, 0); }, [](Graphics& g) { g.lineTo(50, 30); },
          [](Graphics& g) { g.curveTo(30, 60, 0, 40); }, [](Graphics& g) { g.lineTo(0, 0); }}},
        {"paths ended by moves, style changes and closed shapes",
         {[](Graphics& g) { g.beginFill(0x00FF00); }, [](Graphics& g) { g.lineTo(10, 0); },
          [](Graphics& g) { g.lineTo(10, 10); }, [](Graphics& g) { g.moveTo(20, 0); },
          [](Graphics& g) { g.lineTo(30, 5); }, [](Graphics& g) { g.lineTo(25, 20); },
          [](Graphics& g) { g.lineStyle(3, 0x0000FF); }, [](Graphics& g) { g.drawCircle(50, 50, 12); },
          [](Graphics& g) { g.cubicCurveTo(60, 0, 80, 90, 100, 10); }, [](Graphics& g) { g.endFill(); },
          [](Graphics& g) { g.lineTo(0, 100); }}},
        {"cleared halfway",
         {[](Graphics& g) { g.beginFill(0xFFFFFF); }, [](Graphics& g) { g.drawRect(0, 0, 5, 5); },
          [](Graphics& g) { g.clear(); }, [](Graphics& g) { g.lineStyle(1, 0x808080); },
          [](Graphics& g) { g.lineTo(7, 7); }, [](Graphics& g) { g.lineTo(14, 0); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto eager = Shape::create();
        // Gets the same commands as the eager shape, but its vertices and indices are not read
        // until all of them are done.
        auto late = Shape::create();
        auto parent = DisplayObjectContainer::create();
        parent->addChild(late);
        for (const Command& command : c.commands) {
            // Taken before the command, so that the comparison below sees just this command's
            // effect.
            const auto eagerRevision = eager->revision();
            command(eager->graphics());
            (void)eager->vertices();
            // The parent holds only the late shape, so a rise here means that the change was
            // passed upwards even though nobody has read the triangles yet.
            const auto lateRevision = parent->revision();
            command(late->graphics());
            // Only whether the number rose is compared, because the revisions of a parent and of a
            // shape need not be equal. A command that leaves one unchanged must leave the other
            // unchanged too.
            EXPECT_EQ(parent->revision() > lateRevision, eager->revision() > eagerRevision);
        }
        ASSERT_EQ(late->indices(), eager->indices());
        // Stops the test on a difference, since the loop reads both vertex lists with the count of
        // one.
        ASSERT_EQ(late->numVertices(), eager->numVertices());
        for (int i = 0; i < late->numVertices(); ++i) {
            const Vertex& a = late->vertices()[static_cast<std::size_t>(i)];
            const Vertex& b = eager->vertices()[static_cast<std::size_t>(i)];
            // Compared exactly and not within a tolerance: the same commands must lead to the same
            // numbers whenever they are worked out.
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.color, b.color);
            EXPECT_EQ(a.alpha, b.alpha);
        }
    }
}
