#pragma once

#include <cstddef>

/** Counts the heap allocations made on any thread while a scope is open, by
    standing in for the C allocator of this benchmark program. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t count() const noexcept;
    std::size_t totalBytes() const noexcept;
    std::size_t largestBytes() const noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
