/*
 * Shows two figures that dart back and forth across the centre in opposite directions and fade out
 * on their last move. The drawing owns the figures, while the delayed calls and tweens hold them
 * weakly, so the chain of moves stops once they are gone. Each finished move starts the next with
 * the side flipped and one move fewer, until the last one retires the figure.
 */
#include "minigames/common/actions/DodgeVisual.h"

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObject.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionVisuals.h"

namespace vortalis {

void DodgeVisual::execute(const Callback&, const engine::Value&) {
    if (!_minigame) return;
    const std::shared_ptr<ActionPictures::Drawing> drawing = _drawings.start();
    const double centreX = LayoutHelper::getCenterX();
    const double y = LayoutHelper::getCenterY() + BELOW_CENTRE;
    // The first figure starts right of the centre, the second left of it.
    for (const bool fromRight : {true, false}) {
        auto figure = ActionPictures::create(TEXTURE);
        drawing->pictures.push_back(figure);
        const std::weak_ptr<ActionPictures::Drawing> weakDrawing = drawing;
        const std::weak_ptr<engine::DisplayObject> weakFigure = figure;
        const double x = centreX + (fromRight ? SIDE_OFFSET : -SIDE_OFFSET);
        // The second figure appears later, when the board may already be gone, so the board is
        // held weakly and looked up at that moment.
        const std::weak_ptr<MinigameManager> board = _minigame->weak_from_this();
        ActionVisuals::delayedCall(fromRight ? 0 : SECOND_FIGURE_DELAY, [weakDrawing, weakFigure, fromRight, x, y, board] {
            const auto shown = weakFigure.lock();
            if (!shown) return;
            shown->setTouchable(false);
            shown->setAlpha(START_ALPHA);
            shown->setScale(FIGURE_SCALE);
            shown->setPosition(x, y);
            ActionPictures::show(board.lock().get(), shown);
            move(weakDrawing, weakFigure, fromRight, MOVES);
        });
    }
}

void DodgeVisual::move(const std::weak_ptr<ActionPictures::Drawing>& drawing,
                       const std::weak_ptr<engine::DisplayObject>& figure, bool fromRight, int movesLeft) {
    const auto moving = figure.lock();
    engine::Juggler* clock = ActionPictures::gameplayClock();
    if (!moving || !clock) return;
    // The count must start at 1 or more: the chain ends on exactly 1, and a start at 0 would count
    // down past it.
    const bool last = movesLeft == 1;
    // The centre is read anew for each move, so x follows a changed layout, while y keeps the
    // value from execute. A figure from the right goes left, then right again with the side
    // flipped.
    const double targetX = LayoutHelper::getCenterX() + (fromRight ? -SIDE_OFFSET : SIDE_OFFSET);
    auto tween = clock->tween(moving, MOVE_TIME,
                              {{engine::TweenProperties::X, targetX}, {engine::TweenProperties::ALPHA, last ? 0 : MOVE_ALPHA}},
                              engine::Transitions::EASE_OUT);
    tween->setDelay(MOVE_WAIT);
    // The figure turns when the move begins, not while it waits; a negative x scale mirrors it for
    // the way left.
    tween->onStart([figure, fromRight] {
        if (auto facing = figure.lock()) facing->setScaleX(fromRight ? -FIGURE_SCALE : FIGURE_SCALE);
    });
    tween->onComplete([drawing, figure, fromRight, movesLeft, last] {
        if (!last) {
            move(drawing, figure, !fromRight, movesLeft - 1);
            return;
        }
        if (const auto drawn = drawing.lock()) drawn->retire(figure.lock());
    });
}

}  // namespace vortalis
