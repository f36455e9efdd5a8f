/*
 * Sets up the parameters of one sample-rate family of the tape-loop echo and prepares its private
 * blocks. EffectInit adds each parameter to the owning Omdrel_Parameters and registers the packet
 * routes that a change to it triggers. Every parameter here feeds the misc coefficient record,
 * head tilt also feeds the head-tilt record, and master bypass also sends a single-value packet.
 * ResetFieldData fills the state block or the up/down-sampler block on request, seeding the state
 * from the owner's last computed records. The three explicit instantiations cover the multiples 1,
 * 2 and 4.
 */
#include "Omdrel_RateParameters.h"

#include "Omdrel_Parameters.h"
#include "Omdrel_State.h"

#include "Delay_ParameterMakers.h"

#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CPercentDisplayDelegateDecorator.h"
#include "QVR_Results.h"

#include <cstring>

namespace Omdrel
{
namespace
{
// Each route's port is the context field its packet writes, so these port numbers are the field
// numbers themselves.
constexpr int32_t cPortMasterBypass = kFieldMasterBypass;
constexpr int32_t cPortMisc = kFieldCoefsMisc;
constexpr int32_t cPortHeadTilt = kFieldCoefsHeadTilt;
} // namespace

template <class C> int32_t Omdrel_Spec_Parameters<C>::EffectInit()
{
    Omdrel_Parameters& owner = *mOwner;
    QVR_CPacketDispatcher& dispatcher = owner.PacketDispatcher();
    // There are three handlers: the dispatcher's own single-value packet generator and the owner's
    // two record builders. They are locals, passed by address to every RegisterPacket call below.
    const QVR_CPacketHandler<QVR_CPacketDispatcher> singleValue(
        &dispatcher, &QVR_CPacketDispatcher::GenerateSingleValuePacket);
    const QVR_CPacketHandler<Omdrel_Parameters> misc(&owner, &Omdrel_Parameters::CoefsMisc_ProcessFunction);
    const QVR_CPacketHandler<Omdrel_Parameters> headTilt(&owner,
                                                         &Omdrel_Parameters::CoefsHeadTilt_ProcessFunction);

    // The hiss is silenced while bypassed, so the bypass also feeds the misc record.
    dispatcher.RegisterPacket(cDefaultMasterBypassID, cPortMasterBypass, &singleValue);
    dispatcher.RegisterPacket(cDefaultMasterBypassID, cPortMisc, &misc);

    // The knob step counts are the range times ten plus one, so 1 to 9 in 81 steps and 0 to 10 in
    // 101 steps both land every 0.1. Two-state controls take 2 and are discrete.
    const auto add = [&](auto* parameter, uint32_t steps, QVR_EParameterType kind)
    { owner.AddNewParameter(parameter, steps, kind); };
    constexpr auto continuous = QVR_eParameterType_Continuous;
    constexpr auto discrete = QVR_eParameterType_Discrete;

    add(Delay::MakeKnob(ID::cMix, "Mix", 1.0f, 9.0f, 3.5f), 81, continuous);
    dispatcher.RegisterPacket(ID::cMix, cPortMisc, &misc);

    add(Delay::MakeChoice(ID::cLineInstrument, "Line/Instrument", true, "Instrument", "Line", false), 2,
        discrete);
    dispatcher.RegisterPacket(ID::cLineInstrument, cPortMisc, &misc);

    add(Delay::MakeTrim(ID::cInputTrim, "Input Trim"), 321, continuous);
    dispatcher.RegisterPacket(ID::cInputTrim, cPortMisc, &misc);

    add(Delay::MakeTrim(ID::cOutputTrim, "Output Trim"), 321, continuous);
    dispatcher.RegisterPacket(ID::cOutputTrim, cPortMisc, &misc);

    add(Delay::MakeKnob(ID::cFeedback, "Feedback", 1.0f, 9.0f, 4.5f), 81, continuous);
    dispatcher.RegisterPacket(ID::cFeedback, cPortMisc, &misc);

    add(Delay::MakeOnOff(ID::cExpandedDelay, "Expanded Delay"), 2, discrete);
    dispatcher.RegisterPacket(ID::cExpandedDelay, cPortMisc, &misc);

    add(Delay::MakeDelayTime(ID::cDelay, 0.375f, cDelayBottom, cDelayTop), 531, continuous);
    dispatcher.RegisterPacket(ID::cDelay, cPortMisc, &misc);

    add(Delay::MakeSync(), 14, discrete);
    dispatcher.RegisterPacket(ID::cSync, cPortMisc, &misc);

    add(Delay::MakeKnob(ID::cRecordLevel, "Record Level", 0.0f, 10.0f, 3.0f), 101, continuous);
    dispatcher.RegisterPacket(ID::cRecordLevel, cPortMisc, &misc);

    // Wow/Flutter is built directly rather than through a maker: a linear taper from 0 to 0.02
    // with default 0.0035, and 201 steps, which puts them 0.0001 apart. Its value is displayed
    // through the percent decorator.
    add(new QVR_CParameter<float>(
            ID::cWowFlutter, QVR_CString("Wow/Flutter"), 0.0035f,
            QVR_CLinearTaperDelegate<float, 0>(0.0f, 0.02f),
            QVR_CPercentDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 2, 0>()), true),
        201, continuous);
    dispatcher.RegisterPacket(ID::cWowFlutter, cPortMisc, &misc);

