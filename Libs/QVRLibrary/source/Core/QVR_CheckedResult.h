#pragma once
/** QVR_CheckedResult: turns a failing result code of a registration step into an exception. */
#include <cstdint>
#include <set>

/**
 * Holds the current result; Check() throws QVR::Exception::ResultError for any result outside the accepted
 * set (which holds only 0), after keeping it as the last error, resetting the current result to 0 and tracing
 * "QVR_CheckedResult - throwing ..." at priority 0x04000000. Used only on the registration road.
 */
class QVR_CheckedResult
{
  public:
    /** Takes the code and checks it at once. */
    explicit QVR_CheckedResult(int32_t result);

    /** Takes the code; the caller calls Check(). */
    QVR_CheckedResult& operator=(int32_t result) noexcept
    {
        mResult = result;
        return *this;
    }

    void Check();

    int32_t Result() const noexcept { return mResult; }
    int32_t LastError() const noexcept { return mLastError; }

  private:
    int32_t mResult;
    int32_t mLastError = 0;
    std::set<int32_t> mAccepted{0};
};
