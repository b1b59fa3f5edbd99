// Every spell, passive, aura and potion of the game's content, played in a small battle of the
// real content, must do what its own description says: the damage it deals, the mana, shield and
// health it gives, the properties it sets, the gems it changes, the turn time or moves it adds.
// A spell whose text promises what the battle does not do fails its row.
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "engine/animation/Juggler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "BattleDevice.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/headless/HeadlessHud.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "utils/Debug.h"

namespace vortalis::runner {
namespace {

// What one player looks like at a moment of the battle.
struct SideState {
    double health = 0;
    double shield = 0;
    std::map<std::string, double> properties;
    // The mana held by each spell slot, all bars summed.
    std::vector<double> mana;
    // Every bar of every spell in turn: what it holds and what fills it.
    std::vector<double> bars;
    std::vector<double> barSizes;
    std::size_t abilities = 0;
    // The dodge chance a spell forces on the player, -1 while none does.
    double forcedDodge = -1;
    double property(const std::string& name) const {
        auto it = properties.find(name);
        return it == properties.end() ? 0 : it->second;
    }
    double totalMana() const {
        double sum = 0;
        for (double value : mana) sum += value;
        return sum;
    }
};

struct BoardState {
    // Per cell: the gem's type, its properties and the cell's own properties and lock.
    std::vector<std::string> cells;
    std::vector<std::string> types;
    // The damage each trap on the board deals the one who trips it, on a gem or a cell.
    std::vector<double> traps;
    int count(const std::string& type) const {
        int n = 0;
        for (const auto& cellType : types) n += cellType == type;
        return n;
    }
    int changedFrom(const BoardState& other) const {
        int n = 0;
        for (std::size_t i = 0; i < cells.size() && i < other.cells.size(); ++i) n += cells[i] != other.cells[i];
        return n;
    }
    int marked(const std::string& property) const {
        int n = 0;
        for (const auto& cell : cells) n += cell.find(property) != std::string::npos;
        return n;
    }
};

struct Moment {
    SideState caster;
    SideState foe;
    BoardState board;
    double timeLeft = 0;
    // The time the turn has, run and left: it grows only by the time added to the turn.
    double turnTime = 0;
    std::int32_t movesLeft = 0;
    std::int32_t turn = 0;
    // The gems showing the hint's marker.
    int hinted = 0;
};

// A battle of the game's content on one device, both sides scripted to do nothing, so that only
// what the test casts happens (and the cascades it causes).
class Probe {
public:
    Probe(const BattleContent& content, const std::string& caster, const std::string& foe, const std::string& level,
          const std::string& aura = "none", const std::string& foeAura = "none") {
        std::string error;
        BattleDevice::Setup setup;
        setup.content = &content;
        setup.options.script1 = "";
        setup.options.script2 = "";
        setup.options.turnLines = false;
        auto hero1 = content.hero(caster, 0, error);
        auto hero2 = content.hero(foe, 1, error);
        auto chosen = content.level(level, error);
        if (!hero1 || !hero2 || !chosen) throw std::runtime_error(error);
        if (!content.equip(*hero1, aura, std::nullopt, error) || !content.equip(*hero2, foeAura, std::nullopt, error))
            throw std::runtime_error(error);
        setup.hero1 = std::move(*hero1);
        setup.hero2 = std::move(*hero2);
        setup.level = std::move(*chosen);
        setup.seed = 41;
        _device = BattleDevice::create(setup, error);
        if (!_device) throw std::runtime_error(error);
        // The probe casts and reads on the device's battle between its steps.
        _entered = _device->enter();
        casterPlayer = _device->player1();
        foePlayer = _device->player2();
        atBuild = moment();
        _device->start();
    }

