#pragma once

// Counts the heap allocations (global operator new) made while a scope lives, for tests of
// code that must allocate nothing in its steady state.
//
// This header defines the binary's replacement operator new, so exactly one file of a test
// binary may include it. (It is a header and not a file of the support library: the linker
// would pull such a file into every test binary to resolve operator new, replacing the
// sanitizers' checked allocator everywhere.)

#include <cstddef>
#include <cstdlib>
#include <new>

namespace vortalis::test::allocation_counting {
inline std::size_t seen = 0;
inline int scopes = 0;
}  // namespace vortalis::test::allocation_counting

// Kept out of line, so no inlined malloc meets a free it was not paired with.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (vortalis::test::allocation_counting::scopes > 0) ++vortalis::test::allocation_counting::seen;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace vortalis::test {

class AllocationCount {
public:
    AllocationCount() {
        if (allocation_counting::scopes++ == 0) allocation_counting::seen = 0;
    }
    ~AllocationCount() { --allocation_counting::scopes; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    std::size_t count() const { return allocation_counting::seen; }
};

}  // namespace vortalis::test
