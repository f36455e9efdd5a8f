/*
 * Declares the host's per-instance controller and page-table controller as chains of abstract
 * interfaces. Each version derives from the one before, so a newer pointer can be passed wherever
 * an older one is expected. Each version's slots follow the previous version's last slot. Queries
 * return an int32_t result and write their answer through a pointer argument. The page-table
 * controller does not return a new table; it fills a table object the plug-in created. Every
 * destructor is protected, so no holder of these interfaces can delete the object through them.
 */
#pragma once
/** The host's controller of one effect instance (versions 1-3) and its page-table controller
    (versions 1-2). Slot positions are fixed; comments give each operation's position. */
#include "QVRRuntimeTypes.h"
#include "YCBUnknown.h"

class IQVRControllerV1 : public IYCBUnknown
{
  public:
    virtual int32_t GetEffectID(QVR_IString* id) = 0;                                         // 3
    virtual int32_t GetSampleRate(float* rate) = 0;                                           // 4
    virtual int32_t GetInputStemFormat(QVR_EStemFormat* format) = 0;                          // 5
    virtual int32_t GetOutputStemFormat(QVR_EStemFormat* format) = 0;                         // 6
    virtual int32_t GetSignalLatency(int32_t* samples) = 0;                                   // 7
    virtual int32_t GetCycleCount(QVR_EProperty which, int32_t* count) = 0;                   // 8
    virtual int32_t GetTODLocation(int64_t* location) = 0;                                    // 9
    virtual int32_t SetSignalLatency(int32_t samples) = 0;                                    // 10
    // which and counts are parallel arrays, and number entries are read from each: property i gets
    // count i.
    virtual int32_t SetCycleCount(QVR_EProperty* which, int32_t* counts, int32_t number) = 0; // 11
    // A data-in port's context field shows the latest packet posted to it, so a post replaces the
    // port's previous packet rather than queueing behind it.
    virtual int32_t PostPacket(int32_t port, const void* bytes, uint32_t size) = 0;           // 12
    // meter selects one of the registered meters, and the current value is written to value.
    virtual int32_t GetCurrentMeterValue(uint32_t meter, float* value) = 0;                   // 13
    virtual int32_t GetMeterPeakValue(uint32_t meter, float* value) = 0;                      // 14
    // Clearing resets only the stored peak, which GetMeterPeakValue reads. Clipped state has its
    // own get and clear slots, 16 and 17.
    virtual int32_t ClearMeterPeakValue(uint32_t meter) = 0;                                  // 15
    virtual int32_t GetMeterClipped(uint32_t meter, uint8_t* clipped) = 0;                    // 16
    virtual int32_t ClearMeterClipped(uint32_t meter) = 0;                                    // 17
    virtual int32_t GetMeterCount(uint32_t* count) = 0;                                       // 18
    // node receives the node the packet came from. Readers should take at most
    // packet->ReadableLength() bytes of mData, never mLength directly.
    virtual int32_t GetNextMIDIPacket(int32_t* node, QVR_CMidiPacket* packet) = 0;            // 19

  protected:
    // Protected and non-virtual, so a delete through an IQVRControllerV1 pointer does not compile.
    ~IQVRControllerV1() = default;
};

// Adds slots 20 to 23 after V1's last slot, 19, without moving any V1 slot.
class IQVRControllerV2 : public IQVRControllerV1
{
  public:
    // Sends size bytes of data under a numeric type code.
    virtual int32_t SendNotification(uint32_t type, const void* data, uint32_t size) = 0; // 20
    virtual int32_t GetHybridSignalLatency(int32_t* samples) = 0;                         // 21
    virtual int32_t GetCurrentAutomationTimestamp(int64_t* timestamp) = 0;                // 22
    virtual int32_t GetHostName(QVR_IString* name) = 0;                                   // 23

  protected:
    ~IQVRControllerV2() = default;
};

class IQVRControllerV3 : public IQVRControllerV2
{
  public:
    virtual int32_t GetPlugInTargetPlatform(int32_t* platform) = 0; // 24
    virtual int32_t GetIsOfflane(uint8_t* offline) = 0;             // 25

  protected:
    ~IQVRControllerV3() = default;
};

/** Fills a page table made by the plug-in (passed last) with a copy of one of the host's tables. */
class IQVRPageTableController : public IYCBUnknown
{
  public:
    // The effect is named by three numeric identifiers plus a table type and page. The copy is
    // written into table, the plug-in's own object.
    virtual int32_t CreateTableCopyForEffect(int32_t manufacturerID, int32_t productID, int32_t effectID,
                                             uint32_t tableType, int32_t tablePage,
                                             IYCBUnknown* table) = 0; // 3
    virtual int32_t CreateTableCopyForLayout(const char* effectLayout, const char* pageLayout,
                                             uint32_t tableType, int32_t tablePage,
                                             IYCBUnknown* table) = 0; // 4

  protected:
    ~IQVRPageTableController() = default;
};

// Adds the same two copies read from a page-table file, placed in slots 5 and 6 after the V1
// slots.
class IQVRPageTableControllerV2 : public IQVRPageTableController
{
  public:
    // Takes the same identifiers as slot 3, plus a file path and an encoding code that is passed
    // through unchanged.
    virtual int32_t CreateTableCopyForEffectFromFile(const char* path, QVR_ETextEncoding encoding,
                                                     int32_t manufacturerID, int32_t productID,
                                                     int32_t effectID, uint32_t tableType, int32_t tablePage,
                                                     IYCBUnknown* table) = 0; // 5
    virtual int32_t CreateTableCopyForLayoutFromFile(const char* path, QVR_ETextEncoding encoding,
                                                     const char* pageLayout, uint32_t tableType,
                                                     int32_t tablePage, IYCBUnknown* table) = 0; // 6

  protected:
    ~IQVRPageTableControllerV2() = default;
};
