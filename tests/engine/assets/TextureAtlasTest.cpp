/*
 * Checks that an atlas description in XML becomes named textures cut from one image, and that a
 * bad description comes back as an error text. Control runs in two steps: TextureAtlas::parse
 * gives either the regions or a message, and a TextureAtlas is then built from a texture and those
 * regions. Because parsed.atlas is read through a dereference, each test looks at ok() first. The
 * same sample text feeds the exact checks, the lookup checks and the random input.
 */
#include "engine/assets/TextureAtlas.h"

#include <gtest/gtest.h>

#include "support/ParserTesting.h"

using namespace engine;

namespace {

// The regions are deliberately out of name order, with frame_2 before frame_10 and frame_1, so a
// sorted lookup can be told from one in file order. Numbers here are image pixels. Changing a name
// or size shifts the expected values in the tests below.
const char* const ATLAS_XML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<TextureAtlas imagePath=\"heroes-hd.png\">\n"
    "  <SubTexture name=\"frame_2\" x=\"0\" y=\"0\" width=\"40\" height=\"20\"/>\n"
    "  <SubTexture name=\"frame_10\" x=\"40\" y=\"0\" width=\"40\" height=\"20\"\n"
    "              frameX=\"-4\" frameY=\"-2\" frameWidth=\"48\" frameHeight=\"30\"/>\n"
    "  <SubTexture name=\"frame_1\" x=\"80\" y=\"0\" width=\"20\" height=\"40\" rotated=\"true\"/>\n"
    "  <SubTexture name=\"other\" x=\"0\" y=\"40\" width=\"10\" height=\"10\" frameWidth=\"0\" frameHeight=\"0\"/>\n"
    "</TextureAtlas>\n";

}  // namespace

TEST(TextureAtlas, RegionsBecomeSubTexturesInPointsOfTheAtlas) {
    const AtlasParseResult parsed = TextureAtlas::parse(ATLAS_XML, "heroes.xml");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.atlas->imagePath, "heroes-hd.png");
    // A double-resolution image: 200 x 100 pixels are 100 x 50 points.
    TextureAtlas atlas(Texture::fromColor(200, 100, 0xFFFFFFFF, 2), *parsed.atlas);

    auto plain = atlas.getTexture("frame_2");
    // Stops here on null, since the next lines dereference the texture.
    ASSERT_NE(plain, nullptr);
    // At scale 2 the 40 x 20 pixel region is 20 x 10 points.
    EXPECT_EQ(plain->region(), (Rectangle{0, 0, 20, 10}));
    EXPECT_EQ(plain->width(), 20);
    EXPECT_FALSE(plain->frame());
    EXPECT_EQ(atlas.getTexture("frame_2"), plain);  // one texture object per region

    auto trimmed = atlas.getTexture("frame_10");
    // The frame is scaled like the region: -4, -2, 48, 30 pixels become -2, -1, 24, 15 points.
    // Width and height then report the frame's 24 x 15, not the 20 x 10 that the image holds.
    EXPECT_EQ(trimmed->frame(), (Rectangle{-2, -1, 24, 15}));
    EXPECT_EQ(trimmed->width(), 24);
    EXPECT_EQ(trimmed->height(), 15);

    auto rotated = atlas.getTexture("frame_1");
    EXPECT_TRUE(rotated->rotated());
    EXPECT_TRUE(atlas.getRotation("frame_1"));
    EXPECT_EQ(rotated->width(), 20);  // stored 10 wide and 20 high, a quarter turn from upright
    EXPECT_EQ(rotated->height(), 10);

    EXPECT_FALSE(atlas.getFrame("other"));  // a frame without size is no frame
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
}

