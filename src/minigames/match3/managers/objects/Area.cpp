#include "minigames/match3/managers/objects/Area.h"

#include <algorithm>

#include "engine/display/filters/GlowFilter.h"
#include "minigames/match3/managers/objects/Path.h"

namespace vortalis {

void Area::activate() {
    if (_activated) return;
    _activated = true;
    if (!_graphic) return;
    _graphic->setAlpha(0.5);
    _graphic->setFilter(engine::GlowFilter::create(Path::ACTIVE_GLOW_COLOR, 1, 1, 1, true));
}

bool Area::validate() const {
    if (_descriptionPaths.empty() || !_descriptionPaths.front()) return false;
    std::vector<const Node*> shared;
    const Path* current = _descriptionPaths.front();
    // Each step moves on to another path through an end not collected yet; a closed loop of n
    // paths collects exactly n cells before it returns to where it started.
    for (std::size_t step = 0; step < _descriptionPaths.size(); ++step) {
        const Path* next = nullptr;
        const Node* through = nullptr;
        for (const Path* candidate : _descriptionPaths) {
            if (!candidate || candidate == current) continue;
            for (const Node* end : {current->node1(), current->node2()}) {
                if (end && candidate->contains(end) && std::find(shared.begin(), shared.end(), end) == shared.end()) {
                    next = candidate;
                    through = end;
                    break;
                }
            }
            if (next) break;
        }
        if (!next) break;
        shared.push_back(through);
        current = next;
    }
    return shared.size() == _descriptionPaths.size();
}

}  // namespace vortalis
