/*
 * Parameter object for the chorus/vibrato. EffectInit creates the parameters and registers which
 * ones trigger the port-5 rate/depth packet and the port-6 output-matrix packet.
 * UpdateParameterNormalizedValue, RestoreCoupledValues and TimerWakeup keep Sync and the two rate
 * knobs consistent with each other and with the host tempo. ResetFieldData seeds the real-time
 * state from mLast, which the packet procedures fill; until a packet has run, it computes the same
 * values itself. Until EffectInit has run, and again after Uninitialize, the parameter pointers
 * are null, so the packet procedures return -20004 and the coupling does nothing.
 */
#include "Vantor_Parameters.h"

#include "Delay_ChannelsAndRates.h"
#include "Delay_CompareActiveChunk.h"
#include "Ferrow_Smoothing.h"
#include "Modulation_TempoSync.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CChunkDataParser.h"
#include "QVR_CHostServices.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cmath>
#include <cstring>

namespace Vantor
{
namespace
{
// A null id never matches, so callers need no separate null check.
bool IsID(const char* id, const char* expected)
{
    return id != nullptr && std::strcmp(id, expected) == 0;
}

/** A 0..10 knob shown with one decimal and a trailing blank. */
QVR_CParameter<double>* Knob(const char* id, const char* name)
{
    return new QVR_CParameter<double>(id, QVR_CString(name), 5.0,
                                      QVR_CLinearTaperDelegate<double, 0>(0.0, 10.0),
                                      QVR_CNumberDisplayDelegate<double, 1, 1>(), true);
}

// Reads a knob's real value, for the 0..10 knobs in 0..10 units.
double ValueOf(const QVR_CParameter<double>* p)
{
    double v = 0.0;
    p->GetValueAsDouble(&v);
    return v;
}

/** Whether an update comes from the user or host rather than from this object's own coupling. */
bool StartsCoupling(QVR_EUpdateSource source)
{
    return source != QVR_eUpdateSource_PlugIn && source != QVR_eUpdateSource_Host2;
}

// Sets the packet's size to the record's size and copies the record's bytes into the buffer
// returned by mData.Get.
template <class T> void Post(QVR_CPacket& packet, const T& record)
{
    packet.mSize = sizeof(T);
    std::memcpy(packet.mData.Get(sizeof(T)), &record, sizeof(T));
}
} // namespace

// The new object is converted through the V4 interface, so the returned IYCBUnknown pointer is
// that interface's base.
IYCBUnknown* Vantor_Parameters::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Vantor_Parameters);
}

Vantor_Parameters::Vantor_Parameters()
{
    FillVantorTapers();
}

Vantor_Parameters::~Vantor_Parameters() = default;

int32_t Vantor_Parameters::Uninitialize()
{
    // Clearing the pointers makes every later packet procedure return -20004 and turns the Sync
    // coupling off, since each checks for null first.
    mFrame.Forget();
    mSync = nullptr;
    mChorusIntensity = mVibratoDepth = mVibratoRate = nullptr;
    mMode = nullptr;
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

int32_t Vantor_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    // Cached once here and used by the port-5 packet; ResetFieldData asks the controller again on
    // every call.
    mSampleRate = SampleRate();

    const QVR_CPacketHandler<Vantor_Parameters> syncRate(this,
                                                         &Vantor_Parameters::coefsSyncRate_ProcessFunction);
    const QVR_CPacketHandler<Vantor_Parameters> matrix(this, &Vantor_Parameters::coefsMix_ProcessFunction);
    QVR_CPacketDispatcher& dispatcher = PacketDispatcher();

    // Parameters are added in this order: bypass, Sync, Mix, the three knobs, then Mode.
    mFrame.CreateMasterBypass(*this);
    mSync = Modulation::CreateSyncParameter(*this);
    dispatcher.RegisterPacket(ID::cSync, cPortSyncRate, &syncRate);
    mFrame.CreateMix(*this);
    constexpr auto continuous = QVR_eParameterType_Continuous;
    mChorusIntensity = AddNewParameter(Knob(ID::cChorusIntensity, "Chorus Intensity"), 101, continuous);
    mVibratoDepth = AddNewParameter(Knob(ID::cVibratoDepth, "Vibrato Depth"), 101, continuous);
    mVibratoRate = AddNewParameter(Knob(ID::cVibratoRate, "Vibrato Rate"), 101, continuous);
    // Sync and the three knobs each trigger only the port-5 packet.
    for (const char* id : {ID::cChorusIntensity, ID::cVibratoDepth, ID::cVibratoRate})
        dispatcher.RegisterPacket(id, cPortSyncRate, &syncRate);

    QVR_CBinaryDisplayDelegate<bool> modeText("Chorus", "Vibrato");
    modeText.AddShortenedStrings("Chor", "Vib", 4);
    mMode = AddNewParameter(new QVR_CParameter<bool>(ID::cMode, QVR_CString("Mode"), false,
                                                     QVR_CBinaryTaperDelegate<bool>(), modeText, true),
                            2, QVR_eParameterType_Discrete);
    // Mode is the only parameter that triggers both packets, because the output matrix depends
    // only on mode and output format.
    dispatcher.RegisterPacket(ID::cMode, cPortSyncRate, &syncRate);
    dispatcher.RegisterPacket(ID::cMode, cPortMatrix, &matrix);
    return QVR_SUCCESS;
}

