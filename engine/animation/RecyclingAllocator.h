#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// Under AddressSanitizer every block goes back to the heap, so the sanitizer still sees a use of
// a released tween or call.
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_RECYCLING_ALLOCATOR_KEEPS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_RECYCLING_ALLOCATOR_KEEPS 0
#endif
#endif
#ifndef ENGINE_RECYCLING_ALLOCATOR_KEEPS
#define ENGINE_RECYCLING_ALLOCATOR_KEEPS 1
#endif

namespace engine {

// An allocator for objects made one at a time and often (tweens, delayed calls, board
// animations): the memory of a released object is kept and handed to the next one of the same
// type instead of going back to the heap. Meant for std::allocate_shared, which rebinds it to
// the combined block of object and reference counts.
//
// Single-threaded, like the rest of the engine's animation. At most KEPT blocks of a type are
// kept; the rest go back to the heap, so a burst does not pin its peak for ever.
template <class T>
class RecyclingAllocator {
public:
    using value_type = T;
    static constexpr bool RECYCLES = ENGINE_RECYCLING_ALLOCATOR_KEEPS != 0;
    static constexpr std::size_t KEPT = RECYCLES ? 256 : 0;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (RECYCLES && count == 1) {
            auto& kept = freeBlocks();
            if (!kept.empty()) {
                void* block = kept.back();
                kept.pop_back();
                return static_cast<T*>(block);
            }
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }

    void deallocate(T* block, std::size_t count) noexcept {
        if (RECYCLES && count == 1) {
            auto& kept = freeBlocks();
            if (kept.size() < KEPT) {
                // The list grows once to its full size, so this push never throws afterwards;
                // should the first growth fail, the block just goes back to the heap.
                try {
                    if (kept.capacity() == 0) kept.reserve(KEPT);
                    kept.push_back(block);
                    return;
                } catch (...) {
                }
            }
        }
        ::operator delete(block);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }

private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned types need their own allocator");

    // One list per rebound type, so every block in it has that type's size. Never destroyed:
    // objects owned by other statics may be released after it would be, at exit.
    static std::vector<void*>& freeBlocks() {
        static auto* list = new std::vector<void*>();
        return *list;
    }
};

// std::make_shared with recycled memory.
template <class T, class... Args>
std::shared_ptr<T> makeRecycledShared(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
