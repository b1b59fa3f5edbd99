/*
 * Shows one leaderboard record in a row built from the layout's item template. The constructor
 * finds the text fields once and slides the plates beneath them; commitData then rewrites texts,
 * colours and plate strength from the current record. Whether the row is the player's own is
 * settled first, as the colours and plates depend on it. Template nodes that are missing leave
 * null pointers, which are checked before use.
 */
#include "view/leaderboards/LeaderboardItem.h"

#include <cmath>

#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "manager/RankingManager.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/localization/Text.h"
#include "view/leaderboards/LeaderboardIds.h"
#include "view/leaderboards/LeaderboardsSceneView.h"

namespace vortalis {

namespace {

std::shared_ptr<engine::DisplayObjectContainer> groupOf(const std::shared_ptr<engine::DisplayObjectContainer>& tree,
                                                        std::string_view name) {
    return tree ? std::dynamic_pointer_cast<engine::DisplayObjectContainer>(tree->getChildByName(name)) : nullptr;
}

// Also turns on auto scaling for the field it finds, so a long name is shrunk to fit its box.
std::shared_ptr<engine::TextField> textIn(const std::shared_ptr<engine::DisplayObjectContainer>& group, std::string_view name) {
    auto field = group ? std::dynamic_pointer_cast<engine::TextField>(group->getChildByName(name)) : nullptr;
    if (field) field->setAutoScale(true);
    return field;
}

// A white plate of the group's size in whole units, beneath its texts, on a dark backing: the
// plate is mostly see-through, and the menu's figures behind the list would show through the
// row and cut across its texts.
std::shared_ptr<engine::Quad> plateUnder(const std::shared_ptr<engine::DisplayObjectContainer>& group) {
    if (!group) return nullptr;
    // Measured before the quads are added, so both get the size of the group's original content.
    const double width = std::round(group->width()), height = std::round(group->height());
    auto plate = engine::Quad::create(width, height, 0xFFFFFF);
    plate->setAlpha(LeaderboardItem::PLATE_ALPHA);
    plate->setTouchable(false);
    group->addChildAt(plate, 0);
    auto backing = engine::Quad::create(width, height, LeaderboardItem::BACKING_COLOUR);
    backing->setTouchable(false);
    // Inserted at index 0 after the plate, which pushes the plate up to 1: the order from the back
    // is backing, plate, texts. Only the plate is returned, as the backing's look does not change
    // afterwards.
    group->addChildAt(backing, 0);
    return plate;
}

}  // namespace

std::shared_ptr<LeaderboardItem> LeaderboardItem::create(const engine::Value& itemTemplate) {
    return std::make_shared<LeaderboardItem>(itemTemplate);
}

LeaderboardItem::LeaderboardItem(const engine::Value& itemTemplate)
    : TemplateItemRenderer(itemTemplate, ROW_WIDTH, ROW_HEIGHT, LeaderboardsSceneView::LAYOUT_ID) {
    auto positionGroup = groupOf(_tree, "positionContainer");
    auto infoGroup = groupOf(_tree, "infoContainer");
    _positionPlate = plateUnder(positionGroup);
    _infoPlate = plateUnder(infoGroup);
    _position = textIn(positionGroup, "positionTextField");
    _name = textIn(infoGroup, "nameTextField");
    _tier = textIn(infoGroup, "tierTextField");
    _points = textIn(infoGroup, "pointsTextField");
    for (const auto& field : {_position, _name, _tier, _points})
        if (field) field->setVerticalAlign(engine::VerticalAlign::Center);
}

// A rating of 1200 gives "1200" followed directly by the localized text, so any space between them
// has to come from that text. A rating that is not a number counts as 0.
std::string LeaderboardItem::pointsText(const engine::Value& rating) {
    const std::int32_t points = rating.isNumber() ? rating.toInt32() : 0;
    return std::to_string(points) + Text::byKey("SHORT-INFO-POINTS");
}

// The number 7 gives "7."; anything that is neither a number nor the text "-" gives "0.".
std::string LeaderboardItem::positionText(const engine::Value& position) {
    if (position.isString() && position.toText() == "-") return "-";
    return std::to_string(position.isNumber() ? position.toInt32() : 0) + ".";
}

// commitData gives both plates the same alpha, so the info plate can answer for the two; without
// it the result is 0.
double LeaderboardItem::plateAlpha() const { return _infoPlate ? _infoPlate->alpha() : 0; }

void LeaderboardItem::commitData() {
    const engine::Value& record = data();
    const engine::Value rating = record.get("raiting");
    // While no user id is known, no row counts as the player's own.
    _own = isSameUser(record.get("uid"), RemoteUserData::userId);
    const std::uint32_t accent = _own ? WHITE : GOLD;
    if (_position) {
        _position->setText(positionText(record.get("position")));
        _position->setColor(accent);
    }
    if (_name) {
        // A name with no text clears the field instead of leaving the previous row's name in it.
        _name->setText(record.get("name").toTextOrNull().value_or(""));
        _name->setColor(WHITE);
    }
    if (_tier) {
        // Uses the same fallback of 0 as pointsText, so the rank and the points shown always come
        // from the same value.
        _tier->setText(RankingManager::getRankNameByBattlePoints(rating.isNumber() ? rating.toInt32() : 0));
        _tier->setColor(accent);
    }
    if (_points) {
        _points->setText(pointsText(rating));
        _points->setColor(accent);
    }
    for (const auto& plate : {_positionPlate, _infoPlate})
        if (plate) plate->setAlpha(_own ? OWN_PLATE_ALPHA : PLATE_ALPHA);
}

}  // namespace vortalis
