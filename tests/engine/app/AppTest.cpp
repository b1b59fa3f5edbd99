/*
 * Drives an App with hand-built SDL events and explicitly stepped frames, then checks the events
 * heard, the clock, the controls' state and the pixels drawn. Most tests use a headless app whose
 * 512 by 288 viewport shows a 1024 by 576 stage. Events go in through handleEvent(): keys and
 * wheel turns reach their listeners within that call, while touches are queued until
 * advanceFrame() runs. One test instead runs the real loop in a window, on a clock moved by hand.
 * The HTTP client, error handler, clock source, font registry, text input hub, keyboard scrolling
 * and native overlay are process-wide, so a test that touches one puts it back to keep later tests
 * independent.
 */
#include "engine/app/App.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/SdlKeyCodes.h"
#include "engine/assets/AssetManager.h"
#include "engine/assets/AssetTesting.h"
#include "engine/core/Clock.h"
#include "engine/core/ErrorBoundary.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Mesh.h"
#include "engine/display/MouseWheelEvent.h"
#include "engine/net/Http.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/render/PngFile.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/KeyboardScrolling.h"
#include "engine/ui/controls/ScrollContainer.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/input/TextInputHub.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/overlay/NativeOverlay.h"
#include "support/MonoFontFixture.h"
#include "support/PixelTesting.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

using vortalis::test::NearColor;
using vortalis::test::pixelAt;
using vortalis::test::Rgba;

