/*
 * Implements a reference-counted page table that holds a list of pages, each a list of slot
 * identifier strings, and for each parameter identifier a map from length to name variation.
 * QueryInterface hands out this one object for the unknown and version 1 identifiers, and for
 * version 2 only when the constructor allowed it, adding a reference each time; Release deletes
 * the object when the count reaches 0. A static atomic counter rises in the constructor and falls
 * in the destructor. Page and slot indices are checked against the current sizes, and null
 * identifier arguments are refused before anything changes.
 */
#include "QVRHost_HostPageTable.h"

#include <iterator>

#include "QVR_IString.h"
#include "QVR_Results.h"
#include "YCBIdentifiers.h"

namespace QVRHost
{

// Counts tables constructed and not yet destroyed; LiveCount reads it, so a test can see whether
// every table was released.
std::atomic<int32_t> HostPageTable::sLive{0};

HostPageTable::HostPageTable(bool answersVersion2) : mAnswersVersion2(answersVersion2)
{
    ++sLive;
}

HostPageTable::~HostPageTable()
{
    --sLive;
}

// Sets *out to null before matching, so a refused identifier leaves the caller with null.
int32_t HostPageTable::QueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    *out = nullptr;
    // The version 2 identifier is accepted only when the table was made with answersVersion2, so a
    // version-1-only table refuses it. Every accepted identifier gets the same base pointer.
    if (iid == IID_IYCBUnknown || iid == IID_IQVRPageTableV1 ||
        (mAnswersVersion2 && iid == IID_IQVRPageTableV2))
    {
        *out = static_cast<IQVRPageTableV2*>(this);
        // The count starts at 0, so the first successful query leaves it at 1 and that reference
        // belongs to the caller.
        AddRef();
        return 0;
    }
    return YCB_E_NOINTERFACE;
}

uint32_t HostPageTable::AddRef()
{
    return ++mCount;
}

uint32_t HostPageTable::Release()
{
    // The decremented value is kept in a local so that nothing reads a member after delete this.
    const uint32_t count = --mCount;
    if (count == 0)
        delete this;
    return count;
}

int32_t HostPageTable::Clear()
{
    // Name variations are dropped along with the pages.
    mPages.clear();
    mNameVariations.clear();
    return 0;
}

int32_t HostPageTable::Empty(uint8_t& empty)
{
    empty = mPages.empty() ? 1 : 0;
    return 0;
}

int32_t HostPageTable::GetNumPages(int32_t& count)
{
    count = static_cast<int32_t>(mPages.size());
    return 0;
}

int32_t HostPageTable::InsertPage(int32_t page)
{
    // page may equal the page count, which appends. With 2 pages, 0 to 2 are accepted and 3 is
    // refused. The new page starts with no slots.
    if (page < 0 || page > static_cast<int32_t>(mPages.size()))
        return QVR_ERROR_INVALID_ARGUMENT;
    mPages.insert(mPages.begin() + page, std::vector<std::string>());
    return 0;
}

int32_t HostPageTable::RemovePage(int32_t page)
{
    if (!ValidPage(page))
        return QVR_ERROR_INVALID_ARGUMENT;
    // The pages after the removed one move down by one index.
    mPages.erase(mPages.begin() + page);
    return 0;
}

int32_t HostPageTable::GetNumMappedParameterIDs(int32_t page, int32_t& count)
{
    if (!ValidPage(page))
        return QVR_ERROR_INVALID_ARGUMENT;
    count = static_cast<int32_t>(mPages[static_cast<size_t>(page)].size());
    return 0;
}

int32_t HostPageTable::ClearMappedParameter(int32_t page, int32_t slot)
{
    if (!ValidPage(page))
        return QVR_ERROR_INVALID_ARGUMENT;
    auto& slots = mPages[static_cast<size_t>(page)];
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size()))
        return QVR_ERROR_INVALID_ARGUMENT;
    // Only the identifier is emptied; the slot stays, so GetNumMappedParameterIDs still counts it.
    slots[static_cast<size_t>(slot)].clear();
    return 0;
}

