#pragma once

#include <memory>
#include <string>

#include "controller/battleScene/IBattleSceneView.h"
#include "minigames/interfaces/IBattleSceneGraphics.h"

namespace vortalis {

class BattleSceneView;
class InfoTextColumn;

// The game's drawn battle scene view as the battle host drives it.
class BattleSceneViewAdapter : public IBattleSceneView {
public:
    explicit BattleSceneViewAdapter(std::shared_ptr<BattleSceneView> view);
    // A view of that background; the avatar builder and the aura-level query are the caller's.
    static std::shared_ptr<BattleSceneViewAdapter> create(const std::string& backgroundTexture);

    std::shared_ptr<BaseView> baseView() override;
    void createView() override;
    engine::DisplayObjectContainer* boardContainer() override;
    engine::DisplayObjectContainer* dynamicTopContainer() override;
    engine::DisplayObjectContainer* tutorialContainer() override;
    engine::DisplayObjectContainer* dynamicBottomContainer() override;
    // The drawn effects controller, and the board's info texts on the top effect layer.
    MinigameManager::Services boardServices() override;
    void createBoard(double x, double y, double width, double height) override;
    void createAvatar(const std::shared_ptr<Player>& player, bool leftSide, bool solo, const std::string& avatarId) override;
    std::shared_ptr<engine::DisplayObject> createTimer(std::int32_t moves, std::int32_t time, bool solo) override;
    std::vector<std::shared_ptr<engine::DisplayObject>> createSettings() override;
    void addEffectLayers(MinigameManager* board) override;
    void flattenOnStart() override;
    void fadeOut() override;
    void switchToEndGameView() override;
    void hideAvatar(bool isPlayer) override;
    void clean() override;

    const std::shared_ptr<BattleSceneView>& view() const { return _view; }
    // The pieces of the last timer made, which the HUD's timer animates.
    const IBattleSceneGraphics::TimerPieces& timerPieces() const { return _timerPieces; }

private:
    std::shared_ptr<BattleSceneView> _view;
    IBattleSceneGraphics::TimerPieces _timerPieces;
    std::shared_ptr<InfoTextColumn> _infoTexts;
};

}  // namespace vortalis
