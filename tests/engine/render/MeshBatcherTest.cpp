/*
 * Checks that drawing pieces in fewer batches changes neither their order where they overlap nor
 * the pixels that result. The first test needs no renderer: pieces described as plain data become
 * meshes, pass through a RenderTraversal into a batcher that only records what is submitted, and
 * the record is compared as a string. The other two tests draw on a software output and compare
 * pixels read back from it. There the batch count belongs to the latest frame, so it is read
 * before another one begins.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/render/MeshBatcher.h"
#include "tests/engine/render/OffscreenFixture.h"
#include "tests/support/PixelTesting.h"

namespace engine {
namespace {

// Writes down the batches it is handed: each as its texture's letter and its index count.
class RecordingBatcher final : public MeshBatcher {
public:
    // Keyed by address and not owning: the textures must outlive the batcher, and a texture needs
    // its entry before a batch of it is submitted, since at() throws std::out_of_range for an
    // unknown one.
    std::map<const Texture*, char> letters;
    std::string batches;

protected:
    void submitBatch(const BatchKey& key, const std::shared_ptr<Texture>&, std::span<SDL_Vertex>,
                     std::span<int> indices) override {
        if (!batches.empty()) batches += ' ';
        // The index count tells how much was joined: two quads in one batch read "a12", a lone
        // triangle "a3". to_string() gives a std::string, so + joins text here and does no
        // arithmetic on the letter.
        batches += letters.at(key.texture) + std::to_string(indices.size());
    }
    void applyClip(const Rectangle*) override {}
};

// A piece of a picture from atlas `atlas`, a quad or (`triangle`) its upper left half;
// `cornerLost` puts its lower right corner at no place (not a number).
struct Piece {
    char atlas;
    float x, y, width, height;
    bool triangle = false;
    bool cornerLost = false;
};

// Corners go upper left, upper right, lower left, lower right. Indices 0 1 2 are then the upper
// left half and 1 3 2 the lower right one, both wound the same way and sharing the edge between
// corners 1 and 2.
std::shared_ptr<Mesh> meshOf(const Piece& piece, const std::shared_ptr<Texture>& texture) {
    std::vector<Vertex> corners{{piece.x, piece.y, 0, 0},
                                {piece.x + piece.width, piece.y, 1, 0},
                                {piece.x, piece.y + piece.height, 0, 1},
                                {piece.x + piece.width, piece.y + piece.height, 1, 1}};
    // Ordered comparisons with NaN are false, so bounds holding it cannot show that the piece is
    // clear of another. Only the second triangle uses corner 3, so this matters for quads alone.
    if (piece.cornerLost) corners[3].x = std::numeric_limits<float>::quiet_NaN();
    std::vector<std::uint32_t> indices{0, 1, 2};
    if (!piece.triangle) indices.insert(indices.end(), {1, 3, 2});
    return std::make_shared<Mesh>(std::move(corners), std::move(indices), texture);
}

struct JoinCase {
    const char* name;
    std::vector<Piece> pieces;  // in drawing order
    // The expected record in order of submission, which can differ from drawing order: quads drawn
    // a, b, a, b with room between them give "a12 b12".
    const char* batches;
};

// In the second case the last piece starts at (16, 16) while b's reaches to (24, 24); joining the
// first batch would put it beneath b, so three batches remain. In the two-pixel case b ends at x
// 17 and the next piece starts at 18, and that gap of one still blocks the join. The triangle
// cases limit joining to whole quads: batches of 3 or 9 indices take no later piece from beyond b,
// and a triangle does not go back to an earlier batch of 6.
TEST(MeshBatcher, APieceJoinsItsAtlassBatchOnlyWhenItCoversNothingDrawnSince) {
    const JoinCase cases[] = {
        {"pieces apart join their atlas's batch",
         {{'a', 0, 0, 8, 8}, {'b', 20, 0, 8, 8}, {'a', 40, 0, 8, 8}, {'b', 0, 20, 8, 8}},
         "a12 b12"},
        {"a piece over one of the other atlas keeps its place",
         {{'a', 0, 0, 16, 16}, {'b', 8, 8, 16, 16}, {'a', 16, 16, 16, 16}},
         "a6 b6 a6"},
        {"a piece passes the batches it misses",
         {{'a', 0, 0, 8, 8}, {'b', 20, 0, 8, 8}, {'c', 40, 0, 8, 8}, {'a', 0, 20, 8, 8}},
         "a12 b6 c6"},
        {"but not one it covers, even when it misses the later ones",
         {{'a', 0, 0, 8, 8}, {'b', 20, 0, 8, 8}, {'c', 40, 0, 8, 8}, {'a', 20, 4, 8, 8}},
         "a6 b6 c6 a6"},
        {"within two pixels of a piece counts as covering it",
         {{'a', 0, 0, 8, 8}, {'b', 9, 0, 8, 8}, {'a', 18, 0, 8, 8}},
         "a6 b6 a6"},
        {"a piece never joins a batch left in the middle of a quad's indices",
         {{'a', 0, 0, 8, 8, true}, {'b', 20, 0, 8, 8}, {'a', 40, 0, 8, 8}},
         "a3 b6 a6"},
        {"nor one its own run would not have put it in",
         {{'a', 0, 0, 8, 8}, {'a', 10, 0, 8, 8, true}, {'b', 20, 0, 8, 8}, {'a', 40, 0, 8, 8}},
         "a9 b6 a6"},
        {"a piece with a corner at no place may cover anything",
         {{'a', 0, 0, 8, 8}, {'b', 20, 0, 8, 8}, {'a', 40, 0, 8, 8, false, true}},
         "a6 b6 a6"},
        {"a lone triangle stays in its run",
         {{'a', 0, 0, 8, 8}, {'b', 20, 0, 8, 8}, {'a', 40, 0, 8, 8, true}},
         "a6 b6 a3"},
    };
    const std::map<char, std::shared_ptr<Texture>> atlases{
        {'a', Texture::fromColor(4, 4, 0xFFFF0000)},
        {'b', Texture::fromColor(4, 4, 0xFF00FF00)},
        {'c', Texture::fromColor(4, 4, 0xFF0000FF)},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingBatcher batcher;
        for (const auto& [letter, texture] : atlases) batcher.letters[texture.get()] = letter;
        RenderTraversal traversal(batcher);
        // The test keeps no mesh: this temporary pointer is gone at the end of the statement,
        // before the flush, so collected batches cannot count on the caller to keep the geometry
        // alive.
        for (const Piece& piece : c.pieces) traversal.render(*meshOf(piece, atlases.at(piece.atlas)));
        // Batches still being collected are submitted here; comparing earlier would miss them.
        batcher.flush();
        EXPECT_EQ(batcher.batches, c.batches);
    }
}

using BatchedPixels = test::OffscreenFixture;

// Translucent pieces of two atlases, some overlapping, some apart, some turned (drawn by the
// renderer's own triangle filler), one with the additive mode: drawn batched, the output must
// be that of every piece drawn on its own, in order.
TEST_F(BatchedPixels, JoiningBatchesLeavesThePixelsAsDrawnInOrder) {
    std::vector<std::uint32_t> first(16 * 8), second(16 * 8);
    for (std::size_t i = 0; i < first.size(); ++i) {
        first[i] = (i % 3 == 0 ? 0xC0FF4020u : 0x80FFFF00u);
        second[i] = (i % 5 == 0 ? 0x9020C0FFu : 0xFF4080C0u);
    }
    const auto atlasOf = [](const std::vector<std::uint32_t>& argb) {
        std::vector<std::uint8_t> rgba;
        // Reorders each 0xAARRGGBB word into the bytes red, green, blue, alpha: 0xC0FF4020 becomes
        // FF 40 20 C0.
        for (std::uint32_t word : argb) rgba.insert(rgba.end(), {std::uint8_t(word >> 16), std::uint8_t(word >> 8),
                                                                 std::uint8_t(word), std::uint8_t(word >> 24)});
        return Texture::fromPixels(16, 8, std::move(rgba));
    };
    const std::shared_ptr<Texture> atlases[2] = {atlasOf(first), atlasOf(second)};
    for (int i = 0; i < 14; ++i) {
        // Neighbouring pieces alternate between the atlases, so drawing in strict order would
        // change texture at every step. The regions start at x 0, 4 or 8 and are 8 wide, which
        // keeps them inside the 16 pixel atlas.
        auto image = Image::create(Texture::fromTexture(atlases[i % 2], {double(i % 3) * 4, 0, 8, 8}));
        // The remainders scatter the pieces over the 64 x 64 output in a fixed pattern: piece 2
        // lands at (46, 34), piece 3 at (17, 1).
        image->setPosition((i * 23) % 52, (i * 17) % 50);
        image->setWidth(10 + i % 3 * 3);
        image->setHeight(10);
        image->setAlpha(0.7);
        if (i % 5 == 2) image->setRotation(std::numbers::pi / 7);
        if (i == 9) image->setBlendMode(BlendMode::of(BlendMode::Kind::Add));
        root->addChild(image);
    }
    const PixelBuffer batched = frame(0x203040);
    const int batchedCalls = renderer->batchCount();

    renderer->beginFrame(0x203040);
    // A separate drawTree() call for each child keeps pieces from joining across calls, which
    // gives the reference picture. The root has no position or alpha of its own, so leaving it out
    // changes nothing.
    for (int i = 0; i < root->numChildren(); ++i) renderer->drawTree(*root->getChildAt(i));
    renderer->endFrame();
    EXPECT_LT(batchedCalls, renderer->batchCount()) << "some pieces were expected to join an earlier batch";
    // Compared byte for byte, with no tolerance: a joined piece has to blend exactly as it would
    // in its own place.
    EXPECT_TRUE(batched.rgba == renderer->readPixels().rgba);
}

// A piece whose picture coordinates stray outside its texture (a bad description, rounding)
// must not take down the pieces it was batched with.
TEST_F(BatchedPixels, APieceStrayingOutsideItsTextureLeavesItsBatchDrawn) {
    std::vector<std::uint8_t> rgba(8 * 8 * 4, 0xFF);
    const auto atlas = Texture::fromPixels(8, 8, std::move(rgba));
    root->addChild(meshOf({'a', 2, 2, 10, 10}, atlas));
    // Taken before the second piece is added, as the reference for the first one.
    const PixelBuffer alone = frame();
    auto stray = meshOf({'a', 40, 40, 10, 10}, atlas);
    auto corners = stray->vertices();
    // Corner 3 is the lower right one; both values lie outside the texture's range of 0 to 1.
    corners[3].u = 1.5f;
    corners[3].v = -0.25f;
    root->addChild(std::make_shared<Mesh>(std::move(corners), stray->indices(), atlas));
    const PixelBuffer both = frame();
    // One batch proves that the stray coordinates travelled together with the first piece; in
    // separate batches the pixel checks below would say nothing about their effect on it.
    EXPECT_EQ(renderer->batchCount(), 1);
    EXPECT_EQ(vortalis::test::pixelAt(both, 6, 6).r, vortalis::test::pixelAt(alone, 6, 6).r);
    EXPECT_EQ(vortalis::test::pixelAt(both, 6, 6).r, 0xFF) << "the first piece is drawn";
    EXPECT_GT(vortalis::test::pixelAt(both, 44, 44).r, 0) << "the stray piece is drawn too, from the texture's edge";
}

}  // namespace
}  // namespace engine
