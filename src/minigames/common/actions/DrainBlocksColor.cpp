/*
 * Switches gem pictures between their normal and drained frames. execute reads the options, may
 * set the settings' drain flag, and remembers the cells of the chosen rectangle in _cells, which
 * remove later walks to show the normal frame again. Suspending and continuing go through the
 * logic manager's whole block list instead of those cells. A null battle or null settings makes
 * each of these steps do nothing.
 */
#include "minigames/common/actions/DrainBlocksColor.h"

#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionSupport.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/actions/BoardAreaScoring.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/IFrameClip.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

constexpr std::string_view DRAIN_ON_REFILL = "drainOnRefill";
constexpr std::string_view WIDTH = "width";
constexpr std::string_view HEIGHT = "height";
constexpr std::string_view TRUE_TEXT = "true";

}  // namespace

DrainBlocksColor::DrainBlocksColor(const engine::Value& params, MinigameManager* minigame)
    : _params(params), _minigame(minigame) {}

DrainBlocksColor::~DrainBlocksColor() = default;

void DrainBlocksColor::showFrame(IBlock& gem, int frame) {
    // A gem whose graphic is null or is not a frame clip is left alone. The count must exceed the
    // index: a clip with one frame has only frame 0, so a request for frame 1 is skipped.
    if (auto* clip = dynamic_cast<IFrameClip*>(gem.graphic().get()); clip && clip->numFrames() > frame)
        clip->setCurrentFrame(frame);
}

void DrainBlocksColor::execute(const Callback& callback, const engine::Value& data) {
    _callback = callback;
    if (!_minigame) return;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    // Only the text "true" turns it on; a boolean true reads as that text.
    _drainOnRefill = ActionSupport::readText(data, _params, DRAIN_ON_REFILL, TRUE_TEXT) == TRUE_TEXT;
    _width = ActionSupport::readInt(data, _params, WIDTH, DEFAULT_SIZE);
    _height = ActionSupport::readInt(data, _params, HEIGHT, DEFAULT_SIZE);
    if (_drainOnRefill) settings->setDrainColor(true);
    const auto origin = BoardAreaScoring::chooseOrigin(*settings, _width, _height);
    // Replaces the list of an earlier run. When no origin was found the list is empty and no gem
    // changes, though the drain flag set above stays on.
    _cells = origin ? BoardAreaScoring::areaCells(settings->gridHelper(), *origin, _width, _height) : NodeList{};
    for (const NodePtr& cell : _cells)
        if (cell->block()) showFrame(*cell->block(), DRAINED_FRAME);
}

void DrainBlocksColor::remove(const Callback&, const engine::Value&, bool) {
    if (!_minigame) return;
    // The flag is cleared whether or not this action had set it.
    if (IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame)) settings->setDrainColor(false);
    for (const NodePtr& cell : _cells)
        if (cell->block()) showFrame(*cell->block(), NORMAL_FRAME);
    _cells.clear();
}

void DrainBlocksColor::showBoardFrame(bool drained) {
    if (!_minigame) return;
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    // Set before the logic manager is checked, so the flag changes even when there is no block
    // list to redraw.
    settings->setDrainColor(drained);
    if (!settings->logicManager()) return;
    for (const BlockPtr& gem : settings->logicManager()->blockList())
        if (gem) showFrame(*gem, drained ? DRAINED_FRAME : NORMAL_FRAME);
}

void DrainBlocksColor::suspendEffect() { showBoardFrame(false); }

void DrainBlocksColor::continueEffect() { showBoardFrame(true); }

// Restores no frames. With the battle pointer null, a later remove returns at once, so remove has
// to run first if the gems are to look normal again.
void DrainBlocksColor::clean() {
    _minigame = nullptr;
    _params = engine::Value();
}

}  // namespace vortalis
