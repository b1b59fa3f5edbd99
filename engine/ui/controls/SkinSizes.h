#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

namespace engine {

class DisplayObject;

// The own sizes of the skins a control stretches over its box, taken the first time each is
// seen (before it is stretched), so the control can still measure itself by them afterwards.
class SkinSizes {
public:
    struct Size {
        double width = 0;
        double height = 0;
    };
    // The skin's size when first asked (a control skin is validated first); none for null.
    Size of(const std::shared_ptr<DisplayObject>& skin);
    // A skin let go: a new one at the same address is measured afresh.
    void forget(const DisplayObject* skin) { _sizes.erase(skin); }

private:
    std::unordered_map<const DisplayObject*, Size> _sizes;
};

}  // namespace engine
