#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/abilities/AbilityCondition.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/players/spells/Spell.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class ParticleSystem;
}  // namespace engine

namespace vortalis {

class IPlayerController;
class IPlayerView;
class MinigameManager;
class PlayerAttachment;
class Skill;

// One combatant: a hero with health, maximum health and shield, an ordered row of spell slots,
// the passive and aura abilities it brings, numeric status properties and the defensive state
// that damage actions consult (reflect, dodge, absorb, stolen mana). Damage is taken and
// healing received here; spells are cast into their abilities here.
//
// Made with std::make_shared (spells, abilities and run data refer to it weakly or as a native
// reference). Both players of a battle refer to the one board instance, which the battle scene
// cleans first.
class Player : public engine::EventDispatcher, public std::enable_shared_from_this<Player> {
public:
    static constexpr double BELOW_HP_VALUE = 20;
    static constexpr std::string_view HP_CHECK = "HP_CHECK";
    static constexpr std::string_view CHECK_TOOLTIP = "CHECK_TOOLTIP";
    static constexpr std::string_view LOG_CHANNEL = "minigame";
    // Tutorial milestones.
    static constexpr std::string_view PRE_CAST_SPELL = "PRE_CAST_SPELL";
    static constexpr std::string_view AFTER_CAST_SPELL = "AFTER_CAST_SPELL";
    static constexpr std::string_view DAMAGE = "DAMAGE";
    static constexpr std::string_view HEAL = "HEAL";
    static constexpr std::string_view SPELL_READY = "SPELL_READY";
    static constexpr std::string_view SPELL_IMMUNE_KEY = "GAME-SPELL-IMMUNE";
    static constexpr std::string_view PARTICLE_ERROR = "Only one particle istance please!";

    using DamageTypes = SubTypes;

    // One hit stored while absorbing, oldest first.
    struct AbsorbedHit {
        double value = 0;
        DamageTypes type;
    };
    // A dodge chance that replaces the base one for hits whose use type contains damageType
    // ("ANY": every hit).
    struct ForcedDodgeChance {
        double value = 0;
        std::string damageType;
    };

    // An empty id becomes the run time in milliseconds, as text.
    Player(std::string id, std::string heroType, std::int32_t maxHealth, engine::Value soundData = {});
    ~Player() override;

    // Set-up, in the battle manager's order: minigame, login, side, initActiveSkills, elements,
    // initPassiveSkills, badge, configuration.
    void setMinigame(MinigameManager* minigame) { _minigame = minigame; }
    void setLogin(std::string login) { _login = std::move(login); }
    void setRightSidePlayer(bool right) { _rightSidePlayer = right; }
    // One spell slot per skill, in order; the board instance must be set first.
    void initActiveSkills(const std::vector<std::shared_ptr<Skill>>& skills);
    void setElements(std::vector<std::string> elements) { _elements = std::move(elements); }
    void initPassiveSkills(const std::vector<std::shared_ptr<Skill>>& skills);
    void setBadgeID(std::string badge) { _badgeID = std::move(badge); }
    void setGameconfig(engine::Value config) { _gameconfig = std::move(config); }
    void setAIController(std::shared_ptr<IPlayerController> controller);

    // Spells and abilities.
    SpellPtr getSpellByType(std::string_view useType) const;
    SpellPtr getSpellBySlotId(std::string_view slotId) const;
    std::shared_ptr<Skill> getSkillByType(std::string_view useType) const;
    void castSpell(const SpellPtr& spell, bool force = false);
    void triggerAbility(const AbilityPtr& ability, std::string_view conditionName);
    void checkSpellsAndCastIfNeeded(const engine::Value& data = {});
    void clearCastQueue();
    void checkSpellToUnlock(const AbilityPtr& ability, const AbilityList& activeAbilities);
    std::optional<std::string> getHighestManaType() const;
    // In a battle against a remote player, from the start of a local cast until its record has
    // gone, what the cast's actions would report to the peer waits: the peer replays the cast
    // first. Charges are held, so both devices drain before they charge and the cast's actions
    // read the same bars on both; real-time ticks stay armed for a later check. A battle on one
    // device holds them alike, from the start of any cast until its actions have run, so that it
    // plays as the same battle over two devices.
    bool castRecordPending() const { return _castRecordPending; }
    void holdCharge(const SpellPtr& spell, std::string manaType, double manaValue);
    void releaseHeldCharges();
    // The number of the player's next over-time set-up in this battle, from 0. Both devices
    // set up at the same replayed executions, so the numbers name the same set-up on both.
    std::int32_t takeOverTimeSetUpNumber() { return _overTimeSetUps++; }

    // Turn.
    void enable();
    void disable();
    bool enabled() const { return _active; }
    void pause();
    void resume();
    void stop() {}

    // Damage, healing, shield.
    // Returns the damage that reached health.
    double receiveDamage(double value, double valueBeforeModifiers, const DamageTypes& damageTypes = std::nullopt);
    double heal(double value, const std::optional<std::string>& useType);
    double increaseShield(double value);
    double decreaseShield(double value);
    void forceHealth(double value);
    void forceShield(double value);
    double reflectDamage() const { return _reflectDamage; }
    void setReflectDamage(double value) { _reflectDamage = value; }
    double reflectDamageFactor(const std::optional<std::string>& useType);
    double dodgeChance() const { return _dodgeChance; }
    void setDodgeChance(double value) { _dodgeChance = value; }
    double dodgeChanceFactor(const std::optional<std::string>& useType);
    const std::optional<ForcedDodgeChance>& forcedDodgeChance() const { return _forcedDodgeChance; }
    void setForcedDodgeChance(std::optional<ForcedDodgeChance> record) { _forcedDodgeChance = std::move(record); }
    bool absorbDamage() const { return _absorbDamage; }
    void setAbsorbDamage(bool absorb) { _absorbDamage = absorb; }
    std::vector<AbsorbedHit>& absorbedDamageValues() { return _absorbedDamageValues; }
    void setSteelManaProbability(double probability, std::int32_t count, std::vector<std::string> exceptionTypes);
    // One check of a group the opponent destroys; a probability rule draws once from the
    // board's seeded generator.
    bool checkForSteelMana(const std::vector<std::string>& gemTypeIds);

