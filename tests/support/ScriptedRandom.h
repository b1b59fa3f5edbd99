#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/UnseededRandom.h"

// Makes the unseeded random source return the given draws in order while it lives, and counts
// how many were taken. Running out of draws fails the test, since it means the code drew more
// often than the test expects.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<double> draws) : _draws(std::move(draws)) {
        engine::UnseededRandom::setSource([this] { return nextDraw(); });
    }
    ~ScriptedRandom() { engine::UnseededRandom::setSource({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    int draws() const { return static_cast<int>(_next); }

private:
    double nextDraw() {
        if (_next >= _draws.size()) {
            ADD_FAILURE() << "more unseeded draws than the " << _draws.size() << " scripted";
            ++_next;
            return 0.0;
        }
        return _draws[_next++];
    }

    std::vector<double> _draws;
    std::size_t _next = 0;
};