TEST(TextureAtlas, PrefixLookupIsSortedByName) {
    const AtlasParseResult parsed = TextureAtlas::parse(ATLAS_XML, "heroes.xml");
    ASSERT_TRUE(parsed.ok());
    TextureAtlas atlas(Texture::fromColor(200, 100, 0xFFFFFFFF), *parsed.atlas);
    // The order is that of plain string comparison, not of the numbers: frame_10 comes before
    // frame_2 because '1' sorts before '2'.
    EXPECT_EQ(atlas.getNames("frame_"), (std::vector<std::string>{"frame_1", "frame_10", "frame_2"}));
    const auto textures = atlas.getTextures("frame_");
    ASSERT_EQ(textures.size(), 3u);
    // Textures come in the same order as the names, so index 0 is frame_1 and index 2 is frame_2.
    EXPECT_EQ(textures[0], atlas.getTexture("frame_1"));
    EXPECT_EQ(textures[2], atlas.getTexture("frame_2"));
    EXPECT_EQ(atlas.getNames().size(), 4u);
    // No name starts with "framez", yet "other" sorts after it, so finding the first name not
    // below the prefix is not enough: the prefix itself must match too.
    EXPECT_TRUE(atlas.getNames("framez").empty());

    // Regions added or removed later show up in the next lookup, and the new name takes its sorted
    // place at the front instead of going to the end.
    atlas.addRegion("frame_0", {0, 0, 5, 5});
    atlas.removeRegion("frame_2");
    EXPECT_EQ(atlas.getNames("frame_"), (std::vector<std::string>{"frame_0", "frame_1", "frame_10"}));
}

TEST(TextureAtlas, ErrorsNameTheSourceAndTheLine) {
    const std::string cases[][3] = {
        {"not xml", "<TextureAtlas><SubTexture", "atlas.xml line 1: column 25: …"},
        {"another root", "<font/>", "atlas.xml line 1: the root element is <font>, not <TextureAtlas>"},
        {"empty text", "", "atlas.xml line 1: column 1: No document element found"},
        {"region without a name",
         "<TextureAtlas>\n<SubTexture x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>\n</TextureAtlas>",
         "atlas.xml line 2: SubTexture has no name"},
        {"coordinate that is no number",
         "<TextureAtlas>\n\n<SubTexture name=\"a\" x=\"1e\" y=\"0\" width=\"1\" height=\"1\"/></TextureAtlas>",
         "atlas.xml line 3: SubTexture x is not a number: \"1e\""},
        {"missing size", "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\"/></TextureAtlas>",
         "atlas.xml line 1: SubTexture has no height"},
        {"negative size",
         "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"-1\" height=\"1\"/></TextureAtlas>",
         "atlas.xml line 1: SubTexture \"a\" has a negative size"},
        {"rotation that is no flag",
         "<TextureAtlas><SubTexture name=\"a\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" "
         "rotated=\"yes\"/></TextureAtlas>",
         "atlas.xml line 1: SubTexture rotated is not true or false: \"yes\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const AtlasParseResult result = TextureAtlas::parse(c[1], "atlas.xml");
        EXPECT_FALSE(result.ok());
        vortalis::test::expectMessage(result.error, c[2]);
    }
}

TEST(TextureAtlas, RandomInputNeverBreaksIt) {
    vortalis::test::RandomInput random(77);
    // One 64 x 64 texture serves every round. The sample's frame_1 starts at x 80, outside it, so
    // a region need not fit the image to get a texture object.
    auto texture = Texture::fromColor(64, 64, 0xFFFFFFFF);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        const AtlasParseResult result = TextureAtlas::parse(random.next(ATLAS_XML), "random.xml");
        if (!result.ok()) {
            // A refusal must still name the source and a line, whatever the damage was. The
            // assertion ends the test at the first message that does not.
            ASSERT_TRUE(result.error.starts_with("random.xml line ")) << result.error;
            continue;
        }
        ++accepted;
        TextureAtlas atlas(texture, *result.atlas);
        for (const auto& region : atlas.getTextures()) ASSERT_NE(region, nullptr);
    }
    // Keeps the loop meaningful: if nearly all of the 3000 inputs were refused, the atlas code
    // after the parse would hardly run.
    EXPECT_GT(accepted, 100);
}
