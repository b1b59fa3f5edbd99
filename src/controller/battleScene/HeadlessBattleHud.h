#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller/battleScene/IBattleHud.h"
#include "minigames/headless/HeadlessHud.h"

namespace vortalis {

// The battle HUD without a display: the rules' HUD is the headless one (its banners and turn
// timer keep the game's pace on the gameplay clock), and what the host and the end of battle
// ask of it is kept for tests and headless runs to read.
class HeadlessBattleHud : public IBattleHud {
public:
    HeadlessBattleHud();

    IHud* rulesHud() override { return _hud.get(); }
    void initView(engine::DisplayObjectContainer* top, engine::DisplayObjectContainer* bottom, bool movesBased,
                  const std::string& gameType) override;
    void registerBattleManager(BattleManager* battle) override { _battle = battle; }
    void setPlayers(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second) override;
    void setPlayerSoloMode(const std::shared_ptr<Player>& player) override;
    void initTimer(const std::shared_ptr<engine::DisplayObject>& graphics, std::int32_t moves, std::int32_t time) override;
    void initSettings(const std::vector<std::shared_ptr<engine::DisplayObject>>& buttons) override;
    void initEmotePanel(const std::shared_ptr<Player>& player, const engine::Value& ownEmotes,
                        const engine::Value& opponentEmotes, bool singlePlayer) override;
    std::shared_ptr<engine::DisplayObject> emotes() override { return _emotes; }
    void remoteEmotion(const engine::Value& emote) override { remoteEmotes.push_back(emote); }
    void closeSettings() override { settingsClosed = true; }
    void showResultText(bool won) override { resultText = won; }
    void clean() override;

    const std::shared_ptr<HeadlessHud>& headlessHud() const { return _hud; }
    BattleManager* battle() const { return _battle; }

    std::vector<std::string> steps;
    std::optional<bool> resultText;
    std::vector<engine::Value> remoteEmotes;
    bool settingsClosed = false;
    bool cleaned = false;

private:
    std::shared_ptr<HeadlessHud> _hud;
    std::shared_ptr<engine::DisplayObject> _emotes;
    BattleManager* _battle = nullptr;
};

}  // namespace vortalis