    ~Probe() {
        if (_chooser) CustomEventDispatcher::instance().removeEventListener(_chooser);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    BattleDevice& device() { return *_device; }

    // From now on a cell a spell asks for is chosen as soon as it is asked, the first one the
    // spell allows, as a user's tap chooses it.
    void chooseCellsAtOnce() {
        _chooser = CustomEventDispatcher::instance().addEventListener(NodePointer::CHOICE_AWAITED, [this]() {
            for (const NodePtr& node : _device->minigame().engine()->engineSettings()->nodesList()) {
                if (NodePointer::choicesAwaited() == 0) return;
                if (node)
                    CustomEventDispatcher::instance().dispatchEventWith(
                        NodePointer::CELL_CHOSEN, false, engine::Value::object({{"nodeId", static_cast<double>(node->id())}}));
            }
        });
    }

    // Steps until the player is on turn with an idle, open board.
    bool untilTurnOf(const std::shared_ptr<Player>& player, double limit = 120) {
        return run([&] { return onTurn(player); }, limit);
    }
    bool onTurn(const std::shared_ptr<Player>& player) {
        const auto& current = _device->battle().playerManager()->currentPlayer();
        return current == player && player->enabled() && !_device->minigame().anyActionsInProgress() &&
               !_device->minigame().gameplayLocked();
    }
    bool run(const std::function<bool()>& done, double limit) {
        for (double time = 0; time < limit && !_device->finished(); time += 1.0 / 30) {
            if (done()) return true;
            _device->step();
            if (_watchingGap && !firstGap && emptyCells() > 0) firstGap = moment();
        }
        return done();
    }
    // From now on, the battle is taken as it is after the first step that leaves a cell without
    // a gem: what a merge leaves before the board refills.
    void watchFirstGap() { _watchingGap = true; }
    int emptyCells() const {
        int n = 0;
        for (const auto& column : _device->minigame().engine()->engineSettings()->gridHelper().grid())
            for (const NodePtr& cell : column) n += cell && !cell->block();
        return n;
    }
    void wait(double seconds) {
        run([] { return false; }, seconds);
    }

    // Fills the spell of the slot and casts it; a cell the spell asks for is the one the
    // pointer takes when the user does not choose (at the turn's time-up).
    void cast(std::size_t slot) { castBy(casterPlayer, slot); }
    void castBy(const std::shared_ptr<Player>& player, std::size_t slot) {
        const SpellPtr spell = player->spells().at(slot);
        spell->forceCharge(1);
        spell->triggerSpell();
        int frames = 0;
        run([&] {
            return ++frames > 30 && NodePointer::choicesAwaited() == 0 && !_device->minigame().anyActionsInProgress() &&
                   !_device->minigame().gameplayLocked();
        }, 30);
    }
    // The player on turn swaps the first two gems whose swap matches a gem of the type (any gem
    // for ""), as a
    // user's swap does, and the board settles; false when no swap matches one.
    bool swapMatching(const std::string& type) {
        return swapMatchingWhere([&](const IBlock& gem) { return type.empty() || typeOf(gem) == type; });
    }
    // The same, for the first swap that matches a gem the test picks.
    bool swapMatchingWhere(const std::function<bool(const IBlock&)>& picked) {
        IGameEngine& engine = *_device->minigame().engine();
        for (const Swap& swap : AdvancedAI::findAllAvailableSwaps(engine)) {
            bool matches = false;
            for (const BlockList& group : engine.engineSettings()->refillLogic()->getGroupsAfterSwap(swap.swapPairA, swap.swapPairB))
                for (const BlockPtr& gem : group) matches = matches || picked(*gem);
            if (!matches) continue;
            Match3LogicEvent request(Match3LogicEvent::SWAP_BLOCKS);
            request.addParameter(ParameterNames::BLOCKS_TO_SWAP, std::make_shared<BlockList>(BlockList{swap.swapPairA, swap.swapPairB}));
            engine.eventDispatcher()->dispatchEvent(request);
            int frames = 0;
            run([&] { return ++frames > 10 && !_device->minigame().anyActionsInProgress() && !_device->minigame().gameplayLocked(); },
                30);
            return true;
        }
        return false;
    }
    // The gems that show the hint's marker now.
    int hinted() const {
        int n = 0;
        engine::Juggler* clock = JugglerController::instance().gameplay().get();
        for (const BlockPtr& gem : _device->minigame().engine()->engineSettings()->logicManager()->blockList()) {
            auto marker = std::dynamic_pointer_cast<engine::ParticleSystem>(gem->hint());
            n += marker && clock && clock->contains(marker.get());
        }
        return n;
    }
    static std::string typeOf(const IBlock& gem) { return gem.blockData() ? gem.blockData()->typeId : gem.type(); }
    // The mana bars of the caster's spells of a type.
    int barsOfType(const std::string& type) const {
        int n = 0;
        for (const SpellPtr& spell : casterPlayer->spells())
            for (const ManaLevel& bar : spell->mana()) n += bar.type() == type;
        return n;
    }
    AbilitiesController& registry() const { return *_device->minigame().abilitiesController(); }

    Moment moment() const {
        Moment now;
        now.caster = side(*casterPlayer);
        now.foe = side(*foePlayer);
        const IEngineSettings& settings = *_device->minigame().engine()->engineSettings();
        for (const auto& column : settings.gridHelper().grid()) {
            for (const NodePtr& cell : column) {
                if (!cell) continue;
                std::string text = cell->locked() ? "L" : "-";
                for (const auto& property : cell->properties()) text += "," + property;
                std::string type;
                const auto trap = [&](const engine::Value& param) {
                    if (param.isObject()) now.board.traps.push_back(param.get("value").toNumber());
                };
                trap(cell->getPropertyParam(BlockProperties::ADD_SELF_DAMAGE));
                if (const BlockPtr gem = cell->block()) {
                    trap(gem->getPropertyParam(BlockProperties::ADD_SELF_DAMAGE));
                    type = gem->blockData() ? gem->blockData()->typeId : gem->type();
                    text += "|" + type;
                    for (const auto& property : gem->cloneProperties()) text += "," + property;
                    if (gem->isFrozen()) text += ",frozen";
                }
                now.board.cells.push_back(text);
                now.board.types.push_back(type);
            }
        }
        ITurnTimer* timer = _device->hud().timer();
        now.timeLeft = timer ? timer->timeLeft() : 0;
        now.turnTime = timer ? timer->runningTimeLeft() + timer->totalGameTime() : 0;
        now.movesLeft = _device->battle().moveUsed();
        now.turn = _device->battle().playedTurns();
        now.hinted = hinted();
        return now;
    }

    std::shared_ptr<Player> casterPlayer;
    std::shared_ptr<Player> foePlayer;
    Moment atBuild;
    std::optional<Moment> firstGap;

private:
    SideState side(const Player& player) const {
        SideState state;
        state.health = player.health();
        state.shield = player.shield();
        for (const auto& name : player.getPropertyNames()) state.properties[name] = player.getProperty(name);
        for (const SpellPtr& spell : player.spells()) {
            double sum = 0;
            for (const ManaLevel& bar : spell->mana()) {
                sum += bar.currentValue();
                state.bars.push_back(bar.currentValue());
                state.barSizes.push_back(bar.targetValue());
            }
            state.mana.push_back(sum);
        }
        if (const auto& dodge = player.forcedDodgeChance()) state.forcedDodge = dodge->value;
        if (auto* abilities = _device->minigame().abilitiesController())
            state.abilities = abilities->getActiveAbiliteisForPlayer(&player).size();
        return state;
    }

    std::unique_ptr<BattleDevice> _device;
    DeviceInstances::Entered _entered;
    engine::ListenerId _chooser = 0;
    bool _watchingGap = false;
};

std::string describe(const Moment& before, const Moment& after) {
    std::ostringstream text;
    text << "foe " << before.foe.health << "+" << before.foe.shield << " -> " << after.foe.health << "+" << after.foe.shield
         << "; caster " << before.caster.health << "+" << before.caster.shield << " -> " << after.caster.health << "+"
         << after.caster.shield << "; caster mana " << before.caster.totalMana() << " -> " << after.caster.totalMana()
         << "; foe mana " << before.foe.totalMana() << " -> " << after.foe.totalMana() << "; cells changed "
         << after.board.changedFrom(before.board) << "; time " << before.timeLeft << " -> " << after.timeLeft << "; moves "
         << before.movesLeft << " -> " << after.movesLeft << "; caster abilities " << before.caster.abilities << " -> "
         << after.caster.abilities << "; foe abilities " << before.foe.abilities << " -> " << after.foe.abilities;
    for (const auto& [name, value] : after.caster.properties) text << "; caster " << name << "=" << value;
    for (const auto& [name, value] : after.foe.properties) text << "; foe " << name << "=" << value;
    return text.str();
}

class ContentEffects : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Debug::logLevel(Debug::LOG_LEVEL_CRITICAL);
        std::string error;
        content = BattleContent::load(BattleContent::defaultDirectory(), error);
        ASSERT_TRUE(content) << error;
        content->install();
    }
    static void TearDownTestSuite() { content.reset(); }
    static inline std::unique_ptr<BattleContent> content;
};


// The moments a row looks at: the battle as built, the caster's first turn before the cast, right
// after it, the foe's next turn (after the foe's cast, when the row has one), the caster's next
// turn (after its second cast), the foe's turn after that, the caster's turn after that and the
// foe's third turn (once what its start sets off has landed).
struct Moments {
    Moment built, before, after, foeTurn, next, foeTurnAgain, later, foeThirdTurn;
};

double lost(const SideState& from, const SideState& to) { return from.health + from.shield - to.health - to.shield; }

constexpr std::size_t NO_CAST = 99;
// Slots after the hero's three spells: the potions, in the content's order.
constexpr std::size_t HEALING = 3, MANA_TONIC = 4, HOURGLASS = 5;

struct EffectCase {
    const char* name;
    const char* caster;
    const char* foe;
    std::size_t slot;
    // What the description states, checked on the moments; each failure as a line.
    std::function<void(Probe&, const Moments&, std::vector<std::string>&)> check;
    // Done on the caster's first turn before the cast.
    std::function<void(Probe&)> prepare = nullptr;
    const char* level = "level-multiplayer-time";
    // The caster's and the foe's auras ("none": none).
    const char* aura = "none";
    const char* foeAura = "none";
    // A spell the foe casts at the start of its next turn, and one the caster casts at the start
    // of its next turn.
    std::size_t foeSlot = NO_CAST;
    std::size_t nextSlot = NO_CAST;
    // Done in the foe's next turn, after its cast.
    std::function<void(Probe&)> onFoeTurn = nullptr;
};

#define EXPECT_THAT_(condition, text) \
    if (!(condition)) failures.push_back(std::string(text) + " [" #condition "]")

void wounded(Probe& probe) { probe.casterPlayer->forceHealth(50); }

// Emily's Undertow: the given share of the foe's mana drained, a row flooded, a lasting effect on the foe.
void undertow(const Moments& m, std::vector<std::string>& failures, double share) {
    EXPECT_THAT_(m.before.foe.totalMana() > 0, "the foe held no mana to drain");
    EXPECT_THAT_(std::abs(m.after.foe.totalMana() - (1 - share) * m.before.foe.totalMana()) < 1e-6, "not the share of the mana drained");
    EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 7, "no row flooded");
    EXPECT_THAT_(m.after.foe.abilities == m.before.foe.abilities + 1, "no lasting effect on the foe");
}

// Emily's Maelstrom: 22 damage, a heal of 6 and the given shield.
void maelstrom(const Moments& m, std::vector<std::string>& failures, double shield) {
    EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 22, "no 22 damage");
    EXPECT_THAT_(m.after.caster.health == m.before.caster.health + 6, "no heal of 6");
    EXPECT_THAT_(m.after.caster.shield == m.before.caster.shield + shield, "not the shield");
}

