#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vortalis::server::test {

// A master's clock for its waits (MasterRole::Options::after), moved only by the test: what
// falls due in a step runs then, earliest first (in the order it was asked for at the same
// moment); what a call asks for within the step runs in it too.
class SteppedWaits {
public:
    std::function<void()> after(double seconds, std::function<void()> call) {
        auto due = std::make_shared<Due>(Due{_now + seconds, _next++, std::move(call)});
        _due.push_back(due);
        return [weak = std::weak_ptr<Due>(due)] {
            if (auto cancelled = weak.lock()) cancelled->call = nullptr;
        };
    }
    void advance(double seconds) {
        const double until = _now + seconds;
        while (true) {
            std::erase_if(_due, [](const auto& due) { return !due->call; });
            const auto first = std::min_element(_due.begin(), _due.end(), [](const auto& a, const auto& b) {
                return a->at != b->at ? a->at < b->at : a->order < b->order;
            });
            if (first == _due.end() || (*first)->at > until) break;
            const auto due = *first;
            _due.erase(first);
            _now = due->at;
            due->call();
        }
        _now = until;
    }

private:
    struct Due {
        double at;
        std::uint64_t order;
        std::function<void()> call;
    };
    std::vector<std::shared_ptr<Due>> _due;
    double _now = 0;
    std::uint64_t _next = 0;
};

}  // namespace vortalis::server::test
