#pragma once

#include <cstdint>

namespace vortalis {

class ResourceItem;

// What aura and potion items share: the item's amount is its uses left, and the type's craft
// amount the uses one craft gives (-1 without craft behaviour, or without item).
namespace UseCount {
std::int32_t ofItem(const ResourceItem* item);
std::int32_t maximumOfItem(const ResourceItem* item);
}  // namespace UseCount

}  // namespace vortalis
