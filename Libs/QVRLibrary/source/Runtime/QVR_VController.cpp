/*
 * Forwards each controller operation of one effect instance to the host interface version that
 * carries it, chosen once at construction by querying the host object. When that version is
 * missing, version 1 operations fall back to QVR_ERROR_NULL_OBJECT and version 2 and 3 operations
 * to QVR_ERROR_UNIMPLEMENTED. Page-table copies take two steps: MakeHostPageTable asks the
 * component factory for an empty host table, and the page-table controller fills it.
 * WrapFilledTable then hands the caller a new QVR_VPageTable only when filling returned 0.
 */
#include "QVR_VController.h"

#include "IQVRPageTable.h"
#include "QVR_Results.h"
#include "QVR_VPageTable.h"
#include "YCBIdentifiers.h"

QVR_VController::QVR_VController(IYCBUnknown* host)
{
    // With a null host no query runs, so every holder stays empty and every operation gives its
    // fallback answer.
    if (host == nullptr)
        return;
    // Each version is queried on its own, so a host may give version 1 without 2 or 3; each
    // operation tests only the holder of its own version.
    mControllerV1.QueryFrom(host, IID_IQVRControllerV1);
    mControllerV2.QueryFrom(host, IID_IQVRControllerV2);
    mControllerV3.QueryFrom(host, IID_IQVRControllerV3);
    // Both page-table controller versions are kept: version 1 serves the effect and layout copies,
    // version 2 the file copies.
    mPageTableControllerV1.QueryFrom(host, IID_IQVRPageTableController);
    mPageTableControllerV2.QueryFrom(host, IID_IQVRPageTableControllerV2);
    mComponentFactory.QueryFrom(host, IID_IYCBComponentFactory); // a refusal leaves table copies null
}

