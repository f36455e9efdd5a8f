/*
 * The bucket-brigade delay's parameter object builds the parameters, ties each to the coefficient
 * records that depend on it, and prepares the private blocks the process function keeps. The
 * constructor fills the pot tapers the compute functions read. EffectInit adds each parameter and
 * registers it with the ports of the records it feeds, whose handlers live in Sarnoc_Packets.cpp.
 * ForgetParameters nulls the stored pointers, so those handlers refuse to run until the parameters
 * are added again. ResetFieldData zeroes the ring and state blocks and seeds the state from
 * mLastCoefs.
 */
#include "Sarnoc_Parameters.h"

#include "Sarnoc_AlgContext.h"
#include "Sarnoc_State.h"
#include "Sarnoc_Tapers.h"

#include "Delay_ParameterMakers.h"

#include "QVR_CPacketHandler.h"
#include "QVR_Results.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace Sarnoc
{
namespace
{

/** The up/down-sampler block the component of this block length registers. */
uint32_t UpDownBytes(int32_t blockLength)
{
    // Any block length other than 16 or 32 falls through to the 64 family's size.
    return blockLength == 16   ? SSarnocFamily<16>::cUpDownBytes
           : blockLength == 32 ? SSarnocFamily<32>::cUpDownBytes
                               : SSarnocFamily<64>::cUpDownBytes;
}
} // namespace

Sarnoc_Parameters::Sarnoc_Parameters()
    : Delay_ModelParameters(ID::cDelay, {cDelayBottom, cDelayTop}, {cExpandedDelayBottom, cExpandedDelayTop})
{
    // The compute functions look up these tapers; the handlers that call them are registered
    // later, in EffectInit.
    FillSarnocTapers();
}

Sarnoc_Parameters::~Sarnoc_Parameters() = default;

void Sarnoc_Parameters::ForgetParameters()
{
    mMix = mFeedback = mDelay = mInputLevel = mInputTrim = mOutputTrim = mDepth = nullptr;
    mSync = nullptr;
    mMode = mExpandedDelay = mNoise = mLineInstrument = nullptr;
}

int32_t Sarnoc_Parameters::Uninitialize()
{
    ForgetParameters();
    return Delay::Delay_Parameters::Uninitialize();
}

int32_t Sarnoc_Parameters::EffectInit()
{
    Delay::Delay_Parameters::EffectInit();
    // The pointers are cleared after the base init, so a handler finds them null until this init
    // adds each parameter.
    ForgetParameters();

    QVR_CPacketDispatcher& dispatcher = PacketDispatcher();
    const QVR_CPacketHandler<QVR_CPacketDispatcher> singleValue(
        &dispatcher, &QVR_CPacketDispatcher::GenerateSingleValuePacket);
    const QVR_CPacketHandler<Sarnoc_Parameters> mixGain(this,
                                                        &Sarnoc_Parameters::CoefsMixGain_ProcessFunction);
    const QVR_CPacketHandler<Sarnoc_Parameters> chorus(this,
                                                       &Sarnoc_Parameters::CoefsChorusNoise_ProcessFunction);
    const QVR_CPacketHandler<Sarnoc_Parameters> delayTime(this,
                                                          &Sarnoc_Parameters::CoefsDelayTime_ProcessFunction);
    const QVR_CPacketHandler<Sarnoc_Parameters>* byPort[3] = {&mixGain, &chorus, &delayTime};

    // The noise is silenced while bypassed, so the bypass also feeds the chorus/noise record.
    dispatcher.RegisterPacket(cDefaultMasterBypassID, kFieldMasterBypass, &singleValue);
    dispatcher.RegisterPacket(cDefaultMasterBypassID, kFieldCoefsChorusNoise, &chorus);

    // Each parameter is added, then registered with its ports in order.
    const auto add =
        [&](auto* parameter, uint32_t steps, QVR_EParameterType kind, std::initializer_list<int32_t> ports)
    {
        const std::string id = parameter->Identifier(); // AddNewParameter deletes a parameter it refuses
        auto* added = AddNewParameter(parameter, steps, kind);
        for (int32_t port : ports)
            dispatcher.RegisterPacket(id.c_str(), port, byPort[port - kFieldCoefsMixGain]);
        return added;
    };
    constexpr auto continuous = QVR_eParameterType_Continuous;
    constexpr auto discrete = QVR_eParameterType_Discrete;
    constexpr int32_t mix = kFieldCoefsMixGain, chorusNoise = kFieldCoefsChorusNoise,
                      time = kFieldCoefsDelayTime;

    mMix = add(Delay::MakeKnob(ID::cMix, "Mix", 0.0f, 10.0f, 3.5f), 101, continuous, {mix});
    mFeedback =
        add(Delay::MakeKnob(ID::cFeedback, "Feedback", 0.0f, 10.0f, 6.0f), 101, continuous, {chorusNoise});
    // Sync feeds only the delay-time record. The delay it selects reaches the mix/gain record
    // through getDelayTime in that record's handler.
    mSync = add(Delay::MakeSync(), 14, discrete, {time});
    mInputLevel =
        add(Delay::MakeKnob(ID::cInputLevel, "Input Level", 0.0f, 10.0f, 5.0f), 101, continuous, {mix});
    mInputTrim = add(Delay::MakeTrim(ID::cInputTrim, "Input Trim"), 321, continuous, {mix});
    mOutputTrim = add(Delay::MakeTrim(ID::cOutputTrim, "Output Trim"), 321, continuous, {mix});
    mLineInstrument =
        add(Delay::MakeChoice(ID::cLineInstrument, "Line/Instrument", true, "Instrument", "Line", false), 2,
            discrete, {mix});
    mDepth = add(Delay::MakeKnob(ID::cDepth, "Depth", 0.0f, 10.0f, 3.5f), 101, continuous, {chorusNoise});
    mMode = add(Delay::MakeChoice(ID::cMode, "Mode", false, "Chorus", "Vibrato", true), 2, discrete,
                {chorusNoise});
    // Expanded Delay and Delay also feed the mix/gain record, whose delay-output gain looks up the
    // delay knob.
    mExpandedDelay = add(Delay::MakeOnOff(ID::cExpandedDelay, "Expanded Delay"), 2, discrete, {time, mix});
    mDelay =
        add(Delay::MakeDelayTime(ID::cDelay, 0.26f, cDelayBottom, cDelayTop), 368, continuous, {time, mix});
    mNoise = add(Delay::MakeOnOff(ID::cNoise, "Noise"), 2, discrete, {chorusNoise});
    return QVR_SUCCESS;
}

int32_t Sarnoc_Parameters::UpdateParameterNormalizedValue(const char* id, double value,
                                                          QVR_EUpdateSource source)
{
    const int32_t result = Delay::Delay_Parameters::UpdateParameterNormalizedValue(id, value, source);
    // The base update runs first, and its result is OR-ed with the model's delay update, so a
    // failure in either shows.
    return result | UpdateDelayOfModel(id, value, source);
}

int32_t Sarnoc_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    if (field != kFieldRing && field != kFieldState && field != kFieldUpDown)
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    if (block == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    const int32_t blockLength = getBufferSize();
    // Ring and state sizes are fixed. The up/down size follows the current block length, so 32
    // expects SSarnocFamily<32>::cUpDownBytes.
    const uint32_t expected = field == kFieldRing    ? cSarnocRingBytes
                              : field == kFieldState ? cSarnocStateBytes
                                                     : UpDownBytes(blockLength);
    if (size != expected)
        return QVR_ERROR_INVALID_ARGUMENT; // a block of another size is left alone
    switch (field)
    {
    case kFieldRing:
        // The ring is zeroed here, and then the base reset runs on it as well.
        std::memset(block, 0, size);
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    case kFieldState:
        // The state is zeroed, then ResetSarnocState seeds it from mLastCoefs with the current
        // sample rate, block length, oversampling and mode. A new block therefore starts from the
        // last computed coefficients instead of zeros.
        std::memset(block, 0, size);
        ResetSarnocState(*static_cast<SSarnocState*>(block), mSampleRate, blockLength, getOversampleFactor(),
                         getMode(), mLastCoefs);
        return QVR_SUCCESS;
    default:
        // The up/down block is not zeroed here; initUpDownSampler alone prepares it.
        return initUpDownSampler(block, size);
    }
}
} // namespace Sarnoc
