/*
 * Adapts a host page-table object to QVR_IPageTable by asking it once, at construction, for two
 * interface versions and then forwarding each call to whichever holder carries that operation.
 * Page and slot operations go to the version 1 holder: clearing, emptiness, page counts, inserting
 * and removing pages, and mapping parameter IDs to slots. Name-variation operations go to the
 * version 2 holder. When the needed holder is empty, a method returns QVR_ERROR_UNIMPLEMENTED
 * without touching its out-arguments, so callers must check the result before reading them. The
 * holders are filled only here, so the set of working operations is fixed for the wrapper's
 * lifetime.
 */
#include "QVR_VPageTable.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

QVR_VPageTable::QVR_VPageTable(IYCBUnknown* table)
{
    if (table == nullptr)
        return;
    // The two queries are independent of each other. A host may offer version 2 without version 1,
    // and then page and slot calls fail while name-variation calls still reach the host.
    mPageTableV1.QueryFrom(table, IID_IQVRPageTableV1);
    mPageTableV2.QueryFrom(table, IID_IQVRPageTableV2);
}

int32_t QVR_VPageTable::Clear()
{
    // Each version 1 operation tests only its own holder, whatever version 2 answered.
    return mPageTableV1 ? mPageTableV1->Clear() : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::Empty(uint8_t& empty) const
{
    return mPageTableV1 ? mPageTableV1->Empty(empty) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetNumPages(int32_t& count) const
{
    return mPageTableV1 ? mPageTableV1->GetNumPages(count) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::InsertPage(int32_t page)
{
    return mPageTableV1 ? mPageTableV1->InsertPage(page) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::RemovePage(int32_t page)
{
    return mPageTableV1 ? mPageTableV1->RemovePage(page) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetNumMappedParameterIDs(int32_t page, int32_t& count) const
{
    return mPageTableV1 ? mPageTableV1->GetNumMappedParameterIDs(page, count) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::ClearMappedParameter(int32_t page, int32_t slot)
{
    return mPageTableV1 ? mPageTableV1->ClearMappedParameter(page, slot) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetMappedParameterID(int32_t page, int32_t slot, QVR_IString& id) const
{
    return mPageTableV1 ? mPageTableV1->GetMappedParameterID(page, slot, id) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::MapParameterID(const char* id, int32_t page, int32_t slot)
{
    return mPageTableV1 ? mPageTableV1->MapParameterID(id, page, slot) : QVR_ERROR_UNIMPLEMENTED;
}

// From here on every operation depends only on the version 2 holder.
int32_t QVR_VPageTable::GetNumParametersWithNameVariations(int32_t& count) const
{
    return mPageTableV2 ? mPageTableV2->GetNumParametersWithNameVariations(count) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetNameVariationParameterIDAtIndex(int32_t index, QVR_IString& id) const
{
    return mPageTableV2 ? mPageTableV2->GetNameVariationParameterIDAtIndex(index, id)
                        : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetNumNameVariationsForParameter(const char* id, int32_t& count) const
{
    return mPageTableV2 ? mPageTableV2->GetNumNameVariationsForParameter(id, count) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetParameterNameVariationAtIndex(const char* id, int32_t index, QVR_IString& name,
                                                         int32_t& length) const
{
    // The host fills both name and length; on QVR_ERROR_UNIMPLEMENTED neither is written.
    return mPageTableV2 ? mPageTableV2->GetParameterNameVariationAtIndex(id, index, name, length)
                        : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::GetParameterNameVariationOfLength(const char* id, int32_t length,
                                                          QVR_IString& name) const
{
    return mPageTableV2 ? mPageTableV2->GetParameterNameVariationOfLength(id, length, name)
                        : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::ClearParameterNameVariations()
{
    return mPageTableV2 ? mPageTableV2->ClearParameterNameVariations() : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::ClearNameVariationsForParameter(const char* id)
{
    return mPageTableV2 ? mPageTableV2->ClearNameVariationsForParameter(id) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VPageTable::SetParameterNameVariation(const char* id, const QVR_IString& name, int32_t length)
{
    return mPageTableV2 ? mPageTableV2->SetParameterNameVariation(id, name, length) : QVR_ERROR_UNIMPLEMENTED;
}
