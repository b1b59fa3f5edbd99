/*
 * Runs the board's cycle of swap, match, destroy and refill, with finished animations driving each
 * next step. swapBlocks changes the model at once and waits for its animation batch;
 * onSwapAnimationComplete then announces the matched groups for destruction or swaps the pair
 * back. destroyBlocks takes gems out of the model while their cells stay locked, and
 * onBlockComplete opens each cell and starts one refill after the last gem. A listener may call
 * clean in the middle of an event, so the longer methods work on their own handles to the settings
 * and the dispatcher.
 */
#include "minigames/match3/Match3Engine.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/EngineEventDispatcher.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IDestroyBlocksObserver.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/interfaces/ISwapBlocksObserver.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

// Keys of the engine's own registrations.
constexpr std::uintptr_t FILL_LISTENER = 1;
// Two keys, so that ending one kind of validation leaves the listener of the other in place.
constexpr std::uintptr_t FORWARD_VALIDATION = 2;
constexpr std::uintptr_t RETURN_VALIDATION = 3;
constexpr std::uintptr_t BLOCK_COMPLETE = 4;
constexpr std::uintptr_t PAUSE_LISTENER = 5;
constexpr std::uintptr_t RESUME_LISTENER = 6;

// A gem on its way back needs only a cell and no STATIC property; a forward swap must also pass
// swappable, with its lock and selection tests.
bool refuses(const BlockPtr& block, bool returnToPreviousPosition) {
    if (!block || !block->parentNode() || block->hasProperty(BlockProperties::STATIC)) return true;
    if (returnToPreviousPosition) return false;
    return !Match3Engine::swappable(*block);
}

// A pair of power gems, or any pair with an amplifier, is a special swap and so a move.
bool isSpecialSwap(const BlockPtr& a, const BlockPtr& b) {
    // A parameter that is not a string reads as an empty action name.
    const auto action = [](const BlockPtr& block) {
        const engine::Value value = block->getPropertyParam(BlockProperties::SWAP_ACTION);
        return value.isString() ? value.string() : std::string();
    };
    const std::string first = action(a);
    const std::string second = action(b);
    if (first == BlockProperties::ACTION_POWER_BLOCK && second == BlockProperties::ACTION_POWER_BLOCK) return true;
    return first == BlockProperties::ACTION_AMPLIFIER || second == BlockProperties::ACTION_AMPLIFIER;
}

}  // namespace

// A null bus falls back to the global dispatcher at once. A null clock stays null, and
// replaceBlock looks up the gameplay clock when it needs one.
Match3Engine::Match3Engine(std::shared_ptr<engine::Juggler> clock, engine::EventDispatcher* globalBus)
    : _dispatcher(std::make_shared<EngineEventDispatcher>()),
      _clock(std::move(clock)),
      _bus(globalBus ? globalBus : &CustomEventDispatcher::instance()) {}

// The gems' listeners capture this engine, and a gem can outlive it through other handles, so they
// are taken off first.
Match3Engine::~Match3Engine() { stopListeningToDestroyedBlocks(); }

void Match3Engine::setEngineSettings(std::shared_ptr<IEngineSettings> settings) {
    // Null is accepted and leaves the engine idle, since the board operations return early without
    // settings.
    _settings = std::move(settings);
    if (_settings) _settings->setEngine(this);
}

void Match3Engine::dispatch(std::string_view type) {
    // The local handle keeps the dispatcher alive when a listener calls clean, which resets the
    // member. After clean the event is dropped.
    if (auto events = _dispatcher) events->dispatchEventWith(type);
}

void Match3Engine::init() {
    if (!_settings) return;
    if (_settings->displayManager()) _settings->displayManager()->init();
    if (_settings->userActionController()) _settings->userActionController()->init();
    // Heard and deliberately ignored: while a battle is paused its gameplay clock stands
    // still, which holds every board animation without the engine's help.
    _dispatcher->addEventListener(Match3LogicEvent::PAUSE_GAMEPLAY, engine::ListenerKey(this, PAUSE_LISTENER), [] {});
    _dispatcher->addEventListener(Match3LogicEvent::RESUME_GAMEPLAY, engine::ListenerKey(this, RESUME_LISTENER), [] {});
}

