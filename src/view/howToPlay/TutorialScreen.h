#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class DisplayObjectContainer;
}

namespace vortalis {

// One page of the how-to-play guide: the layout's page group as its only child, its header and
// message (and, on the gem and effect pages, their labels) filled from the strings at once.
class TutorialScreen : public engine::Sprite {
public:
    TutorialScreen(const std::shared_ptr<engine::DisplayObjectContainer>& page, int pageNumber);

    int pageNumber() const { return _pageNumber; }

private:
    int _pageNumber;
};

}  // namespace vortalis
