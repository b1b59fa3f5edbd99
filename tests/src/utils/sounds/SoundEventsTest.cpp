/*
 * Checks how the two sound events copy themselves: one shares its parameter bag with its clone,
 * the other carries a group and a mute flag through a copy and a dispatch.
 */
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "utils/sounds/FrameworkEvent.h"
#include "utils/sounds/MuteEvent.h"

namespace {

using engine::Value;
using vortalis::FrameworkEvent;
using vortalis::MuteEvent;

TEST(FrameworkEvent, CloneSharesTheBagAndDisposeDropsItOnlyHere) {
    FrameworkEvent event("sound_play", true, true);
    event.addParameter("sound_param_name", "GemSwap");
    EXPECT_TRUE(event.hasParameter("sound_param_name"));
    EXPECT_TRUE(event.getParameter("missing").isUndefined());

    FrameworkEvent clone = event.cloneEvent();
    EXPECT_EQ(clone.type(), "sound_play");
    EXPECT_TRUE(clone.bubbles());
    EXPECT_TRUE(clone.cancelable());
    event.addParameter("sound_param_id", 3);  // the bag is shared, not copied
    EXPECT_EQ(clone.getParameter("sound_param_id").toNumber(), 3);

    // Disposing releases this event's hold on the bag and leaves the bag's contents alone;
    // emptying it would take the parameters from the clone too.
    event.dispose();
    EXPECT_FALSE(event.hasParameter("sound_param_name"));
    EXPECT_EQ(clone.getParameter("sound_param_name").toText(), "GemSwap");

    FrameworkEvent fromBag("x", Value::object({{"a", 1}}));
    EXPECT_EQ(fromBag.getParameter("a").toNumber(), 1);
    // A value that is not an object is replaced by an object, so parameters can still be read and
    // added.
    FrameworkEvent notABag("x", Value(5));
    EXPECT_TRUE(notABag.parameters().isObject());
}

TEST(MuteEvent, CopyAndTextForm) {
    MuteEvent event("music", true);
    auto copy = event.clone();
    // The clone comes back through a base pointer; the cast proves that it kept its own type and
    // was not sliced.
    auto* mute = dynamic_cast<MuteEvent*>(copy.get());
    ASSERT_TRUE(mute);
    EXPECT_EQ(mute->group(), "music");
    EXPECT_TRUE(mute->mute());
    EXPECT_EQ(mute->type(), "MUTE_CHANGED");
    EXPECT_EQ(event.toString(), "[MuteEvent type=\"MUTE_CHANGED\" bubbles=false cancelable=false eventPhase=2]");

    engine::EventDispatcher target;
    std::string seen;
    // The text is taken inside the listener, because the phase is to be seen during the dispatch.
    target.addEventListener(MuteEvent::MUTE_CHANGED, [&](MuteEvent& e) { seen = e.toString(); });
    target.dispatchEvent(event);
    EXPECT_NE(seen.find("eventPhase=2"), std::string::npos);
}

}  // namespace
