#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/display/DisplayObjectContainer.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

struct BlockData;
class IEngineSettings;

// A gem on the board. It is a display container on the gem layer (its x and y are where it is
// drawn, which differs from `coordinates` while it moves) and an event source: it dispatches
// "complete" when its destroy animation has ended, and the input controller listens to its
// "touch" events. Gems live in std::shared_ptr (see BlockPtr).
class IBlock : public engine::DisplayObjectContainer {
public:
    // The event a gem raises when its destroy animation has ended.
    static constexpr std::string_view COMPLETE = engine::Event::COMPLETE;

    // The drawn position. Setting it also moves the over and under clips, which live in other
    // layers and must follow the gem (and its pushed image); so gem code sets it through here,
    // never through a plain display-object pointer.
    virtual void setX(double x) = 0;
    virtual void setY(double y) = 0;
    virtual void setPosition(double x, double y) = 0;

    // The logical position: the centre of the gem's cell.
    virtual const engine::Point& coordinates() const = 0;
    virtual void setCoordinates(const engine::Point& coordinates) = 0;
    // The stage position of the gem's centre, computed at each read.
    virtual engine::Point globalCoordinates() const = 0;
    virtual const std::shared_ptr<engine::DisplayObject>& graphic() const = 0;
    // True with "MATCH_ALL", else when the match type equals the given one.
    virtual bool isType(std::string_view type) const = 0;
    // The match type of the gem's record.
    virtual const std::string& type() const = 0;
    virtual bool selectable() const = 0;
    virtual bool destroyable() const = 0;
    virtual void setDestroyable(bool destroyable) = 0;
    // Unit vector of the gem's last swap; (0, 1) until set.
    virtual const engine::Point& swapDirection() const = 0;
    virtual void setSwapDirection(const engine::Point& direction) = 0;
    virtual void freeze() = 0;
    virtual void unfreeze() = 0;
    virtual bool isFrozen() const = 0;
    virtual bool isCloud() const = 0;
    // Keeps the record and settings; with an image, shows it at the coordinates and makes the
    // gem selectable and destroyable.
    virtual void init(std::shared_ptr<engine::DisplayObject> image, const engine::Point& coordinates,
                      IEngineSettings* settings, std::shared_ptr<BlockData> data) = 0;
    // Starts the destruction; does nothing on a gem that is not destroyable.
    virtual void destroying() = 0;
    virtual void mouseOver() = 0;
    virtual void mouseOut() = 0;
    // Takes the given record itself (not a copy) and, when given, the image. A record handed to
    // two gems carries a property change on one to the other: give each gem a record of its own.
    virtual void changeType(std::shared_ptr<BlockData> data, std::shared_ptr<engine::DisplayObject> image = nullptr) = 0;
    virtual void poolClean() = 0;
    virtual void clean() = 0;
    virtual const std::shared_ptr<engine::DisplayObjectContainer>& overClip() const = 0;
    virtual const std::shared_ptr<engine::DisplayObjectContainer>& underClip() const = 0;
    virtual void select() = 0;
    virtual void unSelect() = 0;
    // The cell that holds the gem, or nullptr. Setting a cell takes the next order number of the
    // gem's board (see MoveOrder) and copies the cell's position into the coordinates; setting
    // nullptr changes neither. Read in place, without a call: the move search, its memory and
    // the drops ask it of every gem, several times a move.
    Node* parentNode() const { return _parentNodeTracked && _parentNodeLife.expired() ? nullptr : _parentNode; }
    virtual void setParentNode(Node* node) = 0;
    // What setParentNode(parentNode()) does, for a gem that names the cell it stands in: the
    // next order number, and the cell's position as coordinates.
    virtual void retakeOwnCell() = 0;
    // Hands out `count` of the board's order numbers to nobody (see MoveOrder::skip).
    virtual void skipOrderNumbers(int count) = 0;
    virtual int generatorId() const = 0;
    virtual void setGeneratorId(int id) = 0;
    virtual int armorLevel() const = 0;
    virtual void setArmorLevel(int level) = 0;
    virtual const std::optional<engine::Point>& destroyTargetPosition() const = 0;
    virtual void setDestroyTargetPosition(std::optional<engine::Point> position) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void addHint(const engine::Point& direction = {}) = 0;
    virtual void removeHint() = 0;
    // Undefined when the record holds no parameter of that name. A record or list read out may
    // be a copy (a gem's record can be its type's): change a parameter with setPropertyParam.
    virtual engine::Value getPropertyParam(std::string_view name) const = 0;
    virtual void setPropertyParam(std::string_view name, engine::Value value) = 0;
    virtual bool hasProperty(std::string_view name) const = 0;
    // Its listed properties as BlockProperties::bit values, kept up to date by the calls above.
    virtual std::uint64_t propertyMask() const = 0;
    virtual void addProperty(std::string_view name) = 0;
    virtual void removeProperty(std::string_view name) = 0;
    virtual std::vector<std::string> cloneProperties() const = 0;
    virtual void clearProperties() = 0;
    virtual const std::shared_ptr<BlockData>& blockData() const = 0;
    virtual const std::shared_ptr<engine::DisplayObject>& hint() const = 0;
    virtual bool disableRollover() const = 0;
    virtual void setDisableRollover(bool disable) = 0;
    // The run-wide order number; NaN until the gem first gets a cell.
    virtual double order() const = 0;
    virtual double destroyDelay() const = 0;
    virtual void setDestroyDelay(double seconds) = 0;
    virtual void addFloatingText(std::string_view text, std::uint32_t colour = 0xFFFFFF) = 0;
    virtual void addDroppingText(std::string_view text, std::uint32_t colour = 0xFFFFFF) = 0;
    virtual void addEffectForce(const engine::Point& force) = 0;
    virtual void changeGraphic(std::shared_ptr<engine::DisplayObject> image, bool fade = false) = 0;
    virtual void addViaPoint(const engine::Point& point) = 0;
    virtual void clearViaPionts() = 0;
    virtual const std::vector<engine::Point>& getViaPionts() const = 0;
    virtual void setUseBackForce(bool use) = 0;
    // "[block_N]".
    virtual std::string toString() const = 0;

    // The cell whose gem this is (the cell's `block`), kept by the cells themselves; nullptr
    // while no cell holds it. It may differ from parentNode while a move is half made.
    Node* holdingCell() const { return _holdingCell; }

protected:
    // The gem's own changes reach the board mirror through this cell (see Node).
    Node* _holdingCell = nullptr;
    // The cell the gem names, held weakly: a gem that flies off after its destruction may
    // outlive the board. Kept by the implementation's setParentNode.
    std::weak_ptr<Node> _parentNodeLife;
    Node* _parentNode = nullptr;
    bool _parentNodeTracked = false;
    // The number a board mirror gave the gem's match type, with that mirror's serial above the
    // low 16 bits (0: none). Whoever changes what type() returns clears it.
    mutable std::uint64_t _mirrorType = 0;

private:
    friend class Node;
    friend class BoardMirror;
};

}  // namespace vortalis
