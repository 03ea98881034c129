/*
 * Counts heap allocations per thread while a ScopedAllocationCounter lives by intercepting the
 * allocator. Under AddressSanitizer this goes through its malloc hook. On glibc it defines malloc
 * and its relatives over the __libc_ entry points. Elsewhere it goes only through the replaced
 * operator new. Every path ends in noteAllocation, which adds to thread-local totals only while
 * counting is set. A counter snapshots those totals when built and reports differences, and its
 * destructor restores the enclosing flag and largest size so counters can nest.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
    // GCC announces AddressSanitizer with this macro, Clang through __has_feature; the fallback
    // below sets 0 so the later #if tests always see a value.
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
// Plain thread-locals in the executable: reading them never allocates.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;
thread_local std::size_t bytes = 0;
thread_local std::size_t largest = 0;

inline void noteAllocation (std::size_t size) noexcept
{
    // With no counter alive on this thread nothing is touched, so uncounted code pays only this
    // test.
    if (! counting)
        return;

    ++allocations;
    bytes += size;
    // Largest single request since the innermost live counter reset it.
    largest = std::max (largest, size);
}
} // namespace

#if ORVANE_ADDRESS_SANITIZER
// The sanitizer owns the heap: replacing malloc would hand its blocks to glibc's
// free. Its allocation hook sees malloc and new alike.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*onMalloc) (const volatile void*, std::size_t),
                                                          void (*onFree) (const volatile void*));

namespace
{
// Only sizes are recorded; releases are ignored because the counts only ever grow.
void countSanitizerAllocation (const volatile void*, std::size_t size) { noteAllocation (size); }
void ignoreSanitizerRelease (const volatile void*) {}

// A namespace-scope initialiser installs the hooks during static initialisation; its result is
// kept for seesMalloc.
const int sanitizerHookInstalled = __sanitizer_install_malloc_and_free_hooks (countSanitizerAllocation, ignoreSanitizerRelease);
} // namespace
#elif defined(__GLIBC__)
extern "C"
{
    // The glibc entry points reach the real allocator without recursing into the replacements
    // below.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
    void __libc_free (void*);

    // The framework's HeapBlock and AudioBuffer allocate with malloc, not new: count those too.
    void* malloc (std::size_t size) noexcept
    {
        noteAllocation (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        noteAllocation (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size) noexcept
    {
        // Each realloc counts once, with its full new size rather than the growth.
        noteAllocation (size);
        return __libc_realloc (pointer, size);
    }

    void* memalign (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation (size);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation (size);
        // aligned_alloc is served by memalign.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
    {
        noteAllocation (size);
        *result = __libc_memalign (alignment, size);
        // Returns 0 on success, and also for a zero-size request that yields null; otherwise
        // ENOMEM.
        return *result != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void free (void* pointer) noexcept
    {
        // Frees are not counted.
        __libc_free (pointer);
    }
}
#endif

#if ! ORVANE_ADDRESS_SANITIZER
namespace
{
void* allocate (std::size_t size)
{
    #if ! defined(__GLIBC__)
    // On glibc the replaced malloc already counts this request, so counting here too would count
    // each new twice.
    noteAllocation (size);
    #endif
    // A zero-size new still gets a distinct non-null block.
    if (auto* pointer = std::malloc (size == 0 ? 1 : size))
        return pointer;

    throw std::bad_alloc();
}

// Over-allocates and keeps the block's own address just below the aligned one.
void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    const auto align = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    // Example with 8-byte pointers: align 64 and a block at 1000 give address 1008; 1008 % 64 is
    // 48, so aligned is 1024, and the block pointer is stored at 1016.
    auto* block = static_cast<char*> (allocate (size + align + sizeof (void*)));
    const auto address = reinterpret_cast<std::uintptr_t> (block + sizeof (void*));
    auto* aligned = block + sizeof (void*) + (align - address % align) % align;
    reinterpret_cast<void**> (aligned)[-1] = block;
    return aligned;
}

void releaseAligned (void* pointer) noexcept
{
    if (pointer != nullptr)
        std::free (reinterpret_cast<void**> (pointer)[-1]);
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        // The nothrow forms turn bad_alloc from allocate into a null result.
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try
    {
        return allocateAligned (size, alignment);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept { return operator new (size, alignment, tag); }

void operator delete (void* pointer) noexcept { std::free (pointer); }
void operator delete[] (void* pointer) noexcept { std::free (pointer); }
void operator delete (void* pointer, std::size_t) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, std::size_t) noexcept { std::free (pointer); }
void operator delete (void* pointer, const std::nothrow_t&) noexcept { std::free (pointer); }
void operator delete[] (void* pointer, const std::nothrow_t&) noexcept { std::free (pointer); }
void operator delete (void* pointer, std::align_val_t) noexcept { releaseAligned (pointer); }
void operator delete[] (void* pointer, std::align_val_t) noexcept { releaseAligned (pointer); }
void operator delete (void* pointer, std::size_t, std::align_val_t) noexcept { releaseAligned (pointer); }
void operator delete[] (void* pointer, std::size_t, std::align_val_t) noexcept { releaseAligned (pointer); }
void operator delete (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (pointer); }
void operator delete[] (void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (pointer); }
#endif

ScopedAllocationCounter::ScopedAllocationCounter() noexcept
    : startCount (allocations)
    , startBytes (bytes)
    , outerLargest (largest)
    , wasCounting (counting)
{
    counting = true;
    // largest restarts at 0 so getLargestBytes covers only this scope; the outer value is saved to
    // merge back later.
    largest = 0;
}

ScopedAllocationCounter::~ScopedAllocationCounter() noexcept
{
    counting = wasCounting;
    // Merging this scope's largest into the outer one lets an enclosing counter still see it.
    largest = std::max (largest, outerLargest);
}

// Nested counters share the same totals, so an outer counter's count includes its inner counters'
// allocations.
std::size_t ScopedAllocationCounter::getCount() const noexcept { return allocations - startCount; }
std::size_t ScopedAllocationCounter::getTotalBytes() const noexcept { return bytes - startBytes; }
std::size_t ScopedAllocationCounter::getLargestBytes() const noexcept { return largest; }

bool ScopedAllocationCounter::seesMalloc() noexcept
{
#if ORVANE_ADDRESS_SANITIZER
    // A nonzero result from installing the hooks is taken as success.
    return sanitizerHookInstalled != 0;
#elif defined(__GLIBC__)
    return true;
#else
    // Elsewhere only allocations through new are seen.
    return false;
#endif
}