void Match3Engine::fillBoard() {
    if (!_settings || !_settings->refillLogic()) return;
    // Registered before the fill: the board instance's own listener for this event comes later
    // and must hear "refillAnimationComplete" after this one.
    _dispatcher->addEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE, engine::ListenerKey(this, FILL_LISTENER),
                                  [this] {
                                      // Removed before the event goes out, so that a later
                                      // cascade's refill is not reported as a board fill, and a
                                      // fill started by a listener keeps its own registration.
                                      _dispatcher->removeEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE,
                                                                       engine::ListenerKey(this, FILL_LISTENER));
                                      dispatch(Match3LogicEvent::BOARD_FILL_COMPLETE);
                                  });
    _settings->refillLogic()->initFill();
}

// ---- Swap ----------------------------------------------------------------------------------

bool Match3Engine::swappable(const IBlock& block) {
    // A gem taken off the board has no cell and is never swappable; the lock is read through the
    // cell, so this test comes first.
    const Node* cell = block.parentNode();
    // The property by its bit: the computer asks this of both gems of every candidate swap.
    return cell && !cell->locked() && block.selectable() && (block.propertyMask() & BlockPropertyBits::STATIC) == 0;
}

void Match3Engine::swapBlocks(const BlockList& blocksToSwap, bool returnToPreviousPosition, bool checkMatch, double) {
    if (!_settings) return;
    for (const auto& block : blocksToSwap) {
        // One refused gem stops the whole swap before a listener, an animation or a cell is
        // touched. The events tell listeners that the attempt is over.
        if (!refuses(block, returnToPreviousPosition)) continue;
        if (!returnToPreviousPosition) dispatch(Match3LogicEvent::NO_MATCH_AFTER_SWAP);
        dispatch(Match3LogicEvent::NO_MATCH_AFTER_SWAP);
        dispatch(Match3LogicEvent::SWAP_COMPLETE_NO_MATCH);
        return;
    }
    // An empty list ends without any event; going on would leave a listener waiting for a swap
    // that holds no gem.
    if (blocksToSwap.empty()) return;

    // A swap with checkMatch false also runs as Return: groups are still looked for after it, but
    // a fruitless one is not swapped back.
    const bool forward = !returnToPreviousPosition && checkMatch;
    const Validation kind = forward ? Validation::Forward : Validation::Return;
    if (forward) {
        _bus->dispatchEventWith(Match3LogicEvent::RESET_HINT);
        TutorialEvent started(SWAP_START);
        _dispatcher->dispatchEvent(started);
    } else {
        dispatch(Match3LogicEvent::SWAP_RETURNING_NO_MATCH);
    }
    // Registered before startBatch, so that the end of the batch cannot pass unheard.
    _dispatcher->addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE,
                                  engine::ListenerKey(this, forward ? FORWARD_VALIDATION : RETURN_VALIDATION),
                                  [this, kind](engine::Event& event) { onSwapAnimationComplete(event, kind); });

    AnimationController* animations = _settings->animationController().get();
    if (animations) {
        // The gems move in a ring: of A, B and C, A goes to B's cell, B to C's and C to A's, while
        // a pair trades places. The positions are read before the model's swap below gives the
        // gems their new cells.
        for (std::size_t i = 0; i < blocksToSwap.size(); ++i) {
            const BlockPtr& destination = blocksToSwap[(i + 1) % blocksToSwap.size()];
            // Every swap takes the registered swap animation's time; a requested time is not used.
            animations->swapAnimation(blocksToSwap[i], destination->parentNode()->position());
        }
    }
    // Stays disabled until onSwapAnimationComplete enables it again.
    if (_settings->displayManager()) _settings->displayManager()->disableDisplay();
    if (_settings->logicManager())
        for (const auto& block : _settings->logicManager()->blockList())
            if (block) block->unSelect();
    if (animations) animations->startBatch();
    // Lets the validation tell this swap's batch from others that end meanwhile; 0 means no number
    // is known, and then the end of any batch counts.
    _swapBatch = animations ? animations->runningBatch(AnimationID::SWAP_ANIMATION) : 0;
    // The model changes at once; only the pictures take the swap's time.
    if (_settings->logicManager()) _settings->logicManager()->swapBlocks(blocksToSwap);
}

