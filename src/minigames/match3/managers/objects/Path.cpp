/*
 * Keeps the board graph's change counters and the glow in step with an edge, and registers the
 * edge with its end cells.
 */
#include "minigames/match3/managers/objects/Path.h"

#include "engine/display/filters/GlowFilter.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

void Path::activate() {
    _activated = true;
    if (_graphic) _graphic->setFilter(engine::GlowFilter::create(ACTIVE_GLOW_COLOR, 1, 1, 1, true));
}

void Path::graphChanged() const {
    if (!_node1 && !_node2) BoardRevision::unattached()->graphChanged();
    if (_node1) _node1->revision().graphChanged();
    // Ends that share one revision count the change once, not twice.
    if (_node2 && (!_node1 || &_node2->revision() != &_node1->revision())) _node2->revision().graphChanged();
}

void Path::setNodes(Node* a, Node* b) {
    _node1 = a;
    _node2 = b;
    if (a) a->addPath(this);
    if (b) b->addPath(this);
}

}  // namespace vortalis
