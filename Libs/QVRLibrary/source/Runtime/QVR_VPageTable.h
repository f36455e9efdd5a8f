#pragma once
/** Wrapper over a host page table (versions 1-2). */
#include "IQVRPageTable.h"
#include "QVR_IPageTable.h"
#include "YCBPtr.h"

/** Asks the host table once for versions 1 and 2; an operation of a version it did not give answers -20009.
 */
class QVR_VPageTable : public QVR_IPageTable
{
  public:
    /** A null table leaves every holder empty. */
    explicit QVR_VPageTable(IYCBUnknown* table);
    ~QVR_VPageTable() override = default;
    QVR_VPageTable(const QVR_VPageTable&) = delete;
    QVR_VPageTable& operator=(const QVR_VPageTable&) = delete;

    /** Whether the host gave a page table at all (either version). */
    bool HasHostTable() const noexcept { return mPageTableV1 || mPageTableV2; }

    int32_t Clear() override;
    int32_t Empty(uint8_t& empty) const override;
    int32_t GetNumPages(int32_t& count) const override;
    int32_t InsertPage(int32_t page) override;
    int32_t RemovePage(int32_t page) override;
    int32_t GetNumMappedParameterIDs(int32_t page, int32_t& count) const override;
    int32_t ClearMappedParameter(int32_t page, int32_t slot) override;
    int32_t GetMappedParameterID(int32_t page, int32_t slot, QVR_IString& id) const override;
    int32_t MapParameterID(const char* id, int32_t page, int32_t slot) override;
    int32_t GetNumParametersWithNameVariations(int32_t& count) const override;
    int32_t GetNameVariationParameterIDAtIndex(int32_t index, QVR_IString& id) const override;
    int32_t GetNumNameVariationsForParameter(const char* id, int32_t& count) const override;
    int32_t GetParameterNameVariationAtIndex(const char* id, int32_t index, QVR_IString& name,
                                             int32_t& length) const override;
    int32_t GetParameterNameVariationOfLength(const char* id, int32_t length,
                                              QVR_IString& name) const override;
    int32_t ClearParameterNameVariations() override;
    int32_t ClearNameVariationsForParameter(const char* id) override;
    int32_t SetParameterNameVariation(const char* id, const QVR_IString& name, int32_t length) override;

  private:
    YCBPtr<IQVRPageTableV1> mPageTableV1;
    YCBPtr<IQVRPageTableV2> mPageTableV2;
};
