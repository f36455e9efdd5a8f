#pragma once
/** The frame's view of the host controller of one effect instance, in every interface version. */
#include <cstdint>

#include "QVRRuntimeTypes.h"

class QVR_IPageTable;

/**
 * Implemented by QVR_VController. Operations of a controller version the host did not give answer -20004
 * (version 1) or -20009 (later versions); table copies answer null.
 */
class QVR_IController
{
  public:
    virtual ~QVR_IController() = default;

    // [main thread]
    virtual int32_t GetEffectID(QVR_IString* id) const = 0;
    virtual int32_t GetSampleRate(float* rate) const = 0;
    virtual int32_t GetInputStemFormat(QVR_EStemFormat* format) const = 0;
    virtual int32_t GetOutputStemFormat(QVR_EStemFormat* format) const = 0;
    virtual int32_t GetSignalLatency(int32_t* samples) const = 0;
    virtual int32_t GetCycleCount(QVR_EProperty which, int32_t* count) const = 0;
    virtual int32_t GetTODLocation(int64_t* location) const = 0;
    virtual int32_t SetSignalLatency(int32_t samples) = 0;
    virtual int32_t SetCycleCount(QVR_EProperty* which, int32_t* counts, int32_t number) = 0;
    /** [main thread, under the packet dispatcher's lock] */
    virtual int32_t PostPacket(int32_t port, const void* bytes, uint32_t size) = 0;
    virtual int32_t SendNotification(uint32_t type, const void* data, uint32_t size) = 0;
    /** The notification without data: null and size 0. */
    virtual int32_t SendNotification(uint32_t type) = 0;
    virtual int32_t GetCurrentMeterValue(uint32_t meter, float* value) const = 0;
    virtual int32_t GetMeterPeakValue(uint32_t meter, float* value) const = 0;
    virtual int32_t ClearMeterPeakValue(uint32_t meter) = 0;
    virtual int32_t GetMeterCount(uint32_t* count) const = 0;
    virtual int32_t GetMeterClipped(uint32_t meter, uint8_t* clipped) const = 0;
    virtual int32_t ClearMeterClipped(uint32_t meter) = 0;
    virtual int32_t GetNextMIDIPacket(int32_t* node, QVR_CMidiPacket* packet) = 0;
    virtual int32_t GetHybridSignalLatency(int32_t* samples) const = 0;
    /** Without controller version 2 the timestamp is set to 0. */
    virtual int32_t GetCurrentAutomationTimestamp(int64_t* timestamp) const = 0;
    virtual int32_t GetHostName(QVR_IString* name) const = 0;
    virtual int32_t GetPlugInTargetPlatform(int32_t* platform) const = 0;
    virtual int32_t GetIsOfflane(uint8_t* offline) const = 0;

    /** Copies of the host's page tables; the caller owns the result, null when there is none. */
    virtual QVR_IPageTable* CreateTableCopyForEffect(int32_t manufacturerID, int32_t productID,
                                                     int32_t effectID, uint32_t tableType,
                                                     int32_t tablePage) = 0;
    virtual QVR_IPageTable* CreateTableCopyForLayout(const char* effectLayout, const char* pageLayout,
                                                     uint32_t tableType, int32_t tablePage) = 0;
    virtual QVR_IPageTable* CreateTableCopyForEffectFromFile(const char* path, QVR_ETextEncoding encoding,
                                                             int32_t manufacturerID, int32_t productID,
                                                             int32_t effectID, uint32_t tableType,
                                                             int32_t tablePage) = 0;
    virtual QVR_IPageTable* CreateTableCopyForLayoutFromFile(const char* path, QVR_ETextEncoding encoding,
                                                             const char* pageLayout, uint32_t tableType,
                                                             int32_t tablePage) = 0;
};
