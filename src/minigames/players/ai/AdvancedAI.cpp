#include "minigames/players/ai/AdvancedAI.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "controller/JugglerController.h"
#include "engine/core/Clock.h"
#include "engine/core/NumberText.h"
#include "engine/core/UnseededRandom.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/consts/UseTypeNames.h"
#include "minigames/match3/Match3Engine.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/utils/MoveOrderKeeper.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/players/Player.h"
#include "minigames/players/ai/PotionTiming.h"
#include "minigames/players/spells/Spell.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PotionBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "utils/VectorUtils.h"

namespace vortalis {

namespace {
// A target cell is being selected, or a pointer waits for this device's user to choose one.
bool cellBeingChosen() { return Spell::cellPointerBusy() || NodePointer::choicesAwaited() > 0; }

constexpr std::string_view AI_CLASS = "AI";
constexpr std::string_view ADD_MANA = "ADD_MANA";
constexpr std::string_view DESTROY_ACTION = "DESTROY_ACTION";
constexpr std::string_view NEGATIVE = "negative";
constexpr std::string_view BOARD = "board";

void logAi(std::string_view text) { Debug::logHtml(text, AI_CLASS, Debug::LOG_CHANNEL_AI, Debug::LOG_LEVEL_NORMAL); }

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A swap rule's specials, "a|b": every swap rule splits its parameter at every decision, and
// a rule naming more than two fits no swap, so a third part only needs counting.
struct RuleSpecials {
    std::string_view part[2];
    std::size_t count = 0;
    explicit RuleSpecials(std::string_view text) {
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('|', start);
            if (count < 2) part[count] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
            ++count;
            if (end == std::string_view::npos) return;
            start = end + 1;
        }
    }
    std::size_t size() const { return count; }
    const std::string_view* begin() const { return part; }
    const std::string_view* end() const { return part + std::min<std::size_t>(count, 2); }
    std::string_view operator[](std::size_t index) const { return part[index]; }
};

}  // namespace

double AdvancedAI::draw(const RandomSource& random) { return random ? random() : engine::UnseededRandom::next(); }

std::size_t AdvancedAI::pick(std::size_t count) const {
    const auto index = static_cast<std::size_t>(draw() * static_cast<double>(count));
    return std::min(index, count - 1);
}

const std::vector<std::string>& AdvancedAI::defaultPriorities() {
    static const std::vector<std::string> rules = {
        "SPELL:1.0",
        "SWAP:1.0:amplifier|amplifier",
        "SWAP:1.0:amplifier|ULTI",
        "SWAP:1.0:amplifier|powerBlock",
        "SWAP:1.0:powerBlock|powerBlock",
        "MATCH:1.0:powerBlock",
        "MATCH:1.0:4",
        "MATCH:1.0:CHARGE",
        "MATCH:1.0:BIG",
    };
    return rules;
}

const std::vector<std::string>& AdvancedAI::hardModePriorities() {
    static const std::vector<std::string> rules = {
        "MATCH:1.0:5",      "MATCH:1.0:4",      "SWAP:1.0:powerBlock|powerBlock", "MATCH:1.0:powerBlock",
        "MATCH:1.0:swords", "SPELL:1.0",        "SWAP:1.0:amplifier|powerBlock",  "SWAP:1.0:amplifier",
        "MATCH:1.0:CHARGE", "MATCH:1.0:BIG",
    };
    return rules;
}

AdvancedAI::Rule AdvancedAI::parseRule(std::string_view text) {
    Rule rule;
    rule.text = std::string(text);
    const auto parts = split(text, ':');
    rule.type = std::string(parts[0]);
    if (parts.size() > 1) {
        const double read = engine::NumberText::parseLeadingFloat(parts[1]);
        // A probability that is no number never skips its rule.
        rule.probability = std::isnan(read) ? std::numeric_limits<double>::infinity() : std::clamp(read, 0.0, 2.0);
    }
    if (parts.size() > 2) rule.param = std::string(parts[2]);
    return rule;
}

