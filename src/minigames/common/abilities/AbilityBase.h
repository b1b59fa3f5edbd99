#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/interfaces/IAbility.h"

namespace vortalis {

class MinigameManager;

// What the three abilities share: the fields read from an outcome entry and the answers that
// are the same for all unless an ability says otherwise (no sounds, no immunity or block, no
// owner, suspension only when the suspend flag is set).
class AbilityBase : public IAbility {
public:
    static constexpr std::string_view TARGET_PLAYER = "player";
    static constexpr std::string_view TARGET_OPPONENT = "opponent";
    static constexpr std::string_view LOG_CHANNEL_ABILITY = "ability";

    void remove(const engine::Value& data, bool safeRemove = false) override;
    std::vector<AbilityCondition>& conditions() override { return _conditions; }
    const std::vector<AbilityModifier>& modifiers() const override { return _modifiers; }
    std::vector<AbilityLimit>& limits() override { return _limits; }
    const std::vector<SkillActionPtr>& actions() const override { return _actions; }
    const std::string& outcomeTarget() const override { return _outcomeTarget; }
    const std::string& typeId() const override { return _typeId; }
    const std::string& name() const override { return _name; }
    const std::string& description() const override { return _description; }
    const std::string& triggerType() const override { return _triggerType; }
    const std::string& abilityUseType() const override { return _useType; }
    const std::string& updateType() const override { return _updateType; }
    const std::string& propertyTarget() const override { return _propertyTarget; }
    bool hideIcon() const override { return _hideIcon; }
    bool checkImmunity(std::string_view abilityUseType) const override;
    bool hasModifier(std::string_view name) const override;
    bool hasDefensiveModifier() const override { return false; }
    const std::optional<std::string>& castSound() const override { return _castSound; }
    const std::optional<std::string>& triggerSound() const override { return _triggerSound; }
    const std::optional<std::string>& removeSound() const override { return _removeSound; }
    const std::optional<std::vector<std::string>>& specialSounds() const override { return _specialSounds; }
    bool suspend() const override { return _suspend; }
    // Suspends the actions (continues them when reversed); nothing without the suspend flag.
    void suspendEffect() override;
    void continueEffect() override;
    const std::optional<std::string>& effectType() const override { return _effectType; }
    const std::optional<std::string>& effectTarget() const override { return _effectTarget; }
    bool checkBlock(std::string_view abilityUseType) const override;
    std::int32_t triggerProgress() const override { return _triggerProgress; }
    void setTriggerProgress(std::int32_t progress) override { _triggerProgress = progress; }
    const std::optional<std::string>& triggerTarget() const override { return _triggerTarget; }
    std::int32_t triggerLimitValue() const override { return _triggerLimitValue; }
    const std::optional<std::string>& triggerLimitType() const override { return _triggerLimitType; }
    const engine::Value& triggerConditions() const override { return _triggerConditions; }
    const engine::Value& iconData() const override { return _iconData; }
    std::shared_ptr<Player> owner() const override { return nullptr; }
    void setOwner(const std::shared_ptr<Player>&) override {}

    MinigameManager* targetMinigame() const { return _minigame; }
    const engine::Value& outcomeData() const { return _entry; }

protected:
    AbilityBase(MinigameManager* minigame, engine::Value entry);

    // "target", "propertyTarget" and "triggerCondition" of the entry.
    void readTargets();
    // "modifiers" of the entry.
    void readModifiers();
    // The actions of the entry's "actions" list through the installed factory, leaving out the
    // names it does not know; with collectSounds each made action's "sound" is kept.
    void readActions(bool collectSounds);
    // "limits" (one record or a list) and, with readSuspendFlags, the suspend flags: from the
    // entry's "suspend" record when "limits" is a list, else from the single limit record.
    void readLimits(bool readSuspendFlags);
    // The names of the made actions, for log lines.
    std::string actionNames() const;
    // A copy of the action list: an action may clean or remove its own ability while it runs.
    std::vector<SkillActionPtr> actionSnapshot() const { return _actions; }
    void cleanActions();
    // With the suspend flag: suspends (or continues) every action.
    void turnHook(bool suspending);

    MinigameManager* _minigame;
    engine::Value _entry;
    std::vector<AbilityCondition> _conditions;
    std::vector<AbilityModifier> _modifiers;
    std::vector<AbilityLimit> _limits;
    std::vector<SkillActionPtr> _actions;
    std::vector<std::string> _actionNames;
    std::string _outcomeTarget{TARGET_PLAYER};
    std::string _typeId;
    std::string _name;
    std::string _description;
    std::string _triggerType;
    std::string _useType;
    std::string _updateType;
    std::string _propertyTarget{TARGET_PLAYER};
    bool _hideIcon = false;
    std::optional<std::vector<std::string>> _immune;
    std::optional<std::vector<std::string>> _block;
    std::optional<std::string> _castSound;
    std::optional<std::string> _triggerSound;
    std::optional<std::string> _removeSound;
    std::optional<std::vector<std::string>> _specialSounds;
    bool _suspend = false;
    bool _reverseSuspend = false;
    std::optional<std::string> _effectType;
    std::optional<std::string> _effectTarget;
    std::int32_t _triggerProgress = 0;
    std::optional<std::string> _triggerTarget;
    std::int32_t _triggerLimitValue = 0;
    std::optional<std::string> _triggerLimitType;
    engine::Value _triggerConditions = engine::Value::array();
    engine::Value _iconData;
};

}  // namespace vortalis