    // Head tilt is the one parameter routed to the head-tilt record; it also goes to misc like the
    // rest.
    add(Delay::MakeKnob(ID::cHeadTilt, "Head Tilt", 0.0f, 10.0f, 7.0f), 101, continuous);
    dispatcher.RegisterPacket(ID::cHeadTilt, cPortHeadTilt, &headTilt);
    dispatcher.RegisterPacket(ID::cHeadTilt, cPortMisc, &misc);

    add(Delay::MakeOnOff(ID::cTapeHiss, "Tape Hiss"), 2, discrete);
    dispatcher.RegisterPacket(ID::cTapeHiss, cPortMisc, &misc);
    return QVR_SUCCESS;
}

template <class C>
int32_t Omdrel_Spec_Parameters<C>::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    using Family = SOmdrelFamily<cMultiple>;
    // Only the state block and the up/down-sampler block are filled here. Any other field is
    // refused before the pointer is looked at, and a null block is refused before its size is
    // checked.
    if (field != kFieldState && field != kFieldUpDown)
        return QVR_ERROR_UNIMPLEMENTED;
    if (block == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    if (field == kFieldUpDown)
    {
        // The up/down block must be exactly the family's size, and the owner fills it.
        if (size != Family::cUpDownBytes)
            return QVR_ERROR_INVALID_ARGUMENT;
        return mOwner->initUpDownSampler(block, size);
    }

    // The state block must be exactly cOmdrelStateBytes, which may be larger than
    // sizeof(SOmdrelState); a wrong size writes nothing.
    if (size != cOmdrelStateBytes)
        return QVR_ERROR_INVALID_ARGUMENT;
    // Zeroing all size bytes also clears the tail beyond sizeof(SOmdrelState), which
    // ResetOmdrelState's own memset does not reach.
    std::memset(block, 0, size);
    // The block length and oversampling factor come from the family; the rate, mode and last
    // records come from the owner. A new instance therefore starts on the coefficients already in
    // use.
    ResetOmdrelState(*static_cast<SOmdrelState*>(block), mOwner->SampleRate(), Family::cBlockLength,
                     Family::cOversampleFactor, mOwner->getMode(), mOwner->LastMisc(),
                     mOwner->LastHeadTilt());
    return QVR_SUCCESS;
}

// These match the extern declarations in the header, so the three families are compiled only here.
template class Omdrel_Spec_Parameters<SOmdrel_Alg_Context<1>>;
template class Omdrel_Spec_Parameters<SOmdrel_Alg_Context<2>>;
template class Omdrel_Spec_Parameters<SOmdrel_Alg_Context<4>>;
} // namespace Omdrel