    // Status properties; an unset property reads 0.
    bool hasProperty(std::string_view name) const;
    double getProperty(std::string_view name) const;
    void setProperty(std::string_view name, double value);
    const std::vector<std::string>& getPropertyNames() const { return _propertyNames; }
    const std::map<std::string, double, std::less<>>& getPropertyValues() const { return _propertyValues; }
    bool hasAttachment(std::string_view name) const;

    // Ability icons.
    void showAbilityIcon(const std::string& iconId, std::string_view assetId, std::string_view title,
                         std::string_view message);
    void hideAbilityIcon(const std::string& iconId);
    bool hasAbilityIcon(const std::string& iconId) const { return _icons.count(iconId) != 0; }
    void freeze();
    void unfreeze();
    std::shared_ptr<engine::ParticleSystem> getCommonParticles(std::string_view name) const;
    // A second system for a name that has one is a programming error (std::logic_error).
    void setCommonParticles(std::string_view name, std::shared_ptr<engine::ParticleSystem> particles);
    std::string toString() const;
    void clean();

    // Plain accessors.
    const std::string& id() const { return _id; }
    const std::string& login() const { return _login; }
    const std::string& heroType() const { return _heroType; }
    bool rightSidePlayer() const { return _rightSidePlayer; }
    bool userControlled() const { return _userControlled; }
    void setUserControlled(bool value) { _userControlled = value; }
    const std::shared_ptr<IPlayerController>& AIController() const { return _AIController; }
    MinigameManager* minigame() const { return _minigame; }
    const SpellList& spells() const { return _spells; }
    const AbilityList& passives() const { return _passives; }
    void setPassives(AbilityList passives) { _passives = std::move(passives); }
    const std::vector<std::string>& elements() const { return _elements; }
    const std::string& badgeID() const { return _badgeID; }
    const engine::Value& gameconfig() const { return _gameconfig; }
    const engine::Value& soundData() const { return _soundData; }
    const std::shared_ptr<IPlayerView>& view() const { return _view; }
    void setView(std::shared_ptr<IPlayerView> view) { _view = std::move(view); }
    engine::DisplayObjectContainer* iconContainer() const { return _iconContainer; }
    void setIconContainer(engine::DisplayObjectContainer* container) { _iconContainer = container; }
    const engine::Point& hpBarStartPoint() const { return _hpBarStartPoint; }
    void setHpBarStartPoint(const engine::Point& point) { _hpBarStartPoint = point; }
    const engine::Point& headPoint() const { return _headPoint; }
    void setHeadPoint(const engine::Point& point) { _headPoint = point; }
    double health() const { return _health; }
    std::int32_t maxHealth() const { return static_cast<std::int32_t>(_maxHealth); }
    std::int32_t shield() const { return static_cast<std::int32_t>(_shield); }
    double shieldValue() const { return _shield; }

private:
    void refreshView();
    void playSound(std::string_view eventKey, const engine::Value& data = {});
    void tutorialEvent(std::string_view name, engine::Value data = {});
    void giveLockToDuplicates(const Spell& spell);
    void spellTriggeredHandler(engine::Event& event);
    std::shared_ptr<Player> opponentOf() const;
    bool nothingRuns() const;

    std::string _id;
    std::string _login;
    std::string _heroType;
    bool _rightSidePlayer = false;
    std::string _badgeID;
    engine::Value _gameconfig;
    std::vector<std::string> _elements;
    engine::Value _soundData;
    MinigameManager* _minigame = nullptr;
    bool _userControlled = true;
    std::shared_ptr<IPlayerController> _AIController;
    bool _active = false;
    struct HeldCharge {
        std::weak_ptr<Spell> spell;
        std::string manaType;
        double manaValue = 0;
    };
    bool _castRecordPending = false;
    std::vector<HeldCharge> _heldCharges;
    std::int32_t _overTimeSetUps = 0;
    double _maxHealth;
    double _health;
    double _shield = 0;
    bool _belowSoundTriggered = false;
    SpellList _spells;
    std::map<std::string, std::shared_ptr<Skill>, std::less<>> _skills;
    AbilityList _passives;
    double _reflectDamage = 0;
    double _dodgeChance = 0;
    std::optional<ForcedDodgeChance> _forcedDodgeChance;
    bool _absorbDamage = false;
    std::vector<AbsorbedHit> _absorbedDamageValues;
    double _steelManaProbability = 0;
    std::int32_t _steelManaCount = 0;
    std::int32_t _steelCheckCount = 0;
    std::vector<std::string> _steelManaExceptionTypes;
    std::vector<std::string> _propertyNames;
    std::map<std::string, double, std::less<>> _propertyValues;
    std::map<std::string, std::shared_ptr<PlayerAttachment>, std::less<>> _attachments;
    std::shared_ptr<IPlayerView> _view;
    engine::DisplayObjectContainer* _iconContainer = nullptr;
    std::map<std::string, std::shared_ptr<engine::DisplayObject>, std::less<>> _icons;
    std::map<std::string, std::shared_ptr<engine::ParticleSystem>, std::less<>> _commonParticles;
    engine::Point _hpBarStartPoint{100, 50};
    engine::Point _headPoint{100, 50};
};

using PlayerPtr = std::shared_ptr<Player>;

}  // namespace vortalis
