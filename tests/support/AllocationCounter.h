#pragma once

#include <cstddef>

/** Counts heap allocations made by the calling thread while a scope is open.

    The test binary replaces the global operator new and delete (and, on glibc,
    malloc and its relatives, which the framework's HeapBlock uses) with versions
    that count here. Nothing is counted outside a ScopedCounting, and other
    threads are never counted. */
namespace AllocationCounter
{
/** Allocations counted on this thread since the start of the run. */
std::size_t allocationsOnThisThread() noexcept;

/** Whether the replacement of malloc is active, so framework-internal
        allocations are seen too (and not only those made through new). */
bool seesMalloc() noexcept;

class ScopedCounting
{
public:
    ScopedCounting() noexcept;
    ~ScopedCounting() noexcept;

    /** Allocations counted since this scope opened. */
    std::size_t count() const noexcept;

    ScopedCounting (const ScopedCounting&) = delete;
    ScopedCounting& operator= (const ScopedCounting&) = delete;

private:
    std::size_t start;
    bool wasCounting;
};
} // namespace AllocationCounter