// Padrya's tithe: fire from the start, the given fire in each bar that takes it at her turns, none in the foe's.
void fireTithe(Probe& probe, const Moments& m, std::vector<std::string>& failures, int perTurn) {
    EXPECT_THAT_(m.built.caster.totalMana() == 0 && m.before.caster.totalMana() > 0, "no starting fire");
    EXPECT_THAT_(m.next.caster.totalMana() - m.foeTurn.caster.totalMana() == perTurn * probe.barsOfType("fire"),
                 "not the turn's fire in each fire bar at her turn");
    EXPECT_THAT_(m.foeTurn.caster.totalMana() == m.after.caster.totalMana(), "mana in the foe's turn");
}

// Susurra's grove: the given sting at the foe's turn start, none in her own turn.
void groveStings(const Moments& m, std::vector<std::string>& failures, double sting) {
    EXPECT_THAT_(lost(m.after.foe, m.foeTurn.foe) == sting, "no sting at the foe's turn");
    EXPECT_THAT_(lost(m.foeTurn.foe, m.next.foe) == 0, "a sting in her own turn");
}

// Phasmus' presence: the given drain at the foe's turn, 3 gems corrupted from the start.
void coldPresence(const Moments& m, std::vector<std::string>& failures, double drain) {
    EXPECT_THAT_(m.before.board.changedFrom(m.built.board) >= 3, "no gems corrupted");
    EXPECT_THAT_(lost(m.after.foe, m.foeTurn.foe) == drain, "not the drain at the foe's turn");
}

// Spark's Booby Traps: 3 traps lie on the board in the foe's turn, each hurting for `damage`.
void trapsHurt(const Moments& m, std::vector<std::string>& failures, double damage) {
    EXPECT_THAT_(m.foeTurn.board.traps.size() == 3, "not 3 traps in the foe's turn");
    for (double each : m.foeTurn.board.traps) EXPECT_THAT_(each == damage, "a trap of another damage");
}

// Spark's Overclock: `gems` gems merged into one amplifier, the others gone until the board refills.
void overclockMerges(Probe& probe, const Moments& m, std::vector<std::string>& failures, int gems) {
    EXPECT_THAT_(probe.firstGap.has_value(), "no gem left the board");
    if (!probe.firstGap) return;
    EXPECT_THAT_(probe.firstGap->board.count("") == gems - 1, "not the merged gems gone");
    EXPECT_THAT_(probe.firstGap->board.count("block-amplifier") == m.before.board.count("block-amplifier") + 1, "no amplifier");
}

// Mudruk's Stone Wall: what the foe's spell dealt him is stored, and the given share of it is
// hurled back only as the foe's third turn begins, with the rage his blows carry (`rage`).
void hurledBack(const Moments& m, std::vector<std::string>& failures, double share, double rage) {
    const double taken = lost(m.after.caster, m.foeTurn.caster);
    EXPECT_THAT_(taken > 0, "the foe's spell did not land");
    EXPECT_THAT_(lost(m.foeTurn.foe, m.later.foe) == 0, "hurled back before the foe's third turn");
    EXPECT_THAT_(std::abs(lost(m.later.foe, m.foeThirdTurn.foe) - share * taken - rage) < 1e-6, "not the share of it hurled back");
}

// Mudruk's Stone Wall: the wall lies on the foe through `turns` of the foe's turns, and its
// frozen block is free again as the caster's next turn begins.
void wallHolds(const Moments& m, std::vector<std::string>& failures, int turns) {
    const std::size_t held = m.before.foe.abilities + 1;
    EXPECT_THAT_(m.foeTurn.foe.abilities == held, "no wall in the foe's turn");
    const Moment& lastFoeTurn = turns == 2 ? m.foeTurnAgain : m.foeTurn;
    const Moment& thawed = turns == 2 ? m.later : m.next;
    EXPECT_THAT_(lastFoeTurn.foe.abilities == held, "the wall gone before the foe's last turn of it");
    EXPECT_THAT_(thawed.foe.abilities == held - 1, "the wall outlasted its turns");
    EXPECT_THAT_(thawed.board.changedFrom(lastFoeTurn.board) >= 6, "the block not freed when the wall ended");
}

// Tarkin's Rewrite: the share of each foe bar's size taken (a bar holding less is emptied), mana
// gained, a gem rewritten.
void rewrite(const Moments& m, std::vector<std::string>& failures, double share) {
    double taken = 0;
    for (std::size_t i = 0; i < m.before.foe.bars.size(); ++i)
        taken += std::min(m.before.foe.bars[i], share * m.before.foe.barSizes[i]);
    EXPECT_THAT_(taken > 0, "the foe held no mana to steal");
    EXPECT_THAT_(std::abs(m.before.foe.totalMana() - m.after.foe.totalMana() - taken) < 1e-6, "not the share of each bar stolen");
    EXPECT_THAT_(m.after.caster.totalMana() > m.before.caster.totalMana(), "no mana gained");
    EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 1, "no gem rewritten");
}

