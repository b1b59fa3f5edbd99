/*
 * Shared helpers for actions that mark gems or cells. Pictures are built from a Picture record and
 * attached under its id, and the matching take function removes them by that same id. Other
 * helpers select occupied cells, trim value records and drop a gem's property entry while keeping
 * its parameter. BusListener ties one event subscription to the lifetime of an object.
 */
#include "minigames/common/actions/GemMarks.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Mesh.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/MinigameManager.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/IFrameClip.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis::GemMarks {

namespace {

std::shared_ptr<engine::Image> makePicture(const Picture& picture) {
    std::shared_ptr<engine::Texture> texture = BlockAssets::instance().getTexture(picture.texture);
    if (!texture) return nullptr;
    auto image = engine::Image::create(std::move(texture));
    // The pivot is the centre rounded down plus the offset: a 41 by 41 image with offset 2 gets
    // its pivot at (22, 22).
    image->setPivot(std::floor(image->width() / 2) + picture.pivotOffset,
                    std::floor(image->height() / 2) + picture.pivotOffset);
    // Keeps the picture from becoming the target of touches meant for what lies under it.
    image->setTouchable(false);
    image->setAlpha(picture.alpha);
    return image;
}

}  // namespace

void putPicture(const BlockPtr& gem, const Picture& picture, std::optional<std::uint32_t> tint) {
    // A null gem, or one that is not a Block, gives null here and is skipped.
    auto* shown = dynamic_cast<Block*>(gem.get());
    if (!shown) return;
    auto image = makePicture(picture);
    if (!image) return;
    if (tint) image->setColor(*tint);
    shown->addGraphics(std::string(picture.id), std::move(image), true);
}

void takePicture(const BlockPtr& gem, const Picture& picture) {
    if (auto* shown = dynamic_cast<Block*>(gem.get())) shown->removeGraphics(picture.id);
}

void putCellPicture(Node& cell, const Picture& picture) {
    if (auto image = makePicture(picture)) cell.addNodeGraphics(std::string(picture.id), std::move(image), true);
}

void takeCellPicture(Node& cell, const Picture& picture) { cell.removeGraphics(std::string(picture.id)); }

void showFrame(const BlockPtr& gem, int frame) {
    if (!gem) return;
    auto* clip = dynamic_cast<IFrameClip*>(gem->graphic().get());
    if (clip && frame < clip->numFrames()) clip->setCurrentFrame(frame);
}

IEngineSettings* settingsOf(MinigameManager* minigame) {
    IGameEngine* engine = minigame ? minigame->engine() : nullptr;
    return engine ? engine->engineSettings() : nullptr;
}

// Empty cells are filtered out before the test runs, so it can rely on having a gem. Matches keep
// the order of the board's node list, and null settings give an empty list.
NodeList cellsWhere(MinigameManager* minigame, const std::function<bool(const Node& cell, IBlock& gem)>& test) {
    NodeList cells;
    IEngineSettings* settings = settingsOf(minigame);
    if (!settings) return cells;
    for (const NodePtr& cell : settings->nodesList())
        if (cell && cell->block() && test(*cell, *cell->block())) cells.push_back(cell);
    return cells;
}

// Builds a new record with at most two entries. A null or missing value becomes 0, while type is
// copied unless undefined: a null value with type "fire" and an owner becomes value 0 and type
// "fire".
engine::Value valueAndType(const engine::Value& record) {
    const engine::Value value = record.isObject() ? record.get("value") : engine::Value();
    engine::Value copy = engine::Value::object({{"value", value.isNullish() ? engine::Value(0) : value}});
    if (record.isObject()) {
        const engine::Value type = record.get("type");
        if (!type.isUndefined()) copy.set("type", type);
    }
    return copy;
}

void removeEntryKeepingParam(IBlock& gem, std::string_view property) {
    // Read before the removal, which may change it, and written back only if the gem still has the
    // property afterwards.
    const engine::Value kept = gem.getPropertyParam(property);
    gem.removeProperty(property);
    if (gem.hasProperty(property) && !kept.isUndefined()) gem.setPropertyParam(property, kept);
}

bool contains(const BlockList& gems, const BlockPtr& gem) {
    return std::find(gems.begin(), gems.end(), gem) != gems.end();
}

BusListener::~BusListener() { stop(); }

void BusListener::listen(std::string_view type, std::function<void(const engine::Value& data)> handler) {
    // An id of 0 means not listening. A second listen is ignored until stop has been called.
    if (_id != 0) return;
    _handler = std::make_shared<std::function<void(const engine::Value&)>>(std::move(handler));
    std::weak_ptr<std::function<void(const engine::Value&)>> weak = _handler;
    _id = CustomEventDispatcher::instance().addEventListener(type, [weak](engine::Event& event) {
        // The bus holds the handler weakly, so a call arriving after stop finds nothing. The lock
        // keeps the handler alive while it runs, even if it calls stop itself.
        if (auto handler = weak.lock()) (*handler)(event.data());
    });
}

void BusListener::stop() {
    if (_id == 0) return;
    CustomEventDispatcher::instance().removeEventListener(_id);
    _id = 0;
    _handler.reset();
}

}  // namespace vortalis::GemMarks