void Match3Engine::onSwapAnimationComplete(engine::Event& event, Validation kind) {
    // The end of another batch leaves the listener in place. With _swapBatch at 7, the end of
    // batch 6 returns here and the end of batch 7 goes on to the validation.
    if (_swapBatch != 0 && _settings && _settings->animationController() &&
        _settings->animationController()->endingBatch() != _swapBatch)
        return;
    // Taken off before the validation, which may itself start a swap: this listener must not hear
    // that swap's batch, nor may this removal hit a listener the new swap has added.
    _dispatcher->removeEventListener(
        AnimationEvent::ANIMATION_BATCH_COMPLETE,
        engine::ListenerKey(this, kind == Validation::Forward ? FORWARD_VALIDATION : RETURN_VALIDATION));
    if (!_settings) return;
    // Held for the whole validation: listeners may clean the board on the way.
    const auto settings = _settings;
    // clean resets the member, so the later events go out through this handle.
    const auto dispatcher = _dispatcher;

    BlockList swapped;
    swapped.reserve(2);
    // The gems come from the batch's animation targets, in the batch's order; a target that is not
    // a gem is passed over. Another kind of event leaves the list empty.
    if (auto* batch = dynamic_cast<AnimationEvent*>(&event)) {
        for (const auto& animation : batch->animations())
            if (auto block = std::dynamic_pointer_cast<IBlock>(animation->target())) swapped.push_back(std::move(block));
    }

    if (settings->displayManager()) settings->displayManager()->enableDisplay();
    // Must happen before the groups are announced, because destroyBlocks throws out a whole group
    // when one of its cells is locked.
    for (const auto& block : swapped)
        if (Node* cell = block->parentNode()) cell->setLocked(false);

    ILogicManager* logic = settings->logicManager().get();
    auto groups = std::make_shared<GroupList>(logic ? logic->retrieveGroups(settings->minimumGroupSize()) : GroupList{});
    // Written before the observers and the match events run, so that all of them can read the
    // directions from the gems.
    setSwapDirections(*groups, swapped);

    bool taken = false;
    // The first observer to claim the swap ends the loop, so the list's order decides. A claimed
    // swap skips both the swap back and the match events, even when the pair has formed a group.
    for (const auto& observer : settings->swapObserversList()) {
        if (observer && observer->checkSwap(swapped)) {
            taken = true;
            break;
        }
    }
    if (taken) {
        dispatch(Match3LogicEvent::OBSERVERS_UPDATE);
        // Searched afresh, since the observers and the listeners of the update may have changed
        // the board after `groups` was listed.
        if (logic && settings->refillLogic() && !logic->retrieveGroups(settings->minimumGroupSize(), true).empty())
            settings->refillLogic()->findGroupsAfterRefill();
    } else if (groups->empty()) {
        dispatch(Match3LogicEvent::NO_MATCH_AFTER_SWAP);
        // Only a forward swap is reversed. The reversal runs as Return, so when it too finds no
        // group it ends there instead of sending the pair to and fro without end.
        if (kind == Validation::Forward) swapBlocks(swapped, true);
    } else {
        // Goes out before the destroy event, so its listeners see the pair before the destruction
        // is asked for.
        Match3LogicEvent matched(Match3LogicEvent::BLOCKS_MATCH_AFTER_SWAP);
        // Nothing below reads the pair again: the event takes it.
        matched.addParameter(ParameterNames::BLOCKS_TO_SWAP, std::make_shared<BlockList>(std::move(swapped)));
        dispatcher->dispatchEvent(matched);
        Match3LogicEvent destroy(Match3LogicEvent::BLOCKS_TO_DESTROY);
        destroy.addParameter(ParameterNames::BLOCKS_TO_DESTROY, groups);
        destroy.addParameter(ParameterNames::DESTROYED_BY_MATCH, true);
        dispatcher->dispatchEvent(destroy);
    }

    // Reached whatever the outcome. After a fruitless forward swap the swap back has only just
    // started, and its own completion event follows when its batch ends.
    if (kind == Validation::Forward) {
        TutorialEvent completed(SWAP_COMPLETE);
        dispatcher->dispatchEvent(completed);
    } else {
        dispatcher->dispatchEventWith(Match3LogicEvent::SWAP_COMPLETE_NO_MATCH);
    }
}

