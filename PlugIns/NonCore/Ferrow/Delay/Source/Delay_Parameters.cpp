#include "Delay_Parameters.h"

#include "Delay_ChannelsAndRates.h"
#include "Delay_CompareActiveChunk.h"
#include "Delay_SyncDivisions.h"

#include "Ferrow_Smoothing.h"
#include "Ferrow_UpDownBlock.h"
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CChunkDataParser.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_SPlugInChunk.h"
#include "QVRDescriptionTypes.h"
#include "QVR_Results.h"
#include "QVR_VController.h"
#include "QVR_VTransport.h"

#include <cstdint>
#include <cstring>

namespace Delay
{
const uint32_t cMeterIDs[4] = {QVR_FourCC("mtLO"), QVR_FourCC("mtLI"), QVR_FourCC("mtRO"),
                               QVR_FourCC("mtRI")};

const char* Delay_Parameters::csKelvrySyncModeStrings[15] = {
    cKelvrySyncModeNames[0],  cKelvrySyncModeNames[1],  cKelvrySyncModeNames[2],
    cKelvrySyncModeNames[3],  cKelvrySyncModeNames[4],  cKelvrySyncModeNames[5],
    cKelvrySyncModeNames[6],  cKelvrySyncModeNames[7],  cKelvrySyncModeNames[8],
    cKelvrySyncModeNames[9],  cKelvrySyncModeNames[10], cKelvrySyncModeNames[11],
    cKelvrySyncModeNames[12], cKelvrySyncModeNames[13], nullptr};

const char* const Delay_Parameters::csButtonStates[2] = {"Off", "On"};

namespace
{
bool IsSameID(const QVR_CString& a, const char* b)
{
    return b != nullptr && std::strcmp(a.CString(), b) == 0;
}
} // namespace

Delay_Parameters::Delay_Parameters() = default;

Delay_Parameters::~Delay_Parameters() = default;

int32_t Delay_Parameters::Uninitialize()
{
    mMasterBypass = nullptr; // the manager deletes it with every other parameter
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

QVR_IParameter* Delay_Parameters::FindParameter(const char* id) const
{
    return const_cast<QVR_CParameterManager&>(ParameterManager()).GetParameterByID(id);
}

int32_t Delay_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    if (QVR_VController* controller = Controller())
        controller->GetSampleRate(&mSampleRate);

    mMasterBypass = AddMasterBypass();
    return QVR_SUCCESS;
}

int32_t Delay_Parameters::TimerWakeup()
{
    Ferrow_CEffectParametersMIDI::TimerWakeup();
    const QVR_VTransport* transport = Transport();
    if (transport == nullptr)
        return QVR_SUCCESS;

    double tempo = 120.0;
    transport->GetCurrentTempo(&tempo);
    // A stopped or confused host may report 0, a negative or a non-finite tempo: keep the last good one.
    if (!IsUsableTempo(tempo) || tempo == mTempo)
        return QVR_SUCCESS;
    if (mDelayTimeID.Length() == 0)
        return QVR_SUCCESS;
    mTempo = tempo;

    const QVR_IParameter* sync = FindParameter(csSyncID);
    if (sync == nullptr || sync->GetNormalizedValue() == 0.0)
        return QVR_SUCCESS;
    const QVR_IParameter* delay = FindParameter(mDelayTimeID.CString());
    if (delay == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    double normalized = 0.0;
    delay->GetNormalizedValueFromFloat(getDelayTime(0.0f), &normalized);
    // Through the model's own update, which sends the delay packet at once.
    UpdateParameterNormalizedValue(mDelayTimeID.CString(), normalized, QVR_eUpdateSource_PlugIn);
    return QVR_SUCCESS;
}

int32_t Delay_Parameters::UpdateParameterNormalizedValue(const char* id, double value,
                                                         QVR_EUpdateSource source)
{
    const QVR_IParameter* sync = FindParameter(csSyncID);
    if (sync == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    const double previousSync = sync->GetNormalizedValue();

    const int32_t result = QVR_CEffectParameters::UpdateParameterNormalizedValue(id, value, source);
    if (source == QVR_eUpdateSource_PlugIn || source == QVR_eUpdateSource_Host2)
        return result;

    if (IsSameID(mDelayTimeID, id))
    {
        // A hand-set delay wins over the tempo: Sync goes Off and the new delay stays.
        if (previousSync == 0.0)
            return result;
        return result |
               QVR_CEffectParameters::UpdateParameterNormalizedValue(csSyncID, 0.0, QVR_eUpdateSource_PlugIn);
    }

    if (id != nullptr && std::strcmp(id, csSyncID) == 0)
    {
        if (value == 0.0 && previousSync == 0.0)
            return result;
        const QVR_IParameter* delay = FindParameter(mDelayTimeID.CString());
        if (delay == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        if (value != 0.0 && previousSync == 0.0)
            delay->GetValueAsFloat(&mRememberedDelay);

        const float target = value == 0.0 ? mRememberedDelay : getDelayTime(0.0f);
        double normalized = 0.0;
        delay->GetNormalizedValueFromFloat(target, &normalized);
        return result | QVR_CEffectParameters::UpdateParameterNormalizedValue(
                            mDelayTimeID.CString(), normalized, QVR_eUpdateSource_PlugIn);
    }
    return result;
}

float Delay_Parameters::SyncedDelayTime(float delay, float bottom, float top) const
{
    int32_t sync = 0;
    if (const QVR_IParameter* parameter = FindParameter(csSyncID))
        parameter->GetValueAsInt32(&sync);
    return SyncedDelay(delay, sync, mTempo, bottom, top);
}

float Delay_Parameters::SyncedDelayTime(float delay) const
{
    const SDelayRange range = getDelayRange(IsExpanded());
    return SyncedDelayTime(delay, range.mBottom, range.mTop);
}

bool Delay_Parameters::IsExpanded() const
{
    bool expanded = false;
    if (const QVR_IParameter* parameter = FindParameter(csExpandedDelayID))
        parameter->GetValueAsBool(&expanded);
    return expanded;
}

int32_t Delay_Parameters::UpdateExpandedDelay(double value, QVR_EUpdateSource source)
{
    QVR_IParameter* delay = FindParameter(mDelayTimeID.CString());
    if (delay == nullptr)
        return QVR_SUCCESS;
    float current = 0.0f;
    delay->GetValueAsFloat(&current);
    const bool expanded = value > 0.0;
    const SDelayRange range = getDelayRange(expanded);
    QVR_CLinearTaperDelegate<float, 0> taper(range.mBottom, range.mTop);
    delay->SetTaperDelegate(taper, IsParameterLinkReady(csExpandedDelayID, source));

    int32_t result = QVR_SUCCESS;
    double normalized = 0.0;
    const QVR_IParameter* sync = FindParameter(csSyncID);
    if (sync != nullptr && sync->GetNormalizedValue() != 0.0)
    {
        delay->GetNormalizedValueFromFloat(getDelayTime(0.0f), &normalized);
        result = UpdateParameterNormalizedValue(mDelayTimeID.CString(), normalized, QVR_eUpdateSource_PlugIn);
    }
    else if (expanded != mLastExpanded)
    {
        // The loop gets four times longer (or shorter): the echo keeps its place on the new range.
        delay->GetNormalizedValueFromFloat(expanded ? current * 4.0f : current * 0.25f, &normalized);
        result = UpdateParameterNormalizedValue(mDelayTimeID.CString(), normalized, QVR_eUpdateSource_PlugIn);
    }
    // Whether the switch is on, not the raw value: a controller sending values between 0 and 1 must not
    // rescale the delay again with every message.
    mLastExpanded = expanded;
    return result;
}

int32_t Delay_Parameters::UpdateDelayOfModel(const char* id, double value, QVR_EUpdateSource source)
{
    if (IsSameID(mDelayTimeID, id))
    {
        PacketDispatcher().SetDirty(id, true);
        PacketDispatcher().Dispatch();
        return QVR_SUCCESS;
    }
    if (id != nullptr && std::strcmp(id, csExpandedDelayID) == 0)
        return UpdateExpandedDelay(value, source);
    return QVR_SUCCESS;
}

int32_t Delay_Parameters::SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk)
{
    if (chunkID == csChunkID && chunk != nullptr)
        RestoreCoupledValues(*chunk);
    return Ferrow_CEffectParametersMIDI::SetChunk(chunkID, chunk);
}

bool Delay_Parameters::IsRestoredByRequest(const char* id) const
{
    return !(IsSameID(mDelayTimeID, id) ||
             (id != nullptr && (std::strcmp(id, csSyncID) == 0 || std::strcmp(id, csExpandedDelayID) == 0)));
}

void Delay_Parameters::RestoreCoupledValues(const QVR_SPlugInChunk& chunk)
{
    // The expanded-delay switch, Sync and the delay hang together: the switch sets the delay's range and
    // scales it, a Sync division sets the delay, and a delay set from outside turns Sync off. Restored one by
    // one through set requests (converted with the taper of the moment, delivered by the host at once or
    // later, in its own order) they would undo one another. So they are restored here, directly and together,
    // before the frame sends the other values as requests.
    QVR_CChunkDataParser parser;
    if (parser.LoadChunk(&chunk) != QVR_SUCCESS)
        return; // the frame refuses the damaged chunk whole
    QVR_IParameter* expandedSwitch = FindParameter(csExpandedDelayID);
    QVR_IParameter* sync = FindParameter(csSyncID);
    QVR_IParameter* delay = FindParameter(mDelayTimeID.CString());
    if (delay == nullptr)
        return;
    const char* delayID = mDelayTimeID.CString();
    double normalized = 0.0;

    int32_t stored = 0;
    if (expandedSwitch != nullptr && parser.FindInt32(csExpandedDelayID, &stored))
    {
        const bool expanded = stored != 0;
        QVR_CEffectParameters::UpdateParameterNormalizedValue(csExpandedDelayID, expanded ? 1.0 : 0.0,
                                                              QVR_eUpdateSource_PlugIn);
        float current = 0.0f;
        delay->GetValueAsFloat(&current);
        const SDelayRange range = getDelayRange(expanded);
        QVR_CLinearTaperDelegate<float, 0> taper(range.mBottom, range.mTop);
        delay->SetTaperDelegate(taper, false);
        delay->GetNormalizedValueFromFloat(current, &normalized); // kept as it is, within the new range
        QVR_CEffectParameters::UpdateParameterNormalizedValue(delayID, normalized, QVR_eUpdateSource_PlugIn);
        mLastExpanded = expanded;
    }

    bool syncTurnedOn = false;
    if (sync != nullptr && parser.FindInt32(csSyncID, &stored))
    {
        syncTurnedOn = sync->GetNormalizedValue() == 0.0 && stored != 0;
        sync->GetNormalizedValueFromInt32(stored, &normalized);
        QVR_CEffectParameters::UpdateParameterNormalizedValue(csSyncID, normalized, QVR_eUpdateSource_PlugIn);
    }

    double savedDelay = 0.0;
    if (parser.FindDouble(delayID, &savedDelay))
    {
        delay->GetNormalizedValueFromFloat(static_cast<float>(savedDelay), &normalized);
        QVR_CEffectParameters::UpdateParameterNormalizedValue(delayID, normalized, QVR_eUpdateSource_PlugIn);
    }
    if (syncTurnedOn)
        delay->GetValueAsFloat(&mRememberedDelay); // Sync Off later keeps the restored delay
    if (sync != nullptr && sync->GetNormalizedValue() != 0.0)
    {
        // A synced delay follows the tempo of the host it is restored into (at the saved tempo: the saved
        // delay).
        delay->GetNormalizedValueFromFloat(getDelayTime(0.0f), &normalized);
        QVR_CEffectParameters::UpdateParameterNormalizedValue(delayID, normalized, QVR_eUpdateSource_PlugIn);
    }
}

int32_t Delay_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}

int32_t Delay_Parameters::getMode() const
{
    QVR_EStemFormat input = QVR_eStemFormat_Mono;
    QVR_EStemFormat output = QVR_eStemFormat_Mono;
    if (const QVR_VController* controller = Controller())
    {
        controller->GetInputStemFormat(&input);
        controller->GetOutputStemFormat(&output);
    }
    return ChannelModeForStems(input, output);
}

int32_t Delay_Parameters::getBufferSize() const
{
    return Ferrow::GetBufferSize(mSampleRate);
}

int32_t Delay_Parameters::getOversampleFactor() const
{
    return OversampleFactorForRate(mSampleRate);
}

uint32_t Delay_Parameters::UpDownSamplerBytes(int32_t sampleRate) noexcept
{
    return Ferrow::UpDownBlockBytes(sampleRate);
}

int32_t Delay_Parameters::initUpDownSampler(void* block) const
{
    return initUpDownSampler(block, UINT32_MAX);
}

int32_t Delay_Parameters::initUpDownSampler(void* block, uint32_t size) const
{
    if (block == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    float rate = mSampleRate;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    const auto sampleRate = static_cast<int32_t>(rate);
    if (size < UpDownSamplerBytes(sampleRate))
        return QVR_ERROR_INVALID_ARGUMENT;
    Ferrow::InitUpDownBlock(block, sampleRate);
    return QVR_SUCCESS;
}
} // namespace Delay
