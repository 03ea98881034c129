#include "AllocationCounter.h"

#include <atomic>

// glibc's own entry points, which the replacements below forward to.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* block, std::size_t size);
    void __libc_free (void* block);
}

namespace
{
std::atomic<bool> counting { false };
std::atomic<std::size_t> allocations { 0 };
std::atomic<std::size_t> bytes { 0 };
std::atomic<std::size_t> largest { 0 };

void note (std::size_t size) noexcept
{
    if (! counting.load (std::memory_order_relaxed))
        return;

    allocations.fetch_add (1, std::memory_order_relaxed);
    bytes.fetch_add (size, std::memory_order_relaxed);

    auto previous = largest.load (std::memory_order_relaxed);
    while (size > previous && ! largest.compare_exchange_weak (previous, size, std::memory_order_relaxed))
    {
    }
}
} // namespace

// operator new and the framework's heap blocks both end up here.
extern "C" void* malloc (std::size_t size)
{
    note (size);
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    note (count * size);
    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* block, std::size_t size)
{
    note (size);
    return __libc_realloc (block, size);
}

extern "C" void free (void* block)
{
    __libc_free (block);
}

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    bytes = 0;
    largest = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

std::size_t AllocationCounter::count() const noexcept { return allocations.load(); }
std::size_t AllocationCounter::totalBytes() const noexcept { return bytes.load(); }
std::size_t AllocationCounter::largestBytes() const noexcept { return largest.load(); }
