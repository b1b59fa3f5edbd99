#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Value.h"
#include "view/preparation/TemplateItemRenderer.h"

namespace engine {
class Quad;
class TextField;
}  // namespace engine

namespace vortalis {

// One row of the leaderboards: position, name, rank name and points over two faint white
// plates. The player's own row (its "uid" the signed-in user's, compared by value) has brighter
// plates and all-white texts; other rows show gold position, rank and points. Every value is set
// on every record, so a renderer the list reuses keeps nothing of the row it showed before.
class LeaderboardItem : public TemplateItemRenderer {
public:
    static constexpr double ROW_WIDTH = 560;
    static constexpr double ROW_HEIGHT = 55;
    static constexpr double PLATE_ALPHA = 0.15;
    static constexpr double OWN_PLATE_ALPHA = 0.3;
    // The opaque backing under each plate: the screen's own dark blue.
    static constexpr std::uint32_t BACKING_COLOUR = 0x15131F;
    static constexpr std::uint32_t GOLD = 0xFFCC00;
    static constexpr std::uint32_t WHITE = 0xFFFFFF;

    explicit LeaderboardItem(const engine::Value& itemTemplate);
    static std::shared_ptr<LeaderboardItem> create(const engine::Value& itemTemplate);

    // The points as a row shows them: the rating (0 when missing) and the short points text.
    static std::string pointsText(const engine::Value& rating);
    // The position as a row shows it: "-" for the appended own row, else "7.".
    static std::string positionText(const engine::Value& position);

    bool isOwnRow() const { return _own; }
    const std::shared_ptr<engine::TextField>& position() const { return _position; }
    const std::shared_ptr<engine::TextField>& name() const { return _name; }
    const std::shared_ptr<engine::TextField>& tier() const { return _tier; }
    const std::shared_ptr<engine::TextField>& points() const { return _points; }
    double plateAlpha() const;

protected:
    void commitData() override;

private:
    std::shared_ptr<engine::TextField> _position;
    std::shared_ptr<engine::TextField> _name;
    std::shared_ptr<engine::TextField> _tier;
    std::shared_ptr<engine::TextField> _points;
    std::shared_ptr<engine::Quad> _positionPlate;
    std::shared_ptr<engine::Quad> _infoPlate;
    bool _own = false;
};

}  // namespace vortalis