// Builds a left-button event at a point in window units, not stage units. The zeroed event leaves
// `which` at 0, so it counts as a real mouse; tests that need another button or a finger-made
// event overwrite the field afterwards.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here, unlike
// the mouse helpers' window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The first pair is where the pointer is, the second how far the wheel turned.
SDL_Event wheel(int x, int y, float deltaX, float deltaY, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = deltaX;
    e.wheel.preciseY = deltaY;
    // The whole-number fields lose the fraction, as a cast truncates towards zero: a turn of 0.5
    // gives preciseY 0.5 but y 0. A half turn is therefore visible only through the precise
    // fields.
    e.wheel.x = static_cast<Sint32>(deltaX);
    e.wheel.y = static_cast<Sint32>(deltaY);
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// Only the key symbol and modifiers are filled in; the scancode stays zero, so key handling tested
// through this helper has to work from the symbol.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// For a size change data1 and data2 are the new width and height; the leave and focus events used
// here carry nothing in them, hence the zero defaults.
SDL_Event windowEvent(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// A headless app whose viewport is half the stage's size, so window points map to two stage
// units, and whose HTTP client is scripted.
class HeadlessAppFixture : public ::testing::Test {
protected:
    // Gives each test a fresh app and a fresh scripted client. A failed assertion here makes gtest
    // skip the test body, so the bodies can use app without checking it.
    void SetUp() override {
        std::string error;
        app = App::createHeadless(512, 288, &error);
        ASSERT_TRUE(app) << error;
        http = std::make_shared<ScriptedHttpClient>();
        Http::setClient(http);
    }
    // Runs even when SetUp() failed. Without it the scripted client would stay installed in
    // process-wide state and answer for tests that come later.
    void TearDown() override { Http::setClient(nullptr); }

    std::unique_ptr<App> app;
    std::shared_ptr<ScriptedHttpClient> http;
};

// Each stage of the frame appends its name to one list, so the final comparison fixes the order:
// touches, HTTP replies, pollers, the enter-frame event, then the juggler's clock.
TEST_F(HeadlessAppFixture, AFrameRunsItsStepsInOrder) {
    std::vector<std::string> steps;
    auto button = Quad::create(100, 100);
    app->stage()->addChild(button);
    button->addEventListener(TouchEvent::TOUCH, [&](TouchEvent&) { steps.push_back("touch"); });
    // The request is sent before the frame, but its completion callback is expected inside the
    // frame, after the touches and before the pollers.
    http->script("http://example.test/a", ScriptedHttpClient::Reply::ok("hi"));
    Http::client().send(HttpRequest::getText("http://example.test/a"),
                        {nullptr, [&](const HttpResponse&) { steps.push_back("http"); }, nullptr});
    app->addPoller([&] { steps.push_back("poller"); });
    app->addEventListener(App::ENTER_FRAME, [&](Event& e) {
        steps.push_back("enterFrame " + e.data().get("passedTime").toText());
    });
    // The delay equals the length of the frame, so the call is due exactly at its end and must
    // fire in this frame, not the next. 0.25 is exact in binary, which lets the test compare times
    // with plain equality.
    app->juggler()->delayCall([&] { steps.push_back("clock"); }, 0.25);

    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    app->advanceFrame(0.25);
    EXPECT_EQ(steps, (std::vector<std::string>{"touch", "http", "poller", "enterFrame 0.25", "clock"}));
    EXPECT_EQ(app->juggler()->elapsedTime(), 0.25);
    EXPECT_EQ(app->frameCount(), 1u);
}

// Pictures loaded while the app runs reach its renderer in the loading frames, so the first
// frame that shows one uploads nothing; one that arrives in the app's very first frame too.
TEST_F(HeadlessAppFixture, PicturesLoadedWhileItRunsAreUploadedBeforeTheirFirstDraw) {
    // The colour is written as RGBA here: 0xFF8000FF is the opaque orange (255, 128, 0, 255)
    // looked for in the last check.
    http->script("picture.png", ScriptedHttpClient::Reply::ok(asset_testing::pngOfColor(600, 300, 0xFF8000FF)));
    AssetManager assets;
    bool loaded = false;
    assets.enqueue("picture.png");
    assets.loadQueue([&](double ratio) { loaded = ratio == 1; });
    // Loading finishes after an unknown number of frames, so the loop steps until the callback
    // reports a ratio of 1. The cap of 1000 frames turns a load that never ends into a failed
    // assertion instead of a hang.
    for (int frames = 0; !loaded && frames < 1000; ++frames) app->advanceFrame(1.0 / 60);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(app->renderer()->statistics().preloads, 1);
    app->stage()->addChild(Image::create(assets.getTexture("picture")));
    // Clears the counts gathered while loading, so that the uploads checked below belong to the
    // one frame that first draws the picture.
    app->renderer()->resetStatistics();
    app->advanceFrame(1.0 / 60);
    EXPECT_EQ(app->renderer()->statistics().uploads, 0);
    EXPECT_THAT(pixelAt(app->renderer()->readPixels(), 100, 100), NearColor(Rgba{255, 128, 0, 255}, 0));
}

// Stopping freezes the juggler and holds touches back, but frames still run: the poller and the
// enter-frame listener are each called once while stopped.
TEST_F(HeadlessAppFixture, AStoppedAppKeepsItsClockAndTouchesStill) {
    int touches = 0, polls = 0, frames = 0;
    auto button = Quad::create(100, 100);
    app->stage()->addChild(button);
    button->addEventListener(TouchEvent::TOUCH, [&] { ++touches; });
    app->addPoller([&] { ++polls; });
    app->addEventListener(App::ENTER_FRAME, [&] { ++frames; });

    app->stop();
    // Pressed while stopped, this stays queued. It is neither delivered nor dropped until a frame
    // runs after start().
    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    app->advanceFrame(1);
    EXPECT_EQ(app->juggler()->elapsedTime(), 0);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(polls, 1);
    EXPECT_EQ(frames, 1);

    app->start();
    app->advanceFrame(0.5);
    // 0.5 and not 1.5: the second that passed while stopped is never caught up.
    EXPECT_EQ(app->juggler()->elapsedTime(), 0.5);
    EXPECT_EQ(touches, 1) << "the press waited for the display tree to start again";
}

// Removing a poller from within its own call must not make the loop skip the one after it. The
// first frame calls 1 and 2, the second only 2, giving 1, 2, 2.
TEST_F(HeadlessAppFixture, PollersMayRemoveThemselves) {
    std::vector<int> calls;
    // Declared before the lambda so that it can be captured by reference; the id is assigned
    // before any frame runs, so the poller sees the real value.
    App::PollerId first = 0;
    first = app->addPoller([&] {
        calls.push_back(1);
        app->removePoller(first);
    });
    app->addPoller([&] { calls.push_back(2); });
    app->advanceFrame(0);
    app->advanceFrame(0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// With an error handler installed, an error ends only the piece of the frame that raised it.
TEST_F(HeadlessAppFixture, AnErrorEndsOnlyItsPieceOfTheFrame) {
    std::vector<UncaughtError> reports;
    ErrorBoundary::setHandler([&](const UncaughtError& error) { reports.push_back(error); });
    std::vector<std::string> steps;
    auto button = Quad::create(100, 100);
    app->stage()->addChild(button);
    button->addEventListener(TouchEvent::TOUCH, [&] { throw std::runtime_error("touch handler"); });
    app->addPoller([] { throw std::runtime_error("poller"); });
    app->addPoller([&] { steps.push_back("second poller"); });
    EventDispatcher bus;
    // An error thrown inside a nested dispatch, from a bus the app knows nothing of, shows how the
    // event stack is built up through several levels.
    bus.addEventListener("updateGameManager", [] { throw std::invalid_argument("Invalid action."); });
    app->addEventListener(App::ENTER_FRAME, [&] { bus.dispatchEventWith("updateGameManager"); });
    // Due at once, so it fires in the first frame only. That it fires at all shows that the
    // enter-frame error did not stop the clock from advancing.
    app->juggler()->delayCall([&] { steps.push_back("clock"); }, 0);

    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    app->advanceFrame(0.1);
    app->advanceFrame(0.1);
    // The handler refers to the local list of reports, so it has to go before the test returns. It
    // is removed ahead of the assertions because a failed ASSERT leaves the body early.
    ErrorBoundary::setHandler(nullptr);

    EXPECT_EQ(steps, (std::vector<std::string>{"second poller", "clock", "second poller"}));
    // The first frame raises three errors: touch, poller and enter-frame. The second raises two,
    // as the press was used up: 3 + 2 = 5, with reports 3 and 4 from the second frame.
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0].message, "touch handler");
    EXPECT_EQ(reports[0].eventStack, (std::vector<std::string>{"touch", "touch"}));
    EXPECT_EQ(reports[1].eventStack, (std::vector<std::string>{"poller"}));
    EXPECT_EQ(reports[2].message, "Invalid action.");
    // The stack lists the innermost event first and ends with the piece of the frame that was
    // running.
    EXPECT_EQ(reports[2].eventStack, (std::vector<std::string>{"updateGameManager", "enterFrame", "frame"}));
    EXPECT_EQ(reports[4].eventStack, (std::vector<std::string>{"updateGameManager", "enterFrame", "frame"}));
    EXPECT_EQ(app->frameCount(), 2u);
}

// Each touch is written as id:phase@x,y in whole stage units, so one list checks identity, order
// and scaling together. Window (60, 60) doubles to stage (120, 120), inside the button that spans
// 100 to 200 both ways.
TEST_F(HeadlessAppFixture, MouseAndFingersBecomeTouchesInStageUnits) {
    auto button = Quad::create(100, 100);
    button->setPosition(100, 100);
    app->stage()->addChild(button);
    std::vector<std::string> heard;
    button->addEventListener(TouchEvent::TOUCH, [&](TouchEvent& e) {
        for (const Touch& t : e.touches()) {
            heard.push_back(std::to_string(t.id) + ":" + std::string(touchPhaseName(t.phase)) + "@" +
                            std::to_string(int(t.globalX)) + "," + std::to_string(int(t.globalY)));
        }
    });

    app->handleEvent(mouseMotion(60, 60));  // stage (120, 120): a hover
    app->advanceFrame(0);
    // Press, move and release all arrive before one frame. Each must still be delivered as its own
    // phase and in order, or a quick click would be lost.
    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 60, 60));
    app->handleEvent(mouseMotion(70, 65));
    app->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 70, 65));
    app->advanceFrame(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"0:hover@120,120", "0:began@120,120", "0:moved@140,130",
                                               "0:ended@140,130"}));

    heard.clear();
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 60, 60);
    right.button.button = SDL_BUTTON_RIGHT;
    app->handleEvent(right);
    app->advanceFrame(0);
    EXPECT_TRUE(heard.empty()) << "only the left button presses";

    // Fingers: positions from 0 to 1 across the window, each finger its own touch.
    app->handleEvent(windowEvent(SDL_WINDOWEVENT_LEAVE));
    // 0.125 of 1024 is 128 and 0.25 of 576 is 144. The finger's SDL id is 0, yet its touch is
    // expected as 1, because 0 is the mouse's.
    app->handleEvent(finger(SDL_FINGERDOWN, 0, 0.125f, 0.25f));  // stage (128, 144)
    app->handleEvent(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));   // never pressed: ignored
    app->advanceFrame(0);
    app->handleEvent(finger(SDL_FINGERUP, 0, 0.125f, 0.25f));
    app->advanceFrame(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"1:began@128,144", "1:ended@128,144"}));

    // Mouse events SDL makes up from fingers are not a second touch.
    heard.clear();
    SDL_Event synthetic = mouseButton(SDL_MOUSEBUTTONDOWN, 60, 60);
    // SDL marks the mouse events it derives from fingers with this id; it is the one difference
    // from the press that was heard above.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    app->handleEvent(synthetic);
    app->advanceFrame(0);
    EXPECT_TRUE(heard.empty());
}

