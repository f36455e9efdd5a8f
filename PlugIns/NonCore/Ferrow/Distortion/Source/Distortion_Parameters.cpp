/*
 * Implements the parameter layer shared by every distortion model. EffectInit reads the sample
 * rate and adds the master bypass, and the model then creates its knobs with AddKnob, AddMix and
 * AddLineAndTrims. Those helpers register each parameter on a packet port with a handler. The
 * bypass and mix handlers read the parameter, remember the value in mLastBypass or mLastDryWeight,
 * and copy it into the packet. Resetting the up/down-sampler field checks the block size against
 * the current rate family before filling it. ForgetParameters nulls the typed pointers at
 * EffectInit and at Uninitialize, so the handlers and ReadTrims return an error instead of using
 * them.
 */
#include "Distortion_Parameters.h"

#include "Delay_CompareActiveChunk.h"

#include "Ferrow_UpDownBlock.h"
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CDecibelDisplayDelegateDecorator.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CLogTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CPercentDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cmath>
#include <cstring>

namespace Distortion
{
namespace
{
constexpr float cMinTrim = 0.1f;      // -20 dB
constexpr float cMaxTrim = 3.981072f; // +12 dB

// Sets the packet size first, then copies the raw bytes of value into the buffer returned by
// Get(sizeof(T)). An int32_t posts 4 bytes, a float 4.
template <class T> void PostValue(QVR_CPacket& packet, T value)
{
    packet.mSize = sizeof(T);
    std::memcpy(packet.mData.Get(sizeof(T)), &value, sizeof(T));
}
} // namespace

Distortion_ParametersBase::Distortion_ParametersBase() = default;

Distortion_ParametersBase::~Distortion_ParametersBase() = default;

// Called from both EffectInit and Uninitialize. It is virtual so that a model can also drop its
// own pointers.
void Distortion_ParametersBase::ForgetParameters()
{
    mMasterBypass = nullptr;
    mMix = mInputTrim = mOutputTrim = nullptr;
    mLineInstrument = nullptr;
}

int32_t Distortion_ParametersBase::Uninitialize()
{
    ForgetParameters();
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

QVR_IParameter* Distortion_ParametersBase::FindParameter(const char* id) const
{
    // ParameterManager() gives a const reference here, and the cast lets GetParameterByID be
    // called on it.
    return const_cast<QVR_CParameterManager&>(ParameterManager()).GetParameterByID(id);
}

int32_t Distortion_ParametersBase::EffectInit()
{
    // The base initialisation's result is ignored. The rate is read without checking the call, and
    // CurrentSampleRate later falls back when the stored value is not finite and positive.
    Ferrow_CEffectParametersMIDI::EffectInit();
    ForgetParameters();
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&mSampleRate);

    mMasterBypass = AddMasterBypass();
    return QVR_SUCCESS;
}

float Distortion_ParametersBase::CurrentSampleRate() const noexcept
{
    // Fallback chain: the controller's rate if the read succeeds and the value is finite and
    // positive, else mSampleRate if it is finite and positive, else 44100. A controller reporting
    // 0 therefore yields mSampleRate.
    float rate = 0.0f;
    const QVR_VController* controller = Controller();
    if (controller != nullptr && controller->GetSampleRate(&rate) == QVR_SUCCESS && std::isfinite(rate) &&
        rate > 0.0f)
        return rate;
    return std::isfinite(mSampleRate) && mSampleRate > 0.0f ? mSampleRate : 44100.0f;
}

void Distortion_ParametersBase::RegisterBypassPacket()
{
    const QVR_CPacketHandler<Distortion_ParametersBase> bypass(
        this, &Distortion_ParametersBase::CoefsBypass_ProcessFunction);
    PacketDispatcher().RegisterPacket(cDefaultMasterBypassID, cPortMasterBypass, &bypass);
}

QVR_CParameter<float>* Distortion_ParametersBase::AddKnob(const char* id, const char* name,
                                                          float defaultValue)
{
    return AddNewParameter(new QVR_CParameter<float>(id, QVR_CString(name), defaultValue,
                                                     QVR_CLinearTaperDelegate<float, 0>(0.0f, 10.0f),
                                                     QVR_CNumberDisplayDelegate<float, 1, 1>(), true),
                           101, QVR_eParameterType_Continuous);
}

void Distortion_ParametersBase::AddMix()
{
    mMix = AddNewParameter(
        new QVR_CParameter<float>(
            ID::cMix, QVR_CString("Mix"), 1.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
            QVR_CPercentDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 0, 0>()), true),
        101, QVR_eParameterType_Continuous);
    const QVR_CPacketHandler<Distortion_ParametersBase> mix(
        this, &Distortion_ParametersBase::CoefsMix_ProcessFunction);
    PacketDispatcher().RegisterPacket(ID::cMix, cPortDryWeight, &mix);
}

