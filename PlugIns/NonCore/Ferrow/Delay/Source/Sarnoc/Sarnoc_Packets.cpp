// The bucket-brigade delay's packet handlers: gather the parameter values, compute the records and keep the
// copies a new state block starts from.
#include "Sarnoc_Parameters.h"

#include "Sarnoc_CoefsCompute.h"

#include "Delay_PacketRecords.h"

#include "QVR_Results.h"

namespace Sarnoc
{
using Delay::PostRecord;
using Delay::ValueOf;

// Each handler returns the null-object code and posts nothing while any parameter it reads is
// missing, as before EffectInit adds them or after ForgetParameters.
int32_t Sarnoc_Parameters::CoefsMixGain_ProcessFunction(QVR_CPacket& packet)
{
    if (!mMix || !mInputLevel || !mDelay || !mExpandedDelay || !mInputTrim || !mLineInstrument ||
        !mOutputTrim)
        return QVR_ERROR_NULL_OBJECT;
    // Values this record does not depend on keep their defaults; only the values
    // ComputeCoefsMixGain reads are filled.
    SSarnocValues values;
    values.mMix = ValueOf(*mMix);
    values.mInputLevel = ValueOf(*mInputLevel);
    values.mInputTrim = ValueOf(*mInputTrim);
    values.mOutputTrim = ValueOf(*mOutputTrim);
    values.mLineLevel = ValueOf(*mLineInstrument);
    values.mExpanded = ValueOf(*mExpandedDelay);
    // The delay passes at full length even while expanded; ComputeCoefsMixGain quarters it itself
    // for the taper.
    values.mDelay = getDelayTime(ValueOf(*mDelay));
    PostRecord(packet, ComputeCoefsMixGain(values, mSampleRate, mLastCoefs));
    return QVR_SUCCESS;
}

int32_t Sarnoc_Parameters::CoefsChorusNoise_ProcessFunction(QVR_CPacket& packet)
{
    if (!mFeedback || !mDepth || !mMode || !mNoise || !mMasterBypass)
        return QVR_ERROR_NULL_OBJECT;
    SSarnocValues values;
    values.mFeedback = ValueOf(*mFeedback);
    values.mDepth = ValueOf(*mDepth);
    values.mVibrato = ValueOf(*mMode);
    values.mNoise = ValueOf(*mNoise);
    values.mMasterBypass = ValueOf(*mMasterBypass);
    PostRecord(packet,
               ComputeCoefsChorusNoise(values, mSampleRate, getBufferSize(), mPacketCount, mLastCoefs));
    return QVR_SUCCESS;
}

int32_t Sarnoc_Parameters::CoefsDelayTime_ProcessFunction(QVR_CPacket& packet)
{
    if (!mSync || !mDelay || !mExpandedDelay)
        return QVR_ERROR_NULL_OBJECT;
    SSarnocValues values;
    values.mExpanded = ValueOf(*mExpandedDelay);
    values.mDelay = getDelayTime(ValueOf(*mDelay));
    // The buffer size sets the one-block allowance subtracted in the base clock.
    PostRecord(packet, ComputeCoefsDelayTime(values, mSampleRate, getBufferSize(), mLastCoefs));
    return QVR_SUCCESS;
}
} // namespace Sarnoc
