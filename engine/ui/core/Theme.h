#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Control;

// Gives controls their look as they initialise: for each kind of control (its style kinds, see
// Control::styleKinds) a default style function and style functions by style name.
//
// Applying: the first of the control's kinds that the theme knows is used; every style name
// of the control that has a function for that kind is applied, in the control's name order;
// when none has, the kind's default function runs. A kind the theme does not know gets nothing.
// A style name registered with an empty function ("none" in the game) counts as matched and
// changes nothing, so the control keeps the skins its owner sets.
//
// One theme is global at a time: installing a theme makes it style every control that
// initialises afterwards, in place of the one installed before; controls that already
// initialised keep their look.
class Theme {
public:
    using StyleFunction = std::function<void(Control&)>;

    Theme() = default;
    virtual ~Theme() = default;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    static const std::shared_ptr<Theme>& global();
    // Null removes the theme: controls then initialise without a look.
    static void install(std::shared_ptr<Theme> theme);
    static void resetForTests() { install(nullptr); }

    void setDefaultStyle(std::string_view kind, StyleFunction style);
    void setStyle(std::string_view kind, std::string_view styleName, StyleFunction style);
    bool knowsKind(std::string_view kind) const;

    virtual void applyStyles(Control& control) const;

private:
    struct KindStyles {
        StyleFunction defaultStyle;
        std::map<std::string, StyleFunction, std::less<>> byName;
    };
    std::map<std::string, KindStyles, std::less<>> _kinds;
};

}  // namespace engine
