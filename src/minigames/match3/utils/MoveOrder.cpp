/*
 * Creates one counter on first use and hands the same one to later callers.
 */
#include "minigames/match3/utils/MoveOrder.h"

namespace vortalis {

const std::shared_ptr<MoveOrder>& MoveOrder::unattached() {
    static const std::shared_ptr<MoveOrder> order = std::make_shared<MoveOrder>();
    return order;
}

}  // namespace vortalis
