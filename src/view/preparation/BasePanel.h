#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Control;
class DisplayObject;
class List;
}  // namespace engine

namespace vortalis {

class ResourceItem;

// The base of the preparation screen's list panels: a selectable list put in the place of a
// layout placeholder (taking over its name, place, size and layout), filled with the row
// records of `buildCollectionData`, its renderers made by the factory given. A panel is an
// event source, not a display object: what it shows goes with the screen's display tree.
//
// `updateItemAt` rebuilds one row from the player's item of its "typeId" through
// `buildDataForItem`, so what the player bought or upgraded meanwhile shows at once.
class BasePanel : public engine::EventDispatcher {
public:
    using RendererFactory = std::function<std::shared_ptr<engine::Control>()>;

    BasePanel(bool canBuy, bool canEquip, engine::Value itemTemplate);
    ~BasePanel() override;

    const std::shared_ptr<engine::List>& list() const { return _list; }
    const engine::Value& itemTemplate() const { return _itemTemplate; }
    bool canBuy() const { return _canBuy; }
    bool canEquip() const { return _canEquip; }

    void updateList();
    void updateItemAt(int index);

    // The renderers of the rows now on show, in row order (keyboard reach).
    std::vector<std::shared_ptr<engine::DisplayObject>> rowRenderers() const;

    virtual void clean();

protected:
    // Makes the list in place of `placeholder` (left alone when it has no parent) with the
    // rows of buildCollectionData; the change notification runs onListChangeHandler.
    void createList(const std::shared_ptr<engine::DisplayObject>& placeholder, std::string_view styleName,
                    RendererFactory factory);

    virtual std::vector<engine::Value> buildCollectionData() { return {}; }
    virtual engine::Value buildDataForItem(const std::shared_ptr<ResourceItem>& item, int index) {
        (void)item;
        (void)index;
        return engine::Value();
    }
    virtual void onListChangeHandler() {}

    std::shared_ptr<engine::List> _list;

private:
    bool _canBuy;
    bool _canEquip;
    engine::Value _itemTemplate;
    engine::ListenerId _changeListener = 0;
};

}  // namespace vortalis
