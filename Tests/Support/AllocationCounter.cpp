// The allocation hooks, or the replaced global operator new and delete, behind QVRTest::AllocationCounter.
#include "AllocationCounter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// Either test turns the hooks on: one compiler family defines __SANITIZE_ADDRESS__, another
// answers __has_feature(address_sanitizer), and the nested #if keeps __has_feature away from
// compilers that lack it.
#define QVR_TEST_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVR_TEST_SANITIZER_HOOKS 1
#endif
#endif

namespace
{
/** The count and the largest allocation of the counter running on this thread (null when none). */
thread_local int64_t* tCount = nullptr;
// Both pointers are per thread, so allocations made on other threads never reach a counter.
thread_local std::size_t* tLargest = nullptr;

inline void Seen() noexcept
{
    if (tCount != nullptr)
        ++*tCount;
}

// An allocation raises the count like a release does and also keeps the running maximum; for
// example, sizes 16, 64 and 8 leave 64.
inline void SeenAllocation(std::size_t size) noexcept
{
    Seen();
    if (tLargest != nullptr && size > *tLargest)
        *tLargest = size;
}
} // namespace

#ifdef QVR_TEST_SANITIZER_HOOKS
// Declared here by hand with the sanitizer runtime's signature; the nonzero test below treats a
// nonzero return as installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace
{
void MallocHook(const volatile void*, std::size_t size) noexcept
{
    SeenAllocation(size);
}
void FreeHook(const volatile void* p) noexcept
{
    // Releasing null is not counted, so a delete of a null pointer leaves the count unchanged.
    if (p != nullptr)
        Seen();
}
// Runs once, during static initialization of this unit, so the hooks are in place before any
// counter is made.
const bool gHooksInstalled = __sanitizer_install_malloc_and_free_hooks(&MallocHook, &FreeHook) != 0;
} // namespace
#else
namespace
{
void* Allocate(std::size_t size)
{
    SeenAllocation(size);
    // A zero-byte request still takes one byte, so operator new returns a distinct non-null
    // pointer; a failed malloc throws std::bad_alloc at once, with no new-handler retry.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void Release(void* p) noexcept
{
    if (p != nullptr)
        Seen();
    std::free(p);
}
} // namespace

// Only the plain and sized forms are replaced; the sized deletes ignore the size and go through
// the same Release.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
#endif

namespace QVRTest
{
// Keeps the enclosing counter's pointers (null when there is none) so the destructor can restore
// them.
AllocationCounter::AllocationCounter() noexcept : mOuter(tCount), mOuterLargest(tLargest)
{
#ifdef QVR_TEST_SANITIZER_HOOKS
    (void)gHooksInstalled;
#endif
    tCount = &mCount;
    tLargest = &mLargest;
}

AllocationCounter::~AllocationCounter()
{
    // The outer counter is restored first, then gets the inner totals: an outer count of 3 and an
    // inner count of 5 leave the outer at 8, and the larger of the two maxima stays.
    tCount = mOuter;
    tLargest = mOuterLargest;
    if (mOuter != nullptr)
        *mOuter += mCount;
    if (mOuterLargest != nullptr && mLargest > *mOuterLargest)
        *mOuterLargest = mLargest;
}
} // namespace QVRTest
