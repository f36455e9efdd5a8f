/*
 * Builds the spring reverb's parameter object: a master bypass plus Decay, Tone and Mix knobs,
 * with any knob change routed to one handler that rebuilds the whole coefficient packet for port
 * 4. The 16 line lengths are computed once in EffectInit from the family rate of that moment. The
 * packet handler and state reset both reuse those lengths. BrettleCoefs_ProcessFunction also
 * caches the scaled knob values, and ResetFieldData seeds a new state from those cached values. A
 * reset before any packet is built therefore starts from the 0.5 defaults.
 */
#include "Brettle_Parameters.h"

#include "Brettle_AlgContext.h"
#include "Brettle_State.h"
#include "Reverb_Knob.h"

#include "Delay_CompareActiveChunk.h"
#include "QVR_CHostServices.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CParameter.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cmath>
#include <cstring>

namespace Reverb
{
namespace
{
// The packet always carries the whole coefficient struct; the handler sets mSize to this and asks
// the packet for that many bytes.
constexpr uint32_t cPacketBytes = sizeof(SBrettleCoefs);

// Hands the failed expression to the host's assert handler under this file's tag; the callers
// carry on afterwards.
void Report(const char* expression)
{
    QVR_CHostServices::HandleAssertFailure("Brettle_Parameters", __LINE__, expression,
                                           QVR_CHostServices::cAssertFlags);
}

} // namespace

IYCBUnknown* Brettle_Parameters::Create()
{
    // The IYCBUnknown pointer is taken through the QVR_IYCBEffectParameters_V4 base.
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Brettle_Parameters);
}

Brettle_Parameters::Brettle_Parameters() = default;
Brettle_Parameters::~Brettle_Parameters() = default;

float Brettle_Parameters::FamilyRate() const
{
    // 48000 stays when there is no controller or GetSampleRate leaves the value untouched.
    float rate = 48000.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    // A NaN, infinite, zero, negative or above-1e7 rate is replaced before it reaches
    // BrettleFamilyRate.
    if (!std::isfinite(rate) || rate <= 0.0f || rate > 1e7f)
        rate = 48000.0f; // a rate no host runs at: design for the common one rather than divide by nonsense
    return BrettleFamilyRate(rate);
}

void Brettle_Parameters::InitDelayLength()
{
    // Later rate changes do not move mLineLengths until this runs again.
    BrettleLineLengths(FamilyRate(), mLineLengths);
}

int32_t Brettle_Parameters::Uninitialize()
{
    // With the knob pointers cleared, BrettleCoefs_ProcessFunction answers QVR_ERROR_NULL_OBJECT
    // from now on.
    mDecay = mTone = mMix = nullptr;
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

int32_t Brettle_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    // The line lengths must exist before the first coefficient packet or state reset uses them.
    InitDelayLength();

    QVR_CPacketDispatcher& dispatcher = PacketDispatcher();
    AddMasterBypass();
    const QVR_CPacketHandler<QVR_CPacketDispatcher> singleValue(
        &dispatcher, &QVR_CPacketDispatcher::GenerateSingleValuePacket);
    dispatcher.RegisterPacket(cDefaultMasterBypassID, cBrettlePortBypass, &singleValue);

    // The knob pointers are kept so the packet handler can read all three current values.
    mDecay = AddNewParameter(NewReverbKnob(BrettleID::cDecay, "Decay"), 101, QVR_eParameterType_Continuous);
    mTone = AddNewParameter(NewReverbKnob(BrettleID::cTone, "Tone"), 101, QVR_eParameterType_Continuous);
    mMix = AddNewParameter(NewReverbKnob(BrettleID::cMix, "Mix"), 101, QVR_eParameterType_Continuous);

    const QVR_CPacketHandler<Brettle_Parameters> coefs(this,
                                                       &Brettle_Parameters::BrettleCoefs_ProcessFunction);
    // One handler serves all three ids, so a change of any knob recomputes every coefficient from
    // all three knobs.
    for (const char* id : {BrettleID::cDecay, BrettleID::cTone, BrettleID::cMix})
        dispatcher.RegisterPacket(id, cBrettlePortCoefs, &coefs);
    return QVR_SUCCESS;
}

int32_t Brettle_Parameters::BrettleCoefs_ProcessFunction(QVR_CPacket& packet)
{
    float decay = 0.0f, tone = 0.0f, mix = 0.0f;
    // Any missing knob or failed read returns before the cached values or the packet are touched.
    if (mDecay == nullptr || mTone == nullptr || mMix == nullptr || !mDecay->GetValueAsFloat(&decay) ||
        !mTone->GetValueAsFloat(&tone) || !mMix->GetValueAsFloat(&mix))
        return QVR_ERROR_NULL_OBJECT;

    // Each knob is divided by 10, and dry is the complement of wet; a Mix of 7 gives wet 0.7 and
    // dry 0.3.
    mDecayValue = decay * 0.1f;
    mToneValue = tone * 0.1f;
    mWet = mix * 0.1f;
    mDry = 1.0f - mWet;

    packet.mSize = cPacketBytes;
    auto* coefs = reinterpret_cast<SBrettleCoefs*>(packet.mData.Get(cPacketBytes));
    // Uses the current family rate but the line lengths fixed at EffectInit.
    CalculateBrettleCoefs(FamilyRate(), mDecayValue, mToneValue, mLineLengths, *coefs);
    coefs->mWet = mWet;
    coefs->mDry = mDry;
    // Mono is sent when there is no controller or it does not report a format.
    QVR_EStemFormat input = QVR_eStemFormat_Mono;
    if (const QVR_VController* controller = Controller())
        controller->GetInputStemFormat(&input);
    coefs->mInputStem = static_cast<int32_t>(input);
    return QVR_SUCCESS;
}

bool Brettle_Parameters::SetDelayLineDMAOffsets(SBrettleState* state) const
{
    if (state == nullptr)
        return false;
    const bool fits = SetBrettleLineOffsets(*state, mLineLengths);
    // The offsets are written even when a line does not fit; only the report and the result
    // differ.
    if (!fits)
        Report("*( gatherOffsetsP - 1 ) < cDelayBufSize");
    return fits;
}

int32_t Brettle_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    if (field != kBrettleFieldState)
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    // The size is checked before the pointer, so a wrong size with a null block answers
    // QVR_ERROR_INVALID_ARGUMENT.
    if (size != cBrettleStateBytes)
    {
        Report("inDataSize == sizeof( SBrettleState )");
        return QVR_ERROR_INVALID_ARGUMENT;
    }
    if (block == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;

    SBrettleStateSeed seed;
    float rate = 48000.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    // The host rate is truncated to an integer. An unusable rate becomes 0, which matches neither
    // resampler range in ResetBrettleState. A rate of 96000 resets the 2x resampler.
    seed.mSampleRate = std::isfinite(rate) && rate > 0.0f && rate < 1e9f ? static_cast<int32_t>(rate) : 0;
    seed.mFamilyRate = FamilyRate();
    seed.mDecay = mDecayValue;
    seed.mTone = mToneValue;
    seed.mWet = mWet;
    std::memcpy(seed.mLengths, mLineLengths, sizeof mLineLengths);
    // Clear the whole block the host registered, then set the state up in its start.
    std::memset(block, 0, size);
    auto* state = static_cast<SBrettleState*>(block);
    ResetBrettleState(*state, seed);
    // Repeats the placement ResetBrettleState already did so a line that does not fit is reported;
    // the reset still answers success.
    SetDelayLineDMAOffsets(state);
    return QVR_SUCCESS;
}

int32_t Brettle_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Reverb