AdvancedAI::AdvancedAI(const std::shared_ptr<IGameEngine>& engine, BattleManager* battleManager, double moveDelay,
                       double moveDelayVariation, const std::optional<std::vector<std::string>>& priorities,
                       int difficulty)
    : _engine(engine),
      _battleManager(battleManager),
      _moveDelay(moveDelay),
      _moveDelayVariation(moveDelayVariation),
      _difficulty(difficulty),
      _movesBattle(BattleManager::MODE_MOVES_BASED) {
    const std::vector<std::string>* rules = priorities ? &*priorities : &defaultPriorities();
    if (BattleManager::MODE_AI_KOZAK) {
        _moveDelay = 0.1;
        _moveDelayVariation = 0;
        _difficulty = DEFAULT_DIFFICULTY;
        rules = &hardModePriorities();
    }
    _priorities.reserve(rules->size());
    for (const std::string& text : *rules) _priorities.push_back(parseRule(text));
}

AdvancedAI::AdvancedAI(const std::shared_ptr<IGameEngine>& engine, BattleManager* battleManager, double moveDelay,
                       double moveDelayVariation, const engine::Value& priorities, int difficulty)
    : AdvancedAI(engine, battleManager, moveDelay, moveDelayVariation, rulesOf(priorities), difficulty) {}

std::optional<std::vector<std::string>> AdvancedAI::rulesOf(const engine::Value& priorities) {
    auto list = priorities.arrayRef();
    if (!list) return std::nullopt;
    std::vector<std::string> rules;
    rules.reserve(list->entries.size());
    for (const engine::Value& entry : list->entries) rules.push_back(entry.toText());
    return rules;
}

AdvancedAI::~AdvancedAI() { cancelPendingCall(); }

bool AdvancedAI::hasPendingCall() const {
    auto call = _pendingCall.lock();
    return call && !call->isFinished();
}

AbilitiesController* AdvancedAI::abilities() const {
    if (MinigameManager* minigame = _battleManager ? _battleManager->currentInstance() : nullptr)
        return minigame->abilitiesController();
    auto engine = _engine.lock();
    IEngineSettings* settings = engine ? engine->engineSettings() : nullptr;
    return settings ? settings->abilitesController().get() : nullptr;
}

bool AdvancedAI::negativeBoardEffect() const {
    auto player = _player.lock();
    AbilitiesController* registry = abilities();
    if (!player || !registry) return false;
    for (const AbilityPtr& ability : registry->getActiveAbiliteisForPlayer(player.get())) {
        if (!ability) continue;
        const auto& type = ability->effectType();
        const auto& target = ability->effectTarget();
        if (type && *type == NEGATIVE && target && *target == BOARD) return true;
    }
    return false;
}

int AdvancedAI::effectiveDifficulty() const { return _difficulty - (negativeBoardEffect() ? 2 : 0); }

double AdvancedAI::probabilityModifier() const {
    const int level = effectiveDifficulty();
    return level < 0 ? 0.55 : level == 0 ? 0.42 : level == 1 ? 0.25 : level == 2 ? 0.12 : 0;
}

double AdvancedAI::delayFactor() const {
    const int level = effectiveDifficulty();
    return level < 0 ? 1.8 : level == 0 ? 1.5 : level == 1 ? 1.35 : level == 2 ? 1.2 : 1;
}

double AdvancedAI::nextMoveDelay() const {
    const double battleFactor = _movesBattle ? MOVES_BATTLE_DELAY_FACTOR : 1;
    const double spread = draw();
    return (_moveDelay * battleFactor + _moveDelayVariation * spread * battleFactor) * delayFactor();
}

