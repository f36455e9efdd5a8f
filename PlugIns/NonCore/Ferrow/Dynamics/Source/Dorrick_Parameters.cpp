/*
 * Builds the compressor's seven parameters and turns their values into the Sustain, Gain and
 * Filters records that the processing reads, each produced by a handler registered against its
 * field. The typed parameter pointers are set in EffectInit and cleared on every init and uninit,
 * so the Sustain and Gain handlers return QVR_ERROR_NULL_OBJECT outside that window. Each of those
 * two handlers also copies what it wrote into mSeeds. ResetFieldData starts new private state
 * blocks from those seeds and the controller's rate, so a reset state begins from the last
 * coefficients sent.
 */
#include "Dorrick_Parameters.h"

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

namespace Dorrick
{
namespace
{
// Bounds of the trim's log taper, given as linear gains; the trims' default of 1.0 lies between
// them, at 0 dB.
constexpr float cMinTrim = 0.1f;       // -20 dB
constexpr float cMaxTrim = 3.9810717f; // +12 dB

// A linear knob from 0 to 10 shown with one decimal, used for both Sustain and Level.
QVR_CParameter<double>* Knob(const char* id, const char* name, double defaultValue)
{
    return new QVR_CParameter<double>(id, QVR_CString(name), defaultValue,
                                      QVR_CLinearTaperDelegate<double, 0>(0.0, 10.0),
                                      QVR_CNumberDisplayDelegate<double, 1, 0>(), true);
}

QVR_CParameter<float>* Trim(const char* id, const char* name)
{
    return new QVR_CParameter<float>(
        id, QVR_CString(name), 1.0f, QVR_CLogTaperDelegate<float, 0>(cMinTrim, cMaxTrim),
        QVR_CDecibelDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 1, 1>()), true);
}

// Sets the packet size to the record's size and copies the record's bytes into a packet buffer of
// that size; Record must therefore be trivially copyable.
template <class Record> void Write(QVR_CPacket& packet, const Record& record)
{
    packet.mSize = sizeof(Record);
    std::memcpy(packet.mData.Get(sizeof(Record)), &record, sizeof(Record));
}

void ReportAssertion(int32_t line, const char* expression)
{
    QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, line, expression,
                                           QVR_CHostServices::cAssertFlags);
}
} // namespace

IYCBUnknown* Dorrick_Parameters::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Dorrick_Parameters);
}

// mTapers is declared before mSeeds, so it is built first and DefaultSeeds reads filled tables;
// swapping the two members would hand DefaultSeeds unconstructed ones.
Dorrick_Parameters::Dorrick_Parameters() : mSeeds(DefaultSeeds(mTapers))
{
}

Dorrick_Parameters::~Dorrick_Parameters() = default;

// Called on both init and uninit, so between Uninitialize and the next EffectInit the Sustain and
// Gain handlers see null and return QVR_ERROR_NULL_OBJECT.
void Dorrick_Parameters::ForgetParameters()
{
    mSustain = mLevel = nullptr;
    mLineInstrument = nullptr;
    mInputTrim = mOutputTrim = mMix = nullptr;
}

int32_t Dorrick_Parameters::Uninitialize()
{
    // The pointers are dropped before the base tears the parameters down, so nothing here is left
    // pointing at them afterwards.
    ForgetParameters();
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

float Dorrick_Parameters::SampleRate() const
{
    float rate = 44100.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    return rate;
}

int32_t Dorrick_Parameters::EffectInit()
{
    // The base init runs first; the typed pointers are then cleared so that a repeated init keeps
    // none from an earlier set.
    Ferrow_CEffectParametersMIDI::EffectInit();
    ForgetParameters();

    QVR_CPacketDispatcher& dispatcher = PacketDispatcher();
    // The dispatcher sends the master bypass as a single value by itself; the other three handlers
    // call back into this object.
    const QVR_CPacketHandler<QVR_CPacketDispatcher> singleValue(
        &dispatcher, &QVR_CPacketDispatcher::GenerateSingleValuePacket);
    const QVR_CPacketHandler<Dorrick_Parameters> sustain(this,
                                                         &Dorrick_Parameters::CoefSustain_ProcessFunction);
    const QVR_CPacketHandler<Dorrick_Parameters> gain(this, &Dorrick_Parameters::CoefGain_ProcessFunction);
    const QVR_CPacketHandler<Dorrick_Parameters> filters(this,
                                                         &Dorrick_Parameters::CoefFilters_ProcessFunction);
    constexpr auto continuous = QVR_eParameterType_Continuous;
    constexpr auto discrete = QVR_eParameterType_Discrete;

    AddNewParameter(new QVR_CParameter<bool>(cDefaultMasterBypassID, QVR_CString("Master Bypass"), false,
                                             QVR_CBinaryTaperDelegate<bool>(),
                                             QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true),
                    2, discrete);
    // The typed results are kept for the handlers; the master bypass is not kept, since the
    // dispatcher builds its packet.
    mSustain = AddNewParameter(Knob(ID::cSustain, "Sustain", 0.0), 101, continuous);
    mLevel = AddNewParameter(Knob(ID::cLevel, "Level", 5.0), 101, continuous);
    mLineInstrument = AddNewParameter(
        new QVR_CParameter<bool>(ID::cLineInstrument, QVR_CString("Line/Instrument"), true,
                                 QVR_CBinaryTaperDelegate<bool>(),
                                 QVR_CBinaryDisplayDelegate<bool>("Instrument", "Line"), false),
        2, discrete);
    mInputTrim = AddNewParameter(Trim(ID::cInputTrim, "Input Trim"), 101, continuous);
    mOutputTrim = AddNewParameter(Trim(ID::cOutputTrim, "Output Trim"), 101, continuous);
    mMix = AddNewParameter(
        new QVR_CParameter<float>(
            ID::cMix, QVR_CString("Mix"), 1.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
            QVR_CPercentDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 0, 0>()), true),
        101, continuous);

    dispatcher.RegisterPacket(cDefaultMasterBypassID, kFieldMasterBypass, &singleValue);
    dispatcher.RegisterPacket(ID::cSustain, kFieldSustain, &sustain);
    // A change in any of these five rebuilds the one Gain record, so all five share the gain
    // handler and field.
    for (const char* id : {ID::cLevel, ID::cLineInstrument, ID::cInputTrim, ID::cOutputTrim, ID::cMix})
        dispatcher.RegisterPacket(id, kFieldGain, &gain);
    // Registered under an identifier that no parameter has, so this field is filled from the
    // sample rate alone.
    dispatcher.RegisterPacket(ID::cSampleRate, kFieldFilters, &filters);
    return QVR_SUCCESS;
}