const EffectCase CASES[] = {
    // ---- Emily
    {"emily offensive: 11 damage", "emily", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 11, "no 11 damage"); }},
    {"emily control: slow, flood and drain 15 % of the foe's mana", "emily", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { undertow(m, failures, 0.15); }, nullptr, "level-multiplayer-moves"},
    {"emily control in a timed duel: slow, flood and drain 20 % of the foe's mana", "emily", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { undertow(m, failures, 0.2); }},
    {"emily ultimate: 22 damage, heal 6, shield 12", "emily", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) { maelstrom(m, failures, 12); }, wounded, "level-multiplayer-moves"},
    {"emily ultimate in a timed duel: 22 damage, heal 6, shield 10", "emily", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) { maelstrom(m, failures, 10); }, wounded},
    {"emily passive: heals 1 per own turn, starts charged", "emily", "sol", NO_CAST,
     [](Probe& probe, const Moments& m, auto& failures) {
         for (const SpellPtr& spell : probe.casterPlayer->spells())
             for (const ManaLevel& bar : spell->mana()) EXPECT_THAT_(bar.currentValue() >= 0.2 * bar.targetValue() - 1e-9, "a bar not charged");
         EXPECT_THAT_(m.foeTurn.caster.health == m.after.caster.health + 1, "no heal at the end of her turn");
     }, wounded},
    // ---- Ki
    {"ki offensive: 6 + 6 damage", "ki", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 12, "not 12 damage"); }},
    {"ki passive: poisoned blades deal 3 more on the next hit only", "ki", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 15, "the poison did not add 3 once");
         EXPECT_THAT_(m.after.caster.property("blade-poison-value") == 0, "the poison stayed");
     },
     [](Probe& probe) { probe.casterPlayer->setProperty("blade-poison-value", 1); }},
    {"ki passive: a match of hollow gems poisons the blades, the next hit deals 3 more", "ki", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.before.caster.property("blade-poison-value") == 1, "the hollow match did not poison the blades");
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 15, "the poison did not add 3 to the hit");
         EXPECT_THAT_(m.after.caster.property("blade-poison-value") == 0, "the poison stayed");
     },
     [](Probe& probe) { probe.swapMatching("block-void"); }},
    {"ki control: mirrored swaps and ink for 2 turns, the foe bleeds 3", "ki", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.foe.abilities == m.before.foe.abilities + 1, "no lasting effect on the foe");
         EXPECT_THAT_(lost(m.after.foe, m.foeTurn.foe) == 3, "no bleed of 3");
     }},
    {"ki ultimate: 20 damage and a dodge for 2 turns", "ki", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 20, "not 20 damage");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities + 1, "no dodge held");
         // In a timed duel 0.3 % per gale gem, counted when the dodge begins, after the bursts and
         // before the refill: the gale gems of the board before or after the cast.
         const double dodge = m.after.caster.forcedDodge;
         EXPECT_THAT_(m.before.board.count("block-air") > 0, "no gale gem to count");
         EXPECT_THAT_(std::abs(dodge - 0.003 * m.before.board.count("block-air")) < 1e-9 ||
                          std::abs(dodge - 0.003 * m.after.board.count("block-air")) < 1e-9,
                      "no dodge of 0.3 % per gale gem");
         EXPECT_THAT_(m.foeTurn.caster.forcedDodge == dodge && m.foeTurnAgain.caster.forcedDodge == dodge,
                      "no dodge in the foe's two turns");
         EXPECT_THAT_(m.later.caster.forcedDodge < 0, "the dodge outlasted its 2 turns");
     }},
    // ---- Mudruk
    {"mudruk offensive: 10 damage (+1 rage) and 4 gems smashed", "mudruk", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 11, "no 11 damage");
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 4, "no gems smashed");
     }},
    {"mudruk control: a frozen block and held ember gems on the foe, damage gathered for Mudruk", "mudruk", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 6, "no block frozen");
         EXPECT_THAT_(m.after.foe.abilities == m.before.foe.abilities + 1, "no effect on the foe");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities + 1, "no gathering");
     }},
    {"mudruk control in a moves duel: the block frozen for the foe's 2 turns", "mudruk", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { wallHolds(m, failures, 2); }, nullptr, "level-multiplayer-moves"},
    {"mudruk control in a timed duel: the block frozen for the foe's 1 turn", "mudruk", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { wallHolds(m, failures, 1); }},
    {"mudruk ultimate: the board comes down, then 12 to 24 damage", "mudruk", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 13, "no blow");
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 25, "the board did not come down");
     }},
    {"mudruk passive: rage wakes with the battle", "mudruk", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.before.caster.property("mudruk-rage-value") == 1, "no rage"); }},
    // ---- Padrya
    {"padrya offensive: 14 damage", "padrya", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 14, "no 14 damage"); }},
    {"padrya control: 5 gems heated, 3 burns of 1, lava in her next turn", "padrya", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 5, "no gems heated");
         EXPECT_THAT_(lost(m.before.foe, m.foeTurn.foe) == 3, "no three burns of 1");
         EXPECT_THAT_(m.foeTurnAgain.board.changedFrom(m.next.board) >= 7, "no bottom row burnt in her next turn");
     }},
    {"padrya ultimate: heated gems burst for 3, then 16 damage", "padrya", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 16, "no 16 damage"); }},
    {"padrya passive: starts with a little fire, 1 fire more at each of her turns", "padrya", "sol", NO_CAST,
     [](Probe& probe, const Moments& m, auto& failures) { fireTithe(probe, m, failures, 1); },
     nullptr, "level-multiplayer-moves"},
    {"padrya passive in a timed duel: 2 fire more at each of her turns", "padrya", "sol", NO_CAST,
     [](Probe& probe, const Moments& m, auto& failures) { fireTithe(probe, m, failures, 2); }},
    // ---- Phasmus
    {"phasmus offensive: 10 damage", "phasmus", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 10, "no 10 damage"); }},
    {"phasmus control: 5 gems buried, the foe's mana stolen for 2 turns", "phasmus", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 5, "no gems buried");
         EXPECT_THAT_(m.after.foe.abilities == m.before.foe.abilities + 1, "no steal on the foe");
     }},
    {"phasmus control: every third mana the foe gathers is his", "phasmus", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.foeTurn.caster.totalMana() > m.after.caster.totalMana(), "no mana stolen from the foe's matches");
         EXPECT_THAT_(m.foeTurn.foe.totalMana() > m.after.foe.totalMana(), "the foe kept none of its mana");
     },
     nullptr, "level-multiplayer-time", "none", "none", NO_CAST, NO_CAST,
     [](Probe& probe) {
         for (int i = 0; i < 4; ++i) probe.swapMatching("");
     }},
    {"phasmus ultimate: 20 damage, the foe's next blow swallowed", "phasmus", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 20, "no 20 damage");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities + 1, "no absorb held");
     }},
    {"phasmus passive: drains 1.5 at each foe turn, 3 gems corrupted", "phasmus", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { coldPresence(m, failures, 1.5); }, nullptr, "level-multiplayer-moves"},
    {"phasmus passive in a timed duel: drains 2 at each foe turn, 3 gems corrupted", "phasmus", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { coldPresence(m, failures, 2); }},
    // ---- Knight
    {"knight offensive: 8 and 4 damage (+1 each), the board shuffled", "knight", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 14, "no 8 + 4 damage");
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 10, "no shuffle");
     }},
    {"knight control: harmful marks swept, a reflect for 2 turns", "knight", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.caster.property("curse-value") == 0, "the curse stayed");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities + 1, "no reflect held");
     },
     [](Probe& probe) { probe.casterPlayer->setProperty("curse-value", 2); }},
    {"knight ultimate: a row cut, 18 damage, the aura may fire again", "knight", "sol", 2,
     [](Probe& probe, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 18, "no 18 damage");
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 7, "no row cut");
         for (const AbilityPtr& ability : probe.registry().getActiveAbiliteisForPlayer(probe.casterPlayer.get()))
             if (ability->abilityUseType() == "aura")
                 for (const auto& condition : ability->conditions()) EXPECT_THAT_(condition.conditionCounter == 0, "the aura was not reset");
     },
     [](Probe& probe) {
         for (const AbilityPtr& ability : probe.registry().getActiveAbiliteisForPlayer(probe.casterPlayer.get()))
             if (ability->abilityUseType() == "aura")
                 for (auto& condition : ability->conditions()) condition.conditionCounter = condition.maxConditionCounter;
     },
     "level-multiplayer-time", "aura-WardAura"},
    {"knight passive: blows land 1 harder", "knight", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.before.caster.property("steadfast-value") == 1, "not steadfast"); }},
    // ---- Sol
    {"sol offensive in a moves duel: 12 damage (+1 light)", "sol", "emily", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 13, "not 13 damage"); },
     nullptr, "level-multiplayer-moves"},
    {"sol offensive in a timed duel: 14 damage (+1 light)", "sol", "emily", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 15, "not 15 damage"); }},
    {"sol control: ember gems glow and hold for 2 turns", "sol", "emily", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.board.marked("SKIP_EFFECT") > 0, "no ember gem holds");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities + 1, "not held");
     }},
    {"sol ultimate: 1 per gale gem, an area blast and 10 damage", "sol", "emily", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 10 + m.before.board.count("block-air"), "not 10 + 1 per gale gem");
         EXPECT_THAT_(m.after.board.count("block-air") < m.before.board.count("block-air") || m.before.board.count("block-air") == 0,
                      "gale gems stayed");
     }},
    {"sol passive: a little of each mana, his strongest lights him", "sol", "emily", NO_CAST,
     [](Probe& probe, const Moments& m, auto& failures) {
         for (const SpellPtr& spell : probe.casterPlayer->spells())
             for (const ManaLevel& bar : spell->mana()) EXPECT_THAT_(bar.currentValue() >= 1, "a bar without mana");
         double light = 0;
         for (const char* mana : {"water", "earth", "fire", "air", "void"}) light += m.before.caster.property(std::string(mana) + "-value");
         EXPECT_THAT_(light == 1, "no light");
     }},
    {"sol passive: the sun shows him good moves", "sol", "emily", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.before.hinted == 2, "no swap hinted when he hesitates"); },
     [](Probe& probe) { probe.wait(5); }},
    {"sol passive as the foe: his good moves are not shown on the other side's board", "ki", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.foeTurn.hinted == 0, "the foe's moves hinted"); },
     nullptr, "level-multiplayer-time", "none", "none", NO_CAST, NO_CAST, [](Probe& probe) { probe.wait(5); }},
    // ---- Spark
    {"spark offensive in a timed duel: 11 damage", "spark", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 11, "not 11 damage"); }},
    {"spark offensive in a moves duel: the bomb's burst of 2, then 11", "spark", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 13, "not 2 + 11 damage"); },
     nullptr, "level-multiplayer-moves"},
    {"spark control: fuses, traps and a chosen gem", "spark", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) + m.next.board.changedFrom(m.foeTurn.board) >= 3, "no gems marked");
         EXPECT_THAT_(m.after.foe.abilities == m.before.foe.abilities + 1, "no traps held");
     }},
    // Traps that lay in Spark's own turns hurt only him.
    {"spark control: the traps lie in the foe's turn, not in Spark's next", "spark", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.foeTurn.board.marked(",ADD_SELF_DAMAGE") == 3, "no 3 traps in the foe's turn");
         EXPECT_THAT_(m.next.board.marked(",ADD_SELF_DAMAGE") == 0, "traps left in Spark's turn");
     }},
    {"spark control in a moves duel: the traps hurt for 2", "spark", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { trapsHurt(m, failures, 2); }, nullptr, "level-multiplayer-moves"},
    {"spark control in a timed duel: the traps hurt for 1", "spark", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { trapsHurt(m, failures, 1); }},
    {"spark control in a moves duel: 1 more move", "spark", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.after.movesLeft == m.before.movesLeft + 1, "no move"); },
     nullptr, "level-multiplayer-moves"},
    // The gem to blow up chosen at once: a choice left to the turn's time-up ends the turn the
    // seconds are added to.
    {"spark control in a timed duel: 6.75 seconds more", "spark", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(std::abs(m.after.turnTime - m.before.turnTime - 6.75) < 1e-6, "not 6.75 seconds"); },
     [](Probe& probe) { probe.chooseCellsAtOnce(); }},
    {"spark ultimate in a moves duel: an amplifier merged, 18 damage, free swaps this turn", "spark", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 18, "no 18 damage");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities + 1, "no free swaps");
     },
     nullptr, "level-multiplayer-moves"},
    // Free swaps run as long as a timed turn's clock: there the turn gets Booby Traps' seconds instead.
    {"spark ultimate in a timed duel: 18 damage and no free swaps", "spark", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 18, "no 18 damage");
         EXPECT_THAT_(m.after.caster.abilities == m.before.caster.abilities, "free swaps in a timed duel");
     }},
    {"spark ultimate in a moves duel: 8 gems merged into an amplifier", "spark", "sol", 2,
     [](Probe& probe, const Moments& m, auto& failures) { overclockMerges(probe, m, failures, 8); },
     [](Probe& probe) { probe.watchFirstGap(); }, "level-multiplayer-moves"},
    {"spark ultimate in a timed duel: 2 gems merged into an amplifier", "spark", "sol", 2,
     [](Probe& probe, const Moments& m, auto& failures) { overclockMerges(probe, m, failures, 2); },
     [](Probe& probe) { probe.watchFirstGap(); }},
    // ---- Susurra
    {"susurra offensive: a prick and leaves for 13 damage, 1 heal per root gem", "susurra", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 13, "no 13 damage");
         EXPECT_THAT_(m.after.caster.health - m.before.caster.health == m.before.board.count("block-earth"), "not 1 per root gem");
     }, wounded},
    {"susurra ultimate: stagnant gems heal, root gems turn, 2 damage three times", "susurra", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(m.after.board.count("block-earth") < m.before.board.count("block-earth"), "no root gem turned");
         EXPECT_THAT_(lost(m.after.foe, m.foeTurn.foe) >= 6, "no three bleeds of 2");
     }},
    {"susurra passive: the grove stings 2 at each foe turn", "susurra", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { groveStings(m, failures, 2); }, nullptr, "level-multiplayer-moves"},
    {"susurra passive in a timed duel: the grove stings 5.5", "susurra", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) { groveStings(m, failures, 5.5); }},
    // ---- Tarkin
    {"tarkin offensive: 8 damage and 1 per hollow gem", "tarkin", "sol", 0,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) == 8 + m.before.board.count("block-void"), "not 8 + 1 per hollow gem");
     }},
    {"tarkin control: 5 % of each foe bar stolen, an amplifier written", "tarkin", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { rewrite(m, failures, 0.05); }, nullptr, "level-multiplayer-moves"},
    {"tarkin control in a timed duel: 5 % of each foe bar stolen, an amplifier written", "tarkin", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { rewrite(m, failures, 0.05); }},
    {"tarkin ultimate: 22 damage, 4 gems turn hollow", "tarkin", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) >= 22, "no 22 damage");
         EXPECT_THAT_(m.after.board.changedFrom(m.before.board) >= 4, "no gems turned");
     }},
    {"tarkin passive: a blade gem erased at his turns, striking the foe, never Tarkin", "tarkin", "sol", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.caster, m.foeTurnAgain.caster) == 0, "his own passive hurt him");
         EXPECT_THAT_(m.next.board.count("block-swords") <= m.foeTurn.board.count("block-swords") - 1 ||
                          m.next.board.changedFrom(m.foeTurn.board) >= 1,
                      "no blade gem erased at his turn");
     }},
    // ---- What answers the foe's spells
    {"knight control: 20 % of each hit struck back in a timed duel", "knight", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.after.foe, m.foeTurn.foe) >= 0.2 * lost(m.after.caster, m.foeTurn.caster) - 1e-6 &&
                          lost(m.after.foe, m.foeTurn.foe) > 0,
                      "nothing struck back");
     },
     nullptr, "level-multiplayer-time", "none", "none", 0},
    {"mudruk control: the damage he takes is stored and 36 % hurled back as the foe's third turn begins", "mudruk", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { hurledBack(m, failures, 0.36, 0); },
     nullptr, "level-multiplayer-time", "none", "none", 0},
    // Every blow of his carries his rage in a duel of moves, the hurl too.
    {"mudruk control in a moves duel: 35 % of the damage he takes hurled back, 1 harder", "mudruk", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) { hurledBack(m, failures, 0.35, 1); },
     nullptr, "level-multiplayer-moves", "none", "none", 0},
    {"phasmus ultimate against susurra's thorn gale: the prick swallowed, the leaves land", "phasmus", "susurra", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.after.caster, m.foeTurn.caster) == 10, "not only the prick swallowed");
     },
     nullptr, "level-multiplayer-time", "none", "none", 0},
    {"phasmus ultimate: the foe's next blow swallowed, the one after it lands", "phasmus", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         // Sunspark twice: the first swallowed whole, the second taken whole (14, and 1 of Sol's light).
         EXPECT_THAT_(lost(m.after.caster, m.foeTurn.caster) == 15, "not the second blow alone taken");
     },
     nullptr, "level-multiplayer-time", "none", "none", 0, NO_CAST, [](Probe& probe) { probe.castBy(probe.foePlayer, 0); }},
    {"phasmus ultimate and offensive: the blow swallowed, then thrown back", "phasmus", "sol", 2,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.after.caster, m.foeTurn.caster) == 0, "the hit was not swallowed");
         EXPECT_THAT_(lost(m.foeTurn.foe, m.next.foe) > 10, "nothing thrown back");
     },
     nullptr, "level-multiplayer-time", "none", "none", 0, 0},
    {"spark passive: 30 damage taken give him a move in his next turn", "spark", "emily", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.after.caster, m.foeTurn.caster) >= 30, "the foe's spells did not land");
         EXPECT_THAT_(m.next.movesLeft == m.before.movesLeft + 1, "no move more");
     },
     // The ultimate alone deals less than 30: the offensive spell follows it.
     nullptr, "level-multiplayer-moves", "none", "none", 2, NO_CAST, [](Probe& probe) { probe.castBy(probe.foePlayer, 0); }},
    // Judgement and Falling Star deal 27: a move at 25 a move, none at 30.
    {"spark passive: less than 30 damage taken winds no move", "spark", "knight", NO_CAST,
     [](Probe&, const Moments& m, auto& failures) {
         const double taken = lost(m.after.caster, m.foeTurn.caster);
         EXPECT_THAT_(taken >= 25 && taken < 30, "the foe's spells did not deal 25 to 29");
         EXPECT_THAT_(m.next.movesLeft == m.before.movesLeft, "a move more");
     },
     nullptr, "level-multiplayer-moves", "none", "none", 2, NO_CAST, [](Probe& probe) { probe.castBy(probe.foePlayer, 0); }},
    // ---- Spells that cash in what an earlier one left on the board
    {"padrya control then ultimate: every heated gem bursts for 3", "padrya", "sol", 1,
     [](Probe&, const Moments& m, auto& failures) {
         const int heated = m.foeTurn.board.marked(",SLAG");
         EXPECT_THAT_(heated > 0, "no heated gem left for the ultimate");
         EXPECT_THAT_(lost(m.foeTurn.foe, m.next.foe) >= 16 + 3 * heated, "the heated gems did not burst for 3");
     },
     nullptr, "level-multiplayer-time", "none", "none", NO_CAST, 2},
    // ---- Potions
    {"healing draught: heals 20", "emily", "sol", HEALING,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.after.caster.health == m.before.caster.health + 20, "no heal of 20"); },
     wounded},
    {"mana tonic: a quarter of every spell", "ki", "sol", MANA_TONIC,
     [](Probe& probe, const Moments& m, auto& failures) {
         for (std::size_t slot = 0; slot < 3; ++slot) {
             double size = 0;
             for (const ManaLevel& bar : probe.casterPlayer->spells()[slot]->mana()) size += bar.targetValue();
             EXPECT_THAT_(std::abs(m.after.caster.mana[slot] - m.before.caster.mana[slot] - 0.25 * size) < 1e-6, "not a quarter");
         }
     }},
    {"hourglass sand: 8 seconds", "ki", "sol", HOURGLASS,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(std::abs(m.after.turnTime - m.before.turnTime - 8) < 1e-6, "not 8 seconds"); }},
    {"hourglass sand in a moves duel: 1 move", "ki", "sol", HOURGLASS,
     [](Probe&, const Moments& m, auto& failures) { EXPECT_THAT_(m.after.movesLeft == m.before.movesLeft + 1, "not 1 move"); },
     nullptr, "level-multiplayer-moves"},
    // ---- Auras
    {"ward: the first hit gives a shield of 15 % of health", "sol", "knight", 0,
     [](Probe& probe, const Moments& m, auto& failures) {
         const double shield = 0.15 * probe.foePlayer->maxHealth();
         // Sol's bolts of a duel of moves (12) land on the shield the first of them raised, and
         // leave a little of it.
         EXPECT_THAT_(m.after.foe.health == m.before.foe.health, "the hit was not taken by the shield");
         EXPECT_THAT_(m.after.foe.shield > 0 && m.after.foe.shield < shield - 12, "not a shield of 15 %");
     },
     nullptr, "level-multiplayer-moves", "none", "aura-WardAura"},
    {"concentration: the first hit taken fills 75 % of every spell", "sol", "knight", 0,
     [](Probe& probe, const Moments& m, auto& failures) {
         EXPECT_THAT_(lost(m.before.foe, m.after.foe) > 0, "no hit");
         for (std::size_t slot = 0; slot < 3; ++slot) {
             double size = 0;
             for (const ManaLevel& bar : probe.foePlayer->spells()[slot]->mana()) size += bar.targetValue();
             const double gained = m.after.foe.mana[slot] - m.before.foe.mana[slot];
             EXPECT_THAT_(gained >= 0.75 * size - 1e-6 || m.after.foe.mana[slot] >= size - 1e-6, "not three quarters");
         }
     },
     nullptr, "level-multiplayer-time", "none", "aura-ConcentrationAura"},
};

