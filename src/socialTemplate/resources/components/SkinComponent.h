#pragma once

#include <string>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// A skin item's "new" flag; whether the skin is crafted follows from the item's amount.
class SkinComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::S";

    std::string componentId() const override { return COMPONENT_ID; }
    // Not part of the stored player state; a stored {"new": flag} is read back.
    void deserialize(const engine::Value& data) override;

    bool isNew() const noexcept { return _isNew; }
    // Stores the flag, asks for the notification badges to update, then reports the change.
    void isNew(bool value);
    bool isCrafted() const;

private:
    bool _isNew = false;
};

}  // namespace vortalis