void Match3Engine::setSwapDirections(const GroupList& groups, const BlockList& swapped) {
    if (swapped.size() < 2) return;
    // The model has swapped already, so each gem's cell is its new one and the other gem's cell is
    // where it came from. If the first gem went from (0, 0) to (64, 0), the difference is (64, 0),
    // its unit (1, 0) and the opposite (-1, 0).
    const Node* firstCell = swapped[0]->parentNode();
    const Node* secondCell = swapped[1]->parentNode();
    if (!firstCell || !secondCell) return;
    // The way the group's own swapped gem moved; a group that holds neither swapped gem takes
    // the way the second one moved.
    const engine::Point firstMoved = firstCell->position() - secondCell->position();
    const double length = firstMoved.length();
    // Two cells at one position have no direction and would divide by zero; the negated test stops
    // a NaN length as well.
    if (!(length > 0)) return;
    const engine::Point unit = firstMoved * (1 / length);
    const engine::Point opposite = unit * -1;
    for (const auto& group : groups) {
        const bool holdsFirst = std::find(group.begin(), group.end(), swapped[0]) != group.end();
        for (const auto& block : group) block->setSwapDirection(holdsFirst ? unit : opposite);
    }
}

// ---- Destruction ---------------------------------------------------------------------------

void Match3Engine::destroyBlocks(GroupList& blocks, bool destroyByMatch) {
    // The caller's list is edited in place: it ends up with the observers' extra gems added and
    // the refused groups and armoured gems taken out.
    if (!_settings) return;
    const auto settings = _settings;
    // Each observer gets the list as the one before it left it. The extra gems join before the
    // checks below, so they are held to the same rules.
    for (const auto& observer : settings->destroyObservers())
        if (observer) blocks = observer->concatExtraBlocks(std::move(blocks), destroyByMatch);

    // Walked backwards, so that erasing does not shift the indices still to come. One null, locked
    // or indestructible gem drops its whole group. The lock test also keeps out a gem already
    // being destroyed, whose cell stays locked until it completes.
    for (std::size_t i = blocks.size(); i-- > 0;) {
        const BlockList& group = blocks[i];
        const bool bad = std::any_of(group.begin(), group.end(), [](const BlockPtr& block) {
            const Node* cell = block ? block->parentNode() : nullptr;
            return !block || (cell && cell->locked()) || !block->destroyable();
        });
        if (bad) blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (auto& group : blocks) {
        for (std::size_t i = group.size(); i-- > 0;) {
            const BlockPtr& block = group[i];
            // Armour above 1 absorbs the hit: level 3 becomes 2 and the gem leaves the group,
            // while level 1 or 0 is destroyed. A gem in two groups is hit once for each, so level
            // 2 falls to 1 in the first and is destroyed through the second.
            if (block->armorLevel() <= 1) continue;
            block->setArmorLevel(block->armorLevel() - 1);
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    auto joined = std::make_shared<BlockList>();
    std::size_t total = 0;
    for (const auto& group : blocks) total += group.size();
    joined->reserve(total);
    for (const auto& group : blocks) joined->insert(joined->end(), group.begin(), group.end());
    // A copy taken after the filtering, so later changes to the caller's list do not reach the
    // listeners.
    auto groups = std::make_shared<GroupList>(blocks);
    // Counts entries, not distinct gems: groups of 3 and 4 that share one gem give 7.
    const double count = static_cast<double>(joined->size());

    const auto describe = [&](Match3LogicEvent& event) {
        event.addParameter(ParameterNames::DESTROYED_BLOCK_COUNT, count);
        event.addParameter(ParameterNames::DESTROYED_BLOCKS, joined);
        event.addParameter(ParameterNames::DESTROYED_BLOCK_GROUPS, groups);
        event.addParameter(ParameterNames::DESTROYED_BY_MATCH, destroyByMatch);
    };
    const auto dispatcher = _dispatcher;
    // Sent while the gems still hold their cells and stand in the gem list; BLOCK_GROUPS_DESTROYED
    // follows once they have left both.
    Match3LogicEvent destroying(Match3LogicEvent::DESTROYING_BLOCKS);
    describe(destroying);
    dispatcher->dispatchEvent(destroying);

    // With nothing left to destroy the closing event still goes out, so that a listener waiting
    // for it is released. It carries neither the groups nor the match flag, and no refill follows
    // from here.
    if (joined->empty()) {
        Match3LogicEvent none(Match3LogicEvent::BLOCK_GROUPS_DESTROYED);
        none.addParameter(ParameterNames::DESTROYED_BLOCK_COUNT, 0.0);
        none.addParameter(ParameterNames::DESTROYED_BLOCKS, std::make_shared<BlockList>());
        dispatcher->dispatchEvent(none);
        return;
    }

    ILogicManager* logic = settings->logicManager().get();
    for (const auto& block : *joined) {
        block->addEventListener(IBlock::COMPLETE, engine::ListenerKey(this, BLOCK_COMPLETE),
                                [this](engine::Event& event) { onBlockComplete(event); });
        // Entered before destroying() runs, because onBlockComplete ignores a gem it does not find
        // here. A gem listed twice gets one entry: a second would never be removed, and the refill
        // waits for an empty set.
        if (std::find(_destroySet.begin(), _destroySet.end(), block) == _destroySet.end()) _destroySet.push_back(block);
        block->destroying();
        if (Node* cell = block->parentNode()) {
            // Keeps swaps and further destructions off the cell until onBlockComplete opens it.
            // The gem keeps its parentNode, through which that happens.
            cell->setLocked(true);
            // The cell is emptied only while it still holds this gem, so another gem placed there
            // meanwhile stays.
            if (cell->block() == block) cell->setBlock(nullptr);
        }
        if (logic) {
            // Every entry of the gem, the others in their order: each taken out by handing it to
            // the back, which swaps handles instead of moving the list's tail over it.
            auto& list = logic->blockList();
            for (auto at = std::find(list.begin(), list.end(), block); at != list.end();
                 at = std::find(at, list.end(), block)) {
                // With A, X, B, C and X destroyed, the rotation gives A, B, C, X and the last
                // entry is dropped; the search goes on from B.
                std::rotate(at, at + 1, list.end());
                list.pop_back();
            }
        }
    }

    Match3LogicEvent destroyed(Match3LogicEvent::BLOCK_GROUPS_DESTROYED);
    describe(destroyed);
    dispatcher->dispatchEvent(destroyed);
}

void Match3Engine::onBlockComplete(engine::Event& event) {
    auto found = std::find_if(_destroySet.begin(), _destroySet.end(),
                              [&](const BlockPtr& block) { return block.get() == event.target(); });
    if (found == _destroySet.end()) return;
    // A handle of its own, since the set's entry is erased below while the gem is still in use.
    const BlockPtr block = *found;
    if (Node* cell = block->parentNode()) cell->setLocked(false);
    // Taken off before the gem returns to the pool, where the same object may come back as another
    // gem.
    block->removeEventListener(IBlock::COMPLETE, engine::ListenerKey(this, BLOCK_COMPLETE));
    // When destructions of 3 and 4 different gems overlap, the first six completions leave entries
    // here and only the seventh starts the refill.
    _destroySet.erase(found);
    if (!_settings) return;
    const auto settings = _settings;
    if (settings->blockFactory()) settings->blockFactory()->returnBlockToPool(block);
    if (settings->displayManager()) settings->displayManager()->removeBlock(block);
    // One refill after the last gem of every overlapping destruction.
    if (_destroySet.empty() && settings->refillLogic()) settings->refillLogic()->propagateAndRefill();
}

// Gems still playing their destruction then finish unheard: this engine neither returns them to
// the pool nor refills after them.
void Match3Engine::stopListeningToDestroyedBlocks() {
    for (const auto& block : _destroySet)
        block->removeEventListener(IBlock::COMPLETE, engine::ListenerKey(this, BLOCK_COMPLETE));
    _destroySet.clear();
}

// ---- Settling ------------------------------------------------------------------------------

bool Match3Engine::validateAfterLastAnimation() {
    // Returns true only for a full board with no group and a move left. Every other case with a
    // refill logic starts the next step or announces it, so this is not a plain question;
    // boardFullNoGroups asks about fullness and groups without starting anything.
    if (!_settings) return false;
    if (!_settings->refillLogic()) return false;
    IRefillLogic& refill = *_settings->refillLogic();
    if (!_settings->logicManager() || !refill.checkIfBoardIsFull()) {
        refill.findGroupsAfterRefill();
        return false;
    }
    // Listed whole: a settled board lists nothing either way, and the groups of one that has
    // some are those the cascade destroys next (listed a second time before).
    GroupList groups = _settings->logicManager()->retrieveGroups(_settings->minimumGroupSize());
    if (!groups.empty()) {
        refill.findGroupsAfterRefill(std::move(groups));
        return false;
    }
    if (!hasAvailableMoves()) {
        dispatch(Match3LogicEvent::NO_SOLUTION);
        return false;
    }
    return true;
}

bool Match3Engine::boardFullNoGroups() {
    if (!_settings || !_settings->refillLogic() || !_settings->logicManager()) return false;
    return _settings->refillLogic()->checkIfBoardIsFull() &&
           _settings->logicManager()->retrieveGroups(_settings->minimumGroupSize(), true).empty();
}

bool Match3Engine::hasAvailableMoves() {
    if (!_settings || !_settings->refillLogic() || !_settings->logicManager()) return false;
    IRefillLogic& refill = *_settings->refillLogic();
    // Any swap found by this search settles the answer; the special pairs matter only when there
    // is none.
    if (!refill.validate(_settings->logicManager()->blockList(), _settings->minimumGroupSize()).empty()) return true;
    // Asked after every settle, mostly of a board with no group to make: walk the pairs rather
    // than list them.
    bool special = false;
    // The callback has no way to stop the walk, so once a special pair is found the flag spares
    // the remaining pairs their property reads.
    refill.visitAvailableSwaps([&special](const BlockPtr& moving, const BlockPtr& partner) {
        if (!special && isSpecialSwap(moving, partner)) special = true;
    });
    return special;
}

BlockPtr Match3Engine::findLatesMoved(const BlockList& group) const {
    BlockPtr latest;
    for (const auto& block : group) {
        if (!block) continue;
        // The highest order wins and a tie keeps the earlier gem: of orders 4, 9 and 9 the second
        // is returned. An empty group, or one of nulls, gives nullptr.
        if (!latest || block->order() > latest->order()) latest = block;
    }
    return latest;
}

// ---- Replacement ---------------------------------------------------------------------------

BlockPtr Match3Engine::replaceBlock(const BlockPtr& toReplace, const std::string& newBlock,
                                    const std::vector<std::string>*, bool copyType, bool makeActive) {
    if (!_settings || !_settings->blockFactory() || !toReplace) return nullptr;
    // Throws for an unknown type before anything on the board changes.
    BlockPtr block = _settings->blockFactory()->generateBlock(newBlock);
    // The new gem takes a copy: a record shared with the replaced gem would carry a property
    // change on one gem to the other.
    if (copyType && toReplace->blockData()) block->changeType(BlockDataFactory::copyBlockData(*toReplace->blockData()));

    Node* cell = toReplace->parentNode();
    if (cell) {
        block->setParentNode(cell);
        cell->setBlock(block);
        // The old gem's cell may have been locked, and swappable would then refuse the new one.
        cell->setLocked(false);
        block->setGeneratorId(static_cast<int>(cell->id()));
        block->setCoordinates(cell->position());
    }
    if (_settings->logicManager()) {
        // The replaced gem leaves the list the searches walk: it has no cell any more, and once
        // its caller hands it back to the pool the same object may come back as another gem. The
        // new one goes to the end, where the gem lists have always put it: the searches' order,
        // which seeded battles follow on both devices, stays as it was.
        BlockList& gems = _settings->logicManager()->blockList();
        gems.erase(std::remove(gems.begin(), gems.end(), toReplace), gems.end());
        gems.push_back(block);
    }

    // Starts invisible and fades in on the constructor's clock, or else on the gameplay clock;
    // with neither, alpha is set to 1 at once so that the gem does not stay unseen.
    block->setAlpha(0);
    if (_settings->displayManager()) _settings->displayManager()->displayBlock(block);
    const std::shared_ptr<engine::Juggler>& clock = _clock ? _clock : JugglerController::instance().gameplay();
    if (clock) clock->tween(block, REPLACE_FADE_TIME, {{engine::TweenProperties::ALPHA, 1}});
    else block->setAlpha(1);
    if (makeActive && _settings->userActionController()) _settings->userActionController()->makeClickable({block});

    // Cut last, after the cell has passed to the new gem. The old gem is neither pooled nor taken
    // off the display here; that is left to the caller.
    toReplace->setParentNode(nullptr);
    return block;
}

// ---- Lifetime ------------------------------------------------------------------------------

void Match3Engine::clean() {
    // Comes first, so that a gem completing during the rest of the cleanup no longer reaches
    // onBlockComplete.
    stopListeningToDestroyedBlocks();
    if (_settings) {
        // The member is emptied before the settings are cleaned, so a call back into the engine
        // finds none and returns early, and a second clean passes this block by.
        const auto settings = std::move(_settings);
        _settings.reset();
        settings->clean();
    }
    // The dispatcher outlasts the cleaning of the settings. A method still running with its own
    // handle can go on sending, but the listeners are gone.
    if (_dispatcher) _dispatcher->removeEventListeners();
    _dispatcher.reset();
}

}  // namespace vortalis