TEST_F(ContentEffects, EverySpellPassivePotionAndAuraDoesWhatItsTextSays) {
    for (const EffectCase& row : CASES) {
        SCOPED_TRACE(row.name);
        Probe probe(*content, row.caster, row.foe, row.level, row.aura, row.foeAura);
        Moments m;
        m.built = probe.atBuild;
        ASSERT_TRUE(probe.untilTurnOf(probe.casterPlayer));
        if (row.prepare) row.prepare(probe);
        m.before = probe.moment();
        if (row.slot != NO_CAST) {
            ASSERT_LT(row.slot, probe.casterPlayer->spells().size());
            probe.cast(row.slot);
        }
        m.after = probe.moment();
        ASSERT_TRUE(probe.untilTurnOf(probe.foePlayer));
        if (row.foeSlot != NO_CAST) probe.castBy(probe.foePlayer, row.foeSlot);
        if (row.onFoeTurn) row.onFoeTurn(probe);
        m.foeTurn = probe.moment();
        ASSERT_TRUE(probe.untilTurnOf(probe.casterPlayer));
        if (row.nextSlot != NO_CAST) probe.cast(row.nextSlot);
        m.next = probe.moment();
        ASSERT_TRUE(probe.untilTurnOf(probe.foePlayer));
        m.foeTurnAgain = probe.moment();
        ASSERT_TRUE(probe.untilTurnOf(probe.casterPlayer));
        m.later = probe.moment();
        ASSERT_TRUE(probe.untilTurnOf(probe.foePlayer));
        probe.wait(2);
        m.foeThirdTurn = probe.moment();
        std::vector<std::string> failures;
        row.check(probe, m, failures);
        std::string text;
        for (const auto& failure : failures) text += "\n  " + failure;
        EXPECT_TRUE(failures.empty()) << text << "\n  cast: " << describe(m.before, m.after)
                                      << "\n  foe turn: " << describe(m.after, m.foeTurn)
                                      << "\n  next turn: " << describe(m.foeTurn, m.next)
                                      << "\n  foe turn again: " << describe(m.next, m.foeTurnAgain)
                                      << "\n  later: " << describe(m.foeTurnAgain, m.later)
                                      << "\n  foe's third turn: " << describe(m.later, m.foeThirdTurn) << [&] {
                                             std::string lines;
                                             for (const auto& line : probe.device().problems()) lines += "\n  log: " + line;
                                             return lines;
                                         }();
    }
}

