#include "engine/ui/input/SdlTextInputPlatform.h"

#include <gtest/gtest.h>

using namespace engine;

// Without SDL's video subsystem (a headless run) the platform stays harmless: nothing to start,
// an empty clipboard, writes dropped.
TEST(SdlTextInputPlatform, WithoutVideoEverythingIsAQuietNoOp) {
    SdlTextInputPlatform platform;
    platform.setStageToWindowScale(1.875);
    platform.startTextInput(Rectangle{10, 10, 100, 20});
    platform.setClipboardText("copied");
    EXPECT_EQ(platform.clipboardText(), "");
    platform.stopTextInput();
}