// The key code names the key and the character code what it types: A gives 65 both times, but 97
// plain and 65 with shift. No frame is advanced, so the events are dispatched within handleEvent()
// itself. A key without a code produces no event.
TEST_F(HeadlessAppFixture, KeysGoToTheStage) {
    std::vector<std::string> heard;
    auto record = [&](KeyboardEvent& e) {
        heard.push_back(e.type() + " " + std::to_string(e.keyCode()) + " " + std::to_string(e.charCode()) +
                        (e.shiftKey() ? " shift" : ""));
    };
    app->stage()->addEventListener(KeyboardEvent::KEY_DOWN, record);
    app->stage()->addEventListener(KeyboardEvent::KEY_UP, record);
    app->handleEvent(key(SDL_KEYDOWN, SDLK_a));
    app->handleEvent(key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT));
    app->handleEvent(key(SDL_KEYUP, SDLK_1));
    app->handleEvent(key(SDL_KEYDOWN, SDLK_AUDIONEXT));  // no code in the game's table
    EXPECT_EQ(heard, (std::vector<std::string>{"keyDown 65 97", "keyDown 65 65 shift", "keyUp 49 49"}));
}

// A key an editor types with is the editor's, press and release: a hot key heard on release
// (the battle's spell keys) stayed live while one typed into the developers' console, so the
// "r" of "/match3holdStrike off" cast Tarkin's ultimate. A key the editor lets go reaches the
// stage both ways, and a typed key released after the editor lost the focus is still held back.
TEST_F(HeadlessAppFixture, KeysAFocusedEditorTypesWithReachTheStageNeitherPressedNorReleased) {
    // A minimal editor: returning true from receiveKey() claims the key. It claims the 26 letters,
    // codes 65 to 90, and leaves the rest, such as the backquote with code 192, to the stage.
    struct LetterTaker : ITextInputReceiver {
        void receiveText(std::string_view) override {}
        bool receiveKey(const KeyboardEvent& key) override {
            return key.keyCode() >= KeyCode::A && key.keyCode() < KeyCode::A + 26;
        }
        void focusTaken() override {}
    };
    // The hub is one shared instance, so focus left by another test would change who gets the keys
    // here.
    TextInputHub::resetInstance();
    std::vector<std::string> heard;
    auto record = [&](KeyboardEvent& e) { heard.push_back(e.type() + " " + std::to_string(e.keyCode())); };
    app->stage()->addEventListener(KeyboardEvent::KEY_DOWN, record);
    app->stage()->addEventListener(KeyboardEvent::KEY_UP, record);
    auto editor = std::make_shared<LetterTaker>();
    auto& hub = TextInputHub::instance();
    hub.setFocus(editor, Rectangle{});
    const auto press = [this](SDL_Keycode sym) {
        app->handleEvent(key(SDL_KEYDOWN, sym));
        app->handleEvent(key(SDL_KEYUP, sym));
    };
    press(SDLK_r);
    EXPECT_TRUE(heard.empty()) << "typed";
    press(SDLK_BACKQUOTE);
    EXPECT_EQ(heard, (std::vector<std::string>{"keyDown 192", "keyUp 192"})) << "left to the stage";
    heard.clear();
    // The press is claimed while the editor has the focus and the release comes after it is gone.
    // The release must follow its press, or the stage would hear a key go up that it never heard
    // go down.
    app->handleEvent(key(SDL_KEYDOWN, SDLK_r));
    hub.clearFocus();
    app->handleEvent(key(SDL_KEYUP, SDLK_r));
    EXPECT_TRUE(heard.empty()) << "typed, released after the focus went";
    // The same key again, now without an editor: holding back the earlier release must not leave
    // the key blocked.
    press(SDLK_r);
    EXPECT_EQ(heard, (std::vector<std::string>{"keyDown 82", "keyUp 82"})) << "no editor: a hot key";
    TextInputHub::resetInstance();
}

