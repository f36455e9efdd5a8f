/*
 * Builds the photocell phaser's parameters, keeps Rate and Sync coupled, and turns the current
 * values into the coefficient packet and the seed of a fresh state. EffectInit creates the frame's
 * bypass and mix and then the five own parameters, which all share one packet handler. Every
 * update passes through the coupling before it reaches the base class, and TimerWakeup feeds a new
 * tempo back through Sync. Each packet leaves its filters, LFO and scaled volume behind, and
 * ResetFieldData seeds a new state from them so it starts where the render stands.
 */
#include "Undalis_Parameters.h"

#include "Undalis_PhaseTables.h"
#include "Undalis_Tapers.h"

#include "Delay_CompareActiveChunk.h"
#include "Delay_SyncDivisions.h"
#include "Modulation_TempoSync.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CHostServices.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cmath>
#include <cstring>

namespace Undalis
{
namespace
{
bool IsID(const char* id, const char* expected)
{
    return id != nullptr && std::strcmp(id, expected) == 0;
}

/** A 0..10 knob shown with one decimal. */
QVR_CParameter<float>* Knob(const char* id, const char* name, float defaultValue)
{
    // Linear taper over 0..10, so normalized 0.35 is 3.5; shown with one decimal and an empty
    // unit.
    return new QVR_CParameter<float>(
        id, QVR_CString(name), defaultValue, QVR_CLinearTaperDelegate<float, 0>(0.0f, 10.0f),
        QVR_CUnitDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 1, 0>(), QVR_CString("")),
        true);
}
} // namespace

IYCBUnknown* Undalis_Parameters::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Undalis_Parameters);
}

Undalis_Parameters::Undalis_Parameters()
{
    FillUndalisTapers();
}

Undalis_Parameters::~Undalis_Parameters() = default;

int32_t Undalis_Parameters::Uninitialize()
{
    // The pointers are cleared before the base class runs, so the coupling and the packet handler,
    // which test them for null, do nothing after this.
    mFrame.Forget();
    mRate = mDepth = mVolume = nullptr;
    mMode = nullptr;
    mSync = nullptr;
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

int32_t Undalis_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    mFrame.CreateMasterBypass(*this);
    mFrame.CreateMix(*this);
    constexpr auto continuous = QVR_eParameterType_Continuous;
    mRate = AddNewParameter(Knob(ID::cRate, "Rate", 3.5f), 101, continuous);
    mDepth = AddNewParameter(Knob(ID::cDepth, "Depth", 5.0f), 101, continuous);
    mVolume = AddNewParameter(Knob(ID::cVolume, "Volume", 10.0f), 101, continuous);
    // Default true, which the packet handler reads as chorus mode.
    mMode = AddNewParameter(
        new QVR_CParameter<bool>(ID::cMode, QVR_CString("Mode"), true, QVR_CBinaryTaperDelegate<bool>(),
                                 QVR_CBinaryDisplayDelegate<bool>("Vibrato", "Chorus"), true),
        2, QVR_eParameterType_Discrete);
    mSync = Modulation::CreateSyncParameter(*this);
    // The remembered Rate starts from the knob's actual value, so Sync Off before any outside Rate
    // move restores it.
    if (mRate != nullptr)
        mRememberedRate = mRate->GetNormalizedValue();

    const QVR_CPacketHandler<Undalis_Parameters> coefs(this,
                                                       &Undalis_Parameters::UndalisCoefs_ProcessFunction);
    for (const char* id : {ID::cRate, ID::cDepth, ID::cVolume, ID::cMode, ID::cSync})
        PacketDispatcher().RegisterPacket(id, cPortCoefs, &coefs);
    return QVR_SUCCESS;
}

int32_t Undalis_Parameters::UpdateParameterNormalizedValue(const char* id, double value,
                                                           QVR_EUpdateSource source)
{
    // An outside Rate move is remembered and turns Sync Off. The inner calls travel as plug-in
    // source, so they never re-enter this branch.
    if (IsID(id, ID::cRate) && source != QVR_eUpdateSource_PlugIn)
    {
        mRememberedRate = value;
        UpdateParameterNormalizedValue(ID::cSync, 0.0, QVR_eUpdateSource_PlugIn);
    }
    if (IsID(id, ID::cSync) && mSync != nullptr && mRate != nullptr)
    {
        // Index 0 is Off and 1 up to cNumSyncModes - 1 are divisions; any other index changes only
        // the remembered Sync.
        const int32_t index = mSync->TaperDelegate()->NormalizedToReal(value);
        const double previousSync = mSync->GetNormalizedValue();
        mRememberedSync = value;
        if (index > 0 && index < Delay::cNumSyncModes)
        {
            float knob = 0.0f, rate = 0.0f;
            // The tempo goes in as beats per second (120 BPM gives 2.0); the knob comes back on
            // 0..1, and times 10 it lands on the 0..10 taper.
            SpeedAndRate(0.0f, mTempo / 60.0f, index, knob, rate);
            UpdateParameterNormalizedValue(ID::cRate, mRate->TaperDelegate()->RealToNormalized(knob * 10.0f),
                                           QVR_eUpdateSource_PlugIn);
        }
        else if (index == 0 && std::fabs(mRate->GetNormalizedValue() - mRememberedRate) > 1e-6 &&
                 std::fabs(previousSync - value) > 1e-6)
        {
            // Reached only when Sync really moved to Off and Rate has drifted from the remembered
            // value; a repeated Off sends nothing.
            UpdateParameterNormalizedValue(ID::cRate, mRememberedRate, QVR_eUpdateSource_PlugIn);
        }
    }
    return QVR_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
}