int32_t QVR_VController::GetEffectID(QVR_IString* id) const
{
    // Version 1 operations answer QVR_ERROR_NULL_OBJECT when the host gave no version 1
    // controller.
    return mControllerV1 ? mControllerV1->GetEffectID(id) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetSampleRate(float* rate) const
{
    return mControllerV1 ? mControllerV1->GetSampleRate(rate) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetInputStemFormat(QVR_EStemFormat* format) const
{
    return mControllerV1 ? mControllerV1->GetInputStemFormat(format) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetOutputStemFormat(QVR_EStemFormat* format) const
{
    return mControllerV1 ? mControllerV1->GetOutputStemFormat(format) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetSignalLatency(int32_t* samples) const
{
    return mControllerV1 ? mControllerV1->GetSignalLatency(samples) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetCycleCount(QVR_EProperty which, int32_t* count) const
{
    return mControllerV1 ? mControllerV1->GetCycleCount(which, count) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetTODLocation(int64_t* location) const
{
    return mControllerV1 ? mControllerV1->GetTODLocation(location) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::SetSignalLatency(int32_t samples)
{
    return mControllerV1 ? mControllerV1->SetSignalLatency(samples) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::SetCycleCount(QVR_EProperty* which, int32_t* counts, int32_t number)
{
    return mControllerV1 ? mControllerV1->SetCycleCount(which, counts, number) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::PostPacket(int32_t port, const void* bytes, uint32_t size)
{
    return mControllerV1 ? mControllerV1->PostPacket(port, bytes, size) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::SendNotification(uint32_t type, const void* data, uint32_t size)
{
    // Notifications belong to version 2, so a host with only version 1 gets
    // QVR_ERROR_UNIMPLEMENTED here.
    return mControllerV2 ? mControllerV2->SendNotification(type, data, size) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VController::SendNotification(uint32_t type)
{
    // Goes through the three-argument overload, so it shares that overload's version 2 check and
    // fallback.
    return SendNotification(type, nullptr, 0);
}

int32_t QVR_VController::GetCurrentMeterValue(uint32_t meter, float* value) const
{
    return mControllerV1 ? mControllerV1->GetCurrentMeterValue(meter, value) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetMeterPeakValue(uint32_t meter, float* value) const
{
    return mControllerV1 ? mControllerV1->GetMeterPeakValue(meter, value) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::ClearMeterPeakValue(uint32_t meter)
{
    return mControllerV1 ? mControllerV1->ClearMeterPeakValue(meter) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetMeterCount(uint32_t* count) const
{
    return mControllerV1 ? mControllerV1->GetMeterCount(count) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetMeterClipped(uint32_t meter, uint8_t* clipped) const
{
    return mControllerV1 ? mControllerV1->GetMeterClipped(meter, clipped) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::ClearMeterClipped(uint32_t meter)
{
    return mControllerV1 ? mControllerV1->ClearMeterClipped(meter) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetNextMIDIPacket(int32_t* node, QVR_CMidiPacket* packet)
{
    return mControllerV1 ? mControllerV1->GetNextMIDIPacket(node, packet) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VController::GetHybridSignalLatency(int32_t* samples) const
{
    return mControllerV2 ? mControllerV2->GetHybridSignalLatency(samples) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VController::GetCurrentAutomationTimestamp(int64_t* timestamp) const
{
    if (mControllerV2)
        return mControllerV2->GetCurrentAutomationTimestamp(timestamp);
    // Without version 2 the output is zeroed before the error is returned, so a caller that
    // ignores the result reads 0; a null pointer is left alone.
    if (timestamp != nullptr)
        *timestamp = 0;
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VController::GetHostName(QVR_IString* name) const
{
    return mControllerV2 ? mControllerV2->GetHostName(name) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VController::GetPlugInTargetPlatform(int32_t* platform) const
{
    // Target platform and offline state need version 3; a host with only versions 1 and 2 answers
    // QVR_ERROR_UNIMPLEMENTED.
    return mControllerV3 ? mControllerV3->GetPlugInTargetPlatform(platform) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VController::GetIsOfflane(uint8_t* offline) const
{
    return mControllerV3 ? mControllerV3->GetIsOfflane(offline) : QVR_ERROR_UNIMPLEMENTED;
}

YCBPtr<IYCBUnknown> QVR_VController::MakeHostPageTable()
{
    YCBPtr<IYCBUnknown> table;
    // Without the component factory the empty holder goes back, and WrapFilledTable then gives
    // null whatever the host answers.
    if (!mComponentFactory)
        return table;
    // The component is requested under the version 2 page-table interface; any nonzero result
    // clears the holder, so the caller never uses a pointer from a failed creation.
    if (mComponentFactory->CreateComponent(QVRCompID_PageTable, nullptr, IID_IQVRPageTableV2,
                                           table.PutVoid()) != 0)
        table.Clear();
    return table;
}

QVR_IPageTable* QVR_VController::WrapFilledTable(int32_t result, const YCBPtr<IYCBUnknown>& table)
{
    // Both conditions are needed: a host answer of 0 with no table, as when the factory was
    // missing, still gives null.
    if (result != 0 || !table)
        return nullptr;
    // The new wrapper is built over the filled table and belongs to the caller of the
    // CreateTableCopy operation.
    return new QVR_VPageTable(table.Get());
}

QVR_IPageTable* QVR_VController::CreateTableCopyForEffect(int32_t manufacturerID, int32_t productID,
                                                          int32_t effectID, uint32_t tableType,
                                                          int32_t tablePage)
{
    // A missing page-table controller returns before any table is created.
    if (!mPageTableControllerV1)
        return nullptr;
    // The empty table is created first and passed by pointer for the host to fill; the holder
    // stays alive until WrapFilledTable has used it.
    const YCBPtr<IYCBUnknown> table = MakeHostPageTable();
    return WrapFilledTable(mPageTableControllerV1->CreateTableCopyForEffect(
                               manufacturerID, productID, effectID, tableType, tablePage, table.Get()),
                           table);
}

QVR_IPageTable* QVR_VController::CreateTableCopyForLayout(const char* effectLayout, const char* pageLayout,
                                                          uint32_t tableType, int32_t tablePage)
{
    if (!mPageTableControllerV1)
        return nullptr;
    const YCBPtr<IYCBUnknown> table = MakeHostPageTable();
    return WrapFilledTable(mPageTableControllerV1->CreateTableCopyForLayout(
                               effectLayout, pageLayout, tableType, tablePage, table.Get()),
                           table);
}

QVR_IPageTable* QVR_VController::CreateTableCopyForEffectFromFile(const char* path,
                                                                  QVR_ETextEncoding encoding,
                                                                  int32_t manufacturerID, int32_t productID,
                                                                  int32_t effectID, uint32_t tableType,
                                                                  int32_t tablePage)
{
    // The file variants need page-table controller version 2; version 1 alone gives null.
    if (!mPageTableControllerV2)
        return nullptr;
    const YCBPtr<IYCBUnknown> table = MakeHostPageTable();
    return WrapFilledTable(
        mPageTableControllerV2->CreateTableCopyForEffectFromFile(path, encoding, manufacturerID, productID,
                                                                 effectID, tableType, tablePage, table.Get()),
        table);
}

QVR_IPageTable* QVR_VController::CreateTableCopyForLayoutFromFile(const char* path,
                                                                  QVR_ETextEncoding encoding,
                                                                  const char* pageLayout, uint32_t tableType,
                                                                  int32_t tablePage)
{
    if (!mPageTableControllerV2)
        return nullptr;
    const YCBPtr<IYCBUnknown> table = MakeHostPageTable();
    return WrapFilledTable(mPageTableControllerV2->CreateTableCopyForLayoutFromFile(
                               path, encoding, pageLayout, tableType, tablePage, table.Get()),
                           table);
}
