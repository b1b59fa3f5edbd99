#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/Texture.h"
#include "engine/display/TouchProcessor.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/FontRegistry.h"
#include "engine/ui/controls/ExclusiveTouch.h"
#include "engine/ui/controls/UiClock.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "engine/ui/input/TextInputHub.h"
#include "support/MonoFontFixture.h"

namespace vortalis::test {

// A 1024 x 576 stage with synthetic touches, keys and frames for control tests: the fixture
// font is registered as "Mono", no theme is installed, the UI clock and the keyboard focus
// start fresh. Frames are stepped by hand (`frame`), never by a wall clock.
class UiSceneFixture : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;

    void SetUp() override {
        resetKit();
        auto parsed = engine::BitmapFontParser::parse(monoFontText(), "mono.fnt");
        if (!parsed.ok()) throw std::logic_error(parsed.error);
        engine::FontRegistry::registerFont("Mono", engine::BitmapFont::create(
                                                       *parsed.font, {engine::Texture::fromColor(128, 64, 0xFFFFFFFF)}));
        stage = engine::Stage::create(1024, 576);
        touches = std::make_unique<engine::TouchProcessor>(stage);
    }

    void TearDown() override {
        touches.reset();
        stage.reset();
        resetKit();
    }

    // The kit's single instances back to their start.
    static void resetKit() {
        engine::Theme::resetForTests();
        engine::ValidationQueue::resetForTests();
        engine::UiClock::resetForTests();
        engine::ExclusiveTouch::reset();
        engine::TextInputHub::resetInstance();
        engine::FontRegistry::reset();
    }

    // One frame: touches delivered, the UI clock advanced, waiting controls validated.
    void frame(double seconds = FRAME) {
        time += seconds;
        touches->advanceTime(seconds);
        engine::UiClock::juggler()->advanceTime(seconds);
        engine::ValidationQueue::instance().process();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    void press(double x, double y, std::int64_t id = 1) {
        touches->enqueue(id, engine::TouchPhase::Began, x, y);
        frame();
    }
    void move(double x, double y, std::int64_t id = 1) {
        touches->enqueue(id, engine::TouchPhase::Moved, x, y);
        frame();
    }
    void release(double x, double y, std::int64_t id = 1) {
        touches->enqueue(id, engine::TouchPhase::Ended, x, y);
        frame();
    }
    void tap(double x, double y, std::int64_t id = 1) {
        press(x, y, id);
        release(x, y, id);
    }
    void hover(double x, double y) {
        touches->mouseMoved(x, y);
        frame();
    }
    // A key as the window loop hands it over: first to the keyboard focus, then (when the
    // focused editor does not use it) to the stage.
    bool key(std::uint32_t keyCode, bool shift = false, bool ctrl = false, std::uint32_t charCode = 0) {
        engine::KeyboardEvent down(engine::KeyboardEvent::KEY_DOWN, keyCode, charCode, shift, ctrl);
        const bool used = engine::TextInputHub::instance().keyDown(down);
        if (!used) stage->dispatchEvent(down);
        return used;
    }
    void type(std::string_view text) { engine::TextInputHub::instance().textInput(text); }

    std::shared_ptr<engine::Stage> stage;
    std::unique_ptr<engine::TouchProcessor> touches;
    double time = 0;
};

}  // namespace vortalis::test
