#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class FriendData;
class ResourceDescription;
class ResourceItem;

struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Text-keyed map that is searched with string_view without building a key.
template <class T>
using TextKeyMap = std::unordered_map<std::string, T, TextKeyHash, std::equal_to<>>;

// One bank of the resource store: the descriptions and their indexes (used in the player's bank
// only) and the owned items by type id and by behaviour.
struct DataBank {
    using DescriptionList = std::vector<std::shared_ptr<ResourceDescription>>;
    using ItemList = std::vector<std::shared_ptr<ResourceItem>>;

    // A bank whose description and item lists exist, empty, for every indexed behaviour name.
    static std::unique_ptr<DataBank> createWithBehaviorLists();

    // Item records to replay at set-up; nothing fills it yet.
    std::vector<engine::Value> instanceData;
    std::shared_ptr<FriendData> playerFriendData;
    TextKeyMap<std::shared_ptr<ResourceDescription>> itemsDescriptions;
    TextKeyMap<DescriptionList> itemsDescriptionsByBehavior;
    TextKeyMap<std::shared_ptr<ResourceItem>> resourceCollectibleItems;
    ItemList resourceNonCollectibleItems;
    TextKeyMap<ItemList> resourceItems;
    TextKeyMap<ItemList> resourceItemsByBehavior;
    TextKeyMap<std::vector<std::string>> typesIdByAlias;
    std::vector<std::shared_ptr<FriendData>> friendDataList;
};

}  // namespace vortalis
