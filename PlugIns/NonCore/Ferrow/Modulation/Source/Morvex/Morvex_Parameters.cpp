/*
 * Morvex_Parameters owns the phaser's Rate and Sync parameters and builds the port 5 coefficient
 * packet from them, the host tempo and the sample rate. EffectInit creates the parameters and
 * registers one packet handler under both IDs. UpdateParameterNormalizedValue keeps Rate and Sync
 * consistent: it moves the Rate knob to show a synced division and restores the remembered rate
 * when Sync goes off. TimerWakeup re-sends the packet after a tempo change. ResetFieldData fills
 * the private state with feedback and frame values that match the packet.
 */
#include "Morvex_Parameters.h"

#include "Delay_ChannelsAndRates.h"
#include "Delay_CompareActiveChunk.h"
#include "Delay_SyncDivisions.h"
#include "Ferrow_Smoothing.h"
#include "Modulation_TempoSync.h"

#include "QVR_CHostServices.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Morvex
{
namespace
{
// A null id never matches.
bool IsID(const char* id, const char* expected)
{
    return id != nullptr && std::strcmp(id, expected) == 0;
}
} // namespace

IYCBUnknown* Morvex_Parameters::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Morvex_Parameters);
}

Morvex_Parameters::Morvex_Parameters()
{
    // The tapers are shared globals, and refilling them with the same points leaves them
    // unchanged, so every new instance can call this.
    FillMorvexTapers();
}

Morvex_Parameters::~Morvex_Parameters() = default;

int32_t Morvex_Parameters::Uninitialize()
{
    // Clearing these pointers sends later packet, update and reset calls down their null branches.
    mFrame.Forget();
    mRateKnob = nullptr;
    mSync = nullptr;
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

int32_t Morvex_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    // Sample rate and block size are cached here for the packet handler. ResetFieldData reads the
    // rate again on its own.
    mSampleRate = SampleRate();
    mBlock = Ferrow::GetBufferSize(mSampleRate);
    mFrame.CreateMasterBypass(*this);
    mFrame.CreateMix(*this);
    // Rate runs from 0 to 10 with a default of 5 and 101 steps. The handler scales it by 0.1 into
    // the 0..1 knob range the speed taper expects.
    mRateKnob = AddNewParameter(
        new QVR_CParameter<float>(ID::cRate, QVR_CString("Rate"), 5.0f,
                                  QVR_CLinearTaperDelegate<float, 0>(0.0f, 10.0f),
                                  QVR_CUnitDisplayDelegateDecorator<float>(
                                      QVR_CNumberDisplayDelegate<float, 1, 0>(), QVR_CString("")),
                                  true),
        101, QVR_eParameterType_Continuous);
    mSync = Modulation::CreateSyncParameter(*this);
    // The default, 5, becomes the remembered rate that turning Sync off restores.
    if (mRateKnob != nullptr)
        mRememberedRate =
            mRateKnob->TaperDelegate()->NormalizedToReal(mRateKnob->GetNormalizedDefaultValue());
    // One handler serves both IDs, so a change to either one rebuilds the whole packet.
    const QVR_CPacketHandler<Morvex_Parameters> coefs(this, &Morvex_Parameters::MorvexCoefs_ProcessFunction);
    PacketDispatcher().RegisterPacket(ID::cRate, cPortCoefs, &coefs);
    PacketDispatcher().RegisterPacket(ID::cSync, cPortCoefs, &coefs);
    return QVR_SUCCESS;
}

float Morvex_Parameters::SampleRate() const
{
    float rate = 0.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    // A missing controller, a NaN rate or a non-positive rate all give 48000 Hz.
    return std::isfinite(rate) && rate > 0.0f ? rate : 48000.0f;
}

void Morvex_Parameters::SetRateSync(float knob, float beatsPerSecond, int32_t sync)
{
    mRate = ComputeRate(knob, beatsPerSecond, sync, mSampleRate, mBlock);
}