// Pairs an SDL key with the engine key code expected for it; 0 means the key has none.
struct KeyCase {
    SDL_Keycode sdl;
    std::uint32_t code;
};

// A screen built before its fonts are registered (a popup shown while the loader still brings
// them in) measures its texts as nothing: once the font comes, the next frame measures them
// again and places them as if the font had been there all along, without the screen's help.
TEST_F(HeadlessAppFixture, ControlsMeasureTheirTextsAgainWhenTheirFontComes) {
    FontRegistry::reset();
    // Holds the controls by shared pointer, so the copy show() returns still looks at the very
    // controls that were put on the stage.
    struct Screen {
        std::shared_ptr<Button> button = Button::create("Play");
        std::shared_ptr<Label> label = Label::create("Welcome");
        std::shared_ptr<TextInput> input = TextInput::create();
        // Where the button's label, the label and the input's prompt stand, and how wide.
        std::vector<double> places() const {
            // These positions are the text renderers' own, within their controls. The control's
            // place on the stage is left out, so two screens set 200 units apart can be compared
            // directly.
            const auto* buttonLabel = button->labelTextRendererForTests();
            const auto& prompt = input->promptRenderer();
            return {buttonLabel->x(), buttonLabel->y(), buttonLabel->width(), label->width(), label->height(),
                    prompt->x(),      prompt->y(),      prompt->width()};
        }
    };
    // Builds the same screen each time, shifted right by `left`. The label gets no size of its
    // own, so its width and height come from its text and show whether the font was measured.
    const auto show = [this](double left) {
        Screen screen;
        for (auto* bag : {screen.button->defaultLabelProperties().get(), screen.label->textRendererProperties().get(),
                          screen.input->promptProperties().get()}) {
            bag->set("font", "Mono");
            bag->set("size", 10.0);
        }
        screen.button->setSize(100, 20);
        screen.label->setY(40);
        screen.input->setSize(100, 40);
        screen.input->setY(80);
        screen.input->setPrompt("Name");
        for (const auto& control : {std::static_pointer_cast<Control>(screen.button),
                                    std::static_pointer_cast<Control>(screen.label),
                                    std::static_pointer_cast<Control>(screen.input)}) {
            control->setX(control->x() + left);
            app->stage()->addChild(control);
        }
        return screen;
    };
    const auto early = show(0);
    // This frame measures the texts while the font is missing. Without it the early screen would
    // first be measured after the font came, and the test would prove nothing.
    app->advanceFrame(0);
    ASSERT_EQ(early.button->labelTextRendererForTests()->width(), 0) << "the font is not there yet";
    ASSERT_EQ(early.label->width(), 0) << "the font is not there yet";

    auto parsed = BitmapFontParser::parse(vortalis::test::monoFontText(), "mono.fnt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    // A plain white texture is enough for the glyphs, as the test compares measurements and never
    // reads pixels.
    FontRegistry::registerFont("Mono", BitmapFont::create(*parsed.font, {Texture::fromColor(128, 64, 0xFFFFFFFF)}));
    const auto late = show(200);
    // One frame has to do both jobs: measure the new screen for the first time and the old one
    // again.
    app->advanceFrame(0);

    // Guards the comparison below, which would also hold if both screens had measured their texts
    // as nothing.
    ASSERT_GT(late.label->width(), 0);
    EXPECT_EQ(early.places(), late.places());
    FontRegistry::reset();
}

// Letters, digits, keypad digits and function keys are checked at the far end of their runs, such
// as A + 25 for Z, which catches a range that is off by one.
TEST(SdlKeyCodes, MapToTheGamesCodes) {
    const KeyCase cases[] = {
        {SDLK_z, KeyCode::A + 25},   {SDLK_9, KeyCode::NUMBER_0 + 9}, {SDLK_KP_0, KeyCode::NUMPAD_0},
        {SDLK_KP_9, KeyCode::NUMPAD_0 + 9}, {SDLK_F12, KeyCode::F1 + 11}, {SDLK_ESCAPE, KeyCode::ESCAPE},
        {SDLK_RSHIFT, KeyCode::SHIFT}, {SDLK_LEFT, KeyCode::LEFT},     {SDLK_QUOTE, KeyCode::QUOTE},
        {SDLK_KP_ENTER, KeyCode::NUMPAD_ENTER}, {SDLK_AC_BACK, KeyCode::BACK}, {SDLK_UNKNOWN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(keyCodeForSdlKey(c.sdl), c.code);
    }
    EXPECT_EQ(charCodeForSdlKey(SDLK_a, KMOD_CAPS), 'A');
    // Caps lock and shift cancel out for letters, giving a small a.
    EXPECT_EQ(charCodeForSdlKey(SDLK_a, KMOD_CAPS | KMOD_RSHIFT), 'a');
    // Shifted digits give the symbols of the US layout. Keys that type nothing, such as the
    // arrows, give 0.
    EXPECT_EQ(charCodeForSdlKey(SDLK_2, KMOD_LSHIFT), '@');
    EXPECT_EQ(charCodeForSdlKey(SDLK_LEFT, KMOD_NONE), 0u);
}

// The stage keeps its width of 1024 and takes its height from the window's shape: 1024 * 300 / 400
// = 768, and 1024 for a square window. A direct resize and SDL's size event must both announce
// themselves to the stage.
TEST_F(HeadlessAppFixture, ResizesAndFocusReachTheStageAndTheApp) {
    std::vector<std::string> heard;
    app->stage()->addEventListener(Event::RESIZE, [&](Event& e) {
        heard.push_back("resize " + e.data().get("width").toText() + "x" + e.data().get("height").toText());
    });
    app->addEventListener(App::DEACTIVATE, [&] { heard.push_back("deactivate"); });
    app->addEventListener(App::ACTIVATE, [&] { heard.push_back("activate"); });

    ASSERT_TRUE(app->resizeViewport(400, 300));
    EXPECT_EQ(app->stage()->stageHeight(), 768);
    EXPECT_EQ(app->renderer()->outputWidth(), 400);
    app->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 300));
    EXPECT_EQ(app->stage()->stageHeight(), 1024);

    // Losing the focus ends the touches held, so no button stays pressed.
    auto button = Quad::create(1024, 1024);
    app->stage()->addChild(button);
    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    // A press counts as a current touch only once a frame has processed it.
    app->advanceFrame(0);
    ASSERT_EQ(app->touchProcessor().numCurrentTouches(), 1u);
    // The touches must be gone as soon as this call returns, since no frame runs before the check.
    app->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(app->touchProcessor().numCurrentTouches(), 0u);
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    app->handleEvent(foreground);
    EXPECT_EQ(heard, (std::vector<std::string>{"resize 400x300", "resize 300x300", "deactivate", "activate"}));
}

