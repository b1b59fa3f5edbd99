/*
 * Covers the bottom rows with lava, freezes and gradually heats the gems in them, and destroys
 * those gems at the next turn change. continueEffect() captures the gems and starts listening;
 * onTurnChange() thaws them, requests their destruction and takes an end-of-turn hold;
 * suspendEffect() gives the hold back and fades the lava out. _gems, _gemsFrozen and _listening
 * tie these steps together, so each exit path has to thaw what is frozen and stop the listener.
 * execute() only stores its callback.
 */
#include "minigames/common/actions/DestroyBottomBoardLava.h"

#include "engine/display/filters/ColorMatrixFilter.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/SoundProxy.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/common/actions/CoverBottomBoard.h"
#include "minigames/common/actions/EndOfTurnHold.h"
#include "minigames/common/actions/LiquidPicture.h"
#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"

namespace vortalis {

namespace {

constexpr std::string_view ROWS_COVERED = "rowsCovered";
constexpr std::string_view ACTIVATE_SOUND = "activateSound";
constexpr std::uint32_t LAVA_COLOUR = 0xFF5500;
constexpr double LAVA_ALPHA = 0.5;

// Builds a new filter from the total intensity and replaces the old one, so successive steps do
// not multiply with each other.
void heatGem(IBlock& gem, double intensity) {
    if (!gem.graphic()) return;
    auto filter = std::make_shared<engine::ColorMatrixFilter>();
    filter->tint(0, intensity);
    filter->adjustSaturation(2 * intensity);
    gem.graphic()->setFilter(filter);
}

// Health decides only under the health lose condition; under any other, a player at 0 does not
// count as beaten here.
bool aPlayerIsBeaten(const MinigameManager& board) {
    if (BattleManager::LOSE_CONDITION != GameplayTypeNames::LOSE_HEALTH || !board.playerManager()) return false;
    const PlayerManager& players = *board.playerManager();
    for (const auto& player : {players.currentPlayer(), players.currentEnemy()})
        if (player && player->health() <= 0) return true;
    return false;
}

}  // namespace

DestroyBottomBoardLava::DestroyBottomBoardLava(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {
    _rows = ActionSupport::readParam(params, ROWS_COVERED, DEFAULT_ROWS).toInt32();
    const engine::Value sound = ActionSupport::readParam(params, ACTIVATE_SOUND, "");
    _activateSound = sound.isNullish() ? std::string() : sound.toText();
}

DestroyBottomBoardLava::~DestroyBottomBoardLava() { stopListening(); }

void DestroyBottomBoardLava::execute(const Callback& callback, const engine::Value&) { _callback = callback; }

bool DestroyBottomBoardLava::holdsEndOfTurnLock() const { return _hold && _hold->held(); }

void DestroyBottomBoardLava::continueEffect() {
    if (!_minigame) return;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    if (!_lava) {
        const double pitch = settings->gridHelper().gridCellSize();
        // The lava rises a quarter of a cell above the covered rows, cut to whole units: 3 rows of
        // 80 give 240 + 20 = 260.
        const double height = static_cast<int>(_rows * pitch + pitch / 4);
        _lava = std::make_unique<LiquidPicture>(*_minigame, LiquidPicture::Look{height, LAVA_COLOUR, LAVA_ALPHA, false});
    }
    // A continuation over gems still frozen by the previous one gives them back first, so the
    // capture below starts from free gems.
    if (_gemsFrozen) releaseGems();
    _cells.clear();
    _gems.clear();
    for (const NodePtr& cell : CoverBottomBoard::bottomCells(*_minigame, _rows)) {
        // Empty cells are left out of both lists, so _cells and _gems stay the same length and in
        // the same order.
        if (!cell->block()) continue;
        _cells.push_back(cell);
        _gems.push_back(cell->block());
    }
    for (const BlockPtr& gem : _gems) {
        // Clearing has to come first, or it would also remove the SKIP_EFFECT property added on
        // the next line.
        gem->clearProperties();
        gem->addProperty(BlockProperties::SKIP_EFFECT);
        BoardAreaScoring::NodeLock::freezeGem(*gem);
    }
    _gemsFrozen = true;
    heatStep();
    // A second continuation before any turn change reuses the existing listener, so the lava
    // erupts once.
    if (!_listening) {
        _turnChangeListener = CustomEventDispatcher::instance().addEventListener(
            BattleManager::TURN_CHANGE, [this](engine::Event&) { onTurnChange(); });
        _listening = true;
    }
    _lava->fadeTo(1, FADE_TIME);
    _lava->startBubbles();
}

// Tints the gems and schedules itself again. The call after the last allowed step only raises the
// counter and ends the chain; suspendEffect() resets the counter for the next round.
void DestroyBottomBoardLava::heatStep() {
    ++_heatSteps;
    if (_heatSteps > MAX_HEAT_STEPS) return;
    _intensity += HEAT_INCREMENT;
    for (const BlockPtr& gem : _gems) heatGem(*gem, _intensity);
    // The delayed call's handle is not kept, so it cannot be cancelled. The weak pointer stands
    // guard instead: it expires when clean() resets _alive or the action is destroyed, and the
    // late call then does nothing.
    std::weak_ptr<bool> alive = _alive;
    ActionVisuals::delayedCall(HEAT_STEP_DELAY, [this, alive] {
        if (alive.lock()) heatStep();
    });
}

// Leaves _gems filled on purpose: onTurnChange() still needs the list for its destruction request
// after the thaw.
void DestroyBottomBoardLava::releaseGems() {
    for (const BlockPtr& gem : _gems) {
        BoardAreaScoring::NodeLock::thawGem(*gem);
        if (gem->graphic()) gem->graphic()->setFilter(nullptr);
    }
    _gemsFrozen = false;
}

void DestroyBottomBoardLava::onTurnChange() {
    if (!_minigame) return;
    // The battle also sends "turnChange" when a player's health has run out; no turn starts after
    // that, so no suspension would ever give the lock back and the battle would wait for it for
    // ever. The lava then burns without holding the turn.
    if (!holdsEndOfTurnLock() && !aPlayerIsBeaten(*_minigame)) _hold = EndOfTurnHold::take(*_minigame);
    if (_gemsFrozen) releaseGems();
    // One eruption per continuation; continueEffect() must run again before another turn change is
    // heard.
    stopListening();
    if (SoundProxy* sounds = _minigame->soundProxy()) sounds->playSound(SoundProxy::ROW_DESTROY);
    BoardActionSupport::requestDestroy(*_minigame, _gems, true);
    // The board pointer is tested again because the destruction request may have led to clean(),
    // which nulls it.
    if (_minigame && !_activateSound.empty())
        if (SoundProxy* sounds = _minigame->soundProxy()) sounds->playSoundByName(_activateSound, true);
}

void DestroyBottomBoardLava::stopListening() {
    if (!_listening) return;
    CustomEventDispatcher::instance().removeEventListener(_turnChangeListener);
    _listening = false;
}

void DestroyBottomBoardLava::suspendEffect() {
    _heatSteps = 0;
    _intensity = 0;
    // Gems still frozen here never had their turn's end (no "turnChange" came between); they go
    // back to play instead of staying ghosts nobody releases, and no eruption follows.
    if (_gemsFrozen) {
        releaseGems();
        stopListening();
    }
    _cells.clear();
    _gems.clear();
    if (_hold) _hold->release();
    _hold.reset();
    if (_lava) {
        _lava->fadeTo(0, FADE_TIME);
        _lava->stopBubbles();
    }
}

// Unlike a suspension, which fades the lava but keeps it for reuse, this drains the picture for
// good. It moves to _drained so that it outlives the call, and clean() clears it later. _lava is
// then null, so a further continuation would build a new picture.
void DestroyBottomBoardLava::remove(const Callback&, const engine::Value&, bool) {
    stopListening();
    if (_hold) _hold->release();
    _hold.reset();
    if (_gemsFrozen) releaseGems();
    if (_lava) {
        _lava->drain();
        _drained.push_back(std::move(_lava));
    }
    _cells.clear();
    _gems.clear();
    // Runs last, once the gems are thawed, so the check sees them back in play.
    if (_minigame && _minigame->engine()) BoardAreaScoring::NodeLock::recheckBoard(*_minigame->engine());
}

// Clears the current and the drained pictures, stops the listener and expires _alive, so neither a
// turn change nor a pending heat step reaches the action afterwards.
void DestroyBottomBoardLava::clean() {
    if (_lava) _lava->clear();
    _lava.reset();
    for (auto& picture : _drained) picture->clear();
    _drained.clear();
    stopListening();
    _alive.reset();
    _minigame = nullptr;
}

}  // namespace vortalis