int32_t Dorrick_Parameters::CoefSustain_ProcessFunction(QVR_CPacket& packet)
{
    double value = 0.0;
    if (mSustain == nullptr || !mSustain->GetValueAsDouble(&value))
        return QVR_ERROR_NULL_OBJECT;
    // The record is computed through this instance's own tapers at the controller's rate, and its
    // OTA gain is kept as the seed for the next state reset.
    const SDorrickSustain record = ComputeSustain(value, SampleRate(), mTapers);
    Write(packet, record);
    mSeeds.mOTAGain = record.mOTAGain;
    return QVR_SUCCESS;
}

int32_t Dorrick_Parameters::CoefGain_ProcessFunction(QVR_CPacket& packet)
{
    if (!mInputTrim || !mOutputTrim || !mLevel || !mMix || !mLineInstrument)
        return QVR_ERROR_NULL_OBJECT;

    // A value that cannot be read leaves its field of the last record as it was.
    packet.mSize = sizeof(SDorrickGain);
    SDorrickGain record;
    void* bytes = packet.mData.Get(sizeof(SDorrickGain));
    // Read-modify-write: the record is loaded from the packet buffer, the readable fields are
    // replaced, and the result is stored back into the same bytes.
    std::memcpy(&record, bytes, sizeof(record));

    SDorrickGainValues values;
    // The switch has no field of its own in the record; it only enters through ComputeGain, from
    // whose result four fields are taken below.
    mLineInstrument->GetValueAsBool(&values.mLine);
    const bool input = mInputTrim->GetValueAsFloat(&values.mInputTrim);
    const bool output = mOutputTrim->GetValueAsFloat(&values.mOutputTrim);
    const bool level = mLevel->GetValueAsDouble(&values.mLevel);
    const bool mix = mMix->GetValueAsFloat(&values.mMix);
    const SDorrickGain computed = ComputeGain(values);
    // Each readable value updates both the record and its seed, so the next state reset starts
    // from what was last sent; for example, an unreadable Mix leaves record.mMix and mSeeds.mMix
    // as they were.
    if (input)
        record.mInputGain = mSeeds.mInputGain = computed.mInputGain;
    if (output)
        record.mOutputGain = mSeeds.mOutputGain = computed.mOutputGain;
    if (level)
        record.mLevel = mSeeds.mLevel = computed.mLevel;
    if (mix)
        record.mMix = mSeeds.mMix = computed.mMix;
    std::memcpy(bytes, &record, sizeof(record));
    return QVR_SUCCESS;
}

int32_t Dorrick_Parameters::CoefFilters_ProcessFunction(QVR_CPacket& packet)
{
    // Only the rate goes in, and no seed is kept from this record.
    Write(packet, ComputeFilters(SampleRate()));
    return QVR_SUCCESS;
}

int32_t Dorrick_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // Fields other than the two private blocks need no reset and report success.
    if (field != kFieldUpDown && field != kFieldState)
        return QVR_SUCCESS;
    const float rate = SampleRate();
    // A null block is answered before any size check.
    if (block == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    if (field == kFieldUpDown)
    {
        if (size != cUpDownBytes)
        {
            ReportAssertion(__LINE__, "iDataSize == sizeof(SDorrickUpDownState)");
            return QVR_ERROR_INVALID_ARGUMENT;
        }
        // The up/down block needs only the rate; the state block below also takes the seeds.
        ResetUpDownState(*static_cast<SDorrickUpDownState*>(block), rate);
        return QVR_SUCCESS;
    }
    if (size != cStateBytes)
    {
        ReportAssertion(__LINE__, "iDataSize == sizeof(SDorrickState)");
        return QVR_ERROR_INVALID_ARGUMENT;
    }
    ResetState(*static_cast<SDorrickState*>(block), rate, mSeeds);
    return QVR_SUCCESS;
}

int32_t Dorrick_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    // Delegates to the family's shared comparison, passing this object.
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Dorrick
