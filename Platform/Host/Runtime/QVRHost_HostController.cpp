/*
 * Answers the controller calls a plug-in makes, from state the host sets up beforehand: stem
 * formats, meters, refused ports, queued MIDI packets and notifications it records. Every call is
 * logged in the shared HostCallLog, and most answers pass through it, so a forced result replaces
 * them. Packets accepted by PostPacket go into mPackets. The host writes meter values with
 * SetMeterValue or SetMeterValueByID, and the plug-in reads and clears them through the meter
 * calls, which accept either a meter ID or a slot index.
 */
#include "QVRHost_HostController.h"

#include "QVR_IString.h"
#include "QVR_Results.h"

namespace QVRHost
{

namespace
{
// The platform code this host reports for native plug-ins.
constexpr int32_t cNativePlatform = 1;
} // namespace

HostController::HostController(IYCBUnknown& identity, HostCallLog& log) : HostFacet(identity), mLog(log)
{
}

void HostController::SetStemFormats(QVR_EStemFormat input, QVR_EStemFormat output)
{
    mInputFormat = input;
    mOutputFormat = output;
}

void HostController::SetPostResult(int32_t port, int32_t result)
{
    // A result of 0 lifts a port's refusal. Any other value makes PostPacket on that port answer
    // it.
    if (result == 0)
        mPostResults.erase(port);
    else
        mPostResults[port] = result;
}

void HostController::SetMeterCount(uint32_t count)
{
    mMeters.assign(count, Meter{});
    // Without IDs, every meter lookup falls back to the slot index.
    mMeterIDs.clear();
}

void HostController::SetMeterIDs(const std::vector<uint32_t>& ids)
{
    mMeters.assign(ids.size(), Meter{});
    mMeterIDs = ids;
}

HostController::Meter* HostController::FindMeter(uint32_t meter)
{
    // ID matches win, then the index is used. With IDs {7, 3}, meter 3 finds slot 1 by ID, meter 1
    // finds slot 1 by index, and meter 5 finds nothing.
    for (size_t i = 0; i < mMeterIDs.size(); ++i)
        if (mMeterIDs[i] == meter)
            return &mMeters[i];
    return meter < mMeters.size() ? &mMeters[meter] : nullptr;
}

void HostController::SetMeterValue(uint32_t meter, float value)
{
    // The host's setters take a slot index only. Values for slots that do not exist are dropped.
    if (meter >= mMeters.size())
        return;
    Meter& m = mMeters[meter];
    m.value = value;
    // The peak only rises until ClearMeterPeakValue, and the clip flag latches at 1.0. Writing
    // 0.5, 1.2 and then 0.3 leaves value 0.3, peak 1.2 and clipped set.
    if (value > m.peak)
        m.peak = value;
    if (value >= 1.0f)
        m.clipped = true;
}

void HostController::SetMeterValueByID(uint32_t id, float value)
{
    // The first slot carrying the ID takes the value. An unknown ID is ignored.
    for (size_t i = 0; i < mMeterIDs.size(); ++i)
        if (mMeterIDs[i] == id)
        {
            SetMeterValue(static_cast<uint32_t>(i), value);
            return;
        }
}

void HostController::QueueMidiPacket(int32_t node, const QVR_CMidiPacket& packet)
{
    mMidi.emplace_back(node, packet);
}

int32_t HostController::GetEffectID(QVR_IString* id)
{
    mLog.Record("GetEffectID");
    return mLog.AnswerUnlessNull(id, [&] { id->Set(mEffectID.c_str()); });
}

int32_t HostController::GetSampleRate(float* rate)
{
    return mLog.AnswerValue("GetSampleRate", rate, mSampleRate);
}

int32_t HostController::GetInputStemFormat(QVR_EStemFormat* format)
{
    return mLog.AnswerValue("GetInputStemFormat", format, mInputFormat);
}

int32_t HostController::GetOutputStemFormat(QVR_EStemFormat* format)
{
    return mLog.AnswerValue("GetOutputStemFormat", format, mOutputFormat);
}

int32_t HostController::GetSignalLatency(int32_t* samples)
{
    return mLog.AnswerValue("GetSignalLatency", samples, mLatency);
}

int32_t HostController::GetCycleCount(QVR_EProperty which, int32_t* count)
{
    // Only the operation name is logged, not the property asked for.
    mLog.Record("GetCycleCount");
    if (count == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    const auto found = mCycleCounts.find(static_cast<int32_t>(which));
    *count = found != mCycleCounts.end() ? found->second : 0;
    return mLog.Answer(0);
}

int32_t HostController::GetTODLocation(int64_t* location)
{
    // The location is always answered as 0.
    return mLog.AnswerValue("GetTODLocation", location, 0);
}

int32_t HostController::SetSignalLatency(int32_t samples)
{
    mLog.Record("SetSignalLatency");
    mLatency = samples;
    return mLog.Answer(0);
}

int32_t HostController::SetCycleCount(QVR_EProperty* which, int32_t* counts, int32_t number)
{
    mLog.Record("SetCycleCount");
    // With a count of 0 or less, null arrays are accepted and nothing changes.
    if (number > 0 && (which == nullptr || counts == nullptr))
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    for (int32_t i = 0; i < number; ++i)
        mCycleCounts[static_cast<int32_t>(which[i])] = counts[i];
    return mLog.Answer(0);
}

int32_t HostController::PostPacket(int32_t port, const void* bytes, uint32_t size)
{
    mLog.Record("PostPacket");
    const auto refused = mPostResults.find(port);
    // A refusal set for this port is returned as it is, ahead of the forced result and the other
    // checks. SetPostResult(2, -5) makes every post to port 2 answer -5, even with null bytes.
    if (refused != mPostResults.end())
        return refused->second;
    if (port < 0)
        return mLog.Answer(QVR_ERROR_PORT_ID_OUT_OF_RANGE);
    // Null bytes with size 0 pass, and an empty packet is posted.
    if (bytes == nullptr && size != 0)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    const int32_t answer = mLog.Answer(0);
    // The packet is stored only when the answer, forced or not, is success.
    if (answer == 0)
        mPackets.Post(port, bytes, size);
    return answer;
}

int32_t HostController::GetCurrentMeterValue(uint32_t meter, float* value)
{
    mLog.Record("GetCurrentMeterValue");
    Meter* m = FindMeter(meter);
    // The meter is checked before the pointer, so an unknown meter with a null pointer answers
    // QVR_ERROR_INVALID_METER_INDEX.
    if (m == nullptr)
        return mLog.Answer(QVR_ERROR_INVALID_METER_INDEX);
    if (value == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *value = m->value;
    return mLog.Answer(0);
}

int32_t HostController::GetMeterPeakValue(uint32_t meter, float* value)
{
    mLog.Record("GetMeterPeakValue");
    Meter* m = FindMeter(meter);
    if (m == nullptr)
        return mLog.Answer(QVR_ERROR_INVALID_METER_INDEX);
    if (value == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *value = m->peak;
    return mLog.Answer(0);
}

int32_t HostController::ClearMeterPeakValue(uint32_t meter)
{
    mLog.Record("ClearMeterPeakValue");
    Meter* m = FindMeter(meter);
    if (m == nullptr)
        return mLog.Answer(QVR_ERROR_INVALID_METER_INDEX);
    m->peak = 0.0f;
    return mLog.Answer(0);
}

int32_t HostController::GetMeterClipped(uint32_t meter, uint8_t* clipped)
{
    mLog.Record("GetMeterClipped");
    Meter* m = FindMeter(meter);
    if (m == nullptr)
        return mLog.Answer(QVR_ERROR_INVALID_METER_INDEX);
    if (clipped == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *clipped = m->clipped ? 1 : 0;
    return mLog.Answer(0);
}

int32_t HostController::ClearMeterClipped(uint32_t meter)
{
    mLog.Record("ClearMeterClipped");
    Meter* m = FindMeter(meter);
    if (m == nullptr)
        return mLog.Answer(QVR_ERROR_INVALID_METER_INDEX);
    m->clipped = false;
    return mLog.Answer(0);
}

int32_t HostController::GetMeterCount(uint32_t* count)
{
    // Counts slots, which matches the number of IDs whenever SetMeterIDs was used.
    return mLog.AnswerValue("GetMeterCount", count, static_cast<uint32_t>(mMeters.size()));
}

int32_t HostController::GetNextMIDIPacket(int32_t* node, QVR_CMidiPacket* packet)
{
    mLog.Record("GetNextMIDIPacket");
    if (node == nullptr || packet == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    if (mMidi.empty())
        return mLog.Answer(QVR_ERROR_NULL_OBJECT); // nothing waiting: the poll ends
    *node = mMidi.front().first;
    *packet = mMidi.front().second;
    mMidi.pop_front();
    return mLog.Answer(0);
}

int32_t HostController::SendNotification(uint32_t type, const void* data, uint32_t size)
{
    mLog.Record("SendNotification");
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The payload is copied. Null data stores an empty payload whatever the size says.
    mNotifications.emplace_back(type, bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + size)
                                                       : std::vector<uint8_t>());
    return mLog.Answer(0);
}

int32_t HostController::GetHybridSignalLatency(int32_t* samples)
{
    // Always 0.
    return mLog.AnswerValue("GetHybridSignalLatency", samples, 0);
}

int32_t HostController::GetCurrentAutomationTimestamp(int64_t* timestamp)
{
    return mLog.AnswerValue("GetCurrentAutomationTimestamp", timestamp, mAutomationTimestamp);
}

int32_t HostController::GetHostName(QVR_IString* name)
{
    mLog.Record("GetHostName");
    return mLog.AnswerUnlessNull(name, [&] { name->Set(mHostName.c_str()); });
}

int32_t HostController::GetPlugInTargetPlatform(int32_t* platform)
{
    return mLog.AnswerValue("GetPlugInTargetPlatform", platform, cNativePlatform);
}

int32_t HostController::GetIsOfflane(uint8_t* offline)
{
    // Answers 1 when the host set offline mode, else 0.
    return mLog.AnswerValue("GetIsOfflane", offline, mOffline ? 1 : 0);
}

} // namespace QVRHost
