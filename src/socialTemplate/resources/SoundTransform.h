#pragma once

namespace vortalis {

// A live volume setting (0 to 1) shared by everything that plays with it: changing it here is
// what the next play or fade uses.
struct SoundTransform {
    explicit SoundTransform(double volume = 1) : volume(volume) {}
    double volume;
};

}  // namespace vortalis
