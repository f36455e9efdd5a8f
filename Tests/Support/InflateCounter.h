#pragma once
// Counts the bytes zlib inflates on the counting thread while a scope is open, by any caller: this program's
// code and the libraries it loads (libpng's inflating included). Link the executable with
// qvr_test_inflates: it defines zlib's inflate, which passes every call on to the system zlib's.
#include <cstdint>

namespace QVRTest
{
/** While alive, every byte inflate() writes on the thread that made it is counted. Counters nest: an inner
    one's count is added to the outer one's when it ends. */
class InflateCounter
{
  public:
    InflateCounter() noexcept;
    ~InflateCounter();
    InflateCounter(const InflateCounter&) = delete;
    InflateCounter& operator=(const InflateCounter&) = delete;

    /** The bytes inflated so far. */
    int64_t Bytes() const noexcept { return mBytes; }

  private:
    int64_t mBytes = 0;
    int64_t* mOuter = nullptr;
};
} // namespace QVRTest
