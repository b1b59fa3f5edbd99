#pragma once

#include <array>
#include <string_view>

namespace vortalis {

// The store product ids the phone stores are asked about; an item on sale names one of them in
// its economy row ("googleproductid", "appleproductid").
struct PaymentsConst {
    static constexpr std::array<std::string_view, 6> PAYMENTS_LIST = {
        "pack_shards_small", "pack_shards_medium", "pack_shards_large",
        "pack_shards_giant", "pack_shards_mega",   "bundle_shards_ki"};
};

}  // namespace vortalis
