/*
 * Counts heap allocations process-wide while an AllocationCounter lives. Without AddressSanitizer
 * it replaces malloc, calloc, realloc and free, forwarding each to glibc's __libc_ entry points;
 * with it, the sanitizer's malloc hook is installed instead. Both paths call note(), which records
 * only while the shared counting flag is set. The constructor zeroes the shared totals and then
 * sets the flag, and the destructor clears it. Frees are never counted, and overlapping counters
 * share one set of totals.
 */
#include "AllocationCounter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
    #define ORVANE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer)
        #define ORVANE_ADDRESS_SANITIZER 1
    #endif
#endif

#ifndef ORVANE_ADDRESS_SANITIZER
    #define ORVANE_ADDRESS_SANITIZER 0
#endif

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
    // compare_exchange_weak reloads previous on failure, so the loop retries until size no longer
    // exceeds the stored maximum or the store wins; e.g. stored 64 and size 100 leave 100.
    while (size > previous && ! largest.compare_exchange_weak (previous, size, std::memory_order_relaxed))
    {
    }
}
} // namespace

#if ORVANE_ADDRESS_SANITIZER
// The sanitizer owns the heap: replacing malloc would hand its blocks to glibc's
// free. Its allocation hook sees malloc and new alike.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));

namespace
{
void noteSanitizerAllocation (const volatile void*, std::size_t size) { note (size); }
void ignoreSanitizerRelease (const volatile void*) {}

[[maybe_unused]] const int sanitizerHookInstalled = __sanitizer_install_malloc_and_free_hooks (noteSanitizerAllocation, ignoreSanitizerRelease);
} // namespace
#else
// glibc's own entry points, which the replacements below forward to.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* block, std::size_t size);
    void __libc_free (void* block);
}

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
    // The whole new size counts as one allocation, whether the block grows, shrinks or is new.
    note (size);
    return __libc_realloc (block, size);
}

extern "C" void free (void* block)
{
    __libc_free (block);
}
#endif

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    bytes = 0;
    largest = 0;
    // The totals are zeroed before counting starts, so no allocation is added to the old totals.
    counting = true;
}

AllocationCounter::~AllocationCounter()
{
    counting = false;
}

std::size_t AllocationCounter::count() const noexcept { return allocations.load(); }
std::size_t AllocationCounter::totalBytes() const noexcept { return bytes.load(); }
std::size_t AllocationCounter::largestBytes() const noexcept { return largest.load(); }
