#pragma once
/** Wrapper over the host controller of one effect instance, its page-table controller and its
    component factory. */
#include "IQVRController.h"
#include "QVR_IController.h"
#include "YCBComponentFactory.h"
#include "YCBPtr.h"

/**
 * Asks the host object once, at construction, for controller versions 1-3, page-table controller
 * versions 1-2 and the component factory; every operation forwards to the version that holds it and
 * returns the host's result unchanged, or the fixed answer for a version the host did not give.
 */
class QVR_VController : public QVR_IController
{
  public:
    /** A null host leaves every holder empty. */
    explicit QVR_VController(IYCBUnknown* host);
    ~QVR_VController() override = default;
    QVR_VController(const QVR_VController&) = delete;
    QVR_VController& operator=(const QVR_VController&) = delete;

    int32_t GetEffectID(QVR_IString* id) const override;
    int32_t GetSampleRate(float* rate) const override;
    int32_t GetInputStemFormat(QVR_EStemFormat* format) const override;
    int32_t GetOutputStemFormat(QVR_EStemFormat* format) const override;
    int32_t GetSignalLatency(int32_t* samples) const override;
    int32_t GetCycleCount(QVR_EProperty which, int32_t* count) const override;
    int32_t GetTODLocation(int64_t* location) const override;
    int32_t SetSignalLatency(int32_t samples) override;
    int32_t SetCycleCount(QVR_EProperty* which, int32_t* counts, int32_t number) override;
    int32_t PostPacket(int32_t port, const void* bytes, uint32_t size) override;
    int32_t SendNotification(uint32_t type, const void* data, uint32_t size) override;
    int32_t SendNotification(uint32_t type) override;
    int32_t GetCurrentMeterValue(uint32_t meter, float* value) const override;
    int32_t GetMeterPeakValue(uint32_t meter, float* value) const override;
    int32_t ClearMeterPeakValue(uint32_t meter) override;
    int32_t GetMeterCount(uint32_t* count) const override;
    int32_t GetMeterClipped(uint32_t meter, uint8_t* clipped) const override;
    int32_t ClearMeterClipped(uint32_t meter) override;
    int32_t GetNextMIDIPacket(int32_t* node, QVR_CMidiPacket* packet) override;
    int32_t GetHybridSignalLatency(int32_t* samples) const override;
    int32_t GetCurrentAutomationTimestamp(int64_t* timestamp) const override;
    int32_t GetHostName(QVR_IString* name) const override;
    int32_t GetPlugInTargetPlatform(int32_t* platform) const override;
    int32_t GetIsOfflane(uint8_t* offline) const override;

    QVR_IPageTable* CreateTableCopyForEffect(int32_t manufacturerID, int32_t productID, int32_t effectID,
                                             uint32_t tableType, int32_t tablePage) override;
    QVR_IPageTable* CreateTableCopyForLayout(const char* effectLayout, const char* pageLayout,
                                             uint32_t tableType, int32_t tablePage) override;
    QVR_IPageTable* CreateTableCopyForEffectFromFile(const char* path, QVR_ETextEncoding encoding,
                                                     int32_t manufacturerID, int32_t productID,
                                                     int32_t effectID, uint32_t tableType,
                                                     int32_t tablePage) override;
    QVR_IPageTable* CreateTableCopyForLayoutFromFile(const char* path, QVR_ETextEncoding encoding,
                                                     const char* pageLayout, uint32_t tableType,
                                                     int32_t tablePage) override;

  private:
    /** An empty host page table from the component factory, or an empty holder. */
    YCBPtr<IYCBUnknown> MakeHostPageTable();
    /** Wraps the table the host filled (result 0), else null. */
    static QVR_IPageTable* WrapFilledTable(int32_t result, const YCBPtr<IYCBUnknown>& table);

    YCBPtr<IQVRControllerV1> mControllerV1;
    YCBPtr<IQVRControllerV2> mControllerV2;
    YCBPtr<IQVRControllerV3> mControllerV3;
    YCBPtr<IQVRPageTableController> mPageTableControllerV1;
    YCBPtr<IQVRPageTableControllerV2> mPageTableControllerV2;
    YCBPtr<IYCBComponentFactory> mComponentFactory;
};
