#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/DisplayObjectContainer.h"
#include "minigames/match3/interfaces/IGraphObject.h"
#include "minigames/match3/interfaces/Match3Types.h"
#include "minigames/match3/managers/objects/BoardRevision.h"

namespace vortalis {

class BoardMirror;
class IEngineSettings;

// A cell of the board: holds at most one gem, knows its neighbours and edges, and owns the
// gravity of one cell: the pull by which an empty cell obtains a gem during a refill, the new
// gem of a generator, the test whether a pull could succeed, and the push of the initial fill.
//
// Cells live in the settings record's `nodesList` (std::shared_ptr) for the whole battle.
// Neighbours and edges refer to cells and edges of the same record, so they are plain pointers.
//
// Every write of the cell's gem, lock or properties goes through the calls below, which keep the
// board mirror (see BoardMirror) and the gem's holding cell in step; the gem reports its own
// changes through heldGemChanged and heldGemRenamed.
class Node final : public IGraphObject, public std::enable_shared_from_this<Node> {
public:
    // Refill direction (0, 1) when top-to-bottom, else (0, -1).
    explicit Node(bool top2bottom = true);
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    bool isActivated() const override { return _activated; }
    // The engine's board revision, when the engine has settings, counts this cell's changes.
    void setEngine(IGameEngine* engine) override;
    IGameEngine* engine() const { return _engine; }
    // The revision that counts this cell's changes: its board's, or the unattached one.
    BoardRevision& revision() const { return *_revision; }
    // The cell's changes count on this revision from now on (a graph change on both).
    void attachRevision(const std::shared_ptr<BoardRevision>& revision);
    // Armour minus one when above 0; the activation delay back to 0.
    void activate() override;
    bool getProperty(std::string_view name) const override;
    // Adds the name unless present.
    void setProperty(std::string_view name) override;
    void removeProperty(std::string_view name) override;
    const engine::Point& position() const override { return _position; }
    void setPosition(const engine::Point& position) override {
        _position = position;
        _revision->graphChanged();
    }
    std::uint32_t id() const override { return _id; }
    void setId(std::uint32_t id) override {
        _id = id;
        _revision->graphChanged();
    }

    // "[nodeId: N]".
    std::string toString() const;
    // Queues a drop of the gem to that cell's position, without via points.
    void getAnimationToNode(const Node& node, const BlockPtr& block) const;
    void clearNeighbours() {
        _neighbours.clear();
        _revision->graphChanged();
    }
    // The cell centre in stage coordinates (through the gem layer).
    engine::Point globalPosition() const;
    bool isGenerator() const { return _generator; }
    void makeGenerator() { _generator = true; }
    void makeRegular() { _generator = false; }
    void disableGenerator() { _generator = false; }
    // The push of the initial random fill, run on the generator that has just created the gem.
    void propagateBlock(const BlockPtr& block);
    // The pull. The refill driver asks with firstRequest true on every empty cell that is not a
    // hole; the recursion asks the cells above with false. Gives the gem obtained, or nullptr.
    BlockPtr getTokenFromParent(bool firstRequest = false);
    // A new gem at this generator: one seeded draw through the logic manager.
    BlockPtr generateBlock();
    // Places the cover graphic (under the gems) and the top graphic (over them) at the cell.
    void createNodeGrahpic(int width, int height, engine::DisplayObjectContainer* coverParent,
                           std::shared_ptr<engine::DisplayObject> coverGraphic = nullptr,
                           engine::DisplayObjectContainer* topParent = nullptr,
                           std::shared_ptr<engine::DisplayObject> topGraphic = nullptr);
    std::uint32_t armorLevel() const { return _armorLevel; }
    // Stores the armour, validates activation and updates the cover graphics.
    void setArmorLevel(std::uint32_t level);
    // Sets the activated flag when the armour is 0 (it is never cleared).
    void validateActive();
    bool locked() const { return _locked; }
    void setLocked(bool locked) {
        _locked = locked;
        if (_mirror) reportLock();
    }
    // Drops the neighbours, engine, position, gem, cover graphic, edges and path map.
    void clean();
    // Tints the cover graphic and brings it back to white over 1.5 s on the gameplay clock.
    void highlightNode(std::uint32_t colour = 0x0080FF);
    // The edge to that neighbour, or nullptr.
    Path* getPathByNode(const Node* node) const;
    engine::Value getPropertyParam(std::string_view name) const;
    // True when a parameter is stored and counts as true.
    bool hasPropertyParam(std::string_view name) const;
    void setPropertyParam(std::string_view name, engine::Value value);
    void removePropertyParam(std::string_view name);
    // When not yet listed: lists the edge and maps it under the id of its other end.
    void addPath(Path* path);
    // Adds the cell unless present.
    void addNeighbour(Node* node);
    // Whether this cell's pull could obtain a gem. Locks are not considered.
    bool canReceiveToken() const;
    void setRefillDir(const engine::Point& direction) { _refillDirection = direction; }
    const engine::Point& refillDir() const { return _refillDirection; }
    // Only with onTop: replaces a graphic of the same id and shows it at the cell centre in
    // the top layer.
    void addNodeGraphics(const std::string& id, std::shared_ptr<engine::DisplayObject> graphic, bool onTop);
    void removeGraphics(const std::string& id);

