/*
 * Builds the wah's parameters and binds them to three context fields: each packet handler reads
 * the current parameter values, turns them into a record written into the packet, and keeps a copy
 * in mSeed. The pedal record comes from the map row interpolated at the current Position, and a
 * Type change switches the map and reads it again. ResetFieldData starts a new state block from
 * mSeed at the controller's rate and clears the up/down block. The handlers answer
 * QVR_ERROR_NULL_OBJECT until EffectInit has created the parameters.
 */
#include "Wah_Parameters.h"

#include "Delay_CompareActiveChunk.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CDecibelDisplayDelegateDecorator.h"
#include "QVR_CHostServices.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CLogTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CPercentDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cstring>

namespace Wah
{
namespace
{
constexpr float cMinTrim = 0.1f;       // -20 dB
constexpr float cMaxTrim = 3.9810717f; // +12 dB

using Binary = QVR_CBinaryTaperDelegate<bool>;
using Switch = QVR_CBinaryDisplayDelegate<bool>;
using TrimDisplay = QVR_CDecibelDisplayDelegateDecorator<float>;

/** A trim in gain, shown in decibels with one decimal and a blank. */
QVR_CParameter<float>* Trim(const char* id, const char* name)
{
    // Log taper between the two trim limits with a unity default, so the default of 1.0 sits
    // inside the range.
    return new QVR_CParameter<float>(id, QVR_CString(name), 1.0f,
                                     QVR_CLogTaperDelegate<float, 0>(cMinTrim, cMaxTrim),
                                     TrimDisplay(QVR_CNumberDisplayDelegate<float, 1, 1>()), true);
}

/** The record in a packet, resized to it; bytes already there are kept. */
template <class Record> Record& RecordIn(QVR_CPacket& packet)
{
    // The size is set before the data is fetched, so handlers may fill in only some fields; the
    // pedal handler relies on this when it writes just the voicing.
    packet.mSize = sizeof(Record);
    return *static_cast<Record*>(packet.mData.Get(sizeof(Record)));
}
} // namespace

template <int N> IYCBUnknown* Wah_Parameters<N>::Create()
{
    // Converts through the V4 parameters interface, so the IYCBUnknown returned is the one reached
    // through that interface.
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Wah_Parameters<N>);
}

template <int N> Wah_Parameters<N>::Wah_Parameters()
{
    // Gives mRow a valid row, from the Hollin map at the default position 10, before any packet
    // calls SetLevel.
    mRow = InterpolatePedalRow(cHollinWahMapTable, mCurrentPosition);
}

template <int N> Wah_Parameters<N>::~Wah_Parameters() = default;

template <int N> void Wah_Parameters<N>::ForgetParameters()
{
    // Once the pointers are cleared, every handler returns QVR_ERROR_NULL_OBJECT until EffectInit
    // runs again.
    mMasterBypass = nullptr;
    mMix = mInputTrim = mOutputTrim = nullptr;
    mLineInstrument = mType = nullptr;
    mPosition = nullptr;
}

