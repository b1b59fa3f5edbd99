#pragma once

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace engine {

class List;

// A row of a list: the list hands it a row's record, its index and whether it is selected,
// and reuses it for other rows as the list scrolls. Every record handed over is committed
// (drawn) again, also the same record once more: that is how a replaced or updated row shows
// its new state. A renderer that the player selects raises "change" on its dispatcher and the
// list takes it as its selection.
class IListItemRenderer {
public:
    virtual ~IListItemRenderer() = default;
    virtual bool isSelected() const = 0;
    virtual void setSelected(bool selected) = 0;
    virtual EventDispatcher& rendererDispatcher() = 0;
    virtual const Value& data() const = 0;
    virtual void setData(const Value& data) = 0;
    virtual int index() const = 0;
    virtual void setIndex(int index) = 0;
    virtual List* owner() const = 0;
    virtual void setOwner(List* owner) = 0;
};

}  // namespace engine
