/*
 * Builds the multi-type reverb's parameter object. It registers the master bypass and five sound
 * parameters, and routes every change of a sound parameter to one handler that rebuilds the whole
 * coefficient packet. The handler loads the selected room type's row into mControls, scales the
 * knob-dependent controls from that row, computes the packet, writes the offset tables into the
 * half the selector does not name and then flips the selector. The wet and dry levels of the last
 * packet are kept so that ResetFieldData can seed a fresh state block with them. A shared
 * three-point taper table turns the Decay and Tone knob values into factors.
 */
#include "Lumbrane_Parameters.h"

#include "Lumbrane_AlgContext.h"
#include "Reverb_Knob.h"
#include "Reverb_RoomTypes.h"

#include "Delay_CompareActiveChunk.h"
#include "QVR_CHostServices.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CParameter.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Reverb
{
// Shared by all instances; each constructor fills it, and so does the first lookup if it is still
// empty.
QVR_PotTaperTable gVardessaLiteTaper;

namespace
{
// Breakpoints as (position, factor): 0 gives 0.5, 0.5 gives 1, and 1 gives 2.
const double gVardessaLiteTaperVals[3][2] = {{0.0, 0.5}, {0.5, 1.0}, {1.0, 2.0}};
const QVR::MakeTaperArgs_NotStd11Pt<3> gVardessaLiteTaperArgs(gVardessaLiteTaperVals);

// A packet is exactly one SLumbraneCoefs.
constexpr uint32_t cPacketBytes = sizeof(SLumbraneCoefs);
constexpr int32_t cTypeNameLength = 6;

using Knob = QVR_CUnitDisplayDelegateDecorator<float>;

// Returns false when the parameter pointer is null (as after Uninitialize) or the read fails, so
// the caller leaves that control unchanged.
bool ReadFloat(const QVR_IParameter* parameter, float& value)
{
    return parameter != nullptr && parameter->GetValueAsFloat(&value);
}

void ReportSize(const char* expression)
{
    QVR_CHostServices::HandleAssertFailure("Lumbrane_Parameters", __LINE__, expression,
                                           QVR_CHostServices::cAssertFlags);
}
} // namespace

// Example: position 0.75 lies halfway between the last two breakpoints and gives a factor of 1.5.
double VardessaLiteTaper(double position)
{
    if (!gVardessaLiteTaper.IsFilled())
        QVR::MakeTaper(&gVardessaLiteTaper, gVardessaLiteTaperArgs);
    return gVardessaLiteTaper.Lookup(position);
}

IYCBUnknown* Lumbrane_Parameters::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Lumbrane_Parameters);
}

Lumbrane_Parameters::Lumbrane_Parameters()
{
    // Each instance starts from the default line bases; every packet's offset tables are derived
    // from this copy.
    std::copy(std::begin(cLumbraneLineBases), std::end(cLumbraneLineBases), mLineBases);
    QVR::MakeTaper(&gVardessaLiteTaper, gVardessaLiteTaperArgs);
}

Lumbrane_Parameters::~Lumbrane_Parameters() = default;

void Lumbrane_Parameters::ForgetParameters() noexcept
{
    mType = mPreDelay = mTone = mDecay = mMix = nullptr;
}

