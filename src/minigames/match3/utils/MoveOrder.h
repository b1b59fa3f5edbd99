#pragma once

#include <memory>

namespace vortalis {

// The move-order numbers of one board's gems. Each placing of a gem in a cell takes the next
// number, and of a group the gem with the highest is the latest moved (where a power gem lands,
// which way a cascade credits). The board's settings own one for the battle and every gem made
// for the board numbers from it, so two battles in one process (the runner's battles, tests, a
// server replaying matches) never shift each other's numbers.
class MoveOrder {
public:
    // Inline: the move search takes four numbers per trial swap.
    double take() { return _next++; }
    // The number the next placing takes.
    double next() const { return _next; }
    // Hands out `count` numbers to nobody: what a trial swap made only in the board mirror skips
    // of the numbers the real trial swap would have taken (see Match3RefillLogic).
    void skip(int count) { _next += count; }

    // The numbers of gems made for no board (a lone gem in a test).
    static const std::shared_ptr<MoveOrder>& unattached();

private:
    double _next = 1;
};

}  // namespace vortalis
