#pragma once

#include <cstddef>

/** Counts the heap allocations made on the calling thread while an instance is
    alive, to show that audio-thread code allocates nothing.

    The test binary replaces the global operator new and delete and, on glibc,
    malloc and its relatives too, since the framework's HeapBlock (behind
    AudioBuffer and the IIR filters' state) allocates with malloc rather than new.
    Under AddressSanitizer, which owns the heap, it counts through the
    sanitizer's allocation hook instead of replacing anything.
    Nothing is counted while no counter is alive, and other threads never are. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter() noexcept;

    /** Allocations counted since this counter was created. */
    std::size_t getCount() const noexcept;

    /** Bytes requested by those allocations, and the largest single request among them. */
    std::size_t getTotalBytes() const noexcept;
    std::size_t getLargestBytes() const noexcept;

    /** Whether allocations through malloc are seen, not only those through new. */
    static bool seesMalloc() noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    std::size_t startCount;
    std::size_t startBytes;
    std::size_t outerLargest;
    bool wasCounting;
};
