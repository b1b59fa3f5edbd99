/*
 * Builds a board from the level data, fills it and steps the gameplay clock by hand until the
 * board rests, then shuffles while no move is on offer. The engine's events drive the cascades
 * through the listeners of TrialBoard, and its settled flag carries their outcome back to the
 * stepping loop. The listeners have to be in place before the fill, and the flag has to be lowered
 * before each shuffle.
 */
#include "minigames/headless/LevelTrial.h"

#include <map>
#include <memory>
#include <string>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/data/GameData.h"
#include "minigames/headless/HeadlessBoardSetup.h"
#include "minigames/headless/ShuffleOdds.h"
#include "minigames/match3/Match3Engine.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/Match3Settings.h"
#include "minigames/match3/data/MinigameSettings.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

// Seconds per step: the default limit of 7200 frames allows 120 seconds of board time.
constexpr double FRAME = 1.0 / 60;

// The engine with the two links the battle rules add: destruction requests are carried out and
// every refill is followed by a validation.
struct TrialBoard {
    std::shared_ptr<Match3Engine> engine = std::make_shared<Match3Engine>();
    std::shared_ptr<Match3Settings> settings = std::make_shared<Match3Settings>();
    // Raised by the listeners when a chain of cascades ends; it stays up until the next shuffle
    // lowers it.
    bool settled = false;

    TrialBoard() { engine->setEngineSettings(settings); }
    ~TrialBoard() { engine->clean(); }

    // A destruction leads to a refill, and the end of the refill's animation to a validation,
    // which either ends the chain or leaves settled down for a later event. The listeners capture
    // this, so the board must not move or die while events can still arrive.
    void link() {
        auto& events = *engine->eventDispatcher();
        events.addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY, [this](Match3LogicEvent& event) {
            auto groups = event.getGroupList(ParameterNames::BLOCKS_TO_DESTROY);
            // Stands in when the event carries no group list.
            GroupList none;
            engine->destroyBlocks(groups ? *groups : none, event.getFlag(ParameterNames::DESTROYED_BY_MATCH));
        });
        events.addEventListener(Match3LogicEvent::BLOCK_GROUPS_DESTROYED,
                                [this] { settings->refillLogic()->propagateAndRefill(); });
        events.addEventListener(Match3LogicEvent::REFILL_ANIMATION_COMPLETE, [this] {
            if (engine->validateAfterLastAnimation()) settled = true;
        });
        events.addEventListener(Match3LogicEvent::NO_SOLUTION, [this] { settled = true; });
        events.addEventListener(Match3LogicEvent::NO_GROUPS_AND_REFILLS, [this] { settled = true; });
    }
    // Whether some match type has enough gems that the shuffle moves for a group.
    bool gemsCanMatch() const {
        // With a minimum group of 3, gems A, B, A, B, A answer true at the third A. Empty cells
        // and static gems do not count.
        std::map<std::string, int> counts;
        for (const auto& cell : settings->nodesList()) {
            const BlockPtr& gem = cell->block();
            if (!gem || gem->hasProperty(BlockProperties::STATIC)) continue;
            if (++counts[gem->type()] >= settings->minimumGroupSize()) return true;
        }
        return false;
    }
    // The settled flag alone is not enough: animations may still run or gems still await
    // destruction when it goes up.
    bool idle() const {
        return !settings->animationController()->anyAnimationInProgress() && engine->destroySet().empty();
    }
    // Steps the clock until the board has settled and nothing moves; false at the frame limit.
    bool settle(engine::Juggler& clock, int& framesLeft) {
        // Rest is tested before the budget, so a board that settles on its very last frame still
        // passes.
        while (!(settled && idle())) {
            if (framesLeft-- <= 0) return false;
            clock.advanceTime(FRAME);
        }
        return true;
    }
};

}  // namespace

LevelTrial::Result LevelTrial::run(GameData& data, int frameLimit, int shuffleLimit) {
    Result result;
    if (!data.minigameSettings) data.minigameSettings = std::make_shared<MinigameSettings>();
    JugglerController& clocks = JugglerController::instance();
    if (!clocks.gameplay()) clocks.init();
    engine::Juggler& clock = *clocks.gameplay();

    TrialBoard board;
    HeadlessBoardSetup setup(*board.engine, *data.minigameSettings);
    try {
        setup.setupServices(data);
        board.engine->init();
        setup.setupDisplay(nullptr);
        // Copied before createLevel, whose parse rewrites the settings; the odds check parses the
        // level again and needs them unscaled.
        const MinigameSettings unread = *data.minigameSettings;
        setup.createLevel(*board.engine, data);
        LevelParser(data.currentLevelName).checkPlayable(*board.settings);
        ShuffleOdds::check(data, unread);
        setup.initalizeBlockPool();
        setup.addBlocksToLayer();
        setup.clean();
    } catch (const LevelError& refusal) {
        // The outcome is already Refused by default, so only the message is filled in.
        result.message = refusal.what();
        return result;
    }
    board.link();

    int framesLeft = frameLimit;
    board.engine->fillBoard();
    board.settings->refillLogic()->validateInitFill();
    CustomEventDispatcher::instance().dispatchEventWith(AnimationEvent::INITIAL_DROP_ANIMATION);
    if (!board.settle(clock, framesLeft)) {
        result.outcome = Outcome::NeverSettles;
        result.message = "the initial fill and its cascades did not settle within " + std::to_string(frameLimit) + " frames";
        return result;
    }
    while (!board.engine->hasAvailableMoves()) {
        if (!board.gemsCanMatch()) {
            // A shuffle only rearranges the gems: none of their arrangements offers a move.
            result.outcome = Outcome::TooFewGems;
            result.message = "no match type has " + std::to_string(board.settings->minimumGroupSize()) +
                             " movable gems on the board, so no shuffle can offer a move";
            return result;
        }
        // Tested before the count goes up: a limit of 200 allows exactly 200 shuffles, and the
        // last one still gets its move check.
        if (result.shuffles == shuffleLimit) {
            result.outcome = Outcome::NeverOffersAMove;
            result.message = "no move after " + std::to_string(shuffleLimit) + " shuffles";
            return result;
        }
        ++result.shuffles;
        // Lowered before the shuffle, not after, so that an end reported during the call is kept;
        // left up, it could end the wait too early.
        board.settled = false;
        board.settings->refillLogic()->shuffle();
        // Each shuffle's cascades get the whole frame limit: the limit finds a board that never
        // comes to rest, while the shuffles have a limit of their own.
        framesLeft = frameLimit;
        if (!board.settle(clock, framesLeft)) {
            result.outcome = Outcome::NeverSettles;
            result.message = "shuffle " + std::to_string(result.shuffles) + " and its cascades did not settle within " +
                             std::to_string(frameLimit) + " frames";
            return result;
        }
    }
    result.outcome = Outcome::Playable;
    return result;
}

}  // namespace vortalis
