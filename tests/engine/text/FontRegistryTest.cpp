// A font baked at several sizes: text of a size takes the face baked nearest it, so that small
// text is not drawn from a face many times its size.
#include "engine/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/text/BitmapFontParser.h"
#include "engine/text/TextField.h"
#include "engine/text/TextTesting.h"

using namespace engine;

namespace {

std::shared_ptr<BitmapFont> bakedAt(double size) {
    auto parsed = BitmapFontParser::parse(vortalis::test::monoFontText(), "mono.fnt");
    EXPECT_TRUE(parsed.ok());
    parsed.font->size = size;
    return BitmapFont::create(*parsed.font, {Texture::fromColor(128, 64, 0xFFFFFFFF)});
}

class FontSizes : public ::testing::Test {
protected:
    void TearDown() override { FontRegistry::reset(); }
};

}  // namespace

TEST_F(FontSizes, TextTakesTheFaceBakedNearestItsSize) {
    auto large = bakedAt(48), medium = bakedAt(26), small = bakedAt(20), tiny = bakedAt(14);
    FontRegistry::registerFont("Light", large);
    FontRegistry::registerFont("Light@26", medium);
    FontRegistry::registerFont("Light@20", small);
    FontRegistry::registerFont("Light@14", tiny);
    // Another font whose name only begins the same way is no face of this one.
    FontRegistry::registerFont("LightPack", bakedAt(30));
    struct Case {
        double size;
        std::shared_ptr<BitmapFont> expected;
    };
    const Case cases[] = {
        {48, large}, {60, large}, {36, large}, {28, medium}, {22, small}, {20, small},
        {16, tiny},  {12, tiny},  {0, large},  {-1.5, large},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(FontRegistry::font("Light", c.size), c.expected);
    }
    EXPECT_EQ(FontRegistry::font("Light"), large) << "by name alone, the name's own face";
    EXPECT_EQ(FontRegistry::font("Missing", 20), nullptr);

    // A field follows its size to the nearest face.
    TextFormat format;
    format.font = "Light";
    format.size = 20;
    auto field = TextField::create(200, 40, "lll", format);
    EXPECT_EQ(field->font(), small);
    field->setFontSize(40);
    EXPECT_EQ(field->font(), large);
}

TEST_F(FontSizes, FacesWithoutTheMainOneStillServe) {
    auto small = bakedAt(20);
    FontRegistry::registerFont("Only@20", small);
    EXPECT_EQ(FontRegistry::font("Only", 48), small);
    EXPECT_EQ(FontRegistry::font("Only"), nullptr);
}
