#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class DisplayObject;
class Juggler;
}  // namespace engine

namespace vortalis {

// The battle screen's pieces that follow the stage's height when the window changes shape. The
// width never changes (the stage is always 1024 wide); its height does, and the layout places
// each piece against a height of its own: the top edge, the middle, the bottom edge, or a
// layout point such as a hero's feet. Each piece is kept with its anchor, a function giving that
// height for the stage as it is now; `relayout` moves every piece by as much as its anchor
// moved since the piece was kept or last moved, so what a tween or a shake set on top of the
// layout's place stays as it was. A piece that has gone is forgotten.
//
// A piece on its way somewhere when the shape changes (a text rising, a gem flying to a
// button) goes on from its new place: the tweens of its height on the clocks the anchors watch
// are moved with it, so it ends as far from its anchor as it was going to. What is kept should
// be kept against the anchor of where it is going.
class StageAnchors {
public:
    using Anchor = std::function<double()>;
    static double top();
    static double middle();
    static double bottom();
    // Where the heroes stand (both at one height): what is aimed at or leaves a hero's body
    // follows it.
    static double heroFeet();

    StageAnchors() = default;
    // Its followers move their pieces through it: it stays where it was made.
    StageAnchors(const StageAnchors&) = delete;
    StageAnchors& operator=(const StageAnchors&) = delete;

    // A clock whose tweens of kept pieces are moved with them, asked for when they move: the
    // battle's clocks are made again with each new program state.
    using ClockSource = std::function<std::shared_ptr<engine::Juggler>()>;
    void watchClock(ClockSource clock);
    void keep(const std::shared_ptr<engine::DisplayObject>& piece, Anchor anchor);
    // For what is not a single display object: `move` is handed how far the anchor moved, and
    // returns false once what it moves is gone.
    void follow(Anchor anchor, std::function<bool(double offset)> move);
    // The same for what has an owner of its own (a flight): forgotten once the owner has gone,
    // even if the shape never changes, as a kept piece is.
    void follow(Anchor anchor, std::function<bool(double offset)> move, std::weak_ptr<const void> owner);
    void relayout();
    void clear() { _entries.clear(); }
    // Moves a piece and its running tweens of its height by `offset`, as a kept piece is moved.
    void move(engine::DisplayObject& piece, double offset) const;

private:
    struct Entry {
        Anchor anchor;
        double laidAt;
        std::function<bool(double)> move;
        // A kept piece, to forget it once it has gone even if the shape never changes: the
        // effects keep a piece for every flight.
        std::weak_ptr<engine::DisplayObject> piece;
        std::weak_ptr<const void> owner;
        bool owned = false;
    };
    void forgetGone();
    std::vector<Entry> _entries;
    std::vector<ClockSource> _clocks;
};

}  // namespace vortalis