std::vector<Swap> AdvancedAI::findAllAvailableSwaps(IGameEngine& engine) {
    std::vector<Swap> swaps;
    IEngineSettings* settings = engine.engineSettings();
    if (!settings || !settings->refillLogic()) return swaps;
    // A gem pairs with at most its neighbours that were not paired before it: about two each.
    if (settings->logicManager()) swaps.reserve(settings->logicManager()->blockList().size() * 2);
    // The engine lists a gem's pairs one after another: whether it may be swapped is asked once
    // for its run of pairs (the listing changes nothing a swap's answer reads).
    const IBlock* moved = nullptr;
    bool movedSwappable = false;
    settings->refillLogic()->visitAvailableSwaps([&](const BlockPtr& moving, const BlockPtr& partner) {
        if (moving.get() != moved) {
            moved = moving.get();
            movedSwappable = Match3Engine::swappable(*moving);
        }
        if (movedSwappable && Match3Engine::swappable(*partner)) swaps.emplace_back(moving, partner);
    });
    return swaps;
}

std::vector<SwapToMatch> AdvancedAI::findAllAvailableMatches(std::vector<Swap>& swaps, IGameEngine& engine,
                                                             const RandomSource& random) {
    VectorUtils::shuffleVector(swaps, [&random] { return draw(random); });
    return evaluateSwaps(swaps, engine);
}

std::vector<SwapToMatch> AdvancedAI::evaluateSwaps(const std::vector<Swap>& swaps, IGameEngine& engine) {
    std::vector<SwapToMatch> records;
    IEngineSettings* settings = engine.engineSettings();
    if (!settings || !settings->refillLogic()) return records;
    IRefillLogic& refill = *settings->refillLogic();
    const std::size_t evaluated = std::min<std::size_t>(swaps.size(), MAX_EVALUATED_SWAPS);
    std::vector<IRefillLogic::SwapPair> pairs;
    pairs.reserve(evaluated);
    for (std::size_t i = 0; i < evaluated; ++i) pairs.emplace_back(&swaps[i].swapPairA, &swaps[i].swapPairB);
    refill.visitGroupsAfterSwaps(pairs, [&records, &swaps](std::size_t pair, GroupList& groups) {
        std::erase_if(groups, [](const BlockList& group) { return group.empty(); });
        if (!groups.empty()) records.emplace_back(swaps[pair], std::move(groups));
    });
    return records;
}

std::vector<SwapToMatch>& AdvancedAI::MatchSearch::records() {
    if (_records) return *_records;
    {
        // The search runs on this device alone: its trial swaps must leave the gems' move order
        // as both devices have it.
        IEngineSettings* settings = _engine.engineSettings();
        const MoveOrderKeeper keeper(settings ? settings->logicManager().get() : nullptr);
        _records = evaluateSwaps(_swaps, _engine);
    }
    std::stable_sort(_records->begin(), _records->end(), [](const SwapToMatch& a, const SwapToMatch& b) {
        return SwapToMatch::compareByNumberOfBlocks(a, b) > 0;
    });
    return *_records;
}

std::vector<SwapToMatch>& AdvancedAI::MatchSearch::bySingleMatch() {
    std::vector<SwapToMatch>& sorted = records();
    if (_bySingleMatch) return sorted;
    // Later rules, and the fallback, see this order too.
    std::stable_sort(sorted.begin(), sorted.end(), [](const SwapToMatch& a, const SwapToMatch& b) {
        return SwapToMatch::compareByNumberOfBlocksInSingleMatch(a, b) > 0;
    });
    _bySingleMatch = true;
    return sorted;
}