template <int N> int32_t Wah_Parameters<N>::Uninitialize()
{
    ForgetParameters();
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

template <int N> int32_t Wah_Parameters<N>::EffectInit()
{
    // The base is initialized first and the old pointers are cleared next, so nothing from an
    // earlier init survives into the new parameter set.
    Ferrow_CEffectParametersMIDI::EffectInit();
    ForgetParameters();
    constexpr auto continuous = QVR_eParameterType_Continuous;
    constexpr auto discrete = QVR_eParameterType_Discrete;

    mMasterBypass =
        AddNewParameter(new QVR_CParameter<bool>(cDefaultMasterBypassID, QVR_CString("Master Bypass"), false,
                                                 Binary(), Switch("Off", "On"), true),
                        2, discrete);
    mMix = AddNewParameter(
        new QVR_CParameter<float>(
            ID::cMix, QVR_CString("Mix"), 1.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
            QVR_CPercentDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 0, 0>()), true),
        101, continuous);
    mLineInstrument =
        AddNewParameter(new QVR_CParameter<bool>(ID::cLineInstrument, QVR_CString("Line/Instrument"), true,
                                                 Binary(), Switch("Instrument", "Line"), false),
                        2, discrete);
    mInputTrim = AddNewParameter(Trim(ID::cInputTrim, "Input Trim"), 321, continuous);
    mOutputTrim = AddNewParameter(Trim(ID::cOutputTrim, "Output Trim"), 321, continuous);
    // The default 10 matches mCurrentPosition, while mLastPosition starts at 0, so the first pedal
    // packet finds a change and calls SetLevel(10).
    mPosition = AddNewParameter(new QVR_CParameter<double>(ID::cPosition, QVR_CString("Position"), 10.0,
                                                           QVR_CLinearTaperDelegate<double, 0>(0.0, 10.0),
                                                           QVR_CNumberDisplayDelegate<double, 1, 0>(), true),
                                101, continuous);
    // The default true selects the Hollin map; mLastVoicing starts false, so the first pedal
    // packet also writes the voicing.
    mType = AddNewParameter(new QVR_CParameter<bool>(ID::cType, QVR_CString("Type"), true, Binary(),
                                                     Switch("Murrow", "Yowl"), true),
                            2, discrete);

    QVR_CPacketDispatcher& dispatcher = PacketDispatcher();
    const QVR_CPacketHandler<Wah_Parameters> bypass(this, &Wah_Parameters::Bypass_ProcessFunction);
    const QVR_CPacketHandler<Wah_Parameters> mixGain(this, &Wah_Parameters::MixGain_ProcessFunction);
    const QVR_CPacketHandler<Wah_Parameters> pedal(this, &Wah_Parameters::Pedal_ProcessFunction);
    dispatcher.RegisterPacket(cDefaultMasterBypassID, kFieldMasterBypass, &bypass);
    // All four share one handler and one field, so a change to any of them rebuilds the whole
    // mix/gain record.
    for (const char* id : {ID::cMix, ID::cLineInstrument, ID::cInputTrim, ID::cOutputTrim})
        dispatcher.RegisterPacket(id, kFieldMixGain, &mixGain);
    for (const char* id : {ID::cType, ID::cPosition})
        dispatcher.RegisterPacket(id, kFieldPedal, &pedal);
    return QVR_SUCCESS;
}

template <int N> float Wah_Parameters<N>::CurrentSampleRate() const
{
    // Stays 48 kHz when there is no controller or when GetSampleRate leaves the value unwritten.
    float rate = 48000.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    return rate;
}

