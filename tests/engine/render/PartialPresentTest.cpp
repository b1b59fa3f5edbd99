#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/render/SdlRenderer.h"
#include "tests/engine/render/OffscreenFixture.h"

// Last: X's headers define macros (None, Always) that the engine's names would meet.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {
namespace {

constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;

// What the X server shows of a window, as straight RGBA: the picture a player sees, which a
// read of the renderer's back buffer cannot tell.
PixelBuffer shownPicture(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
    if (!image) return {};
    PixelBuffer picture(WIDTH, HEIGHT);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            std::uint8_t* out = &picture.rgba[(static_cast<std::size_t>(y) * WIDTH + x) * 4];
            out[0] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<std::uint8_t>(pixel & image->blue_mask);
            out[3] = 255;
        }
    XDestroyImage(image);
    return picture;
}

// How many pixels differ, and the first of them, in a line that names the place.
std::string differences(const PixelBuffer& shown, const PixelBuffer& expected) {
    if (shown.rgba.size() != expected.rgba.size()) return "the sizes differ";
    int count = 0, first = -1;
    for (std::size_t i = 0; i < shown.rgba.size(); i += 4) {
        bool same = true;
        for (int c = 0; c < 3; ++c) same = same && shown.rgba[i + c] == expected.rgba[i + c];
        if (same) continue;
        if (count++ == 0) first = static_cast<int>(i / 4);
    }
    if (count == 0) return {};
    return std::to_string(count) + " pixels differ; first at (" + std::to_string(first % WIDTH) + ", " +
           std::to_string(first / WIDTH) + ")";
}