// The quad covers the left half of the 1024-unit stage, so in the picture it ends at x = 256:
// pixel 10 shows its white and pixel 300 the stage's colour. No frame is advanced first, so saving
// has to draw the stage itself.
TEST_F(HeadlessAppFixture, ScreenshotsShowTheStageWithoutADisplay) {
    app->stage()->setColor(0x336699);
    auto quad = Quad::create(512, 576, 0xFFFFFF);
    app->stage()->addChild(quad);
    TempFolder folder;
    const std::string path = (folder.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(app->saveScreenshot(path, &error)) << error;
    const PixelBuffer shot = PngFile::load(path, &error);
    ASSERT_EQ(shot.width, 512) << error;
    ASSERT_EQ(shot.height, 288);
    EXPECT_THAT(pixelAt(shot, 10, 10), NearColor(Rgba{255, 255, 255, 255}, 0));
    EXPECT_THAT(pixelAt(shot, 300, 10), NearColor(Rgba{0x33, 0x66, 0x99, 255}, 0));
}

TEST(WindowedApp, RunsOnTheDummyVideoDriverUntilQuit) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Time stands still unless the test advances it, which makes the frame lengths measured by
    // run() exact.
    auto clock = std::make_shared<ManualClockSource>();
    Clock::setSource(clock);
    std::string error;
    AppOptions options;
    options.windowWidth = 320;
    options.windowHeight = 180;
    options.vsync = false;
    auto app = App::createWindowed(options, &error);
    ASSERT_TRUE(app) << error;
    EXPECT_EQ(app->stage()->stageHeight(), 576);
    EXPECT_TRUE(app->renderer()->isSoftware());

    std::vector<double> frameTimes;
    app->addEventListener(App::ENTER_FRAME, [&](Event& e) {
        frameTimes.push_back(e.data().get("passedTime").toNumber());
        // Steps are in milliseconds: 20 makes the second frame 0.02 seconds long, and 5000 would
        // make the third 5 seconds had the app not capped it at MAX_FRAME_SECONDS.
        clock->advance(frameTimes.size() == 1 ? 20 : 5000);  // a normal frame, then a stall
        // Pushed once, during the third frame. The fourth frame picks it up and still sends its
        // enter-frame event before run() returns, hence four recorded times.
        if (frameTimes.size() == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    app->run();
    EXPECT_TRUE(app->quitRequested());
    ASSERT_EQ(frameTimes.size(), 4u) << "the quit is pumped at the start of the next frame";
    EXPECT_EQ(frameTimes[0], 0);
    EXPECT_DOUBLE_EQ(frameTimes[1], 0.02);
    EXPECT_EQ(frameTimes[2], App::MAX_FRAME_SECONDS);
    Clock::setSource(nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A control that counts its redraws.
class CountingControl : public Control {
public:
    int draws = 0;

protected:
    // Called by the control's own validation and not by the test, so the count shows how often the
    // frame decided to redraw.
    void draw() override { ++draws; }
};

TEST_F(HeadlessAppFixture, InvalidatedControlsRedrawWithinTheFrame) {
    auto control = std::make_shared<CountingControl>();
    app->stage()->addChild(control);
    app->advanceFrame(0.016);
    // The first frame may draw more than once, so its count serves as a baseline; after
    // invalidate() exactly one more draw is expected.
    const int afterFirstFrame = control->draws;
    EXPECT_GE(afterFirstFrame, 1) << "a control on the stage is drawn in its first frame";
    control->invalidate();
    app->advanceFrame(0.016);
    EXPECT_EQ(control->draws, afterFirstFrame + 1);
    EXPECT_FALSE(control->isInvalid());
}

TEST_F(HeadlessAppFixture, NativeOverlayDrawsAboveTheStageAndTakesTheTouchesOnIt) {
    NativeOverlay::resetForTests();
    app->resizeViewport(512, 288);
    auto cover = Quad::create(1024, 576, 0x0000FF);  // the whole stage
    app->stage()->addChild(cover);
    int stageTouches = 0, overlayTouches = 0;
    cover->addEventListener(TouchEvent::TOUCH, [&] { ++stageTouches; });
    // In stage units this box would fill only 50 by 50 pixels of the window; in window pixels it
    // fills 100 by 100, so the press and the pixel at (50, 50) fall well inside it.
    auto box = Quad::create(100, 100, 0xFF0000);  // window pixels: the overlay is in them
    box->addEventListener(TouchEvent::TOUCH, [&] { ++overlayTouches; });
    NativeOverlay::instance().nativeStage()->addChild(box);

    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50));
    app->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 50, 50));
    // Outside the box, so this press must pass the overlay and reach the cover below. The release
    // before it ends the mouse's first touch, leaving it free to start another.
    app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 300, 200));
    app->advanceFrame(0.016);
    EXPECT_GT(overlayTouches, 0);
    EXPECT_GT(stageTouches, 0);

    TempFolder folder;
    const std::string path = (folder.path() / "overlay.png").string();
    std::string error;
    ASSERT_TRUE(app->saveScreenshot(path, &error)) << error;
    const PixelBuffer picture = PngFile::load(path, &error);
    ASSERT_EQ(picture.width, 512) << error;
    EXPECT_THAT(pixelAt(picture, 50, 50), NearColor(Rgba{255, 0, 0, 255}, 0));
    EXPECT_THAT(pixelAt(picture, 300, 200), NearColor(Rgba{0, 0, 255, 255}, 0));
    NativeOverlay::resetForTests();
}

