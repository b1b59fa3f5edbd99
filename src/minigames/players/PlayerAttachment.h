#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/IAnimatable.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class Player;

// The particle effect on a hero while one of its status properties is positive: the poisoned
// blade follows the hero's attachment bone, the curses and the royal guard stand under the hero.
// It rides the gameplay clock and places its emitter on every advance.
class PlayerAttachment : public engine::IAnimatable, public std::enable_shared_from_this<PlayerAttachment> {
public:
    enum class Mode { None, Attached, Stationary };

    static std::shared_ptr<PlayerAttachment> create(std::string propertyName, const std::shared_ptr<Player>& player);
    PlayerAttachment(std::string propertyName, const std::shared_ptr<Player>& player);
    ~PlayerAttachment() override;

    // Fades out: stops emission and cleans once the last particle has died.
    void stop();
    // Removes the effect at once.
    void clean();

    Mode mode() const { return _mode; }
    const std::string& propertyName() const { return _propertyName; }
    const std::shared_ptr<engine::ParticleSystem>& emitter() const { return _emitter; }

    void advanceTime(double seconds) override;
    bool isFinished() const override { return _cleaned; }

private:
    void build();
    void place();

    std::string _propertyName;
    std::weak_ptr<Player> _player;
    Mode _mode = Mode::None;
    std::shared_ptr<engine::ParticleSystem> _emitter;
    bool _cleaned = false;
};

}  // namespace vortalis
