/*
 * Checks which look a theme gives a control. The themes used here append a label to the control's
 * name for each look they apply, so after initialisation the name reads as a log of what ran and
 * in which order. Styling happens during initialisation, so a theme has to be installed before
 * that point to count. The installed theme is global state, which the fixture resets around its
 * tests. The list of style names is checked by itself at the end.
 */
#include "engine/ui/core/Theme.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/core/Control.h"
#include "engine/ui/core/StyleNameList.h"

namespace {

using engine::Control;
using engine::Theme;

// Names its own kind before the plain one; the lookup follows this order and stops at the first
// kind the theme knows.
class SpecialControl : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "Special";
    std::span<const std::string_view> styleKinds() const override { return KINDS; }

private:
    static constexpr std::array<std::string_view, 2> KINDS{STYLE_KIND, Control::STYLE_KIND};
};

// A theme that writes what it applied into the control's name, so the look is observable.
std::shared_ptr<Theme> recordingTheme(const std::string& themeName) {
    auto theme = std::make_shared<Theme>();
    const auto mark = [themeName](std::string what) {
        // Appending keeps earlier looks visible: "RED BIG" leaves "t:red;t:big;". The captures are
        // copies because the theme holds the look after this function has returned.
        return [themeName, what](Control& c) { c.setName(c.name() + themeName + ":" + what + ";"); };
    };
    theme->setDefaultStyle(Control::STYLE_KIND, mark("default"));
    theme->setStyle(Control::STYLE_KIND, "BIG", mark("big"));
    theme->setStyle(Control::STYLE_KIND, "RED", mark("red"));
    // A null look still makes the name known, so the default is not used and the control's name
    // stays empty.
    theme->setStyle(Control::STYLE_KIND, "none", nullptr);
    return theme;
}

class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { Theme::resetForTests(); }
    void TearDown() override { Theme::resetForTests(); }
};

struct StyleCase {
    const char* name;
    const char* styleNames;
    const char* applied;
};
const StyleCase kStyleCases[] = {
    {"no style name takes the kind's default", "", "t:default;"},
    {"a known name replaces the default", "BIG", "t:big;"},
    {"every known name applies, in the control's order", "RED BIG", "t:red;t:big;"},
    {"unknown names are skipped", "ODD BIG", "t:big;"},
    {"only unknown names fall back to the default", "ODD", "t:default;"},
    {"a name registered without a look leaves the owner's skins", "none", ""},
};

TEST_F(ThemeTest, StylesByStyleNameOrDefault) {
    Theme::install(recordingTheme("t"));
    for (const auto& c : kStyleCases) {
        SCOPED_TRACE(c.name);
        auto control = std::make_shared<Control>();
        control->setStyleName(c.styleNames);
        control->initializeNow();
        EXPECT_EQ(control->name(), c.applied);
    }
}

TEST_F(ThemeTest, AControlIsStyledOnceByTheThemeInstalledWhenItInitialises) {
    Theme::install(recordingTheme("old"));
    auto early = std::make_shared<Control>();
    early->initializeNow();
    // Exists before the second install but is initialised after it, so it gets the new theme's
    // look.
    auto created = std::make_shared<Control>();

    Theme::install(recordingTheme("new"));
    created->initializeNow();
    // Another pass over a control that is already styled must not add "new:default;" to its name.
    early->validate();

    EXPECT_EQ(early->name(), "old:default;");
    EXPECT_EQ(created->name(), "new:default;");
    EXPECT_EQ(created->styledBy(), Theme::global());
}

TEST_F(ThemeTest, ASubKindUsesTheFirstKindTheThemeKnows) {
    Theme::install(recordingTheme("t"));
    auto special = std::make_shared<SpecialControl>();
    // The theme has no look for the special kind, so the plain kind's BIG applies.
    special->setStyleName("BIG");
    special->initializeNow();
    EXPECT_EQ(special->name(), "t:big;");

    auto theme = recordingTheme("t");
    theme->setDefaultStyle(SpecialControl::STYLE_KIND, [](Control& c) { c.setName("special"); });
    Theme::install(theme);
    auto second = std::make_shared<SpecialControl>();
    second->setStyleName("BIG");
    second->initializeNow();
    EXPECT_EQ(second->name(), "special");  // the special kind is known: the plain kind's names are not used
}

TEST_F(ThemeTest, WithoutAThemeControlsInitialiseUnstyled) {
    auto control = std::make_shared<Control>();
    control->setStyleName("BIG");
    control->initializeNow();
    EXPECT_EQ(control->name(), "");
    EXPECT_EQ(control->styledBy(), nullptr);
}

TEST(StyleNameList, KeepsEachNameOnceInOrder) {
    // Extra spaces give no empty names and the repeated a is dropped, leaving "a b".
    engine::StyleNameList names("  a b  a ");
    names.add("c");
    names.add("b");
    EXPECT_EQ(names.value(), "a b c");
    EXPECT_TRUE(names.remove("b"));
    EXPECT_FALSE(names.remove("b"));
    EXPECT_FALSE(names.contains("b"));
    EXPECT_EQ(names.value(), "a c");
}

}  // namespace
