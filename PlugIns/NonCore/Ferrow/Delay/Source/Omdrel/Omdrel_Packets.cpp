// The tape-loop echo's packet handlers: gather the parameter values, compute the records and keep the copies
// a new state block starts from.
#include "Omdrel_Parameters.h"

#include "Omdrel_CoefsCompute.h"

#include "Delay_PacketRecords.h"

#include "QVR_Results.h"

namespace Omdrel
{
using Delay::PostRecord;
using Delay::ValueOf;

// If any parameter reference is missing, the handler returns before anything is computed or
// posted, so the serial counters and the seed stay as they were.
int32_t Omdrel_Parameters::CoefsMisc_ProcessFunction(QVR_CPacket& packet)
{
    if (!mInputTrim || !mOutputTrim || !mLineInstrument || !mMix || !mFeedback || !mRecordLevel ||
        !mWowFlutter || !mTapeHiss || !mHeadTilt || !mExpandedDelay || !mSync || !mDelay || !mMasterBypass)
        return QVR_ERROR_NULL_OBJECT;

    SOmdrelMiscValues values;
    values.mInputTrim = ValueOf(*mInputTrim);
    values.mOutputTrim = ValueOf(*mOutputTrim);
    values.mLineLevel = ValueOf(*mLineInstrument);
    values.mMix = ValueOf(*mMix);
    values.mFeedback = ValueOf(*mFeedback);
    values.mRecordLevel = ValueOf(*mRecordLevel);
    values.mWowFlutter = ValueOf(*mWowFlutter);
    values.mHeadTilt = ValueOf(*mHeadTilt);
    values.mTapeHiss = ValueOf(*mTapeHiss);
    values.mMasterBypass = ValueOf(*mMasterBypass);
    values.mExpanded = ValueOf(*mExpandedDelay);
    // The raw delay value goes through getDelayTime, which gives the seconds actually used.
    values.mDelay = getDelayTime(ValueOf(*mDelay));

    // The member counters are copied into a local struct and written back after the computation,
    // so each record continues the serials from the previous one.
    SOmdrelSerials serials{mMiscCount, mDelayCount};
    const SOmdrelCoefsMisc record = ComputeCoefsMisc(values, mSampleRate, getBufferSize(), serials);
    mMiscCount = serials.mMiscCount;
    mDelayCount = serials.mDelayCount;

    PostRecord(packet, record);
    // The seed is updated only after the record is posted, and it takes only the seed words.
    CopyMiscSeed(record, mLastMisc);
    return QVR_SUCCESS;
}

int32_t Omdrel_Parameters::CoefsHeadTilt_ProcessFunction(QVR_CPacket& packet)
{
    if (!mHeadTilt)
        return QVR_ERROR_NULL_OBJECT;
    // Unlike the misc record, the whole head-tilt record is kept as the seed.
    mLastHeadTilt = ComputeCoefsHeadTilt(ValueOf(*mHeadTilt), mSampleRate);
    PostRecord(packet, mLastHeadTilt);
    return QVR_SUCCESS;
}
} // namespace Omdrel
