#pragma once

#include <memory>
#include <type_traits>

namespace engine {

// The one instance of a class for the whole program: made by the first `instance()`, dropped
// by `resetInstance()` (tests, a restart), after which the next `instance()` makes a fresh one.
// Derive from it by name, `class Hub : public Singleton<Hub>`.
//
// The instance is made from `Token` when the class has a constructor taking it: only this
// template can make a token, so no second instance can be made elsewhere. A class without one
// is made by its default constructor (private, with `friend class Singleton<Hub>`).
//
// A class with steps of its own as it is made or dropped declares its own `instance()` or
// `resetInstance()` over `storage()`; callers then see only the class's.
template <class T>
class Singleton {
public:
    static T& instance() {
        auto& held = storage();
        if (!held) held = make();
        return *held;
    }
    static void resetInstance() { storage().reset(); }
    // Puts `other` in the instance's place and hands back the one that was there (either may
    // be empty): a battle that keeps its own instance puts it in place while it runs.
    static void exchangeInstance(std::unique_ptr<T>& other) noexcept { storage().swap(other); }

protected:
    struct Token {
        explicit Token() = default;
    };

    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    static std::unique_ptr<T>& storage() {
        static std::unique_ptr<T> held;
        return held;
    }
    static std::unique_ptr<T> make() {
        if constexpr (std::is_constructible_v<T, Token>)
            return std::make_unique<T>(Token{});
        else
            return std::unique_ptr<T>(new T());
    }
};

}  // namespace engine
