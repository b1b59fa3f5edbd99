#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/display/Sprite.h"

namespace vortalis {

class CharacterAnimation;
class ResourceDescription;

// A hero as the menus show it: the hero's own skeleton in a skin's look, idling on the menu
// clock (the battle clocks stand still outside battles), lit as on its own turn, standing on
// the bottom middle of its box. The heroes have no flat pictures: their art is baked as
// skeletons only, so the preparation and result screens draw them the way the battle does.
//
// The avatar comes from the skin's description when it names one, else from the hero's. An
// avatar whose assets are not loaded draws nothing (the animation logs it once).
class HeroPortrait : public engine::Sprite {
public:
    static std::shared_ptr<HeroPortrait> create(std::string_view heroTypeId, std::string_view skinTypeId, double scale);
    ~HeroPortrait() override;

    // The avatar id of a hero in a skin (empty skin: the hero's own look); empty when neither
    // is described.
    static std::string avatarOf(std::string_view heroTypeId, std::string_view skinTypeId);

    const std::string& avatarId() const { return _avatarId; }
    bool drawsHero() const;

    // Takes the skeleton off the clock; the portrait then stands still.
    void clean();

private:
    std::string _avatarId;
    std::shared_ptr<CharacterAnimation> _animation;
};

}  // namespace vortalis
