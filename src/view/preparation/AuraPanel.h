#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/preparation/BasePanel.h"

namespace engine {
class DisplayObjectContainer;
class Quad;
class TextField;
}  // namespace engine

namespace vortalis {

// The aura step of the preparation screen: a strip of the auras (ItemRenderer rows, two
// staggered rows) in place of "auraDetail"/"listContainer"/"auraList", and beside it the chosen
// aura's icon in the backing of its level, its name and description, and a lock for an aura the
// player cannot take. The summary group "setup" shows the same icon while waiting for a match.
//
// One row per upgrade chain, at the member the player has reached (AuraUpgradeManager), and one
// per aura in no chain (shown at the level of an aura without levels, 2). The detail shows the
// aura's level, its uses towards the next level as a bar in the level's colour, and "INFO-MAX-
// LEVEL" at a chain's end or the next level when it can be bought ahead ("upgrade" in the
// record: the next aura is for sale in shards, not locked, and this aura is the player's). Each
// selection reads the records again, so a purchase or an upgrade made meanwhile shows.
//
// Event on the panel (not bubbling): "AURA_CHANGE" with {typeId, count} (an unlimited amount
// counts 3); selecting the current aura again raises nothing.
class AuraPanel : public BasePanel {
public:
    static constexpr std::string_view AURA_CHANGE = "AURA_CHANGE";
    static constexpr int LEVEL_WITHOUT_LEVELS = 2;
    static constexpr double DETAIL_ICON_SCALE = 1.2;
    static constexpr double MAX_TEXT_SIZE = 15;

    AuraPanel(const std::shared_ptr<engine::DisplayObjectContainer>& auraDetail,
              const std::shared_ptr<engine::DisplayObjectContainer>& setup, bool canBuy, bool canEquip,
              const engine::Value& itemTemplate);

    void defaultValue(std::string_view auraTypeId);
    std::optional<std::string> currentAuraId() const;
    const engine::Value& currentRecord() const { return _current; }

    // The record of one aura as the strip shows it.
    static engine::Value recordFor(std::string_view auraTypeId, int index);
    // The next aura of a chain when the player may buy it now (for sale in shards, not locked
    // for purchase) and holds the aura before it; none otherwise.
    static std::optional<std::string> upgradeOf(std::string_view auraTypeId);

protected:
    std::vector<engine::Value> buildCollectionData() override;
    engine::Value buildDataForItem(const std::shared_ptr<ResourceItem>& item, int index) override;
    void onListChangeHandler() override;

private:
    void showLevel(int level);
    void showIcon(const std::string& iconId);

    std::shared_ptr<engine::DisplayObjectContainer> _details;
    std::shared_ptr<engine::DisplayObjectContainer> _setup;
    std::shared_ptr<engine::TextField> _name;
    std::shared_ptr<engine::TextField> _description;
    std::shared_ptr<engine::DisplayObject> _progress;
    std::shared_ptr<engine::Quad> _bar;
    std::shared_ptr<engine::TextField> _levelText;
    std::shared_ptr<engine::TextField> _maxText;
    std::shared_ptr<engine::DisplayObject> _auraLock;
    engine::Value _current;
    int _currentIndex = -1;
    bool _selecting = false;
};

}  // namespace vortalis
