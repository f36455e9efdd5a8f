/*
 * Lifecycle of the tape-loop echo's parameter object. The constructor fills the tapers. EffectInit
 * runs the base set-up, replaces the rate-specific set with one chosen from the truncated sample
 * rate, lets that set make its parameters, and then caches typed references to them. Uninitialize
 * drops those references. ResetFieldData asks the set first and falls back to the base zero-fill.
 */
#include "Omdrel_Parameters.h"

#include "Omdrel_RateParameters.h"
#include "Omdrel_Tapers.h"

#include "QVR_Results.h"

#include <cmath>
#include <cstring>

namespace Omdrel
{
namespace
{
template <class T> QVR_CParameter<T>* Typed(QVR_IParameter* parameter)
{
    // A parameter missing or of another type becomes null here, and the packet handlers check for
    // that before use.
    return dynamic_cast<QVR_CParameter<T>*>(parameter);
}
} // namespace

Omdrel_Parameters::Omdrel_Parameters()
    : Delay_ModelParameters(ID::cDelay, {cDelayBottom, cDelayTop}, {cExpandedDelayBottom, cExpandedDelayTop})
{
    // The tapers are filled at construction, so they are ready before any packet handler or
    // coefficient computation reads them.
    FillOmdrelTapers();
}

Omdrel_Parameters::~Omdrel_Parameters()
{
    delete mSpecParameters;
}

void Omdrel_Parameters::ForgetParameters()
{
    mMix = mInputTrim = mOutputTrim = mFeedback = mDelay = mRecordLevel = mWowFlutter = mHeadTilt = nullptr;
    mSync = nullptr;
    mExpandedDelay = mTapeHiss = mLineInstrument = nullptr;
}

int32_t Omdrel_Parameters::Uninitialize()
{
    ForgetParameters();
    return Delay::Delay_Parameters::Uninitialize();
}

int32_t Omdrel_Parameters::EffectInit()
{
    int32_t result = Delay::Delay_Parameters::EffectInit();
    if (result != QVR_SUCCESS)
        return result;

    // The old set and the cached references are dropped before any early return below, so no stale
    // pointer remains after a failed init.
    delete mSpecParameters;
    mSpecParameters = nullptr;
    ForgetParameters();
    // A non-finite rate becomes -1 and is rejected. Truncation keeps the gaps between the ranges
    // unreachable: 51000.7 counts as 51000. For example, 44100 picks family 1, 88200 picks family
    // 2 and 176400 picks family 4.
    const double rate = std::isfinite(mSampleRate) ? std::trunc(static_cast<double>(mSampleRate)) : -1.0;
    if (rate >= 0.0 && rate <= 51000.0)
        mSpecParameters = new Omdrel_Spec_Parameters<SOmdrel_Alg_Context<1>>(this);
    else if (rate >= 51001.0 && rate <= 102000.0)
        mSpecParameters = new Omdrel_Spec_Parameters<SOmdrel_Alg_Context<2>>(this);
    else if (rate >= 102001.0 && rate <= 204000.0)
        mSpecParameters = new Omdrel_Spec_Parameters<SOmdrel_Alg_Context<4>>(this);
    else
        return QVR_ERROR_UNIMPLEMENTED;

    // The set's EffectInit must run before the lookups below, because it is what makes the
    // parameters they find.
    result = mSpecParameters->EffectInit();
    if (result != QVR_SUCCESS)
        return result;

    mMix = Typed<float>(FindParameter(ID::cMix));
    mInputTrim = Typed<float>(FindParameter(ID::cInputTrim));
    mOutputTrim = Typed<float>(FindParameter(ID::cOutputTrim));
    mFeedback = Typed<float>(FindParameter(ID::cFeedback));
    mDelay = Typed<float>(FindParameter(ID::cDelay));
    mRecordLevel = Typed<float>(FindParameter(ID::cRecordLevel));
    mWowFlutter = Typed<float>(FindParameter(ID::cWowFlutter));
    mHeadTilt = Typed<float>(FindParameter(ID::cHeadTilt));
    mSync = Typed<int>(FindParameter(ID::cSync));
    mExpandedDelay = Typed<bool>(FindParameter(ID::cExpandedDelay));
    mTapeHiss = Typed<bool>(FindParameter(ID::cTapeHiss));
    mLineInstrument = Typed<bool>(FindParameter(ID::cLineInstrument));
    return QVR_SUCCESS;
}

int32_t Omdrel_Parameters::UpdateParameterNormalizedValue(const char* id, double value,
                                                          QVR_EUpdateSource source)
{
    const int32_t result = Delay::Delay_Parameters::UpdateParameterNormalizedValue(id, value, source);
    // Both results are ORed, so a failure in either the base update or the model's delay update is
    // reported.
    return result | UpdateDelayOfModel(id, value, source);
}

int32_t Omdrel_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    if (mSpecParameters == nullptr)
        return QVR_ERROR_NOT_INITIALIZED;
    const int32_t result = mSpecParameters->ResetFieldData(field, block, size);
    if (result == QVR_SUCCESS)
        return QVR_SUCCESS;
    // A block of the wrong size is returned without the base zero-fill, so its contents stay
    // untouched.
    if (result == QVR_ERROR_INVALID_ARGUMENT)
        return result; // a block of the wrong size is left alone
    // Other failures, such as a field the set does not handle, fall back to the base class, which
    // zero-fills.
    return QVR_CEffectParameters::ResetFieldData(field, block, size);
}
} // namespace Omdrel