const SwapToMatch* AdvancedAI::findNeededMana(const std::vector<SwapToMatch>& records, const Player& player) {
    std::vector<std::string_view> needed;
    for (std::string_view type : ManaNames::MANA_TYPES) {
        for (const SpellPtr& spell : player.spells()) {
            if (spell && spell->needsManaType(type)) {
                needed.push_back(type);
                break;
            }
        }
    }
    if (needed.empty()) return nullptr;
    const SwapToMatch* best = nullptr;
    double bestSum = 0;
    // What a gem record's mana parameter pays towards the needed types, read once a record:
    // the gems of a type share one, and most records' gems stand in many of the swaps.
    std::vector<std::pair<const BlockData*, double>> paid;
    const auto paidBy = [&](const BlockData* gemRecord) {
        for (const auto& [known, pays] : paid)
            if (known == gemRecord) return pays;
        double pays = 0;
        // A gem that pays several kinds of mana (a list) pays nothing that a needed type counts.
        // Read where the record holds it: a record read out of a shared record is a copy.
        const engine::Value* parameter = gemRecord ? gemRecord->blockPropertyParams.find(ADD_MANA) : nullptr;
        if (parameter && parameter->isObject()) {
            const auto type = parameter->get("type").toTextOrNull();
            if (type && std::find(needed.begin(), needed.end(), *type) != needed.end()) {
                const double value = parameter->get("value").toNumber();
                if (std::isfinite(value)) pays = std::trunc(value);
            }
        }
        paid.emplace_back(gemRecord, pays);
        return pays;
    };
    for (const SwapToMatch& record : records) {
        double sum = 0;
        for (const BlockPtr& gem : record.blocks())
            if (gem->hasProperty(ADD_MANA)) sum += paidBy(gem->blockData().get());
        if (sum > bestSum) {
            bestSum = sum;
            best = &record;
        }
    }
    return best;
}

void AdvancedAI::requestSolution() {
    if (hasPendingCall()) return;
    // A cell being chosen holds the turn: the choice comes first (a user cannot swap under the
    // pointer either). The settle after it asks again.
    if (cellBeingChosen()) return;
    auto engine = _engine.lock();
    auto player = _player.lock();
    if (!engine || !player || !engine->engineSettings()) return;
    const double startMs = engine::Clock::source().msSinceStart();

    std::vector<Swap> swaps = findAllAvailableSwaps(*engine);
    if (!_refusedSwaps.empty())
        std::erase_if(swaps, [this](const Swap& swap) {
            return std::any_of(_refusedSwaps.begin(), _refusedSwaps.end(),
                               [&swap](const RefusedSwap& refused) { return refused.matches(swap); });
        });
    VectorUtils::shuffleVector(swaps, [this] { return draw(); });
    MatchSearch matches(swaps, *engine);

    if (negativeBoardEffect() && draw() < MISS_MATCH_PROBABILITY) {
        logAi("AI miss match.");
        // The records are of the swaps' first order: they are searched before the miss shuffles.
        std::vector<SwapToMatch>& records = matches.records();
        if (auto miss = missSwap(swaps, records)) scheduleMove(*miss);
        return;
    }

    const double modifier = probabilityModifier();
    CarriedSpecials specials;
    for (const Rule& rule : _priorities) {
        if (draw() + modifier > rule.probability) continue;
        Decision decision = computeRule(rule, matches, swaps, specials, *player);
        if (!decision.found()) continue;
        const double elapsed = engine::Clock::source().msSinceStart() - startMs;
        logAi("AI solution type: " + rule.text + " time: " + engine::NumberText::format(elapsed));
        if (decision.spell) {
            scheduleCast(decision.spell);
        } else {
            scheduleMove(*decision.move);
        }
        return;
    }

    logAi("AI solution type: ANY");
    Decision decision = fallback(matches.records(), swaps);
    if (decision.move) scheduleMove(*decision.move);
}

AdvancedAI::Decision AdvancedAI::computeRule(const Rule& rule, MatchSearch& matches, const std::vector<Swap>& swaps,
                                             CarriedSpecials& specials, const Player& player) const {
    if (rule.type == MATCH) return computeMatch(rule, matches.bySingleMatch(), player);
    if (rule.type == SWAP) return computeSwap(rule, swaps, specials, player);
    if (rule.type == SPELL) return computeSpell(rule, player);
    return {};
}