// Covers the window with a window of its own and takes it away: the X server keeps no copy of
// what was under it (Xvfb without backing store), so the game's window must show it again.
void coverAndUncover(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return;
    Display* display = info.info.x11.display;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    const Window cover = XCreateWindow(display, DefaultRootWindow(display), x, y, WIDTH, HEIGHT, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
    // The expose events reach SDL's queue, and the renderer's watch, as the frame loop pumps.
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        usleep(2000);
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

using PartialPresentFixture = test::OffscreenFixture;

// A window that shows only the regions its renderer redrew shows, frame after frame, the
// picture a whole redraw gives: the rest of the window keeps the last frame, since its back
// buffer is never swapped. Two windows side by side draw the same tree, one whole and one by
// regions, and what the X server shows of the second is compared with the first's picture.
TEST_F(PartialPresentFixture, AWindowShowingOnlyItsChangedRegionsShowsTheWholePicture) {
    if (!std::getenv("DISPLAY")) {
        // Run again on a display of its own, where a real X server shows the windows.
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(length, 0);
        const std::string command = std::string("xvfb-run -a -s '-screen 0 640x480x24' '") + self +
                                    "' --gtest_filter=PartialPresentFixture."
                                    "AWindowShowingOnlyItsChangedRegionsShowsTheWholePicture";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return;
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler systemLibraries;  // the system's OpenGL and X libraries
#endif
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X display: " << SDL_GetError();
    SDL_Window* wholeWindow = SDL_CreateWindow("whole", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    SDL_Window* regionsWindow =
        SDL_CreateWindow("regions", WIDTH + 40, 0, WIDTH, HEIGHT, SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL);
    ASSERT_TRUE(wholeWindow && regionsWindow) << SDL_GetError();
    auto whole = SdlRenderer::createForWindow(wholeWindow, false);
    auto regions = SdlRenderer::createForWindow(regionsWindow, false);
    ASSERT_TRUE(whole && regions);
    if (!regions->showsOnlyChangedRegions()) {
        whole.reset();
        regions.reset();
        SDL_DestroyWindow(wholeWindow);
        SDL_DestroyWindow(regionsWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "this display's OpenGL cannot show parts of a window";
    }
    whole->setRedrawsChangedRegions(false);

    // A backdrop whose every row differs, short of the bottom rows: the underlay each region
    // starts from, so that a region copied from the wrong rows shows.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(WIDTH) * (HEIGHT - 10) * 4);
    for (std::size_t i = 0; i < rows.size(); i += 4) {
        const auto row = static_cast<std::uint8_t>(i / 4 / WIDTH);
        rows[i] = static_cast<std::uint8_t>(row * 2), rows[i + 1] = 0x66, rows[i + 2] = static_cast<std::uint8_t>(255 - row);
        rows[i + 3] = 255;
    }
    auto backdrop = Image::create(Texture::fromPixels(WIDTH, HEIGHT - 10, std::move(rows)));
    root->addChild(backdrop);
    auto mover = addQuad(*root, 0, 20, 10, 10, 0xFFFFFF);
    auto farMover = addQuad(*root, 140, 90, 8, 8, 0xFF00FF);
    auto clipped = DisplayObjectContainer::create();
    clipped->setClipRect(Rectangle{60, 40, 30, 30});
    root->addChild(clipped);
    auto underClip = addQuad(*clipped, 50, 50, 20, 10, 0x00FF00);
    std::shared_ptr<Quad> added, cover;
    std::shared_ptr<DisplayObjectContainer> afterEnd;  // drawn into the window after the frame's end
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"only the movers move", nullptr},
        {"a piece added", [&] { added = addQuad(*root, 100, 10, 20, 30, 0x0000FF); }},
        {"a piece under the clip moved", [&] { underClip->setX(70); }},
        {"the piece removed", [&] { added->removeFromParent(); }},
        // Drawn straight into the window, then by regions again over a picture kept afresh.
        {"a translucent cover over everything, changing every frame",
         [&] {
             cover = addQuad(*root, 0, 0, WIDTH, HEIGHT, 0x8080FF);
             cover->setAlpha(0.4);
         }},
        {"the cover gone", [&] { cover->removeFromParent(); cover.reset(); }},
        {"the window covered and uncovered", [&] { coverAndUncover(regionsWindow); }},
        {"a translucent piece drawn after the frame's end",
         [&] {
             afterEnd = DisplayObjectContainer::create();
             addQuad(*afterEnd, 20, 60, 40, 30, 0xFFFF00)->setAlpha(0.5);
         }},
        {"nothing drawn after the end", [&] { afterEnd.reset(); }},
        // A frame drawn and read (a screenshot) but never shown: the next present shows its
        // changes with its own, or the window keeps the piece where the frame before left it.
        {"a frame drawn and read, never shown",
         [&] {
             underClip->setX(55);
             regions->beginFrame(0x102030);
             regions->drawTree(*root);
             regions->endFrame();
             ASSERT_FALSE(regions->readPixels().isEmpty());
         }},
        // The window then holds another picture than the kept one, whose regions alone would
        // leave that frame's pixels around them.
        {"a frame drawn straight between",
         [&] {
             regions->setRedrawsChangedRegions(false);
             mover->setX(120);
             regions->beginFrame(0x102030);
             regions->drawTree(*root);
             regions->endFrame();
             regions->present();
             regions->setRedrawsChangedRegions(true);
         }},
    };
    const double outputArea = static_cast<double>(WIDTH) * HEIGHT;
    int frameIndex = 0, framesShownByRegions = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.change) step.change();
        for (int i = 0; i < 4; ++i, ++frameIndex) {
            mover->setX(frameIndex * 5.0);
            farMover->setY(90 - frameIndex % 5);
            if (cover) cover->setAlpha(0.4 + 0.1 * i);
            const auto draw = [&](SdlRenderer& renderer) {
                renderer.beginFrame(0x102030);
                renderer.drawTree(*root);
                renderer.endFrame();
                if (!afterEnd) return;
                renderer.drawTree(*afterEnd);
                renderer.endFrame();
            };
            draw(*whole);
            const PixelBuffer expected = whole->readPixels();
            whole->present();
            draw(*regions);
            regions->present();
            // A frame of regions drew only its regions.
            if (regions->lastFrameCost().pixelsFilled < outputArea) ++framesShownByRegions;
            EXPECT_EQ(differences(shownPicture(regionsWindow), expected), "") << "frame " << i;
        }
    }
    EXPECT_GT(framesShownByRegions, 0) << "small changes draw and show only their regions";
    const SdlRenderer::Statistics& drawn = regions->statistics();
    EXPECT_GT(drawn.wholeRegionFrames, 0) << "the first frame and the cover's are drawn whole";
    EXPECT_EQ(drawn.framesKeptInWindow, drawn.regionFrames + drawn.wholeRegionFrames)
        << "every frame is drawn into the back buffer, the window's kept picture";
    EXPECT_EQ(drawn.straightRegionFrames, 0);
    whole.reset();
    regions.reset();
    SDL_DestroyWindow(wholeWindow);
    SDL_DestroyWindow(regionsWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
