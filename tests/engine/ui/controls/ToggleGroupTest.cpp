/*
 * Checks the selection rules of a toggle group without any stage, using plain flags in place of
 * buttons. Changes run both ways: a toggle that flips informs the group through its event, and the
 * group writes back to its toggles. The tests start from either side and compare the flags, the
 * index and the number of group changes.
 */
#include "engine/ui/controls/ToggleGroup.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A bare toggle: a flag that announces its flips.
class FakeToggle : public EventDispatcher, public IToggle {
public:
    bool isSelected() const override { return _selected; }
    void setSelected(bool selected) override {
        // Setting the same value sends nothing. Without this, a group writing to its toggles in
        // answer to a change would trigger further events for flags that did not move.
        if (_selected == selected) return;
        _selected = selected;
        dispatchEventWith(Event::CHANGE);
    }
    EventDispatcher& toggleDispatcher() override { return *this; }

private:
    bool _selected = false;
};

struct GroupFixture : ::testing::Test {
    std::shared_ptr<ToggleGroup> group = ToggleGroup::create();
    std::vector<std::shared_ptr<FakeToggle>> toggles;
    int changes = 0;

    // Call once in a test, since each call adds another counting listener. It is added after the
    // toggles, so selecting the first by default is not counted.
    void addToggles(int count) {
        for (int i = 0; i < count; ++i) {
            toggles.push_back(std::make_shared<FakeToggle>());
            group->addItem(toggles.back());
        }
        group->addEventListener(Event::CHANGE, [this] { ++changes; });
    }
    // One digit for each toggle in order of adding, so "001" means that only the third is
    // selected.
    std::string selection() const {
        std::string s;
        for (const auto& t : toggles) s += t->isSelected() ? '1' : '0';
        return s;
    }
};

}  // namespace

TEST_F(GroupFixture, AtMostOneSelectedAndTheFirstByDefault) {
    addToggles(3);
    EXPECT_EQ(selection(), "100");
    EXPECT_EQ(group->selectedIndex(), 0);

    toggles[2]->setSelected(true);  // as a touch would
    EXPECT_EQ(selection(), "001");
    EXPECT_EQ(group->selectedIndex(), 2);

    group->setSelectedIndex(1);
    EXPECT_EQ(selection(), "010");
    // Each move flips two toggles but counts as one change of the group.
    EXPECT_EQ(changes, 2);
}

TEST_F(GroupFixture, RequiredSelectionCannotBeTakenAway) {
    addToggles(2);
    // The group must set the flag again at once, and since the selection ends where it was, no
    // change is announced.
    toggles[0]->setSelected(false);
    EXPECT_EQ(selection(), "10");
    group->setSelectedIndex(-1);
    EXPECT_EQ(selection(), "10");
    EXPECT_EQ(changes, 0);
}

TEST_F(GroupFixture, WithoutRequirementNothingMayBeSelected) {
    // Must come before the toggles are added, or the first of them would be selected.
    group->setIsSelectionRequired(false);
    addToggles(2);
    EXPECT_EQ(selection(), "00");
    toggles[1]->setSelected(true);
    toggles[1]->setSelected(false);
    EXPECT_EQ(selection(), "00");
    EXPECT_EQ(group->selectedIndex(), -1);
    EXPECT_EQ(changes, 2);
}

TEST_F(GroupFixture, RemovingTheSelectedSelectsTheFirstLeft) {
    addToggles(3);
    group->setSelectedIndex(1);
    group->removeItem(toggles[1].get());
    EXPECT_EQ(group->selectedIndex(), 0);
    EXPECT_TRUE(toggles[0]->isSelected());

    group->removeItem(toggles[0].get());  // the other one moves down and takes over
    EXPECT_EQ(group->numItems(), 1);
    // The index is 0 before and after this removal, so only the item shows that the selection
    // moved on.
    EXPECT_EQ(group->selectedItem().get(), toggles[2].get());

    // A removed toggle no longer steers the group.
    toggles[0]->setSelected(true);
    EXPECT_EQ(group->selectedIndex(), 0);
    EXPECT_TRUE(toggles[2]->isSelected());
}
