#include "engine/text/TextField.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextTesting.h"
#include "support/AllocationCounting.h"

using namespace engine;
using text_testing::RecordingSink;

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { FontRegistry::reset(); }
    void TearDown() override { FontRegistry::reset(); }

    static TextFormat mono(std::uint32_t color = 0x112233) {
        TextFormat format;
        format.font = "Mono";
        format.size = 10;
        format.color = color;
        format.horizontalAlign = HorizontalAlign::Left;
        format.verticalAlign = VerticalAlign::Top;
        return format;
    }

    static RecordingSink draw(const DisplayObject& object) {
        RecordingSink sink;
        RenderTraversal(sink).render(object);
        return sink;
    }
};

}  // namespace

TEST_F(TextFieldTest, DrawsItsGlyphsAsOneMeshInTheTextColour) {
    auto font = text_testing::monoFont();
    FontRegistry::registerFont("Mono", font);
    auto field = TextField::create(100, 40, "ab c", mono());
    field->setPosition(10, 20);

    const RecordingSink sink = draw(*field);
    ASSERT_EQ(sink.draws.size(), 1u);
    const auto& batch = sink.draws[0];
    EXPECT_EQ(batch.vertices.size(), 12u);  // three glyphs with pictures; the blank has none
    EXPECT_EQ(batch.indexCount, 18u);
    EXPECT_EQ(&batch.mesh->texture()->root(), font->pages()[0].get());
    for (const Vertex& v : batch.vertices) EXPECT_EQ(v.color, 0x112233u);
    // The second glyph's top-left corner: x 6, y 2 in the field; its picture is cell 2 of the page.
    EXPECT_EQ(batch.vertices[4].x, 6);
    EXPECT_EQ(batch.vertices[4].y, 2);
    EXPECT_FLOAT_EQ(batch.vertices[4].u, 20.0f / 128);
    EXPECT_EQ(batch.state.matrix.tx, 10);
}

TEST_F(TextFieldTest, RelayoutsLazilyAfterChanges) {
    FontRegistry::registerFont("Mono", text_testing::monoFont());
    auto field = TextField::create(100, 40, "ab", mono());
    EXPECT_EQ(draw(*field).draws.at(0).vertices.size(), 8u);

    const auto revision = field->revision();
    field->setText("abc");
    field->setColor(0xFF0000);
    EXPECT_GT(field->revision(), revision);  // cached pictures of the field are stale now
    const RecordingSink sink = draw(*field);
    EXPECT_EQ(sink.draws.at(0).vertices.size(), 12u);
    EXPECT_EQ(sink.draws.at(0).vertices[0].color, 0xFF0000u);

    field->setHorizontalAlign(HorizontalAlign::Right);
    EXPECT_EQ(field->textBounds().right(), 100 - 1);  // c's picture ends 1 short of its advance
}

TEST_F(TextFieldTest, FollowsTheFontRegisteredUnderItsName) {
    auto field = TextField::create(100, 40, "ab", mono());
    EXPECT_TRUE(draw(*field).draws.empty());
    EXPECT_EQ(field->font(), nullptr);

    auto font = text_testing::monoFont();
    FontRegistry::registerFont("Mono", font);
    EXPECT_EQ(field->font(), font);
    EXPECT_EQ(draw(*field).draws.size(), 1u);

    // Only the font's owner takes it away again.
    auto other = text_testing::monoFont();
    EXPECT_FALSE(FontRegistry::unregisterFont("Mono", other.get()));
    EXPECT_TRUE(FontRegistry::unregisterFont("Mono", font.get()));
    EXPECT_TRUE(draw(*field).draws.empty());
}

TEST_F(TextFieldTest, TheBoxIsTheFieldsArea) {
    FontRegistry::registerFont("Mono", text_testing::monoFont());
    auto parent = DisplayObjectContainer::create();
    auto field = TextField::create(100, 40, "ab", mono());
    parent->addChild(field);
    field->setScaleX(2);

    EXPECT_EQ(field->getBounds(parent.get()), (Rectangle{0, 0, 200, 40}));
    EXPECT_EQ(field->width(), 200);
    // Setting the width sets the box, so the text rewraps instead of stretching.
    field->setWidth(20);
    EXPECT_EQ(field->boxWidth(), 10);
    EXPECT_EQ(field->scaleX(), 2);
    EXPECT_EQ(field->layout().numLines, 2);

    // Touches land anywhere in the box, glyph or not.
    EXPECT_EQ(parent->hitTest({19, 39}), field.get());
    EXPECT_EQ(parent->hitTest({21, 10}), nullptr);
    field->setTouchable(false);
    EXPECT_EQ(parent->hitTest({5, 5}), nullptr);
}