// Spreading Grove and Bloom, cast in one turn of each duel: the tide gems the grove stagnates (and
// those it spreads to) heal Susurra by 1 each when broken in her turn and hurt her foe by 1 each in
// his, Bloom heals her 2 for every one of them, and none is left stagnant once her next turn comes.
struct GroveCase {
    const char* level;
    int stagnated;
    // Rooted's sting at the foe's turn start.
    double sting;
};

const GroveCase GROVE_CASES[] = {
    {"level-multiplayer-moves", 1, 2},
    {"level-multiplayer-time", 1, 5.5},
};

bool stagnant(const IBlock& gem) { return gem.hasProperty(BlockProperties::STAGNATE); }

// Stagnant gems on the board, and of them those that heal and those that hurt whoever breaks them.
struct Grove {
    int gems = 0, healing = 0, hurting = 0, tide = 0;
};

Grove groveOf(Probe& probe) {
    Grove grove;
    for (const NodePtr& cell : probe.device().minigame().engine()->engineSettings()->nodesList()) {
        const BlockPtr gem = cell ? cell->block() : nullptr;
        if (!gem || !stagnant(*gem)) continue;
        ++grove.gems;
        grove.healing += gem->hasProperty(BlockProperties::HEAL);
        grove.hurting += gem->hasProperty(BlockProperties::ADD_SELF_DAMAGE);
        grove.tide += Probe::typeOf(*gem) == "block-water";
    }
    return grove;
}

