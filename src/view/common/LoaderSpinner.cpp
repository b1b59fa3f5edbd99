/*
 * Makes centred images and turns them with tweens on a shared clock kept for the whole program.
 * The root clock must be set before a spin that names no clock, or that spin returns null.
 */
#include "view/common/LoaderSpinner.h"

#include <cmath>
#include <numbers>

#include "engine/animation/Juggler.h"
#include "engine/animation/Tween.h"
#include "engine/display/Mesh.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {
// Created on first use and null until a clock is set.
std::shared_ptr<engine::Juggler>& storedRootClock() {
    static std::shared_ptr<engine::Juggler> clock;
    return clock;
}
}  // namespace

void LoaderSpinner::setRootClock(std::shared_ptr<engine::Juggler> clock) { storedRootClock() = std::move(clock); }

const std::shared_ptr<engine::Juggler>& LoaderSpinner::rootClock() { return storedRootClock(); }

std::shared_ptr<engine::Image> LoaderSpinner::makeImage(std::string_view textureId) {
    auto texture = GameAssetManager::instance().getTexture(textureId, GameAssetManager::COMMON);
    if (!texture) return nullptr;
    auto image = engine::Image::create(texture);
    // Truncated to whole units: a width of 45 puts the pivot at 22.
    image->setPivot(std::trunc(image->width() / 2), std::trunc(image->height() / 2));
    return image;
}

std::shared_ptr<engine::Tween> LoaderSpinner::spin(const std::shared_ptr<engine::Image>& image, double degrees,
                                                   double seconds, int repeats,
                                                   std::shared_ptr<engine::Juggler> clock) {
    if (!clock) clock = rootClock();
    // A null from makeImage can be passed straight in.
    if (!image || !clock) return nullptr;
    auto tween = engine::Tween::create(image, seconds);
    // The tween works in radians: 360 degrees becomes about 6.283.
    tween->animate("rotation", degrees * std::numbers::pi / 180);
    tween->setRepeatCount(repeats);
    clock->add(tween);
    return tween;
}

}  // namespace vortalis