// The wheel reaches the object under the pointer, in stage units, with the turn as the user
// meant it (a "natural scrolling" pad reports it flipped).
TEST_F(HeadlessAppFixture, TheWheelReachesWhatLiesUnderThePointer) {
    auto left = Quad::create(100, 100);
    auto right = Quad::create(100, 100);
    right->setX(200);
    app->stage()->addChild(left);
    app->stage()->addChild(right);
    std::vector<std::string> heard;
    for (auto* quad : {left.get(), right.get()}) {
        // `quad` is captured by value because the loop variable changes: each listener has to
        // remember its own object.
        quad->addEventListener(MouseWheelEvent::MOUSE_WHEEL, [&heard, quad, &left](MouseWheelEvent& e) {
            heard.push_back(std::string(quad == left.get() ? "left " : "right ") + std::to_string(e.deltaY()) + " at " +
                            std::to_string(e.stageX()));
        });
    }
    app->handleEvent(wheel(30, 30, 0, 1));
    // Window x 120 is stage 240, inside the right quad. The flipped direction negates the turn, so
    // 0.5 is heard as -0.5.
    app->handleEvent(wheel(120, 30, 0, 0.5f, true));
    app->handleEvent(wheel(300, 30, 0, 1));  // nothing there
    EXPECT_EQ(heard, (std::vector<std::string>{"left 1.000000 at 60.000000", "right -0.500000 at 240.000000"}));
}

