/*
 * Implements the page-table controller and the component factory that goes with it. All four
 * CreateTableCopy calls ignore their selection arguments and go through FillCopy, which logs the
 * call, asks the passed table for its version 1 interface and rewrites its content from mPages.
 * The factory builds a new HostPageTable only for the page-table component identifier, so a
 * plug-in can create an empty table and then have the controller fill it.
 */
#include "QVRHost_HostPageTableController.h"

#include "QVRHost_HostPageTable.h"
#include "IQVRPageTable.h"
#include "QVR_Results.h"
#include "YCBIdentifiers.h"

namespace QVRHost
{

HostPageTableController::HostPageTableController(IYCBUnknown& identity, HostCallLog& log)
    : HostFacet(identity), mLog(log)
{
}

int32_t HostPageTableController::FillCopy(const char* operation, IYCBUnknown* table)
{
    // The call is recorded before the table is checked, so refused calls also show in the log.
    mLog.Record(operation);
    if (table == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    IQVRPageTableV1* target = nullptr;
    // A table that does not answer the version 1 interface is refused as an invalid argument, and
    // nothing is written to it.
    if (table->QueryInterface(IID_IQVRPageTableV1, reinterpret_cast<void**>(&target)) != 0 ||
        target == nullptr)
        return mLog.Answer(QVR_ERROR_INVALID_ARGUMENT);
    // The log's Answer decides the result, and the table is filled only when it returns 0. The
    // reference from QueryInterface is released on both paths.
    const int32_t answer = mLog.Answer(0);
    if (answer == 0)
    {
        // The table is cleared first so that none of its earlier content survives. Each page is
        // then appended at an index equal to the current page count, and every slot is mapped at
        // its own position, so empty identifiers are copied as empty slots. The results of these
        // calls are not checked.
        target->Clear();
        for (size_t page = 0; page < mPages.size(); ++page)
        {
            target->InsertPage(static_cast<int32_t>(page));
            for (size_t slot = 0; slot < mPages[page].size(); ++slot)
                target->MapParameterID(mPages[page][slot].c_str(), static_cast<int32_t>(page),
                                       static_cast<int32_t>(slot));
        }
    }
    target->Release();
    return answer;
}

int32_t HostPageTableController::CreateTableCopyForEffect(int32_t, int32_t, int32_t, uint32_t, int32_t,
                                                          IYCBUnknown* table)
{
    return FillCopy("CreateTableCopyForEffect", table);
}

int32_t HostPageTableController::CreateTableCopyForLayout(const char*, const char*, uint32_t, int32_t,
                                                          IYCBUnknown* table)
{
    return FillCopy("CreateTableCopyForLayout", table);
}

int32_t HostPageTableController::CreateTableCopyForEffectFromFile(const char*, QVR_ETextEncoding, int32_t,
                                                                  int32_t, int32_t, uint32_t, int32_t,
                                                                  IYCBUnknown* table)
{
    return FillCopy("CreateTableCopyForEffectFromFile", table);
}

int32_t HostPageTableController::CreateTableCopyForLayoutFromFile(const char*, QVR_ETextEncoding, const char*,
                                                                  uint32_t, int32_t, IYCBUnknown* table)
{
    return FillCopy("CreateTableCopyForLayoutFromFile", table);
}

HostComponentFactory::HostComponentFactory(IYCBUnknown& identity, HostCallLog& log)
    : HostFacet(identity), mLog(log)
{
}

int32_t HostComponentFactory::CreateComponent(const _ycbUID& componentID, IYCBUnknown* outer,
                                              const _ycbUID& interfaceID, void** out)
{
    mLog.Record("CreateComponent");
    if (out == nullptr)
        return YCB_E_POINTER;
    *out = nullptr;
    // Aggregation, where outer is non-null, and any other component identifier are both refused
    // with no interface.
    if (outer != nullptr || componentID != QVRCompID_PageTable)
        return YCB_E_NOINTERFACE;
    auto* table = new HostPageTable();
    // The table starts at count 0. The extra reference keeps it alive through QueryInterface: on
    // success the count goes to 2 and back to 1, and on refusal it goes back to 0, which deletes
    // the table.
    table->AddRef();
    const int32_t result = table->QueryInterface(interfaceID, out);
    table->Release(); // the answer holds the caller's reference; a refusal deletes the table
    return result;
}

} // namespace QVRHost
