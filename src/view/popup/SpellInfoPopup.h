#pragma once

#include "view/popup/BasePopup.h"

namespace vortalis {

// "spellInfo": a spell's name and description, shown as given (not keys), with a cast button
// ("BUTTON-CAST", answers "ok") when "canCast" is true, and always a close cross over the top
// right corner (answers "cancel"). 420 units high. The description's own buttons are not used.
class SpellInfoPopup : public BasePopup {
public:
    static constexpr double HEIGHT = 420;

    SpellInfoPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

    void updateToScreenRatio(bool fit = true) override;

protected:
    void createButtons() override;
    void createTexts() override;
    // The header and message shown (literal texts).
    virtual std::pair<std::string, std::string> texts() const;
    virtual bool canCast() const;
};

// "auraInfo": the long name and description of the aura named by "typeId"; only the close cross.
class AuraInfoPopup : public SpellInfoPopup {
public:
    AuraInfoPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : SpellInfoPopup(std::move(description), std::move(data)) {}

protected:
    std::pair<std::string, std::string> texts() const override;
    bool canCast() const override { return false; }
};

}  // namespace vortalis