    // The gravity geometry, by this cell's refill direction: gems move from smaller keys to
    // larger ones.
    double refillKey(const engine::Point& position) const;
    // True when `other` lies above this cell.
    bool hasAbove(const Node& other) const { return refillKey(other._position) < refillKey(_position); }
    bool hasUnder(const Node& other) const { return refillKey(other._position) > refillKey(_position); }
    // The one neighbour above that feeds this cell: of the n neighbours above, in neighbour
    // order, the one at index n / 2. nullptr when none lies above.
    Node* feedingNeighbour() const;

    bool visible() const { return _visible; }
    void setVisible(bool visible) { _visible = visible; }
    // Adjacent cells, each once, in the level parser's position order.
    const std::vector<Node*>& neighbours() const { return _neighbours; }
    // The neighbour list to reorder in place (the level parser's position order).
    std::vector<Node*>& editNeighbours() {
        _revision->graphChanged();
        return _neighbours;
    }
    const BlockPtr& block() const { return _block; }
    void setBlock(BlockPtr block);
    // Exchanges the gems of two cells without touching their reference counts (the move search
    // does this hundreds of times a move); the gems' own cell links are the caller's business.
    void swapBlockWith(Node& other);
    // Told by the held gem: its record or properties changed, or it names another cell now.
    void heldGemChanged();
    void heldGemRenamed(bool namesThisCell);
    // The gem type id for the initial fill; empty for a random gem.
    const std::string& predefinedType() const { return _predefinedType; }
    void setPredefinedType(std::string type) { _predefinedType = std::move(type); }
    double activationDelay() const { return _activationDelay; }
    void setActivationDelay(double seconds) { _activationDelay = seconds; }
    // A hole: never holds a gem; gems pass through it.
    bool dontFill() const { return _dontFill; }
    void setDontFill(bool hole) { _dontFill = hole; }
    const std::vector<std::string>& properties() const { return _properties; }
    const std::optional<std::string>& coverData() const { return _coverData; }
    void setCoverData(std::optional<std::string> typeId) { _coverData = std::move(typeId); }
    engine::DisplayObjectContainer* topLayer() const { return _topLayer; }
    void setTopLayer(engine::DisplayObjectContainer* layer) { _topLayer = layer; }
    const std::shared_ptr<engine::DisplayObject>& coverGraphic() const { return _coverGraphic; }
    const std::shared_ptr<engine::DisplayObject>& topGraphic() const { return _topGraphic; }
    const std::shared_ptr<engine::DisplayObject>* extraGraphic(const std::string& id) const;
    const std::vector<Path*>& paths() const { return _paths; }

private:
    friend class BoardMirror;

    IEngineSettings* settings() const;
    void updateCoverGraphics();
    void takeBlock(const BlockPtr& block);
    // Every write of _block: the holding-cell links, the revision and the mirror.
    void holdBlock(BlockPtr block);
    void reportLock();

    bool _visible = true;
    bool _activated = false;
    bool _generator = false;
    bool _locked = false;
    bool _dontFill = false;
    std::vector<Node*> _neighbours;
    IGameEngine* _engine = nullptr;
    std::shared_ptr<BoardRevision> _revision = BoardRevision::unattached();
    engine::Point _position;
    std::uint32_t _id = 0;
    BlockPtr _block;
    // generateBlock's list of the one gem it made, emptied after each use.
    BlockList _madeBlock;
    std::shared_ptr<engine::DisplayObject> _coverGraphic;
    std::shared_ptr<engine::DisplayObject> _topGraphic;
    std::string _predefinedType;
    std::uint32_t _armorLevel = 0;
    double _activationDelay = 0;
    std::vector<std::string> _properties;
    engine::Value _propertyParams = engine::Value::object();
    engine::Point _refillDirection;
    std::optional<std::string> _coverData;
    engine::DisplayObjectContainer* _topLayer = nullptr;
    // Few graphics per cell, looked up by id; std::map keeps their order stable.
    std::map<std::string, std::shared_ptr<engine::DisplayObject>> _extraGraphics;
    std::vector<Path*> _paths;
    // The edge to each neighbour, by the neighbour's id. A cell has a handful of edges: a flat
    // list is faster than a hash map on the group search's path.
    std::vector<std::pair<std::uint32_t, Path*>> _pathMap;
    // The mirror that follows this cell, and the cell's slot in it.
    BoardMirror* _mirror = nullptr;
    std::uint32_t _mirrorSlot = 0;
    // feedingNeighbour's last answer: every refill asks it of each cell a gem passes, and it
    // stands while the graph count and the refill direction do (see feedingNeighbour).
    struct Feeder {
        Node* cell = nullptr;
        const BoardRevision* revision = nullptr;  // none: nothing kept
        std::uint64_t graph = 0;
        engine::Point direction;
    };
    mutable Feeder _feeder;
};

}  // namespace vortalis