int32_t HostPageTable::GetMappedParameterID(int32_t page, int32_t slot, QVR_IString& id)
{
    if (!ValidPage(page))
        return QVR_ERROR_INVALID_ARGUMENT;
    const auto& slots = mPages[static_cast<size_t>(page)];
    if (slot < 0 || slot >= static_cast<int32_t>(slots.size()))
        return QVR_ERROR_INVALID_ARGUMENT;
    // An empty slot yields the empty identifier with success.
    id.Set(slots[static_cast<size_t>(slot)].c_str());
    return 0;
}

int32_t HostPageTable::MapParameterID(const char* id, int32_t page, int32_t slot)
{
    if (id == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // A slot has no upper bound; only a negative slot is refused.
    if (!ValidPage(page) || slot < 0)
        return QVR_ERROR_INVALID_ARGUMENT;
    auto& slots = mPages[static_cast<size_t>(page)];
    // Mapping past the end grows the page and fills the gap with empty identifiers. A page with 1
    // slot mapped at slot 3 grows to 4 slots, and slots 1 and 2 stay empty.
    if (slot >= static_cast<int32_t>(slots.size()))
        slots.resize(static_cast<size_t>(slot) + 1);
    slots[static_cast<size_t>(slot)] = id;
    return 0;
}

int32_t HostPageTable::GetNumParametersWithNameVariations(int32_t& count)
{
    count = static_cast<int32_t>(mNameVariations.size());
    return 0;
}

int32_t HostPageTable::GetNameVariationParameterIDAtIndex(int32_t index, QVR_IString& id)
{
    if (index < 0 || index >= static_cast<int32_t>(mNameVariations.size()))
        return QVR_ERROR_INVALID_ARGUMENT;
    // The index walks the map in sorted identifier order, one step at a time.
    id.Set(std::next(mNameVariations.begin(), index)->first.c_str());
    return 0;
}

int32_t HostPageTable::GetNumNameVariationsForParameter(const char* id, int32_t& count)
{
    if (id == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    const auto found = mNameVariations.find(id);
    // An unknown identifier answers a count of 0 with success, not an error.
    count = found != mNameVariations.end() ? static_cast<int32_t>(found->second.size()) : 0;
    return 0;
}

int32_t HostPageTable::GetParameterNameVariationAtIndex(const char* id, int32_t index, QVR_IString& name,
                                                        int32_t& length)
{
    if (id == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    const auto found = mNameVariations.find(id);
    if (found == mNameVariations.end() || index < 0 || index >= static_cast<int32_t>(found->second.size()))
        return QVR_ERROR_INVALID_ARGUMENT;
    // A parameter's variations are ordered by ascending length, and length receives the key of the
    // entry found.
    const auto entry = std::next(found->second.begin(), index);
    length = entry->first;
    name.Set(entry->second.c_str());
    return 0;
}

int32_t HostPageTable::GetParameterNameVariationOfLength(const char* id, int32_t length, QVR_IString& name)
{
    if (id == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    const auto found = mNameVariations.find(id);
    if (found == mNameVariations.end())
        return QVR_ERROR_INVALID_ARGUMENT;
    // Only an exact length match is found; there is no fallback to the nearest length.
    const auto entry = found->second.find(length);
    if (entry == found->second.end())
        return QVR_ERROR_INVALID_ARGUMENT;
    name.Set(entry->second.c_str());
    return 0;
}

int32_t HostPageTable::ClearParameterNameVariations()
{
    mNameVariations.clear();
    return 0;
}

int32_t HostPageTable::ClearNameVariationsForParameter(const char* id)
{
    if (id == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // Erasing an unknown identifier is a successful no-op.
    mNameVariations.erase(id);
    return 0;
}

int32_t HostPageTable::SetParameterNameVariation(const char* id, const QVR_IString& name, int32_t length)
{
    if (id == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    // A second call with the same identifier and length replaces the name. A new identifier adds
    // an entry and raises GetNumParametersWithNameVariations.
    mNameVariations[id][length] = name.Get();
    return 0;
}

} // namespace QVRHost