void Distortion_ParametersBase::AddLineAndTrims(const QVR_IPacketHandler& trimsHandler)
{
    // Defaults to true, with two discrete steps.
    mLineInstrument = AddNewParameter(
        new QVR_CParameter<bool>(ID::cLineInstrument, QVR_CString("Line/Instrument"), true,
                                 QVR_CBinaryTaperDelegate<bool>(),
                                 QVR_CBinaryDisplayDelegate<bool>("Instrument", "Line"), false),
        2, QVR_eParameterType_Discrete);
    // Line/Instrument and both trims share port 5 and the model's handler, so a change to any of
    // the three rebuilds the same trims packet.
    PacketDispatcher().RegisterPacket(ID::cLineInstrument, cPortTrims, &trimsHandler);

    const auto trim = [this](const char* id, const char* name)
    {
        // Log taper from 0.1 to 3.981072 with a default of 1.0 (0 dB), 321 steps, shown in
        // decibels.
        return AddNewParameter(
            new QVR_CParameter<float>(
                id, QVR_CString(name), 1.0f, QVR_CLogTaperDelegate<float, 0>(cMinTrim, cMaxTrim),
                QVR_CDecibelDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 1, 1>()), true),
            321, QVR_eParameterType_Continuous);
    };
    mInputTrim = trim(ID::cInputTrim, "Input Trim");
    PacketDispatcher().RegisterPacket(ID::cInputTrim, cPortTrims, &trimsHandler);
    mOutputTrim = trim(ID::cOutputTrim, "Output Trim");
    PacketDispatcher().RegisterPacket(ID::cOutputTrim, cPortTrims, &trimsHandler);
}

int32_t Distortion_ParametersBase::ReadTrims(float& inputTrim, float& outputTrim, bool& line) const
{
    // All three pointers are checked before anything is written, so on error the outputs keep
    // their values.
    if (mInputTrim == nullptr || mOutputTrim == nullptr || mLineInstrument == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    mInputTrim->GetValueAsFloat(&inputTrim);
    mOutputTrim->GetValueAsFloat(&outputTrim);
    mLineInstrument->GetValueAsBool(&line);
    return QVR_SUCCESS;
}

int32_t Distortion_ParametersBase::CoefsBypass_ProcessFunction(QVR_CPacket& packet)
{
    if (mMasterBypass == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    bool on = false;
    mMasterBypass->GetValueAsBool(&on);
    mLastBypass = on ? 1 : 0;
    PostValue(packet, mLastBypass);
    return QVR_SUCCESS;
}

int32_t Distortion_ParametersBase::CoefsMix_ProcessFunction(QVR_CPacket& packet)
{
    if (mMix == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    float mix = 1.0f;
    mMix->GetValueAsFloat(&mix);
    // The packet carries the dry weight, not the mix: a Mix of 0.25 posts 0.75, which the frame
    // uses as the weight of the trimmed input.
    mLastDryWeight = 1.0f - mix;
    PostValue(packet, mLastDryWeight);
    return QVR_SUCCESS;
}

int32_t Distortion_ParametersBase::initUpDownSampler(void* block) const
{
    if (block == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // The rate is truncated before InitUpDownBlock chooses the resampler set for it.
    Ferrow::InitUpDownBlock(block, TruncatedRate(CurrentSampleRate()));
    return QVR_SUCCESS;
}

int32_t Distortion_ParametersBase::ResetUpDownField(void* block, uint32_t size) const
{
    if (block == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // A size that differs from the current family's byte count returns -20043 and leaves the block
    // untouched.
    if (size != RateFamily(CurrentSampleRate()).mUpDownBytes)
        return QVR_ERROR_INVALID_ARGUMENT;
    return initUpDownSampler(block);
}

int32_t Distortion_ParametersBase::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Distortion