AdvancedAI::Decision AdvancedAI::computeMatch(const Rule& rule, const std::vector<SwapToMatch>& records,
                                              const Player& player) const {
    if (records.empty()) return {};
    if (!rule.param) return {};
    const std::string& param = *rule.param;
    auto answer = [](const SwapToMatch* record) {
        Decision decision;
        if (record) decision.move = record->swap();
        return decision;
    };
    if (!param.empty() && std::isdigit(static_cast<unsigned char>(param.front()))) {
        const int size = engine::NumberText::parseLeadingInt(param);
        for (const SwapToMatch& record : records)
            if (record.numberOfBlocksInBiggestMatch() >= size) return answer(&record);
    } else if (param == BIG) {
        return answer(&records.front());
    } else if (param == SMALL) {
        return answer(&records.back());
    } else if (param == POWER_BLOCK) {
        for (const SwapToMatch& record : records)
            if (record.isSpecialMatch(DESTROY_ACTION)) return answer(&record);
        return {};
    } else if (param == CHARGE) {
        return answer(findNeededMana(records, player));
    } else if (param == DONT_CHARGE) {
        auto opponent = _opponent.lock();
        return opponent ? answer(findNeededMana(records, *opponent)) : Decision{};
    }
    for (const SwapToMatch& record : records)
        if (record.isType(param)) return answer(&record);
    return {};
}

void AdvancedAI::CarriedSpecials::readFrom(const std::vector<Swap>& swaps) {
    read = true;
    bySwap.clear();
    bySwap.reserve(swaps.size());
    present.clear();
    // Gems share their type's record until one writes to it, so a board holds a few records:
    // each record's special is read once, and the gems of that record view the same text (the
    // first reader's record, or the text its specials made and hold).
    records.clear();
    const auto specialOf = [this](const BlockPtr& gem, std::unique_ptr<std::string>& made) {
        std::optional<std::string_view> special;
        if (!gem) return special;
        const BlockData* record = gem->blockData().get();
        for (const auto& [known, itsSpecial] : records)
            if (known == record) return itsSpecial;
        special = Swap::specialOf(gem, made);
        records.emplace_back(record, special);
        if (special && !carried(*special)) present.push_back(*special);
        return special;
    };
    for (const Swap& swap : swaps) {
        Swap::Specials& specials = bySwap.emplace_back();
        specials.a = specialOf(swap.swapPairA, specials.madeA);
        specials.b = specialOf(swap.swapPairB, specials.madeB);
    }
}

bool AdvancedAI::CarriedSpecials::carried(std::string_view special) const {
    // Most gems carry no special and view the one text for that: its address tells it at once.
    return std::any_of(present.begin(), present.end(), [special](std::string_view known) {
        return (known.data() == special.data() && known.size() == special.size()) || known == special;
    });
}

AdvancedAI::Decision AdvancedAI::computeSwap(const Rule& rule, const std::vector<Swap>& swaps,
                                             CarriedSpecials& specials, const Player& player) const {
    if (!rule.param) return {};
    // Every swap rule asks of most swaps: each gem's special is read once a decision.
    if (!specials.read) specials.readFrom(swaps);
    const RuleSpecials parts(*rule.param);
    // Every special the rule names must be carried by some gem; most boards carry none of the
    // rarer ones. Such a rule finds nothing, but its shuffle's draws are taken all the same: a
    // shuffle takes one draw a swap, whatever they give, so the player's stream moves on as
    // the shuffle would move it.
    const bool possible = parts.size() <= 2 && std::all_of(parts.begin(), parts.end(), [&](std::string_view part) {
                              return part == AFFINITY || specials.carried(part);
                          });
    if (!possible) {
        for (std::size_t taken = 0; taken < swaps.size(); ++taken) draw();
        return {};
    }
    // The swaps are shuffled by reference: the same draws give the same order, without copying
    // every swap's pair of gems.
    std::vector<const Swap*> shuffled;
    shuffled.reserve(swaps.size());
    for (const Swap& swap : swaps) shuffled.push_back(&swap);
    VectorUtils::shuffleVector(shuffled, [this] { return draw(); });
    const std::vector<std::string>& elements = player.elements();
    const std::vector<std::string> affinity(elements.begin(), elements.begin() + std::min<std::size_t>(2, elements.size()));
    auto fits = [&](const Swap& swap) {
        const Swap::Specials& carried = specials.bySwap[static_cast<std::size_t>(&swap - swaps.data())];
        if (parts.size() == 1) return parts[0] == AFFINITY ? swap.hasType(affinity) : Swap::hasSpecial(carried, parts[0]);
        if (parts.size() != 2) return false;
        if (parts[0] == AFFINITY) return swap.isSpecialWithType(carried, parts[1], affinity);
        if (parts[1] == AFFINITY) return swap.isSpecialWithType(carried, parts[0], affinity);
        return Swap::isSpecialSwap(carried, parts[0], parts[1]);
    };
    for (const Swap* swap : shuffled) {
        if (fits(*swap)) {
            Decision decision;
            decision.move = *swap;
            return decision;
        }
    }
    return {};
}