TEST_F(TextFieldTest, AutoScaleShowsInTheLayout) {
    FontRegistry::registerFont("Mono", text_testing::monoFont());
    auto field = TextField::create(30, 12, "abcdefghij", mono());
    field->setAutoScale(true);
    EXPECT_EQ(field->layout().fontSize, 5);
    field->setAutoScale(false);
    EXPECT_EQ(field->layout().fontSize, 10);
}

TEST(BitmapFont, SpriteOfALayoutMeasuresTheDrawnText) {
    auto font = text_testing::monoFont();
    TextFormat format;
    format.size = 10;
    format.horizontalAlign = HorizontalAlign::Left;
    auto sprite = font->createSprite(1200, 30, "ab cd1", format, TextOptions{false, true});
    ASSERT_EQ(sprite->numChildren(), 1);
    // From a's left edge to the end of "1" (at 28, 5 wide).
    EXPECT_EQ(sprite->width(), 33);
}

TEST(BitmapFont, GlyphsComeFromTheirPlaceInAScaledTrimmedPage) {
    auto parsed = BitmapFontParser::parse(vortalis::test::monoFontText(), "mono.fnt");
    ASSERT_TRUE(parsed.ok());
    // The page lies in an atlas at double resolution, trimmed by 4 pixels at the left and top.
    auto atlas = Texture::fromColor(512, 256, 0xFFFFFFFF, 2);
    auto page = Texture::fromTexture(atlas, {100, 50, 62, 30}, Rectangle{-2, -2, 64, 32});
    auto font = BitmapFont::create(*parsed.font, {page});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->size(), 5);
    EXPECT_EQ(font->lineHeight(), 6);

    // "b" is cell 2: pixels (20, 0) of the untrimmed page, so points (10, 0), stored at (8, -2).
    const BitmapChar* b = font->getChar('b');
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 2.5);
    EXPECT_EQ(b->xAdvance, 3);
    const Point topLeft = b->texture->rootUV(0, 0);
    EXPECT_DOUBLE_EQ(topLeft.x, (100 + 8) / 256.0);
    EXPECT_DOUBLE_EQ(topLeft.y, (50 - 2) / 128.0);
    EXPECT_EQ(font->getChar('A')->kerning('A'), 0);
    EXPECT_EQ(font->getChar('V')->kerning('A'), -1);

    std::string error;
    EXPECT_EQ(BitmapFont::create(*parsed.font, {}, &error), nullptr);
    EXPECT_EQ(error, "font \"Mono\" has 1 pages but 0 textures were given");
}

TEST_F(TextFieldTest, ARunningCounterRedrawsWithoutAllocating) {
    {
        vortalis::test::AllocationCount wired;  // the count below means nothing unless this one sees one
        auto probe = std::make_shared<int>(1);
        ASSERT_GE(wired.count(), 1u);
    }
    FontRegistry::registerFont("Mono", text_testing::monoFont());
    auto field = TextField::create(100, 40, "Score 10", mono());
    struct NullSink : IRenderSink {
        std::size_t vertices = 0;
        void drawMesh(const Mesh& mesh, const RenderState&) override { vertices += mesh.vertices().size(); }
    } sink;
    RenderTraversal traversal(sink);
    traversal.render(*field);

    vortalis::test::AllocationCount allocations;
    for (int score = 11; score < 100; ++score) {
        char text[16];
        std::snprintf(text, sizeof text, "Score %d", score);
        field->setText(text);
        traversal.render(*field);
    }
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(sink.vertices, 90u * 7 * 4);
}

// The span counts the text's code points, blanks and line breaks included, whatever lines the
// layout makes; a new text keeps it, and a start of -1 colours nothing.
TEST_F(TextFieldTest, AColourSpanTintsTheGlyphsOfItsCodePoints) {
    FontRegistry::registerFont("Mono", text_testing::monoFont());
    auto field = TextField::create(100, 40, "ab cd\nef", mono(0xFFFFFF));
    field->setColorSpan({0xFF8800, 3, 7});  // "cd\ne"
    auto colours = [&] {
        std::vector<std::uint32_t> perGlyph;
        const RecordingSink sink = draw(*field);
        if (sink.draws.empty()) return perGlyph;
        const auto& vertices = sink.draws[0].vertices;
        for (std::size_t i = 0; i < vertices.size(); i += 4) {
            for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(vertices[i + k].color, vertices[i].color) << "one colour a glyph";
            perGlyph.push_back(vertices[i].color);
        }
        return perGlyph;
    };
    const std::uint32_t W = 0xFFFFFF, O = 0xFF8800;
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{W, W, O, O, O, W}));  // a b c d e f
    field->setText("abcdefg");
    EXPECT_EQ(colours(), (std::vector<std::uint32_t>{W, W, W, O, O, O, O}));
    field->setColorSpan({0xFF8800, -1, 5});
    EXPECT_EQ(colours(), std::vector<std::uint32_t>(7, W));
}
