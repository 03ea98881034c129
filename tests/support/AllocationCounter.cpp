#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local size_t allocationsOnThisThread = 0;

void* allocate (std::size_t size)
{
    ++allocationsOnThisThread;
    if (void* memory = std::malloc (size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

// The test program's allocations all pass through here; the count is per thread.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

ScopedAllocationCounter::ScopedAllocationCounter()
    : startCount (allocationsOnThisThread)
{
}
ScopedAllocationCounter::~ScopedAllocationCounter() = default;

size_t ScopedAllocationCounter::getCount() const { return allocationsOnThisThread - startCount; }
