// The tape-loop echo's packet handlers: gather the parameter values, compute the records and keep the copies
// a new state block starts from.
#include "Omdrel_Parameters.h"

#include "Omdrel_CoefsCompute.h"

#include "QVR_CPacket.h"
#include "QVR_Results.h"

#include <cstring>
#include <type_traits>

namespace Omdrel
{
namespace
{
template <class T> T ValueOf(const QVR_CParameter<T>& parameter)
{
    T value{};
    if constexpr (std::is_same_v<T, float>)
        parameter.GetValueAsFloat(&value);
    else
        parameter.GetValueAsBool(&value);
    return value;
}

template <class Record> void Post(QVR_CPacket& packet, const Record& record)
{
    packet.mSize = sizeof(Record);
    std::memcpy(packet.mData.Get(sizeof(Record)), &record, sizeof(Record));
}
} // namespace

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
    values.mDelay = getDelayTime(ValueOf(*mDelay));

    SOmdrelSerials serials{mMiscCount, mDelayCount};
    const SOmdrelCoefsMisc record = ComputeCoefsMisc(values, mSampleRate, getBufferSize(), serials);
    mMiscCount = serials.mMiscCount;
    mDelayCount = serials.mDelayCount;

    Post(packet, record);
    CopyMiscSeed(record, mLastMisc);
    return QVR_SUCCESS;
}

int32_t Omdrel_Parameters::CoefsHeadTilt_ProcessFunction(QVR_CPacket& packet)
{
    if (!mHeadTilt)
        return QVR_ERROR_NULL_OBJECT;
    mLastHeadTilt = ComputeCoefsHeadTilt(ValueOf(*mHeadTilt), mSampleRate);
    Post(packet, mLastHeadTilt);
    return QVR_SUCCESS;
}
} // namespace Omdrel