int32_t Lumbrane_Parameters::Uninitialize()
{
    ForgetParameters();
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

int32_t Lumbrane_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    if (const QVR_VController* controller = Controller())
    {
        QVR_EStemFormat input{}, output{};
        if (controller->GetInputStemFormat(&input) == QVR_SUCCESS &&
            controller->GetOutputStemFormat(&output) == QVR_SUCCESS)
        {
            // A format pair not listed here, or a controller that cannot report both formats,
            // leaves the stem mode as it was, which is stereo on a new object.
            if (input == QVR_eStemFormat_Mono && output == QVR_eStemFormat_Mono)
                mControls.mStemMode = eLumbraneMono;
            else if (input == QVR_eStemFormat_Mono && output == QVR_eStemFormat_Stereo)
                mControls.mStemMode = eLumbraneMonoToStereo;
            else if (input == QVR_eStemFormat_Stereo && output == QVR_eStemFormat_Stereo)
                mControls.mStemMode = eLumbraneStereo;
        }
    }

    QVR_CPacketDispatcher& dispatcher = PacketDispatcher();
    constexpr auto continuous = QVR_eParameterType_Continuous;
    constexpr auto discrete = QVR_eParameterType_Discrete;

    AddMasterBypass();
    // The master bypass gets its own single-value packet on port 3, separate from the
    // coefficients.
    const QVR_CPacketHandler<QVR_CPacketDispatcher> singleValue(
        &dispatcher, &QVR_CPacketDispatcher::GenerateSingleValuePacket);
    dispatcher.RegisterPacket(cDefaultMasterBypassID, cLumbranePortBypass, &singleValue);

    // Three knobs of 101 steps each.
    mDecay = AddNewParameter(NewReverbKnob(LumbraneID::cDecay, "Decay"), 101, continuous);
    mTone = AddNewParameter(NewReverbKnob(LumbraneID::cTone, "Tone"), 101, continuous);
    mMix = AddNewParameter(NewReverbKnob(LumbraneID::cMix, "Mix"), 101, continuous);

    QVR_CStateDisplayDelegate<int> typeNames(gLumbraneTypeStrings, 0);
    typeNames.AddShortenedStrings(gLumbraneTypeShortStrings, cTypeNameLength);
    // A discrete list of cNumRevTypes entries, starting on type 6.
    mType = AddNewParameter(
        new QVR_CParameter<int>(LumbraneID::cType, QVR_CString("Type"), cLumbraneDefaultType,
                                QVR_CStateTaperDelegate<int>(0, cNumRevTypes - 1), typeNames, true),
        cNumRevTypes, discrete);
    // Linear from 0 to 200 ms in 200 steps, displayed with a " ms" unit.
    mPreDelay = AddNewParameter(
        new QVR_CParameter<float>(LumbraneID::cPreDelay, QVR_CString("PreDelay"), 0.0f,
                                  QVR_CLinearTaperDelegate<float, 0>(0.0f, 200.0f),
                                  Knob(QVR_CNumberDisplayDelegate<float, 0, 0>(), QVR_CString(" ms")), true),
        200, continuous);

    const QVR_CPacketHandler<Lumbrane_Parameters> coefs(this,
                                                        &Lumbrane_Parameters::LumbraneCoefs_ProcessFunction);
    // All five sound parameters share one handler on port 4, so a change to any of them rebuilds
    // the full packet.
    for (const char* id :
         {LumbraneID::cDecay, LumbraneID::cTone, LumbraneID::cMix, LumbraneID::cType, LumbraneID::cPreDelay})
        dispatcher.RegisterPacket(id, cLumbranePortCoefs, &coefs);
    return QVR_SUCCESS;
}

int32_t Lumbrane_Parameters::LumbraneCoefs_ProcessFunction(QVR_CPacket& packet)
{
    int32_t type = 0;
    // If the type cannot be read, mTypeIndex keeps the last valid type and the knobs below are
    // scaled from that row.
    if (mType != nullptr && mType->GetValueAsInt32(&type))
    {
        // An index from outside the table (a damaged chunk, a confused host) selects the first type.
        mTypeIndex = static_cast<uint32_t>(type) < static_cast<uint32_t>(cNumRevTypes) ? type : 0;
        ApplyRoomType(cRevTypes[mTypeIndex], mControls);
    }
    const SRevType& row = cRevTypes[mTypeIndex];

    float value = 0.0f;
    if (ReadFloat(mPreDelay, value))
    {
        // Milliseconds to seconds; the same offset goes into both the pre-delay and the reflection
        // offset, so a 20 ms knob adds 0.02 s to each of the row's values.
        const float p = value * 0.001f;
        mControls.mPreDelay = row.preDelay + p;
        mControls.mReflectionOffset = p + row.reflectionOffset;
    }
    if (ReadFloat(mDecay, value))
        mControls.mDecayTime = static_cast<float>(VardessaLiteTaper(value * 0.1f) * row.decay);
    if (ReadFloat(mTone, value))
    {
        // One tone factor scales both cutoffs, so their ratio stays as in the row.
        const double t = VardessaLiteTaper(value * 0.1f);
        mControls.mOutputCutoff = static_cast<float>(row.outputCutoff * t);
        mControls.mTankCutoff = static_cast<float>(t * row.tankCutoff);
    }
    if (ReadFloat(mMix, value))
        mControls.mMix = value * 0.1f;

    // Computed only after all controls are updated, so one packet carries every knob's current
    // value.
    SetInternalControls(false, packet);
    return QVR_SUCCESS;
}

