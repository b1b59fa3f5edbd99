#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
}

namespace vortalis {

// The battle screen's pieces that follow the stage's height when the window changes shape. The
// width never changes (the stage is always 1024 wide); its height does, and the layout places
// each piece against a height of its own: the top edge, the middle, the bottom edge, or a
// layout point such as a hero's feet. Each piece is kept with its anchor, a function giving that
// height for the stage as it is now; `relayout` moves every piece by as much as its anchor
// moved since the piece was kept or last moved, so what a tween or a shake set on top of the
// layout's place stays as it was. A piece that has gone is forgotten.
class StageAnchors {
public:
    using Anchor = std::function<double()>;
    static double top();
    static double middle();
    static double bottom();

    void keep(const std::shared_ptr<engine::DisplayObject>& piece, Anchor anchor);
    // For what is not a single display object: `move` is handed how far the anchor moved, and
    // returns false once what it moves is gone.
    void follow(Anchor anchor, std::function<bool(double offset)> move);
    void relayout();
    void clear() { _entries.clear(); }

private:
    struct Entry {
        Anchor anchor;
        double laidAt;
        std::function<bool(double)> move;
    };
    std::vector<Entry> _entries;
};

}  // namespace vortalis
