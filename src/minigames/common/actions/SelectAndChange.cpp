/*
 * Changes gems one at a time: parsePointed settles the cell and the new type id and shows a charge
 * on the gem, then addWaveOut replaces the gem after WAVE_OUT_DELAY. With random drawing the two
 * call each other until the quantity is used up; otherwise the pointer supplies the one cell. Each
 * execute makes its own run, which carries the end-of-turn hold, the targeting, the target cell
 * and the pictures between the steps, while a Settings object travels beside it. Delayed steps
 * reach the run through weak pointers and do nothing once it is gone.
 */
#include "minigames/common/actions/SelectAndChange.h"

#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/CellTargeting.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

// Shared by the steps of one run. The first two fields stay as execute read them; quantityLeft
// falls with each random change and typeId is worked out anew for each cell.
struct SelectAndChange::Settings {
    engine::Value newBlockType;
    bool randomBlock = false;
    std::int32_t quantityLeft = 0;
    std::string typeId;
};

SelectAndChange::SelectAndChange(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

// Scheduled steps and the targeting callback capture this, so the runs are cancelled before the
// action goes away.
SelectAndChange::~SelectAndChange() { _runs.cancelAll(); }

void SelectAndChange::execute(const Callback& callback, const engine::Value& data) {
    clearStrikePictures(_runs);
    _callback = callback;
    if (!_minigame) return;
    auto settings = std::make_shared<Settings>();
    // Only the text "true" turns it on; a boolean true points as "false" does.
    const engine::Value random = ActionSupport::read(data, _params, "randomBlock", engine::Value("false"));
    settings->randomBlock = random.isString() && random.toText() == "true";
    settings->quantityLeft = ActionSupport::readInt(data, _params, ActionSupport::QUANTITY, 0);
    // May be a single type id or an object that maps gem types to ids. An object can be judged
    // only once the gem is known, so parsePointed does that check.
    settings->newBlockType = ActionSupport::readParam(_params, "newBlockType");
    // A single type id the gem factory cannot build is refused before the lock is taken.
    if (settings->newBlockType.isString() &&
        !BoardActionSupport::knownGemType(*_minigame, settings->newBlockType.toText())) {
        Debug::warning("Can't change block: " + settings->newBlockType.toText());
        return;
    }

    const auto run = addStrikeRun(_runs, *_minigame);
    run->hold = EndOfTurnHold::take(*_minigame);
    if (settings->randomBlock) {
        parsePointed(run, settings, nullptr);
        return;
    }
    CellTargeting::Options options;
    // The pointer stays up through the charge; addWaveOut takes it away once the gem is replaced.
    options.pointerCleansItself = false;
    // The run keeps the targeting that receives these callbacks, so a shared pointer captured in
    // them could keep the run alive through itself.
    std::weak_ptr<StrikeRunState> weak = run;
    options.onTurnEnded = [weak] {
        if (auto live = weak.lock()) live->finish();
    };
    run->targeting = CellTargeting::start(*_minigame, options, [this, weak, settings](const NodePtr& chosen) {
        if (auto live = weak.lock(); live && live->board()) parsePointed(live, settings, chosen);
    });
}

// The caller must know that the run's board is alive, because it is dereferenced at once.
void SelectAndChange::parsePointed(const std::shared_ptr<StrikeRunState>& run, const std::shared_ptr<Settings>& settings,
                                   const NodePtr& chosen) {
    MinigameManager& board = *run->board();
    NodePtr cell = chosen;
    if (settings->randomBlock) {
        const NodeList candidates = BoardActionSupport::freeCells(board);
        Random* random = ActionSupport::seededRandom(board);
        cell = nullptr;
        // Nothing is drawn from the generator when no cell is free; cell stays null and the run
        // ends below.
        if (!candidates.empty() && random) {
            const int count = static_cast<int>(candidates.size());
            cell = candidates[static_cast<std::size_t>(random->nextMinMax(0, count - 1))];
        }
    }
    const BlockPtr gem = cell && !cell->locked() && cell->block() && cell->block()->destroyable() ? cell->block() : nullptr;
    // A random run reuses the same settings, so an id left from the previous gem would be applied
    // to a gem that has no entry of its own.
    settings->typeId.clear();
    if (settings->newBlockType.isString()) {
        settings->typeId = settings->newBlockType.toText();
    } else if (gem && settings->newBlockType.isObject()) {
        // With {"a": "x", "any": "y"} a gem of type "a" becomes "x" and one of another type "y".
        // An entry that is found but null does not fall back to "any": typeId stays empty and the
        // change is refused.
        const engine::Value* entry = DataUtils::find(settings->newBlockType, gem->type());
        if (!entry) entry = DataUtils::find(settings->newBlockType, "any");
        if (entry && !entry->isNullish()) settings->typeId = entry->toText();
    }
    if (!gem || settings->typeId.empty() || !BoardActionSupport::knownGemType(board, settings->typeId)) {
        Debug::warning("Can't change block: " + settings->newBlockType.toText());
        run->finish();
        return;
    }
    run->target = cell;
    run->pictures.showCharge(board, *cell);
    scheduleStrikeCall(run, WAVE_OUT_DELAY, [this, settings, weak = std::weak_ptr<StrikeRunState>(run)](
                                                StrikeRunState&, MinigameManager& minigame) {
        if (auto live = weak.lock()) addWaveOut(live, settings, minigame);
    });
}

void SelectAndChange::addWaveOut(const std::shared_ptr<StrikeRunState>& run, const std::shared_ptr<Settings>& settings,
                                 MinigameManager& board) {
    run->pictures.showWaveOut(board, *run->target);
    if (board.soundProxy()) board.soundProxy()->playSound(SoundProxy::ROW_DESTROY);
    if (const BlockPtr gem = run->target->block()) BoardActionSupport::replaceGem(board, gem, settings->typeId);
    if (run->targeting) run->targeting->cleanPointer();
    // Without "randomBlock" the pointer is gone after the first change: one change is all.
    if (settings->randomBlock && settings->quantityLeft > 1) {
        // A quantity of 3 gives three changes, with quantityLeft going 3, 2, 1. A quantity of 0 or
        // 1 still gives one, since the test comes after the change.
        --settings->quantityLeft;
        parsePointed(run, settings, nullptr);
        return;
    }
    IEngineSettings* engineSettings = BoardActionSupport::settingsOf(board);
    // The board settles once, after the last change, and before the run finishes.
    if (engineSettings && engineSettings->refillLogic()) engineSettings->refillLogic()->propagateAndRefill();
    run->finish();
}

void SelectAndChange::clean() {
    _runs.cancelAll();
    _minigame = nullptr;
}

}  // namespace vortalis
