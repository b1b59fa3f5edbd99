#pragma once

#include "engine/ui/input/TextInputHub.h"

namespace engine {

// The window's text entry through SDL: text input events (and the on-screen keyboard where
// there is one) only while an editor has the focus, the input method's candidate box placed
// at the editor, and the system clipboard. Needs SDL's video subsystem; without it the
// clipboard reads empty and writes are dropped.
class SdlTextInputPlatform : public ITextInputPlatform {
public:
    // SDL starts text input at start-up on desktops; it is stopped until an editor asks.
    SdlTextInputPlatform();

    // Editors pass their area in stage units; this factor (window pixels per stage unit) turns
    // it into the window coordinates SDL places the candidate box by.
    void setStageToWindowScale(double pixelsPerUnit) { _pixelsPerUnit = pixelsPerUnit; }

    void startTextInput(const Rectangle& stageArea) override;
    void stopTextInput() override;
    std::string clipboardText() const override;
    void setClipboardText(std::string_view text) override;

private:
    double _pixelsPerUnit = 1;
};

}  // namespace engine
