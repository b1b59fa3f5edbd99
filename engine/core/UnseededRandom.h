#pragma once

#include <functional>

namespace engine {

// The platform's unseeded random source: shuffles and picks that the two devices of a match
// need not agree on. Never feeds anything that must be reproduced from a seed.
namespace UnseededRandom {
double next();  // uniform in [0, 1)
// Replaces the source (tests make it predictable); an empty function restores the default.
void setSource(std::function<double()> source);
// Puts `other` in the source's place and hands back the one that was there (empty: the default).
void exchangeSource(std::function<double()>& other);
}  // namespace UnseededRandom

}  // namespace engine
