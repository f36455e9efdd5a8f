#pragma once
/** Helpers shared by the stand-in host's objects: reference counting, interface withholding, slot
 * measurement. */
#include "YCBUnknown.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace QVRHost
{
/**
 * The position of a virtual operation in its interface's operation table, measured from the compiler's
 * pointer-to-member representation (Itanium C++ ABI: 1 + byte offset into the table). Positions count
 * IYCBUnknown's three operations as 0-2. -1 for a non-virtual function.
 */
template <class C, class F> int SlotOf(F C::*operation) noexcept
{
    struct SRepresentation
    {
        uintptr_t ptr;
        ptrdiff_t adj;
    };
    static_assert(sizeof(operation) == sizeof(SRepresentation), "Itanium pointer-to-member layout");
    SRepresentation representation;
    std::memcpy(&representation, &operation, sizeof representation);
    if ((representation.ptr & 1u) == 0)
        return -1;
    return static_cast<int>((representation.ptr - 1) / sizeof(void*));
}

/** Reference count of a host object: 0 after construction; QueryInterface and CreateComponent add the first.
 */
class RefCounted
{
  protected:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    uint32_t AddReference() noexcept { return mRefCount.fetch_add(1) + 1; }
    uint32_t ReleaseReference() noexcept
    {
        const uint32_t count = mRefCount.fetch_sub(1) - 1;
        if (count == 0)
            delete this;
        return count;
    }

  private:
    std::atomic<uint32_t> mRefCount{0};
};
} // namespace QVRHost

/** The three IYCBUnknown operations of a host object class with RefCounted and a `Query(iid)` that returns
   the interface pointer for an identifier (null when not answered or withheld). */
#define QVRHOST_IMPLEMENT_UNKNOWN                                                                            \
    int32_t QueryInterface(const _ycbUID& iid, void** out) override                                          \
    {                                                                                                        \
        if (!out)                                                                                            \
            return static_cast<int32_t>(0x80000005u);                                                        \
        *out = Query(iid);                                                                                   \
        if (!*out)                                                                                           \
            return static_cast<int32_t>(0x80000004u);                                                        \
        AddReference();                                                                                      \
        return 0;                                                                                            \
    }                                                                                                        \
    uint32_t AddRef() override                                                                               \
    {                                                                                                        \
        return AddReference();                                                                               \
    }                                                                                                        \
    uint32_t Release() override                                                                              \
    {                                                                                                        \
        return ReleaseReference();                                                                           \
    }