// Susurra casts Spreading Grove on her first turn; then the checks of the grove as cast.
struct GroveCast {
    std::unique_ptr<Probe> probe;
    Moment before, cast;
    Grove grown;
};

GroveCast castGrove(const BattleContent& content, const GroveCase& row) {
    GroveCast grove;
    grove.probe = std::make_unique<Probe>(content, "susurra", "sol", row.level);
    Probe& probe = *grove.probe;
    EXPECT_TRUE(probe.untilTurnOf(probe.casterPlayer));
    probe.casterPlayer->forceHealth(40);
    grove.before = probe.moment();
    probe.cast(1);
    grove.cast = probe.moment();
    grove.grown = groveOf(probe);
    // The stated tide gems and at least one the grove spread to, all healing, none hurting.
    EXPECT_GT(grove.grown.gems, row.stagnated) << "the grove did not spread";
    EXPECT_EQ(grove.grown.tide, grove.grown.gems) << "a stagnant gem that is not a tide gem";
    EXPECT_EQ(grove.grown.healing, grove.grown.gems);
    EXPECT_EQ(grove.grown.hurting, 0);
    EXPECT_EQ(grove.cast.board.marked(",NEARBY_MATCH"), 4);
    EXPECT_EQ(grove.cast.caster.abilities, grove.before.caster.abilities + 1);
    return grove;
}

