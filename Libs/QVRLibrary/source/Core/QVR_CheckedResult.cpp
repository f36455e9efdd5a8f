/*
 * Checks a registration step's result code, either when it is constructed or later on demand, and
 * throws a ResultError for any code outside the accepted set.
 */
#include "QVR_CheckedResult.h"

#include "QVR_CHostServices.h"
#include "QVR_Exception.h"

QVR_CheckedResult::QVR_CheckedResult(int32_t result) : mResult(result)
{
    Check();
}

void QVR_CheckedResult::Check()
{
    if (mAccepted.count(mResult) != 0)
        return;
    // The error is built before mResult is zeroed, so its text still carries the failing code.
    QVR::Exception::ResultError error(mResult);
    mLastError = mResult;
    mResult = 0;
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityThrow, "QVR_CheckedResult - throwing %s",
                             error.what());
    throw error;
}
