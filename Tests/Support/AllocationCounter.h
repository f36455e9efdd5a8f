#pragma once
// Counts the allocations made through operator new while a scope is open. Link the executable with
// qvr_test_allocations, which replaces the global operator new and delete; nothing else in it may replace them.

namespace QVRTest
{
/** While alive, every operator new in the process is counted; Count() is the number so far. */
class AllocationCounter
{
  public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int Count() const;
};
} // namespace QVRTest
