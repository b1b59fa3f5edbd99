// A script's step: how its name, highlight, commands and arrow texts are cut, and which tutorial
// events it takes.
#include "minigames/tutorial/TutorialStep.h"

#include <gtest/gtest.h>

#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/tutorial/TutorialStepFactory.h"

namespace vortalis::test {
namespace {

using Texts = std::vector<std::string>;

// The constructor cuts the step's text at the first colon into a name and its parameters, and cuts
// the parameters at semicolons: "BLOCK_ADDED:type;amplifier" becomes "BLOCK_ADDED" with "type" and
// "amplifier". Highlights and commands follow another rule, checked below: there a colon parts one
// parameter from the next.
TEST(TutorialStep, CutsItsTexts) {
    struct Case {
        const char* name;
        const char* nameText;
        const char* stepName;
        Texts params;
    };
    const Case cases[] = {
        {"plain", "GAME_START", "GAME_START", {}},
        {"one parameter", "SPELL_READY:offensive", "SPELL_READY", {"offensive"}},
        {"parameters cut at ;", "BLOCK_ADDED:type;amplifier", "BLOCK_ADDED", {"type", "amplifier"}},
        {"a trailing colon gives none", "SWAP_START:", "SWAP_START", {}},
        {"a third part is dropped", "PRE_CAST_SPELL:player:extra", "PRE_CAST_SPELL", {"player"}},
        {"a compound name is one name", "MATCH_AVAILABLE|MATCH_ACTION:amplifier", "MATCH_AVAILABLE|MATCH_ACTION", {"amplifier"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialStep step(c.nameText);
        EXPECT_EQ(step.stepName(), c.stepName);
        EXPECT_EQ(step.stepParams(), c.params);
    }
    TutorialStep step("X");
    step.addHighlight("HIGHLIGHT_HINT::3:MATCH_ACTION");
    EXPECT_EQ(*step.highlight(), "HIGHLIGHT_HINT");
    // Empty parts are kept here, so positions hold: the two colons in a row leave an empty
    // parameter at index 0 and "3" stays at index 1.
    EXPECT_EQ(step.highlightParams(), (Texts{"", "3", "MATCH_ACTION"}));
    EXPECT_EQ(step.highlightParam(1), "3");
    // Three parameters have the indices 0 to 2, so 3 is the first one past the end. An index
    // outside the range gives no value instead of failing.
    EXPECT_EQ(step.highlightParam(3), std::nullopt);
    EXPECT_EQ(step.highlightParam(-1), std::nullopt);
    step.addHighlight("HIGHLIGHT_HINT");
    EXPECT_TRUE(step.highlightParams().empty()) << "a later highlight replaces both";

    step.addCommand("LOCK");
    step.addCommand("LOCK");
    step.addCommand("CHARGE_PLAYER_SPELL:ultimate:0.5");
    // The list holds bare names in the order they were added, duplicates included; the parameters
    // are looked up separately by name.
    EXPECT_EQ(step.commandList(), (Texts{"LOCK", "LOCK", "CHARGE_PLAYER_SPELL"}));
    EXPECT_TRUE(step.hasCommand("LOCK"));
    // A command added without parameters gives a null pointer, not an empty list, so a caller has
    // to test it before dereferencing.
    EXPECT_EQ(step.commandParams("LOCK"), nullptr);
    EXPECT_EQ(*step.commandParams("CHARGE_PLAYER_SPELL"), (Texts{"ultimate", "0.5"}));
    EXPECT_EQ(step.toString(), "[ X ]");
}

// The name has to be equal first. What a parameter is then compared with depends on that name: for
// SPELL_READY it is the event's data, for PRE_CAST_SPELL it is whose turn it is.
TEST(TutorialStep, TakesTheEventItWaitsFor) {
    struct Case {
        const char* name;
        const char* step;
        const char* event;
        engine::Value data;
        bool localTurn;
        bool matches;
    };
    const Case cases[] = {
        {"same name", "SWAP_START", "SWAP_START", {}, true, true},
        {"another name", "SWAP_START", "SWAP_COMPLETE", {}, true, false},
        {"any spell ready", "SPELL_READY", "SPELL_READY", engine::Value("defensive"), true, true},
        {"that spell ready", "SPELL_READY:offensive", "SPELL_READY", engine::Value("offensive"), true, true},
        {"another spell ready", "SPELL_READY:offensive", "SPELL_READY", engine::Value("defensive"), true, false},
        {"a cast on the user's turn", "PRE_CAST_SPELL:player", "PRE_CAST_SPELL", {}, true, true},
        {"a cast on the computer's turn", "PRE_CAST_SPELL:player", "PRE_CAST_SPELL", {}, false, false},
        {"parameters on another name never match", "MATCH_AVAILABLE|MATCH_ACTION:amplifier",
         "MATCH_AVAILABLE|MATCH_ACTION", {}, true, false},
        {"a compound name is matched whole", "LONG_MATCH|4|none", "LONG_MATCH|4|none", {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TutorialStep(c.step).matches(TutorialEvent(c.event, c.data), c.localTurn), c.matches);
    }
}

// The step hands its alternative over and lets go of it, so a second call finds nothing. The
// alternative itself lives on through the caller's pointer, with its sound unchanged.
TEST(TutorialStep, TheAlternativeIsDetachedOnce) {
    auto alternative = std::make_shared<TutorialStep>("DAMAGE");
    alternative->setSound("tut-x");
    TutorialStep step("HEAL", alternative);
    EXPECT_EQ(step.clearIfStep(), alternative);
    EXPECT_EQ(step.clearIfStep(), nullptr);
    EXPECT_EQ(*alternative->sound(), "tut-x");
}

TEST(TutorialStepFactory, BuildsEveryListAnewAndNothingForUnknownNames) {
    for (const char* name : {"steps-01", "steps-02", "steps-03", "steps-04", "steps-05", "steps-06", "steps-07", "firstLevel",
                             "auraStep"}) {
        SCOPED_TRACE(name);
        auto first = TutorialStepFactory::createSteps(std::string(name));
        auto second = TutorialStepFactory::createSteps(std::string(name));
        ASSERT_TRUE(first && second);
        ASSERT_FALSE(first->empty());
        // This compares pointers, not contents. Steps can be changed after they are built, for
        // example by detaching their alternative, so a shared step would carry one run's changes
        // into the next.
        EXPECT_NE(first->front(), second->front()) << "no list is shared";
        for (const auto& step : *first)
            if (step->continueButton()) { EXPECT_TRUE(step->additionalGraphics()) << "a continue needs its card"; }
    }
    for (const std::optional<std::string>& name : {std::optional<std::string>(), std::optional<std::string>("steps-100"),
                                                   std::optional<std::string>("")})
        EXPECT_FALSE(TutorialStepFactory::createSteps(name));
    // The short tutorial's list, as the first-run player meets it.
    const auto steps07 = *TutorialStepFactory::createSteps(std::string("steps-07"));
    Texts names;
    for (const auto& step : steps07) names.push_back(step->stepName());
    // The whole order is fixed here, which is also what gives the indices below their meaning: 3
    // is the second CONTINUE and 5 is SPELL_READY.
    EXPECT_EQ(names, (Texts{"GAME_INIT", "CONTINUE", "GAME_START", "CONTINUE", "SWAP_START", "SPELL_READY",
                            "AFTER_CAST_SPELL", "DAMAGE", "CONTINUE", "CONTINUE"}));
    EXPECT_EQ(*steps07[3]->arrow(), "ARROW_LEFT:-1:0:false");
    EXPECT_EQ(*steps07[5]->highlight(), "HIGHLIGHT_PLAYER_SPELL");
    // "steps-04" plays each card's voice-over under the other card.
    const auto steps04 = *TutorialStepFactory::createSteps(std::string("steps-04"));
    EXPECT_EQ(*steps04[3]->sound(), "tut-04-05");
    EXPECT_EQ(*steps04[5]->sound(), "tut-04-04");
    const auto steps01 = *TutorialStepFactory::createSteps(std::string("steps-01"));
    EXPECT_TRUE(TutorialController::findSoundsInSteps({steps07}).empty());
    // Sounds come out in the order of the lists and of the steps within them, not sorted by name:
    // step 3 of "steps-04" puts "tut-04-05" ahead of the "tut-04-04" of step 5.
    EXPECT_EQ(TutorialController::findSoundsInSteps({steps01, steps04}),
              (Texts{"tut-01-01", "tut-01-02", "tut-01-03", "tut-01-04", "tut-01-06", "tut-01-07", "tut-04-01", "tut-04-02",
                     "tut-04-05", "tut-04-04"}));
}

}  // namespace
}  // namespace vortalis::test
