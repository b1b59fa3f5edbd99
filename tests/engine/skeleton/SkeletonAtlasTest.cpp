/*
 * Checks how SkeletonAtlas::parse turns atlas text into pages and regions, with texture
 * coordinates worked out for the four corners of the upright picture. The tests that look at an
 * atlas assert ok() before they follow the atlas pointer, then find regions by name. The texture
 * passed in sets the frame the coordinates are measured in, while the tests of faults and of
 * random text pass none and look just at ok() and the error.
 */
#include "engine/skeleton/SkeletonAtlas.h"

#include <gtest/gtest.h>

#include "support/ParserTesting.h"
#include "support/SkeletonFixture.h"

using namespace engine;
using vortalis::test::SKELETON_FIXTURE_ATLAS;

namespace {

// Compares all four corners in order, so a region that covers the right area but is turned the
// wrong way fails too.
void expectCorners(const SkeletonAtlasRegion& region, std::array<Point, 4> expected) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(region.uvs[i].x, expected[i].x, 1e-9) << region.name << " corner " << i;
        EXPECT_NEAR(region.uvs[i].y, expected[i].y, 1e-9) << region.name << " corner " << i;
    }
}

}  // namespace

TEST(SkeletonAtlas, ReadsPagesAndRegionsOfTheOlderSpelling) {
    const SkeletonAtlasResult parsed =
        SkeletonAtlas::parse(SKELETON_FIXTURE_ATLAS, "fixture.atlas", Texture::fromColor(64, 32, 0xFFFFFFFF));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const SkeletonAtlas& atlas = *parsed.atlas;
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_EQ(atlas.pages()[0].name, "fixture.png");
    EXPECT_EQ(atlas.pages()[0].width, 64);
    EXPECT_EQ(atlas.pages()[0].height, 32);
    ASSERT_EQ(atlas.regions().size(), 3u);

    const SkeletonAtlasRegion* torso = atlas.findRegion("torso");
    ASSERT_NE(torso, nullptr);
    EXPECT_EQ(torso->degrees, 0);
    // Corners top-left, top-right, bottom-left, bottom-right of the upright picture.
    expectCorners(*torso, {Point{0, 0}, {0.5, 0}, {0, 1}, {0.5, 1}});

    // Stored turned counter-clockwise: the picture's top edge runs up the stored area's left.
    const SkeletonAtlasRegion* hand = atlas.findRegion("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->degrees, 90);
    // Width and height are those of the upright picture: 16 by 8 is stored as 8 by 16 pixels, so
    // on the 64 by 32 page u runs from 32/64 to 40/64 and v from 0 to 16/32.
    EXPECT_EQ(hand->width, 16);
    EXPECT_EQ(hand->height, 8);
    expectCorners(*hand, {Point{0.5, 0.5}, {0.5, 0}, {0.625, 0.5}, {0.625, 0}});

    const SkeletonAtlasRegion* open = atlas.findRegion("hand-open");
    ASSERT_NE(open, nullptr);
    // The size before trimming is kept beside the stored one, and the offsets place the stored
    // part within it.
    EXPECT_EQ(open->originalWidth, 20);
    EXPECT_EQ(open->originalHeight, 10);
    EXPECT_EQ(open->offsetX, 3);
    EXPECT_EQ(open->offsetY, 1);

    EXPECT_EQ(atlas.findRegion("foot"), nullptr);
}

TEST(SkeletonAtlas, ReadsTheNewerSpellingAndSeveralPagesOnTheOneTexture) {
    const char* text =
        "first.png\n"
        "\tsize: 100, 50\n"
        "\tpma: true\n"
        "a\n"
        "\tbounds: 10, 0, 20, 10\n"
        "\toffsets: 1, 2, 24, 14\n"
        "b\n"
        "\tbounds: 0, 10, 10, 20\n"
        "\trotate: 270\n"
        "\n"
        "second.png\n"
        "c\n"
        "\tbounds: 0, 0, 25, 50\n"
        "\trotate: 180\n";
    // The second page names no size: the texture's pixels stand in.
    const SkeletonAtlasResult parsed = SkeletonAtlas::parse(text, "new.atlas", Texture::fromColor(50, 100, 0xFFFFFFFF));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const SkeletonAtlas& atlas = *parsed.atlas;
    ASSERT_EQ(atlas.pages().size(), 2u);
    // The page keeps 0 for the size it does not name. The texture's size comes in when the
    // coordinates are worked out: c's 25 by 50 pixels over 50 by 100 reach 0.5 both ways.
    EXPECT_EQ(atlas.pages()[1].width, 0);

    const SkeletonAtlasRegion& a = *atlas.findRegion("a");
    EXPECT_EQ(a.originalWidth, 24);
    EXPECT_EQ(a.offsetY, 2);
    // The page's own size of 100 by 50 divides here, not the texture's 50 by 100: x from 10 to 30
    // gives 0.1 to 0.3, and y from 0 to 10 gives 0 to 0.2.
    expectCorners(a, {Point{0.1, 0}, {0.3, 0}, {0.1, 0.2}, {0.3, 0.2}});

    // A quarter turn clockwise (270 counter-clockwise): the top edge runs down the right side.
    const SkeletonAtlasRegion& b = *atlas.findRegion("b");
    EXPECT_EQ(b.degrees, 270);
    // The bounds give the upright 10 by 20, so the turned area covers 20 by 10 pixels from (0,
    // 10): u from 0 to 0.2 and v from 0.2 to 0.4.
    expectCorners(b, {Point{0.2, 0.2}, {0.2, 0.4}, {0, 0.2}, {0, 0.4}});

    const SkeletonAtlasRegion& c = *atlas.findRegion("c");
    EXPECT_EQ(c.page, 1);
    // A half turn swaps opposite corners, so the picture's top-left lies at the bottom-right of
    // the stored area.
    expectCorners(c, {Point{0.5, 0.5}, {0, 0.5}, {0.5, 0}, {0, 0}});
}

TEST(SkeletonAtlas, CoordinatesLandOnTheRegionOfALargerTexture) {
    // The skeleton's page is the right half of a 128 x 64 image.
    auto sheet = Texture::fromColor(128, 64, 0xFFFFFFFF);
    auto page = Texture::fromTexture(sheet, {64, 0, 64, 32});
    const SkeletonAtlasResult parsed = SkeletonAtlas::parse(SKELETON_FIXTURE_ATLAS, "fixture.atlas", page);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // The torso takes 32 by 32 pixels of a page that begins at x 64 of the sheet, so u runs from
    // 64/128 to 96/128 and v from 0 to 32/64.
    expectCorners(*parsed.atlas->findRegion("torso"), {Point{0.5, 0}, {0.75, 0}, {0.5, 0.5}, {0.75, 0.5}});
}

TEST(SkeletonAtlas, ErrorsNameTheSourceAndTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // A missing size shows when the region ends, at a blank line or at the end of the text, yet
    // the message gives the line of the region's name: 3 in one text, 2 in the other.
    const Case cases[] = {
        {"empty text", "", "hero.atlas line 1: no page"},
        {"setting before any page", "\nsize: 1, 2\n", "hero.atlas line 2: a setting before the first page name"},
        {"coordinate that is no number", "p.png\nr\n  xy: 1, x\n  size: 1, 1\n",
         "hero.atlas line 3: xy is not a number: \"x\""},
        {"too few numbers", "p.png\nr\n  xy: 1\n", "hero.atlas line 3: xy takes 2 numbers"},
        {"region without a size", "p.png\nsize: 8,8\nr\n  xy: 1, 2\n\nq.png\n",
         "hero.atlas line 3: region \"r\" has no position and size"},
        {"region without a size at the end", "p.png\nr\n  xy: 1, 2",
         "hero.atlas line 2: region \"r\" has no position and size"},
        {"rotation that is no quarter turn", "p.png\nr\n  rotate: 45\n",
         "hero.atlas line 3: rotate is not true, false or a quarter turn: \"45\""},
        {"negative size", "p.png\nr\n  xy: 0, 0\n  size: -1, 4\n", "hero.atlas line 4: size is negative"},
        {"page size in fractions", "p.png\nsize: 1.5, 4\n", "hero.atlas line 2: size is not a size in whole pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SkeletonAtlasResult parsed = SkeletonAtlas::parse(c.text, "hero.atlas", nullptr);
        EXPECT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error, c.error);
    }
}

TEST(SkeletonAtlas, AnyTextGivesAnAtlasOrAnError) {
    vortalis::test::RandomInput input(4);
    for (int i = 0; i < 3000; ++i) {
        const std::string text = input.next(SKELETON_FIXTURE_ATLAS);
        const SkeletonAtlasResult parsed = SkeletonAtlas::parse(text, "random.atlas", nullptr);
        // Exactly one of the two must hold: success with an error text fails here just as a
        // failure without one does.
        EXPECT_NE(parsed.ok(), !parsed.error.empty());
    }
}