AdvancedAI::Decision AdvancedAI::computeSpell(const Rule& rule, const Player& player) const {
    auto self = _player.lock();
    AbilitiesController* registry = abilities();
    for (const SpellPtr& spell : player.spells()) {
        if (!spell || !spell->isReady() || !spell->isUseful()) continue;
        if (registry && registry->checkBlock(spell->abilityUseType(), self)) continue;
        if (rule.param && spell->abilityUseType() != *rule.param) continue;
        if (spell->abilityUseType() == UseTypeNames::POTION && !potionHelpsNow(*spell, player)) continue;
        Decision decision;
        decision.spell = spell;
        return decision;
    }
    return {};
}

PotionTiming::Turn AdvancedAI::turnState() const {
    PotionTiming::Turn turn;
    turn.movesBattle = _movesBattle;
    if (!_battleManager) return turn;
    turn.movesLeft = _battleManager->moveUsed();
    // The turn's time as it stands: read at the turn's start, what the latest advance computed
    // would still be the previous turn's.
    if (IHud* hud = _battleManager->hud(); hud && hud->timer()) turn.timeLeft = hud->timer()->runningTimeLeft();
    return turn;
}

bool AdvancedAI::potionHelpsNow(const Spell& potion, const Player& player) const {
    ResourceManager* store = ResourceManager::instance();
    const auto description = store ? store->getResourceDescriptionByTypeId(potion.typeId()) : nullptr;
    // A potion whose data cannot be read is judged as any spell: by its readiness alone.
    if (!description || !description->potionBehavior()) return true;
    return PotionTiming::helpsNow(description->potionBehavior()->outcomeData(), player, turnState());
}

AdvancedAI::Decision AdvancedAI::fallback(const std::vector<SwapToMatch>& records, const std::vector<Swap>& swaps) const {
    Decision decision;
    if (!records.empty()) {
        decision.move = records[pick(records.size())].swap();
        return decision;
    }
    std::vector<const Swap*> specials;
    for (const Swap& swap : swaps)
        if (Swap::swapIsAMoveFilter(swap)) specials.push_back(&swap);
    if (!specials.empty()) decision.move = *specials[pick(specials.size())];
    return decision;
}

std::optional<Swap> AdvancedAI::missSwap(std::vector<Swap>& swaps, const std::vector<SwapToMatch>& records) const {
    VectorUtils::shuffleVector(swaps, [this] { return draw(); });
    for (const Swap& swap : swaps) {
        const bool evaluated = std::any_of(records.begin(), records.end(),
                                           [&](const SwapToMatch& record) { return record.swap().sameGems(swap); });
        if (!evaluated) return swap;
    }
    return std::nullopt;
}

void AdvancedAI::scheduleMove(const Swap& swap) {
    auto clock = JugglerController::instance().gameplay();
    if (!clock) return;
    const double delay = nextMoveDelay();
    std::weak_ptr<AdvancedAI> self = weak_from_this();
    _pendingCall = clock->delayCall(
        [self, swap] {
            if (auto ai = self.lock()) ai->applyMove(swap);
        },
        delay);
}