template <int N> int32_t Wah_Parameters<N>::Bypass_ProcessFunction(QVR_CPacket& packet)
{
    if (mMasterBypass == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    bool on = false;
    mMasterBypass->GetValueAsBool(&on);
    mSeed.mBypass = on ? 1 : 0;
    RecordIn<int32_t>(packet) = mSeed.mBypass;
    return QVR_SUCCESS;
}

template <int N> int32_t Wah_Parameters<N>::MixGain_ProcessFunction(QVR_CPacket& packet)
{
    if (mMix == nullptr || mInputTrim == nullptr || mOutputTrim == nullptr || mLineInstrument == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // The getters' results are ignored, so a read that fails leaves these defaults in the record.
    float mix = 1.0f, inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true;
    mMix->GetValueAsFloat(&mix);
    mInputTrim->GetValueAsFloat(&inputTrim);
    mOutputTrim->GetValueAsFloat(&outputTrim);
    mLineInstrument->GetValueAsBool(&line);

    SWahMixGain& record = RecordIn<SWahMixGain>(packet);
    record = MixGainRecord(mix, inputTrim, outputTrim, line);
    mSeed.mMixGain = record;
    return QVR_SUCCESS;
}

template <int N> int32_t Wah_Parameters<N>::Pedal_ProcessFunction(QVR_CPacket& packet)
{
    bool type = true;
    double position = 0.0;
    // Unlike mix/gain, a failed read stops here and leaves the packet untouched.
    if (mType == nullptr || mPosition == nullptr || !mType->GetValueAsBool(&type) ||
        !mPosition->GetValueAsDouble(&position))
        return QVR_ERROR_NULL_OBJECT;

    // Position is kept as a float, so this compares the new value against the float last stored.
    if (position != static_cast<double>(mLastPosition))
    {
        SetLevel(position, packet);
        mLastPosition = static_cast<float>(position);
    }
    if (type != mLastVoicing)
    {
        // With both changed in one call, SetLevel has already moved mCurrentPosition to the new
        // position, so the second read uses the new map at that same place and overwrites the
        // first.
        SWahCoefs& record = RecordIn<SWahCoefs>(packet);
        record.mVoicing = type ? 1 : 0;
        mSeed.mPedal.mVoicing = record.mVoicing;
        mMap = type ? &cHollinWahMapTable : &cTesselWahMapTable;
        SetLevel(mCurrentPosition, packet);
        mLastVoicing = type;
    }
    return QVR_SUCCESS;
}

template <int N> void Wah_Parameters<N>::SetLevel(double position, QVR_CPacket& packet)
{
    SWahCoefs& record = RecordIn<SWahCoefs>(packet);
    // The glide factor follows the current rate, so each rewrite of the record also picks up a
    // rate change.
    const float smoothing = PedalSmoothing(CurrentSampleRate());

    mCurrentPosition = static_cast<float>(position);
    // Position mapped to 0..1; for example 10 gives 1.0.
    mCurrentPositionScaled = mCurrentPosition * 0.1f;
    mRow = InterpolatePedalRow(*mMap, mCurrentPosition);

    record.mSmoothing = smoothing;
    record.mGain = mRow.mValues[kColumnGain];
    record.mFrequency = mRow.mValues[kColumnFrequency];
    record.mDamping = mRow.mValues[kColumnDamping];
    record.mLowPass = mRow.mValues[kColumnLowPass];
    record.mHighPass = mRow.mValues[kColumnHighPass];
    // The band-pass weight is the remainder of the low-pass weight, e.g. a low-pass of 0.3 gives
    // 0.7.
    record.mBandPass = 1.0f - mRow.mValues[kColumnLowPass];

    // SetLevel never writes mVoicing, so the seed's voicing is kept across the copy rather than
    // taking whatever the record held.
    const int32_t voicing = mSeed.mPedal.mVoicing;
    mSeed.mPedal = record;
    mSeed.mPedal.mVoicing = voicing;
}

template <int N> int32_t Wah_Parameters<N>::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // Fields other than state and up/down are left alone and reported as success.
    if (field != kFieldState && field != kFieldUpDown)
        return QVR_SUCCESS;
    if (block == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    if (field == kFieldUpDown)
    {
        // A wrong up/down size is refused quietly; a wrong state size below also raises a host
        // assertion.
        if (size != sizeof(SWahUpDown))
            return QVR_ERROR_INVALID_ARGUMENT;
        ResetWahUpDown(*static_cast<SWahUpDown*>(block));
        return QVR_SUCCESS;
    }
    if (size != sizeof(SWahState))
    {
        QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, __LINE__, "iDataSize == sizeof(SWahState)",
                                               QVR_CHostServices::cAssertFlags);
        return QVR_ERROR_INVALID_ARGUMENT;
    }
    // The new state starts from the last values sent, at the controller's current rate.
    ResetWahState(*static_cast<SWahState*>(block), CurrentSampleRate(), mSeed);
    return QVR_SUCCESS;
}

template <int N>
int32_t Wah_Parameters<N>::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}

template class Wah_Parameters<1>;
} // namespace Wah
