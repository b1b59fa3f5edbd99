#pragma once

#include <vector>

namespace vortalis {

class ManaLevel;

// A spell button as the spell drives it.
class ISpellView {
public:
    virtual ~ISpellView() = default;

    // Redraws the bars; true when every shown bar is full (bar i shows bar min(i, count - 1)).
    virtual bool updateMana(const std::vector<ManaLevel>& mana) = 0;
    virtual void lockView() = 0;
    virtual void unlockView() = 0;
    virtual void markQueued(bool queued) = 0;
    // Dims the icon and locks the button for good (a spent potion).
    virtual void isUsed() = 0;
    virtual bool locked() const = 0;
    virtual bool frozen() const = 0;
    virtual void freeze() = 0;
    virtual void unfreeze() = 0;
    virtual void showKeyTooltip() = 0;
    virtual void hideKeyTooltip() = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