void AdvancedAI::scheduleCast(const std::shared_ptr<Spell>& spell) {
    auto clock = JugglerController::instance().gameplay();
    if (!clock) return;
    std::weak_ptr<Spell> target = spell;
    std::weak_ptr<AdvancedAI> self = weak_from_this();
    _pendingCall = clock->delayCall(
        [self, target] {
            if (auto ai = self.lock()) ai->castSpell(target);
        },
        CAST_DELAY);
}

bool AdvancedAI::boardStillFree() const {
    // Whatever started during the delay (a cell pointer, a shuffle, a tick's cascade) makes the
    // planned move stale; the settle that follows asks for a new one.
    const auto player = _player.lock();
    MinigameManager* minigame = player ? player->minigame() : nullptr;
    return !cellBeingChosen() && (!minigame || !minigame->anyActionsInProgress());
}

void AdvancedAI::applyMove(const Swap& swap) {
    _pendingCall.reset();
    if (!boardStillFree()) return;
    logAi("AI applyMove");
    auto engine = _engine.lock();
    if (!engine || !engine->eventDispatcher()) return;
    // The pair is taken as it stands now, before the request moves it.
    const RefusedSwap attempt{swap.swapPairA, swap.swapPairB, swap.swapPairA ? swap.swapPairA->parentNode() : nullptr,
                              swap.swapPairB ? swap.swapPairB->parentNode() : nullptr};
    if (!swap.swapPairA || !swap.swapPairB || !Match3Engine::swappable(*swap.swapPairA) ||
        !Match3Engine::swappable(*swap.swapPairB)) {
        // The board changed during the delay in a way the engine will not take: another move.
        _refusedSwaps.push_back(attempt);
        logAi("AI swap no longer taken; asking again");
        requestSolution();
        return;
    }
    // Whatever else the engine refuses ends within the request itself ("swapCompleteNoMatch"
    // before it returns); a taken swap ends when its animation has.
    // Held through the request: the battle may end, and clean the engine, before it returns.
    const std::shared_ptr<engine::EventDispatcher> events = engine->eventDispatcher();
    bool refused = false;
    const auto listener =
        events->addEventListener(Match3LogicEvent::SWAP_COMPLETE_NO_MATCH, [&refused] { refused = true; });
    Match3LogicEvent request(Match3LogicEvent::SWAP_BLOCKS);
    request.addParameter(ParameterNames::BLOCKS_TO_SWAP, std::make_shared<BlockList>(BlockList{swap.swapPairA, swap.swapPairB}));
    events->dispatchEvent(request);
    events->removeEventListener(listener);
    if (!refused) {
        _refusedSwaps.clear();
        return;
    }
    // The settle the refusal reported may have asked for a move already, with this pair still
    // among the candidates: that one is refused too, and the next no longer proposes it.
    _refusedSwaps.push_back(attempt);
    logAi("AI swap refused; not proposed again until the board moves on");
}

bool AdvancedAI::RefusedSwap::matches(const Swap& swap) const {
    const auto gemA = a.lock(), gemB = b.lock();
    if (!gemA || !gemB || !swap.swapPairA || !swap.swapPairB) return false;
    const bool same = (gemA == swap.swapPairA && gemB == swap.swapPairB) || (gemA == swap.swapPairB && gemB == swap.swapPairA);
    return same && gemA->parentNode() == cellA && gemB->parentNode() == cellB;
}

void AdvancedAI::castSpell(const std::weak_ptr<Spell>& target) {
    _pendingCall.reset();
    if (!boardStillFree()) return;
    logAi("AI castSpell");
    auto player = _player.lock();
    auto spell = target.lock();
    if (player && spell) player->castSpell(spell, true);
}

void AdvancedAI::cancelPendingCall() {
    if (auto call = _pendingCall.lock()) call->cancel();
    _pendingCall.reset();
}

void AdvancedAI::disable() {
    cancelPendingCall();
    _refusedSwaps.clear();
}

void AdvancedAI::clean() {
    cancelPendingCall();
    _engine.reset();
    _battleManager = nullptr;
}

}  // namespace vortalis
