#pragma once
// Counts the heap allocations and releases made on the counting thread while a scope is open, by this program
// or by any bundle it loaded (real-time code must make none). Link the executable with qvr_test_allocations:
// in a sanitizer build it counts through the sanitizer's allocation hooks (malloc and free included);
// otherwise it replaces the global operator new and delete, which bundles resolve to the program's, and
// nothing else in the program may replace them.
#include <cstddef>
#include <cstdint>

namespace QVRTest
{
/** While alive, every allocation and release on the thread that made it is counted; Count() is the number so
    far. Counters nest: an inner one's count is added to the outer one's when it ends. */
class AllocationCounter
{
  public:
    AllocationCounter() noexcept;
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int Count() const noexcept { return static_cast<int>(mCount); }
    /** The size in bytes of the largest allocation so far. */
    size_t Largest() const noexcept { return mLargest; }

  private:
    int64_t mCount = 0;
    size_t mLargest = 0;
    int64_t* mOuter = nullptr;
    size_t* mOuterLargest = nullptr;
};
} // namespace QVRTest
