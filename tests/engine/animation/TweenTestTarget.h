/*
 * Gives tweens a target made of six plain numbers: a name is turned into an id once, and the id
 * then picks the field to read or write.
 */
#pragma once

#include <array>
#include <string_view>

#include "engine/animation/ITweenTarget.h"

namespace engine::testing {

// A display-like object with the usual named properties and nothing else.
class TweenTestTarget : public ITweenTarget {
public:
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;

    int tweenPropertyId(std::string_view name) const override {
        for (int id = 0; id < static_cast<int>(NAMES.size()); ++id)
            if (NAMES[static_cast<std::size_t>(id)] == name) return id;
        return UNKNOWN_PROPERTY;
    }
    // The id must come from tweenPropertyId with a known name; UNKNOWN_PROPERTY is not a valid
    // index.
    double tweenProperty(int id) const override { return *fields()[static_cast<std::size_t>(id)]; }
    void setTweenProperty(int id, double value) override { *fields()[static_cast<std::size_t>(id)] = value; }

private:
    static constexpr std::array<std::string_view, 6> NAMES = {TweenProperties::X,       TweenProperties::Y,
                                                              TweenProperties::SCALE_X, TweenProperties::SCALE_Y,
                                                              TweenProperties::ROTATION, TweenProperties::ALPHA};
    // Must keep the order of NAMES, since an id is a position in both. The const_cast lets the
    // const getter share this table with the setter.
    std::array<double*, 6> fields() const {
        auto* self = const_cast<TweenTestTarget*>(this);
        return {&self->x, &self->y, &self->scaleX, &self->scaleY, &self->rotation, &self->alpha};
    }
};

}  // namespace engine::testing