void Lumbrane_Parameters::SetInternalControls(bool, QVR_CPacket& packet)
{
    // The size is set first, and the buffer is then requested at that size.
    packet.mSize = cPacketBytes;
    auto* coefs = reinterpret_cast<SLumbraneCoefs*>(packet.mData.Get(cPacketBytes));
    ComputeLumbraneCoefs(mControls, *coefs);
    // Kept so that ResetFieldData can seed a new state block at these levels.
    mLastWet = coefs->mWet;
    mLastDry = coefs->mDry;
    // ComputeLumbraneCoefs leaves the offset tables and the selector untouched. The tables go into
    // the half the selector does not name, and the flip then names that half, so the half named by
    // the previous packet is never rewritten.
    SetGatherOffsets(*coefs, mLineBases);
    SetScatterOffsets(*coefs, mLineBases);
    coefs->mTableSelector = coefs->mTableSelector == 0 ? 1 : 0;
}

int32_t Lumbrane_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    if (field == kLumbraneFieldDelayLines || field == kLumbraneFieldState)
    {
        // The size is checked before the pointer, so a wrong size returns the invalid-argument
        // code even when the block is null.
        const uint32_t expected =
            field == kLumbraneFieldState ? cLumbraneStateBytes : cLumbraneDelayBlockBytes;
        if (size != expected)
        {
            ReportSize(field == kLumbraneFieldState ? "inDataSize == sizeof(SLumbraneState)"
                                                    : "inDataSize == sizeof(SLumbraneDelayLineBlock)");
            return QVR_ERROR_INVALID_ARGUMENT;
        }
        if (block == nullptr)
            return QVR_ERROR_NULL_ARGUMENT;
        if (field == kLumbraneFieldDelayLines)
        {
            // Delay memory simply starts zeroed.
            std::memset(block, 0, size);
            return QVR_SUCCESS;
        }

        // Without a controller the seed keeps its defaults: stereo at 48000.
        SLumbraneStateSeed seed;
        seed.mLastWet = mLastWet;
        seed.mLastDry = mLastDry;
        seed.mLevelCoef = mLevelCoef;
        if (const QVR_VController* controller = Controller())
        {
            // Stereo stays as the default if a format getter fails.
            QVR_EStemFormat input = QVR_eStemFormat_Stereo, output = QVR_eStemFormat_Stereo;
            controller->GetInputStemFormat(&input);
            controller->GetOutputStemFormat(&output);
            seed.mStemMode = LumbraneStemMode(input, output);
            float rate = 48000.0f;
            controller->GetSampleRate(&rate);
            // A non-finite, non-positive or absurdly large rate becomes 0, which falls in neither
            // resampler range. For example, 96000 resets the 2x resampler, 192000 the 4x, and 0
            // neither.
            seed.mSampleRate =
                std::isfinite(rate) && rate > 0.0f && rate < 1e9f ? static_cast<int32_t>(rate) : 0;
        }
        ResetLumbraneState(*static_cast<SLumbraneState*>(block), seed);
        return QVR_SUCCESS;
    }
    // Every other field goes to the base class.
    return QVR_CEffectParameters::ResetFieldData(field, block, size);
}

int32_t Lumbrane_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    // Delegates to Delay::CompareActiveChunk on this object.
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Reverb