float Vantor_Parameters::SampleRate() const
{
    float rate = 0.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    // A missing controller, a zero, a negative or a NaN rate all give 44100.
    return std::isfinite(rate) && rate > 0.0f ? rate : 44100.0f;
}

int32_t Vantor_Parameters::SyncValue() const
{
    int32_t sync = 0;
    if (mSync != nullptr)
        mSync->GetValueAsInt32(&sync);
    return sync;
}

void Vantor_Parameters::setRateSync(float& chorus, float& vibrato) const
{
    // The current Sync division and the cached tempo decide whether the positions become synced
    // rates.
    SyncedRates(chorus, vibrato, SyncValue(), mTempo);
}

int32_t Vantor_Parameters::coefsSyncRate_ProcessFunction(QVR_CPacket& packet)
{
    if (mSync == nullptr || mVibratoDepth == nullptr || mVibratoRate == nullptr ||
        mChorusIntensity == nullptr || mMode == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // Knob values 0..10 become positions 0..1, as setRateSync expects; a knob at 5.0 gives 0.5.
    auto chorus = static_cast<float>(ValueOf(mChorusIntensity) * 0.1);
    auto vibrato = static_cast<float>(ValueOf(mVibratoRate) * 0.1);
    const auto depth = static_cast<float>(ValueOf(mVibratoDepth) * 0.1);
    bool vibratoMode = false;
    mMode->GetValueAsBool(&vibratoMode);
    setRateSync(chorus, vibrato);
    const SVantorSyncRateCoefs coefs = ComputeSyncRateCoefs(vibratoMode, depth, chorus, vibrato, mSampleRate);
    Post(packet, coefs);
    // Only the depth is kept for seeding; the flag stops ResetFieldData from recomputing it.
    mLast.mDepth = coefs.mDepth;
    mHaveSyncRate = true;
    return QVR_SUCCESS;
}

int32_t Vantor_Parameters::coefsMix_ProcessFunction(QVR_CPacket& packet)
{
    if (mMode == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    bool vibratoMode = false;
    mMode->GetValueAsBool(&vibratoMode);
    QVR_EStemFormat output = QVR_eStemFormat_Mono;
    if (const QVR_VController* controller = Controller())
        controller->GetOutputStemFormat(&output);
    // Stored in mLast so that ResetFieldData seeds the state with the matrix the DSP last
    // received.
    mLast.mMatrix = ComputeMixMatrix(vibratoMode, output == QVR_eStemFormat_Stereo);
    Post(packet, mLast.mMatrix);
    mHaveMatrix = true;
    return QVR_SUCCESS;
}

int32_t Vantor_Parameters::SetKnobToRate(QVR_CParameter<double>* knob, float rate)
{
    if (knob == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // The knob's real value is the rate in Hz; its 0..10 taper clamps it at 10.
    return QVR_CEffectParameters::UpdateParameterNormalizedValue(
        knob->Identifier(), knob->TaperDelegate()->RealToNormalized(static_cast<double>(rate)),
        QVR_eUpdateSource_PlugIn);
}

int32_t Vantor_Parameters::UpdateParameterNormalizedValue(const char* id, double value,
                                                          QVR_EUpdateSource source)
{
    // Sync is read before the base update, so the code can tell whether it was on before this
    // change.
    const double syncBefore = mSync != nullptr ? mSync->GetNormalizedValue() : 0.0;
    int32_t result = QVR_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    // Updates with source PlugIn or Host2 stop here, so the updates made below, which are sent
    // with source PlugIn, never start the coupling again.
    if (!StartsCoupling(source) || mSync == nullptr || mChorusIntensity == nullptr || mVibratoRate == nullptr)
        return result;

    // When Sync was on, any difference between a rate knob and the value remembered when Sync was
    // engaged turns Sync off.
    if (IsID(id, ID::cChorusIntensity) || IsID(id, ID::cVibratoRate))
    {
        // A rate knob moved away from the synced rate turns Sync off; the knob keeps its new value.
        if (syncBefore != 0.0 &&
            (mRememberedChorus != ValueOf(mChorusIntensity) || mRememberedVibrato != ValueOf(mVibratoRate)))
            result |= QVR_CEffectParameters::UpdateParameterNormalizedValue(ID::cSync, 0.0,
                                                                            QVR_eUpdateSource_PlugIn);
        return result;
    }
    if (IsID(id, ID::cSync))
    {
        // The knobs are remembered only on an off-to-on change; moving from one division to
        // another keeps the first values.
        if (mSync->GetNormalizedValue() != 0.0 && syncBefore == 0.0)
        {
            mRememberedChorus = ValueOf(mChorusIntensity);
            mRememberedVibrato = ValueOf(mVibratoRate);
        }
        // Both positions start at 0, so with Sync off the knobs take the rates SyncedRates gives
        // for position 0.
        float chorus = 0.0f, vibrato = 0.0f;
        setRateSync(chorus, vibrato);
        result |= SetKnobToRate(mChorusIntensity, chorus);
        result |= SetKnobToRate(mVibratoRate, vibrato);
    }
    return result;
}

int32_t Vantor_Parameters::SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk)
{
    // The coupled values are restored before the base SetChunk, so the frame's later requests
    // leave them alone; IsRestoredByRequest excludes them from those requests.
    if (chunkID == csChunkID && chunk != nullptr)
        RestoreCoupledValues(*chunk);
    return Ferrow_CEffectParametersMIDI::SetChunk(chunkID, chunk);
}

bool Vantor_Parameters::IsRestoredByRequest(const char* id) const
{
    // Every other identifier, including a null one, is restored through the frame's requests.
    return !(IsID(id, ID::cSync) || IsID(id, ID::cChorusIntensity) || IsID(id, ID::cVibratoRate));
}

void Vantor_Parameters::RestoreCoupledValues(const QVR_SPlugInChunk& chunk)
{
    // Sync and the rate knobs hang together: a division sets both knobs, and a knob set from outside while
    // synced turns Sync off. Restored one by one through set requests (delivered by the host at once or
    // later, in parameter order, Sync first) a synced state would come back unsynced. So they are restored
    // here, directly and together, before the frame sends the other values as requests.
    QVR_CChunkDataParser parser;
    if (parser.LoadChunk(&chunk) != QVR_SUCCESS)
        return; // the frame refuses the damaged chunk whole
    if (mSync == nullptr || mChorusIntensity == nullptr || mVibratoRate == nullptr)
        return;
    double normalized = 0.0;
    int32_t stored = 0;
    // Sync is stored as an int32; if the entry is missing or cannot be converted, Sync keeps its
    // current value.
    if (parser.FindInt32(ID::cSync, &stored) && mSync->GetNormalizedValueFromInt32(stored, &normalized))
    {
        // Engaging Sync remembers the knobs as they stand, as a division picked by hand does.
        if (normalized != 0.0 && mSync->GetNormalizedValue() == 0.0)
        {
            mRememberedChorus = ValueOf(mChorusIntensity);
            mRememberedVibrato = ValueOf(mVibratoRate);
        }
        QVR_CEffectParameters::UpdateParameterNormalizedValue(ID::cSync, normalized,
                                                              QVR_eUpdateSource_PlugIn);
    }
    // The knobs, like Sync above, go straight to the base update, bypassing this class's override,
    // so restoring a knob cannot turn the just-restored Sync off.
    for (QVR_CParameter<double>* knob : {mChorusIntensity, mVibratoRate})
    {
        double saved = 0.0;
        if (parser.FindDouble(knob->Identifier(), &saved) &&
            knob->GetNormalizedValueFromDouble(saved, &normalized))
            QVR_CEffectParameters::UpdateParameterNormalizedValue(knob->Identifier(), normalized,
                                                                  QVR_eUpdateSource_PlugIn);
    }
    // A synced restore then replaces the saved knob values with the rates for the current tempo.
    if (mSync->GetNormalizedValue() != 0.0)
    {
        // A synced state follows the tempo of the host it is restored into (at the saved tempo: the saved
        // rates).
        float chorus = 0.0f, vibrato = 0.0f;
        setRateSync(chorus, vibrato);
        SetKnobToRate(mChorusIntensity, chorus);
        SetKnobToRate(mVibratoRate, vibrato);
    }
}

int32_t Vantor_Parameters::TimerWakeup()
{
    Ferrow_CEffectParametersMIDI::TimerWakeup();
    // Nothing more happens unless PollTempo returns true.
    if (!Modulation::PollTempo(Transport(), mTempo))
        return QVR_SUCCESS;
    if (mSync == nullptr || mSync->GetNormalizedValue() == 0.0)
        return QVR_SUCCESS;
    float chorus = 0.0f, vibrato = 0.0f;
    setRateSync(chorus, vibrato);
    for (const auto& [knob, rate] : {std::pair{mChorusIntensity, chorus}, std::pair{mVibratoRate, vibrato}})
        if (knob != nullptr)
            UpdateParameterNormalizedValue(knob->Identifier(),
                                           knob->TaperDelegate()->RealToNormalized(static_cast<double>(rate)),
                                           QVR_eUpdateSource_PlugIn);
    // Sends the port-5 packet now rather than waiting for a normal dispatch.
    Modulation::DispatchNow(*this, ID::cSync);
    return QVR_SUCCESS;
}

int32_t Vantor_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // Only the state field is built here; every other field goes to the base.
    if (field != kFieldState)
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    // A nonzero check result, for a null block or a wrong size, is returned as is, and the block
    // stays unwritten.
    if (const int32_t check = Modulation::CheckStateBlock(block, size, sizeof(SVantorState), QVR_SOURCE_FILE,
                                                          __LINE__, "inDataSize == sizeof( SVantorState )"))
        return check;
    QVR_EStemFormat input, output;
    Modulation::GetStemFormats(Controller(), input, output);
    const float rate = SampleRate();
    // The bypass and Mix values in mLast are replaced below by the frame's last values.
    SVantorSeed seed = mLast;
    bool vibratoMode = false;
    if (mMode != nullptr)
        mMode->GetValueAsBool(&vibratoMode);
    // Before the first packets: the values the first packets will bring.
    if (!mHaveMatrix)
        seed.mMatrix = ComputeMixMatrix(vibratoMode, output == QVR_eStemFormat_Stereo);
    // Repeats the port-5 computation, but with the sample rate read at this call.
    if (!mHaveSyncRate && mVibratoRate != nullptr && mVibratoDepth != nullptr && mChorusIntensity != nullptr)
    {
        auto chorus = static_cast<float>(ValueOf(mChorusIntensity) * 0.1);
        auto vibrato = static_cast<float>(ValueOf(mVibratoRate) * 0.1);
        setRateSync(chorus, vibrato);
        seed.mDepth = ComputeSyncRateCoefs(vibratoMode, static_cast<float>(ValueOf(mVibratoDepth) * 0.1),
                                           chorus, vibrato, rate)
                          .mDepth;
    }
    seed.mBypass = mFrame.LastBypass();
    seed.mOneMinusMix = mFrame.LastMix();
    // The whole block is zeroed first, so any field ResetVantorState does not set starts at zero.
    std::memset(block, 0, size);
    // The channel mode is derived from the input and output stem formats together.
    ResetVantorState(*static_cast<SVantorState*>(block), rate,
                     Delay::ChannelModeForStems(static_cast<int32_t>(input), static_cast<int32_t>(output)),
                     seed);
    return QVR_SUCCESS;
}

int32_t Vantor_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Vantor
