#pragma once

#include <memory>
#include <vector>

#include "engine/display/Rectangle.h"
#include "engine/ui/layout/ILayout.h"

namespace engine {

class AnchorLayoutData;

// Places each item by its AnchorLayoutData (see there) against the view port's edges and
// centre or against a sibling's. Items without anchor data stay where they are.
//
// Order: an item anchored to a sibling is placed after that sibling, whatever their order in
// the parent, so a column of items each anchored to the one below comes out right in one pass.
// Anchors that form a cycle are placed in display order.
//
// Size: a fixed view port size is used as given; a free one is measured from the items (the
// room each needs for its own size plus its distances from the edges). Anchoring both opposite
// sides sets the item's width or height.
class AnchorLayout : public ILayout {
public:
    void layout(std::span<DisplayObject* const> items, const ViewPortBounds& viewPort,
                LayoutBoundsResult& result) override;

private:
    struct Entry {
        DisplayObject* item = nullptr;
        std::shared_ptr<AnchorLayoutData> data;
        bool placed = false;
    };
    // Whether each sibling that the entry is anchored to has been placed (or is none of ours).
    bool dependenciesPlaced(const Entry& entry) const;
    void place(Entry& entry, const ViewPortBounds& viewPort, double viewWidth, double viewHeight);
    const Entry* entryOf(const DisplayObject* item) const;

    std::vector<Entry> _entries;  // reused between passes
};

}  // namespace engine
