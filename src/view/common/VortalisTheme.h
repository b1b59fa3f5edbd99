#pragma once

#include <memory>

#include "engine/ui/core/Theme.h"

namespace engine {
class DisplayObject;
class ToggleButton;
}  // namespace engine

namespace vortalis {

// The game's look for the kit's controls: a default for every kind the screens create and a
// look per style name (ThemeNames). Skins are drawn from the "common" textures through the
// asset facade, so the theme is made once those are loaded (and again after the switch to the
// HD assets); a missing texture falls back to a flat rectangle of the look's colour, so a
// control is never left invisible. Style names the theme does not know get the kind's default;
// "none" gets nothing, keeping the owner's skins.
class VortalisTheme : public engine::Theme {
public:
    VortalisTheme();

    // Makes the theme and installs it for every control initialised from now on.
    static std::shared_ptr<VortalisTheme> create();

    // The chat panel's tabs: restyle one tab (with its "frame" and "frameGray" images) and its
    // skin (with its "quad") for the tab's state, and set a tab label's selected look.
    static void updateChatTabState(engine::ToggleButton& tab, engine::DisplayObject& skin);
    static void setChatTabTextProperties(engine::ToggleButton& tab, bool selected);

private:
    void setButtonStyles();
    void setTextStyles();
    void setContainerStyles();
};

}  // namespace vortalis