int32_t Undalis_Parameters::TimerWakeup()
{
    Ferrow_CEffectParametersMIDI::TimerWakeup();
    double tempo = mTempo;
    // When PollTempo reports no new tempo, the tick ends with nothing sent.
    if (!Modulation::PollTempo(Transport(), tempo))
        return QVR_SUCCESS;
    mTempo = static_cast<float>(tempo);
    // Re-applying the division from the last packet moves Rate to the new tempo, and DispatchNow
    // sends the packet without waiting.
    if (mSync != nullptr)
        UpdateParameterNormalizedValue(ID::cSync, mSync->TaperDelegate()->RealToNormalized(mSyncIndex),
                                       QVR_eUpdateSource_PlugIn);
    Modulation::DispatchNow(*this, ID::cSync);
    return QVR_SUCCESS;
}

float Undalis_Parameters::SampleRate() const
{
    float rate = 0.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    // No controller, or a rate that is zero, negative, infinite or NaN, gives 44100.
    return std::isfinite(rate) && rate > 0.0f ? rate : 44100.0f;
}

int32_t Undalis_Parameters::UndalisCoefs_ProcessFunction(QVR_CPacket& packet)
{
    float volume = 0.0f, depth = 0.0f, rate = 0.0f;
    bool chorus = false;
    int32_t sync = 0;
    // All or nothing: if any parameter is missing or unreadable, neither the packet nor anything
    // cached changes.
    if (mRate == nullptr || mDepth == nullptr || mVolume == nullptr || mMode == nullptr || mSync == nullptr ||
        !mVolume->GetValueAsFloat(&volume) || !mDepth->GetValueAsFloat(&depth) ||
        !mRate->GetValueAsFloat(&rate) || !mMode->GetValueAsBool(&chorus) || !mSync->GetValueAsInt32(&sync))
        return QVR_ERROR_NULL_OBJECT;
    // The knobs are scaled from 0..10 to 0..1, so 3.5 becomes 0.35. The volume seeds new states,
    // and the index is what TimerWakeup re-applies.
    mSyncIndex = sync;
    mVolumeScaled = volume * 0.1f;
    mRateScaled = rate * 0.1f;
    mDepthScaled = depth * 0.1f;
    mChorusMode = chorus;
    QVR_EStemFormat input = QVR_eStemFormat_Mono;
    if (const QVR_VController* controller = Controller())
        controller->GetInputStemFormat(&input);

    SUndalisValues values;
    values.mRate = rate;
    values.mDepth = depth;
    values.mVolume = volume;
    values.mChorus = chorus;
    values.mSync = sync;
    values.mTempo = mTempo;
    values.mLeak = mLeak;
    values.mWetScale = mWetScale;
    SUndalisCoefs& c = mScratch;
    // Built in the member buffer; the returned LFO gives a new state its first step.
    mLastLFO = ComputeUndalisCoefs(c, values, SampleRate(), input == QVR_eStemFormat_Stereo);
    // A host whose input format is neither mono nor stereo runs the mono render on its first channel.
    c.mInputChannels = static_cast<int32_t>(input) & 0xFFFF;
    // These copies seed any state reset before the next packet, and mHaveFilters marks them valid.
    std::memcpy(mLastFilters, c.mFilter, sizeof(mLastFilters));
    mHaveFilters = true;

    packet.mSize = sizeof(SUndalisCoefs);
    std::memcpy(packet.mData.Get(sizeof(SUndalisCoefs)), &c, sizeof(SUndalisCoefs));
    return QVR_SUCCESS;
}

bool Undalis_Parameters::StereoInput() const
{
    QVR_EStemFormat input = QVR_eStemFormat_Mono;
    if (const QVR_VController* controller = Controller())
        controller->GetInputStemFormat(&input);
    return input == QVR_eStemFormat_Stereo;
}

int32_t Undalis_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    if (field != kFieldState)
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    // Any nonzero result of the size check is returned as it is, with the block unwritten.
    if (const int32_t check =
            Modulation::CheckStateBlock(block, size, sizeof(SUndalisState),
                                        "PlugIns/NonCore/Ferrow/Modulation/Source/Undalis/Undalis_Parameters",
                                        __LINE__, "inDataSize == sizeof( SUndalisState )"))
        return check;
    const float rate = SampleRate();
    SUndalisSeed seed;
    // The last packet's Volume / 10, or full volume (1.0) before the first packet.
    seed.mVolume = mHaveFilters ? mVolumeScaled : 1.0f;
    if (mHaveFilters)
        std::memcpy(seed.mFilters, mLastFilters, sizeof(seed.mFilters));
    else
    {
        // Before the first packet: the filters of this rate, as the first packet will bring them.
        SUndalisCoefs coefs{};
        SetInputFilters(coefs, BaseRate(rate));
        std::memcpy(seed.mFilters, coefs.mFilter, sizeof(seed.mFilters));
    }
    seed.mLFORise = mLastLFO.mRise;
    seed.mBypass = mFrame.LastBypass();
    seed.mOneMinusMix = mFrame.LastMix();
    // Zeroed first, because ResetUndalisState writes only what it seeds and expects the rest to be
    // zero.
    std::memset(block, 0, size);
    ResetUndalisState(*static_cast<SUndalisState*>(block), rate, StereoInput(), seed);
    return QVR_SUCCESS;
}

int32_t Undalis_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Undalis
