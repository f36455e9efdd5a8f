#pragma once
/** The stand-in host's controller of one instance (versions 1-3). */
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QVRHost_HostCallLog.h"
#include "QVRHost_HostFacet.h"
#include "IQVRController.h"
#include "QVRHost_PacketStore.h"
#include "QVR_CMidiPacket.h"

namespace QVRHost
{

/**
 * Sample rate, stem formats, latency and cycle counts as the test or tool sets them; posted packets go
 * to the packet store; meters hold what the processing side (or a test) writes. [main thread]
 */
class HostController final : public HostFacet<IQVRControllerV3>
{
  public:
    HostController(IYCBUnknown& identity, HostCallLog& log);

    // Settings of the instance.
    void SetEffectID(std::string id) { mEffectID = std::move(id); }
    void SetSampleRate(float rate) { mSampleRate = rate; }
    void SetStemFormats(QVR_EStemFormat input, QVR_EStemFormat output);
    void SetHostName(std::string name) { mHostName = std::move(name); }
    void SetOffline(bool offline) { mOffline = offline; }
    void SetAutomationTimestamp(int64_t timestamp) { mAutomationTimestamp = timestamp; }

    /** Makes every post to the port answer result (0 lets posts through again); a refused post stores
     * nothing. */
    void SetPostResult(int32_t port, int32_t result);
    PacketStore& Packets() { return mPackets; }
    const PacketStore& Packets() const { return mPackets; }

    /** Number of meters; every meter starts at 0, not clipped. */
    void SetMeterCount(uint32_t count);
    /** The meters the component registered, in order: each is then found by its ID (the editors ask by
        the four-character key) as well as by its position. */
    void SetMeterIDs(const std::vector<uint32_t>& ids);
    /** A new reading: the peak follows the largest reading, a reading of 1 or more marks the meter clipped.
     */
    void SetMeterValue(uint32_t meter, float value);
    /** The same for the meter registered under the ID; nothing for an unknown ID. */
    void SetMeterValueByID(uint32_t id, float value);

    /** Queues a MIDI packet for GetNextMIDIPacket. */
    void QueueMidiPacket(int32_t node, const QVR_CMidiPacket& packet);

    /** Notifications received, in order: type and data bytes. */
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>>& Notifications() const
    {
        return mNotifications;
    }
    int32_t SignalLatency() const { return mLatency; }

    int32_t GetEffectID(QVR_IString* id) override;
    int32_t GetSampleRate(float* rate) override;
    int32_t GetInputStemFormat(QVR_EStemFormat* format) override;
    int32_t GetOutputStemFormat(QVR_EStemFormat* format) override;
    int32_t GetSignalLatency(int32_t* samples) override;
    int32_t GetCycleCount(QVR_EProperty which, int32_t* count) override;
    int32_t GetTODLocation(int64_t* location) override;
    int32_t SetSignalLatency(int32_t samples) override;
    int32_t SetCycleCount(QVR_EProperty* which, int32_t* counts, int32_t number) override;
    int32_t PostPacket(int32_t port, const void* bytes, uint32_t size) override;
    int32_t GetCurrentMeterValue(uint32_t meter, float* value) override;
    int32_t GetMeterPeakValue(uint32_t meter, float* value) override;
    int32_t ClearMeterPeakValue(uint32_t meter) override;
    int32_t GetMeterClipped(uint32_t meter, uint8_t* clipped) override;
    int32_t ClearMeterClipped(uint32_t meter) override;
    int32_t GetMeterCount(uint32_t* count) override;
    int32_t GetNextMIDIPacket(int32_t* node, QVR_CMidiPacket* packet) override;
    int32_t SendNotification(uint32_t type, const void* data, uint32_t size) override;
    int32_t GetHybridSignalLatency(int32_t* samples) override;
    int32_t GetCurrentAutomationTimestamp(int64_t* timestamp) override;
    int32_t GetHostName(QVR_IString* name) override;
    int32_t GetPlugInTargetPlatform(int32_t* platform) override;
    int32_t GetIsOfflane(uint8_t* offline) override;

  private:
    struct Meter
    {
        float value = 0.0f;
        float peak = 0.0f;
        bool clipped = false;
    };

    HostCallLog& mLog;
    std::string mEffectID = "com.tolbren.test";
    float mSampleRate = 48000.0f;
    QVR_EStemFormat mInputFormat = QVR_eStemFormat_Stereo;
    QVR_EStemFormat mOutputFormat = QVR_eStemFormat_Stereo;
    std::string mHostName = "qvrhost";
    bool mOffline = false;
    int64_t mAutomationTimestamp = 0;
    int32_t mLatency = 0;
    std::map<int32_t, int32_t> mCycleCounts;
    std::map<int32_t, int32_t> mPostResults;
    PacketStore mPackets;
    /** The meter asked for: by registered ID first, else by position; null when neither. */
    Meter* FindMeter(uint32_t meter);

    std::vector<Meter> mMeters;
    std::vector<uint32_t> mMeterIDs;
    std::deque<std::pair<int32_t, QVR_CMidiPacket>> mMidi;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> mNotifications;
};

} // namespace QVRHost
