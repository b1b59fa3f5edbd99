#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controller/battleScene/IBattleSceneView.h"
#include "engine/display/Sprite.h"
#include "view/base/BaseView.h"

namespace vortalis {

// The battle scene view without pictures: the layers exist as empty containers (the board
// instance and the HUD put their objects there), and what the host asks of the view is kept
// in `steps`, in order, for tests and the headless runs to read.
class HeadlessBattleSceneView : public BaseView, public IBattleSceneView {
public:
    explicit HeadlessBattleSceneView(std::string backgroundTexture);

    std::shared_ptr<BaseView> baseView() override;
    void createView() override;
    engine::DisplayObjectContainer* boardContainer() override { return _board.get(); }
    engine::DisplayObjectContainer* dynamicTopContainer() override { return _top.get(); }
    engine::DisplayObjectContainer* dynamicBottomContainer() override { return _bottom.get(); }
    MinigameManager::Services boardServices() override { return {}; }
    void createBoard(double x, double y, double width, double height) override;
    void createAvatar(const std::shared_ptr<Player>& player, bool leftSide, bool solo, const std::string& avatarId) override;
    std::shared_ptr<engine::DisplayObject> createTimer(std::int32_t moves, std::int32_t time, bool solo) override;
    std::vector<std::shared_ptr<engine::DisplayObject>> createSettings() override;
    void addEffectLayers(MinigameManager* board) override;
    void flattenOnStart() override { steps.push_back("flattenOnStart"); }
    void fadeOut() override { steps.push_back("fadeOut"); }
    void switchToEndGameView() override { steps.push_back("switchToEndGameView"); }
    void hideAvatar(bool isPlayer) override { (void)isPlayer; }
    void clean() override;

    const std::string& backgroundTexture() const { return _backgroundTexture; }
    std::vector<std::string> steps;

private:
    std::string _backgroundTexture;
    std::shared_ptr<engine::Sprite> _board;
    std::shared_ptr<engine::Sprite> _top;
    std::shared_ptr<engine::Sprite> _bottom;
};

}  // namespace vortalis
