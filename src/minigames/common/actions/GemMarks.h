#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IBlock;
class IEngineSettings;
class MinigameManager;
class Node;

// What the gem-status actions share: the pictures that show a status on a gem or a cell, the
// cell and gem picks they make, and one listener on the global bus. A status itself is nothing
// but gem properties; the board's destroy observers read them when the gem goes.
namespace GemMarks {

// The pictures of the statuses: picture id (also the key under which the gem keeps it), the
// texture of the "battleScene" group, and how far beyond half the texture's size the pivot sits.
struct Picture {
    std::string_view id;
    std::string_view texture;
    double pivotOffset = 0;
    double alpha = 1;
};
inline constexpr Picture CORRUPTED{"corrupted", "gemDigg", 0, 0.4};
inline constexpr Picture TOMBSTONE{"tombstone", "rip", 3};
inline constexpr Picture TRAP{"trap", "trap", 3};
inline constexpr Picture STAGNATION{"stagnation", "battleeffect_stagnation", 0};

// Puts the picture on the gem's top layer (replacing one of the same id), not touchable; an
// optional tint colours it. Without the texture (a headless battle) nothing is shown.
void putPicture(const BlockPtr& gem, const Picture& picture, std::optional<std::uint32_t> tint = std::nullopt);
void takePicture(const BlockPtr& gem, const Picture& picture);
void putCellPicture(Node& cell, const Picture& picture);
void takeCellPicture(Node& cell, const Picture& picture);

// Shows a frame of the gem's picture: 0 the normal face, 1 the drained one.
void showFrame(const BlockPtr& gem, int frame);

// The board's settings record, or nullptr without an engine.
IEngineSettings* settingsOf(MinigameManager* minigame);
// The cells of the board, in the engine's cell order, whose gem passes the test; empty without
// a board.
NodeList cellsWhere(MinigameManager* minigame, const std::function<bool(const Node& cell, IBlock& gem)>& test);

// The copy of a record's "value" and "type" that a restored property gets back. A missing
// "value" counts as 0, so a restored entry always pays a defined amount; a missing "type" stays
// missing (the observers then use the gem's own type).
engine::Value valueAndType(const engine::Value& record);

// Takes one entry of the property away. The engine drops the property's parameter with any
// entry; when entries of another holder remain they keep the parameter they had.
void removeEntryKeepingParam(IBlock& gem, std::string_view property);

bool contains(const BlockList& gems, const BlockPtr& gem);

// One listener on the global bus, held until stop() (or the holder's end). The handler runs
// only while the holder lives: a bus event after the holder is gone reaches nothing.
class BusListener {
public:
    BusListener() = default;
    ~BusListener();
    BusListener(const BusListener&) = delete;
    BusListener& operator=(const BusListener&) = delete;

    // Listens for the event; a second call while listening keeps the first registration.
    void listen(std::string_view type, std::function<void(const engine::Value& data)> handler);
    void stop();
    bool listening() const { return _id != 0; }

private:
    engine::ListenerId _id = 0;
    std::shared_ptr<std::function<void(const engine::Value&)>> _handler;
};

}  // namespace GemMarks

}  // namespace vortalis
