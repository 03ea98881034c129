#pragma once

#include <cstddef>

/** Counts heap allocations made through operator new on the calling thread while an
    instance is alive, to show that audio-thread code allocates nothing. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    size_t getCount() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    size_t startCount;
};
