#pragma once
/** The stand-in host's page table: pages of parameter slots, and name variations per parameter. */
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IQVRPageTable.h"

namespace QVRHost
{

/**
 * A reference-counted host component (made with count 0 and deleted on its last Release) answering
 * page table versions 1 and 2, or version 1 only. Pages are numbered from 0, slots within a page too;
 * an empty slot holds the empty identifier. [main thread]
 */
class HostPageTable final : public IQVRPageTableV2
{
  public:
    explicit HostPageTable(bool answersVersion2 = true);

    /** Page tables alive in the process (each made and not yet released). */
    static int32_t LiveCount() noexcept { return sLive.load(); }

    int32_t QueryInterface(const _ycbUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    int32_t Clear() override;
    int32_t Empty(uint8_t& empty) override;
    int32_t GetNumPages(int32_t& count) override;
    int32_t InsertPage(int32_t page) override;
    int32_t RemovePage(int32_t page) override;
    int32_t GetNumMappedParameterIDs(int32_t page, int32_t& count) override;
    int32_t ClearMappedParameter(int32_t page, int32_t slot) override;
    int32_t GetMappedParameterID(int32_t page, int32_t slot, QVR_IString& id) override;
    int32_t MapParameterID(const char* id, int32_t page, int32_t slot) override;
    int32_t GetNumParametersWithNameVariations(int32_t& count) override;
    int32_t GetNameVariationParameterIDAtIndex(int32_t index, QVR_IString& id) override;
    int32_t GetNumNameVariationsForParameter(const char* id, int32_t& count) override;
    int32_t GetParameterNameVariationAtIndex(const char* id, int32_t index, QVR_IString& name,
                                             int32_t& length) override;
    int32_t GetParameterNameVariationOfLength(const char* id, int32_t length, QVR_IString& name) override;
    int32_t ClearParameterNameVariations() override;
    int32_t ClearNameVariationsForParameter(const char* id) override;
    int32_t SetParameterNameVariation(const char* id, const QVR_IString& name, int32_t length) override;

  private:
    ~HostPageTable();
    bool ValidPage(int32_t page) const { return page >= 0 && page < static_cast<int32_t>(mPages.size()); }

    static std::atomic<int32_t> sLive;

    std::atomic<uint32_t> mCount{0};
    bool mAnswersVersion2;
    std::vector<std::vector<std::string>> mPages;
    std::map<std::string, std::map<int32_t, std::string>> mNameVariations; // by identifier, then length
};

} // namespace QVRHost