TEST_F(ContentEffects, SpreadingGroveHealsSusurraInHerTurnAndBloomHealsTwoForEachStagnantGem) {
    for (const GroveCase& row : GROVE_CASES) {
        SCOPED_TRACE(row.level);
        GroveCast grove = castGrove(*content, row);
        Probe& probe = *grove.probe;
        // Bloom: 2 for each stagnant gem, and 1 for each its cascades break.
        probe.cast(2);
        const Grove left = groveOf(probe);
        const Moment bloomed = probe.moment();
        EXPECT_EQ(bloomed.caster.health - grove.cast.caster.health, 2 * grove.grown.gems + (grove.grown.gems - left.gems));
        // Her match of stagnant gems heals her 1 for each one it breaks.
        ASSERT_GT(left.gems, 0);
        ASSERT_TRUE(probe.swapMatchingWhere(stagnant));
        EXPECT_EQ(probe.moment().caster.health - bloomed.caster.health, left.gems - groveOf(probe).gems);
        EXPECT_LT(groveOf(probe).gems, left.gems);
        // Her next turn: the grove is gone, no gem left to hurt anyone.
        ASSERT_TRUE(probe.untilTurnOf(probe.foePlayer));
        ASSERT_TRUE(probe.untilTurnOf(probe.casterPlayer));
        EXPECT_EQ(groveOf(probe).gems, 0);
        EXPECT_EQ(probe.moment().board.marked(",ADD_SELF_DAMAGE"), 0);
        EXPECT_EQ(probe.moment().caster.abilities, grove.before.caster.abilities);
    }
}

TEST_F(ContentEffects, SpreadingGroveHurtsTheFoeInHisTurnAndEndsAtHerNext) {
    for (const GroveCase& row : GROVE_CASES) {
        SCOPED_TRACE(row.level);
        GroveCast grove = castGrove(*content, row);
        Probe& probe = *grove.probe;
        ASSERT_TRUE(probe.untilTurnOf(probe.foePlayer));
        const Grove harmful = groveOf(probe);
        EXPECT_EQ(harmful.gems, grove.grown.gems);
        EXPECT_EQ(harmful.hurting, harmful.gems);
        EXPECT_EQ(harmful.healing, 0);
        const Moment foeTurn = probe.moment();
        EXPECT_EQ(lost(grove.cast.foe, foeTurn.foe), row.sting);
        EXPECT_EQ(foeTurn.caster.abilities, grove.cast.caster.abilities) << "the grove did not last through his turn";
        // His match of stagnant gems hurts him 1 for each one it breaks.
        ASSERT_TRUE(probe.swapMatchingWhere(stagnant));
        const Grove broken = groveOf(probe);
        ASSERT_LT(broken.gems, harmful.gems);
        EXPECT_EQ(lost(foeTurn.foe, probe.moment().foe), harmful.gems - broken.gems);
        ASSERT_TRUE(probe.untilTurnOf(probe.casterPlayer));
        EXPECT_EQ(groveOf(probe).gems, 0);
        EXPECT_EQ(probe.moment().board.marked(",ADD_SELF_DAMAGE"), 0);
    }
}

// An aura that changes what a swap gives: the same battle is played with it and without it, the
// caster makes the same swap in its first turn and waits, and the two are compared.
struct AuraCase {
    const char* name;
    const char* hero;
    const char* aura;
    // The gem type the caster's swap matches.
    const char* gem;
    std::function<void(const Moment& withBefore, const Moment& with, const Moment& withoutBefore, const Moment& without,
                       std::vector<std::string>& failures)>
        check;
    // Seconds the caster then waits on its turn without touching the board.
    double idle = 0;
    const char* level = "level-multiplayer-time";
};

const AuraCase AURA_CASES[] = {
    {"fury: blade gems strike 1 harder", "knight", "aura-FuryAura", "block-swords",
     [](const Moment& wb, const Moment& w, const Moment& ob, const Moment& o, auto& failures) {
         const double with = lost(wb.foe, w.foe), without = lost(ob.foe, o.foe);
         EXPECT_THAT_(without > 0, "the blade match did not strike");
         EXPECT_THAT_(with >= without + 1, "the blades did not strike 1 harder");
     }},
    {"concentration: spells charge 10 % faster", "ki", "aura-ConcentrationAura", "block-void",
     [](const Moment& wb, const Moment& w, const Moment& ob, const Moment& o, auto& failures) {
         const double with = w.caster.totalMana() - wb.caster.totalMana();
         const double without = o.caster.totalMana() - ob.caster.totalMana();
         EXPECT_THAT_(without > 0, "the match charged nothing");
         EXPECT_THAT_(std::abs(with - 1.1 * without) < 1e-6, "not 10 % more charge");
     }},
    {"concentration: the board shows a good move when the player hesitates", "ki", "aura-ConcentrationAura", "block-void",
     [](const Moment&, const Moment& w, const Moment&, const Moment& o, auto& failures) {
         EXPECT_THAT_(w.hinted == 2, "no swap hinted after a pause");
         EXPECT_THAT_(o.hinted == 0, "a hint without the aura");
     },
     // The duel of moves: its turn outlasts the idle delay and a repeat.
     5, "level-multiplayer-moves"},
};

TEST_F(ContentEffects, AurasChangeWhatTheSameSwapGives) {
    for (const AuraCase& row : AURA_CASES) {
        SCOPED_TRACE(row.name);
        Moment before[2], after[2];
        for (int withAura = 0; withAura < 2; ++withAura) {
            Probe probe(*content, row.hero, "sol", row.level, withAura ? row.aura : "none");
            ASSERT_TRUE(probe.untilTurnOf(probe.casterPlayer));
            before[withAura] = probe.moment();
            ASSERT_TRUE(probe.swapMatching(row.gem)) << "no swap matches " << row.gem;
            probe.wait(row.idle);
            after[withAura] = probe.moment();
        }
        EXPECT_EQ(before[0].board.cells, before[1].board.cells) << "the aura changed the board the swap is made on";
        std::vector<std::string> failures;
        row.check(before[1], after[1], before[0], after[0], failures);
        std::string text;
        for (const auto& failure : failures) text += "\n  " + failure;
        EXPECT_TRUE(failures.empty()) << text << "\n  with: " << describe(before[1], after[1]) << "\n  without: "
                                      << describe(before[0], after[0]);
    }
}

}  // namespace
}  // namespace vortalis::runner
