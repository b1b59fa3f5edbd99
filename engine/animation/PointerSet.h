#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of object addresses by open addressing with linear probing. Unlike a node-based set it
// allocates only when it grows, never per insertion: clocks add and drop dozens of tweens every
// frame. Removal shifts the following entries back, so no tombstones pile up.
class PointerSet {
public:
    // False when the address was in the set already; null is never held.
    bool insert(const void* address) {
        if (!address) return false;
        if ((_count + 1) * 2 > _table.size()) grow();
        std::size_t index = home(address);
        while (_table[index]) {
            if (_table[index] == address) return false;
            index = (index + 1) & mask();
        }
        _table[index] = address;
        ++_count;
        return true;
    }

    bool contains(const void* address) const { return address && _count && find(address) != NOT_FOUND; }

    bool erase(const void* address) {
        if (!address || !_count) return false;
        std::size_t hole = find(address);
        if (hole == NOT_FOUND) return false;
        _table[hole] = nullptr;
        --_count;
        // Moves back every entry of the run after the hole that may not stand beyond it.
        for (std::size_t index = (hole + 1) & mask(); _table[index]; index = (index + 1) & mask()) {
            const std::size_t wanted = home(_table[index]);
            const bool reachable = hole <= index ? (wanted <= hole || wanted > index) : (wanted <= hole && wanted > index);
            if (!reachable) continue;
            _table[hole] = _table[index];
            _table[index] = nullptr;
            hole = index;
        }
        return true;
    }

    // Keeps the table for the next use.
    void clear() {
        for (auto& entry : _table) entry = nullptr;
        _count = 0;
    }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }

private:
    static constexpr std::size_t NOT_FOUND = static_cast<std::size_t>(-1);
    static constexpr std::size_t FIRST_SIZE = 16;

    std::size_t mask() const { return _table.size() - 1; }
    std::size_t home(const void* address) const {
        // Fibonacci hashing: objects are aligned, so the low bits alone would crowd together.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask();
    }
    std::size_t find(const void* address) const {
        for (std::size_t index = home(address); _table[index]; index = (index + 1) & mask())
            if (_table[index] == address) return index;
        return NOT_FOUND;
    }
    void grow() {
        std::vector<const void*> old(_table.empty() ? FIRST_SIZE : _table.size() * 2, nullptr);
        old.swap(_table);
        _count = 0;
        for (const void* entry : old)
            if (entry) insert(entry);
    }

    std::vector<const void*> _table;
    std::size_t _count = 0;
};

}  // namespace engine