// Keys no screen took move the list last pressed on, else the one under the pointer, from the
// innermost outward to the first that can still move that way; a screen that uses a key takes
// it with preventDefault(). Window points are half the stage units.
TEST_F(HeadlessAppFixture, KeysTheScreenLeavesScrollTheFocusedOrHoveredList) {
    // The list last pressed on is remembered across tests, so it is cleared before and after.
    KeyboardScrolling::reset();
    auto column = ScrollContainer::create();  // stage (0, 0), 200 x 200 over 1000 units of content
    column->setSize(200, 200);
    column->setLayout(std::make_shared<VerticalLayout>());
    for (int i = 0; i < 10; ++i) column->addChild(Quad::create(200, 100));
    auto strip = ScrollContainer::create();  // stage (400, 0), 200 x 100 over 500 units sideways
    strip->setPosition(400, 0);
    strip->setSize(200, 100);
    strip->setLayout(std::make_shared<HorizontalLayout>());
    for (int i = 0; i < 5; ++i) strip->addChild(Quad::create(100, 100));
    app->stage()->addChild(column);
    app->stage()->addChild(strip);
    // Lays out the children so that the scroll ranges are known: the column can scroll 1000 - 200
    // = 800 and the strip 500 - 200 = 300.
    app->advanceFrame(0.016);
    bool screenTakesArrows = false;
    app->stage()->addEventListener(KeyboardEvent::KEY_DOWN, [&screenTakesArrows](KeyboardEvent& e) {
        if (screenTakesArrows && (e.keyCode() == KeyCode::UP || e.keyCode() == KeyCode::DOWN)) e.preventDefault();
    });
    const auto press = [this](SDL_Keycode sym) {
        app->handleEvent(key(SDL_KEYDOWN, sym));
        app->handleEvent(key(SDL_KEYUP, sym));
    };
    // One key press, with what to do beforehand and where both lists should stand afterwards.
    struct Step {
        const char* what;
        std::function<void()> before;
        SDL_Keycode sym;
        double column, strip;
    };
    // Each step starts from the positions the last one left, so the order matters. An arrow moves
    // 40 and a page 200, the lists' visible length: the column goes 0, 40, 240, then 800 at its
    // end.
    const std::vector<Step> steps = {
        {"a line down, under the pointer", [this] { app->handleEvent(mouseMotion(50, 50)); }, SDLK_DOWN, 40, 0},
        {"a page down", nullptr, SDLK_PAGEDOWN, 240, 0},
        {"to the end", nullptr, SDLK_END, 800, 0},
        {"at the end nothing moves", nullptr, SDLK_DOWN, 800, 0},
        {"to the start", nullptr, SDLK_HOME, 0, 0},
        {"the screen's arrow stays the screen's", [&] { screenTakesArrows = true; }, SDLK_DOWN, 0, 0},
        {"a key the screen leaves", nullptr, SDLK_PAGEDOWN, 200, 0},
        {"nothing under the pointer", [&, this] {
             screenTakesArrows = false;
             // Stage (300, 240) lies in neither list, so the key moves nothing.
             app->handleEvent(mouseMotion(150, 120));
         }, SDLK_UP, 200, 0},
        {"the list pressed on keeps the keys", [this] {
             // Stage (500, 50) is in the strip. The pointer then returns to the column, so the
             // strip moving next proves that the pressed list comes before the hovered one. No
             // frame runs between, so the press must register within handleEvent().
             app->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 25));
             app->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 250, 25));
             app->handleEvent(mouseMotion(50, 50));
         }, SDLK_RIGHT, 200, 40},
        {"a sideways strip pages with the same keys", nullptr, SDLK_PAGEDOWN, 200, 240},
        {"and ends", nullptr, SDLK_END, 200, 300},
        {"a key it cannot use goes to the list under the pointer", nullptr, SDLK_UP, 160, 300},
        {"a pressed list taken off the stage loses the keys", [&] { strip->removeFromParent(); }, SDLK_HOME, 0, 300},
    };
    // The checks do not stop the loop, and the trace names the step that failed; since positions
    // carry over, one wrong step can also make later ones fail.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) step.before();
        press(step.sym);
        EXPECT_EQ(column->verticalScrollPosition(), step.column);
        EXPECT_EQ(strip->horizontalScrollPosition(), step.strip);
    }
    KeyboardScrolling::reset();
}

}  // namespace
}  // namespace engine