int32_t Morvex_Parameters::MorvexCoefs_ProcessFunction(QVR_CPacket& packet)
{
    packet.mSize = sizeof(SMrvxPhaserCoefs);
    if (mRateKnob == nullptr || mSync == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    float rate = 0.0f;
    int32_t sync = 0;
    mRateKnob->GetValueAsFloat(&rate);
    mSync->GetValueAsInt32(&sync);
    // mTempo is in beats per minute, so dividing by 60 gives beats per second. Example: Rate 5 at
    // 120 BPM with Sync Off gives knob 0.5 and 2 beats per second, and the speed taper turns the
    // knob into 1 Hz.
    SetRateSync(rate * 0.1f, static_cast<float>(mTempo / 60.0), sync);
    const SMrvxPhaserCoefs coefs = MakeCoefs(mRate, mBlock);
    // The packet is copied as bytes because its fixed layout is what the algorithm reads.
    std::memcpy(packet.mData.Get(sizeof(coefs)), &coefs, sizeof(coefs));
    return QVR_SUCCESS;
}

int32_t Morvex_Parameters::UpdateParameterNormalizedValue(const char* id, double value,
                                                          QVR_EUpdateSource source)
{
    if (mRateKnob != nullptr && mSync != nullptr)
    {
        // Only outside moves count here. The plugin's own Rate updates pass
        // QVR_eUpdateSource_PlugIn, so they neither turn Sync off nor overwrite the remembered
        // rate.
        if (IsID(id, ID::cRate) && source != QVR_eUpdateSource_PlugIn)
        {
            // Rate moved from outside: remembered, and Sync turned Off.
            mRememberedRate = mRateKnob->TaperDelegate()->NormalizedToReal(value);
            // This call reaches only the Sync branch. If synced, it restores mRememberedRate,
            // which is the value just stored, and then records Sync as 0.
            UpdateParameterNormalizedValue(ID::cSync, 0.0, QVR_eUpdateSource_PlugIn);
        }
        if (IsID(id, ID::cSync))
        {
            // Converts the normalized value back to a division index, where 0 is Off.
            const int32_t division = mSync->TaperDelegate()->NormalizedToReal(value);
            mRememberedSync = division;
            if (division > 0 && division < Delay::cNumSyncModes)
            {
                mSynced = true;
                // Example: 120 BPM with a division factor of 1 gives 2 Hz, which is below the top
                // rate. gTessarySpeedToKnobSetting places 2 Hz between knob 0.5 and 0.75, and the
                // result is multiplied by 10 for the Rate scale.
                const auto rate = static_cast<float>(
                    std::min(static_cast<double>(cTessarySpeedTaper.Lookup(1.0)),
                             mTempo / 60.0 / static_cast<double>(Delay::cKelvrySyncModeFactors[division])));
                const double knob = gTessarySpeedToKnobSetting.Lookup(rate);
                // Calling the base class skips this override, so the Rate move does not recurse.
                QVR_CEffectParameters::UpdateParameterNormalizedValue(
                    ID::cRate, mRateKnob->TaperDelegate()->RealToNormalized(static_cast<float>(knob * 10.0)),
                    QVR_eUpdateSource_PlugIn);
            }
            else if (mSynced)
            {
                // Only leaving a synced division restores the remembered rate. Setting Sync to Off
                // while not synced leaves Rate alone.
                mSynced = false;
                QVR_CEffectParameters::UpdateParameterNormalizedValue(
                    ID::cRate,
                    mRateKnob->TaperDelegate()->RealToNormalized(static_cast<float>(mRememberedRate)),
                    QVR_eUpdateSource_PlugIn);
            }
        }
    }
    // The requested update always reaches the base class, after any side updates made above.
    return QVR_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
}

int32_t Morvex_Parameters::TimerWakeup()
{
    Ferrow_CEffectParametersMIDI::TimerWakeup();
    // Nothing more happens unless the tempo changed to a usable value.
    if (!Modulation::PollTempo(Transport(), mTempo))
        return QVR_SUCCESS;
    // Re-applying the stored division recomputes the displayed Rate for the new tempo.
    if (mRememberedSync != 0 && mSync != nullptr)
        UpdateParameterNormalizedValue(ID::cSync, mSync->TaperDelegate()->RealToNormalized(mRememberedSync),
                                       QVR_eUpdateSource_PlugIn);
    // Both IDs share the packet handler, so dispatching either one sends coefficients built with
    // the new tempo.
    Modulation::DispatchNow(*this, mSynced ? ID::cSync : ID::cRate);
    return QVR_SUCCESS;
}

int32_t Morvex_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    if (field != kFieldState)
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    // A nonzero check result, such as a wrong size, is returned unchanged before the block is
    // touched.
    if (const int32_t check =
            Modulation::CheckStateBlock(block, size, sizeof(SMrvxPhaserState), QVR_SOURCE_FILE, __LINE__,
                                        "inDataSize == sizeof(SMrvxPhaserState)"))
        return check;
    QVR_EStemFormat input, output;
    Modulation::GetStemFormats(Controller(), input, output);
    float feedback = mRate.mFeedback;
    // mRate.mFeedback is still 0 until the first packet is built, so the feedback is computed here
    // the same way the handler would compute it.
    if (feedback == 0.0f && mRateKnob != nullptr && mSync != nullptr)
    {
        // Before the first packet: the feedback the first packet will bring.
        float rate = 0.0f;
        int32_t sync = 0;
        mRateKnob->GetValueAsFloat(&rate);
        mSync->GetValueAsInt32(&sync);
        feedback =
            ComputeRate(rate * 0.1f, static_cast<float>(mTempo / 60.0), sync, SampleRate(), mBlock).mFeedback;
    }
    // The block is zeroed first because ResetMorvexState sets only some fields and leaves stage
    // states, coefficients and steps at 0.
    std::memset(block, 0, size);
    // The channel mode comes from the host's input and output stem formats, and the frame is
    // settled on the last bypass and mix values.
    ResetMorvexState(*static_cast<SMrvxPhaserState*>(block), SampleRate(),
                     Delay::ChannelModeForStems(static_cast<int32_t>(input), static_cast<int32_t>(output)),
                     feedback, mFrame.LastBypass(), mFrame.LastMix());
    return QVR_SUCCESS;
}

int32_t Morvex_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Morvex
