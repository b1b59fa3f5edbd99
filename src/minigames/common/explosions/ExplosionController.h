#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/display/Rectangle.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class DisplayObjectContainer;
class Juggler;
class MovieClip;
}  // namespace engine

namespace vortalis {

class IGameEngine;
class Match3LogicEvent;

// The flash of a gem that explodes: a bomb or an amplifier bursting over its surroundings, a
// power gem's streak across the line it clears. The board engine's blasts raise "explosionAnim"
// on its dispatcher with the gem's kind ("type"), the turn of the picture in radians
// ("rotation", a quarter turn for a column), where it sits on the stage ("globalPosition",
// {x, y}) and how long the gem waits before it goes ("delay", seconds). The controller waits
// that long on the gameplay clock, plays the kind's frames there at that point of its stage (cut
// at the board's edges),
// takes the clip away when it completes, and raises a shake flag that the effects controller
// takes once a frame.
//
// Cosmetic only: it changes nothing on the board and draws no random number. A kind without
// frames (any other gem) shows nothing.
//
// Lifetime: owned by the effects controller, which calls clean with its own. Waiting explosions
// hold it weakly and do nothing once it is cleaned; clean takes the playing clips off the clock
// and the stage.
class ExplosionController : public std::enable_shared_from_this<ExplosionController> {
public:
    static constexpr std::string_view BOMB = "bomb";
    static constexpr std::string_view AMPLIFIER = "amplifier";
    static constexpr std::string_view POWER_BLOCK = "powerBlock";
    // Frame pictures of the battle scene, numbered from 0.
    static constexpr std::string_view BLAST_FRAMES = "explosionBlast";
    static constexpr std::string_view LINE_FRAMES = "explosionLine";
    static constexpr double FRAMES_PER_SECOND = 20;
    // The blast covers about the cells the gem takes with it: two rings for a bomb, three for an
    // amplifier; the streak spans the board's width.
    static constexpr double BOMB_SCALE = 3.2;
    static constexpr double AMPLIFIER_SCALE = 4.4;
    static constexpr double LINE_SCALE_ALONG = 3.6;
    static constexpr double LINE_SCALE_ACROSS = 2;

    static std::shared_ptr<ExplosionController> create(IGameEngine* engine,
                                                       std::shared_ptr<engine::DisplayObjectContainer> stage);
    ExplosionController(IGameEngine* engine, std::shared_ptr<engine::DisplayObjectContainer> stage);
    ~ExplosionController();
    ExplosionController(const ExplosionController&) = delete;
    ExplosionController& operator=(const ExplosionController&) = delete;

    // The clip of that kind, turned and scaled, its pivot at its centre; nullptr for a kind
    // without frames or when the battle scene lacks them.
    static std::shared_ptr<engine::MovieClip> makeClip(std::string_view type, double rotation);

    // True once after one or more explosions began playing; lowers the flag.
    bool takeShake();
    bool shakeRaised() const { return _shake; }
    std::size_t playingCount() const { return _playing.size(); }

    void clean();

private:
    void onExplosion(Match3LogicEvent& event);
    void play(std::string_view type, double rotation, double x, double y);
    void finish(const std::shared_ptr<engine::MovieClip>& clip);
    // Off the stage, and the board-clipping holder with it.
    void takeAway(engine::MovieClip& clip);
    // The board's cells in the stage's coordinates; none without cells.
    std::optional<engine::Rectangle> boardArea() const;

    IGameEngine* _engine = nullptr;
    std::shared_ptr<engine::EventDispatcher> _events;
    std::shared_ptr<engine::DisplayObjectContainer> _stage;
    std::weak_ptr<engine::Juggler> _clock;
    engine::ListenerId _listener = 0;
    std::vector<std::shared_ptr<engine::MovieClip>> _playing;
    bool _shake = false;
    bool _cleaned = false;
};

}  // namespace vortalis
