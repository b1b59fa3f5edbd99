#pragma once

#include <memory>
#include <string>

#include "controller/battleScene/IBattleHud.h"

namespace vortalis {

class BattleSceneViewAdapter;
class Hud;

// The game's drawn battle HUD as the battle host and the end of battle drive it, built on the
// drawn battle scene view it belongs to.
class BattleHudAdapter : public IBattleHud {
public:
    BattleHudAdapter(std::shared_ptr<Hud> hud, std::shared_ptr<BattleSceneViewAdapter> view);

    IHud* rulesHud() override;
    void initView(engine::DisplayObjectContainer* top, engine::DisplayObjectContainer* bottom, bool movesBased,
                  const std::string& gameType) override;
    void registerBattleManager(BattleManager* battle) override;
    void setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) override;
    void setPlayerSoloMode(const std::shared_ptr<Player>& player) override;
    // The timer takes the pieces the view made for it.
    void initTimer(const std::shared_ptr<engine::DisplayObject>& graphics, std::int32_t moves, std::int32_t time) override;
    void initSettings(const std::vector<std::shared_ptr<engine::DisplayObject>>& buttons) override;
    // The drawn HUD has no emote panel yet: nothing is set up.
    void initEmotePanel(const std::shared_ptr<Player>& player, const engine::Value& ownEmotes,
                        const engine::Value& opponentEmotes, bool singlePlayer) override;
    std::shared_ptr<engine::DisplayObject> emotes() override { return nullptr; }
    // Without a panel the opponent's emote has nowhere to show.
    void remoteEmotion(const engine::Value&) override {}
    void closeSettings() override;
    void showResultText(bool won) override;
    void clean() override;

    const std::shared_ptr<Hud>& hud() const { return _hud; }

private:
    std::shared_ptr<Hud> _hud;
    std::shared_ptr<BattleSceneViewAdapter> _view;
};

}  // namespace vortalis
