#pragma once
/** The host component framework's base types: the 16-byte identifier and the reference-counted base
    interface every object exchanged between host and bundle starts with.

    Host interfaces are abstract classes whose virtual operations sit at fixed positions of the
    operation table: IYCBUnknown takes positions 0-2, every later version of an interface derives
    from the one before and appends its operations. Host interfaces have no virtual destructor: it
    would take two positions and shift every later operation. */
#include <cstdint>
#include <cstring>

struct _ycbUID
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(_ycbUID) == 16, "identifiers are 16 bytes");

inline bool operator==(const _ycbUID& a, const _ycbUID& b) noexcept
{
    return std::memcmp(&a, &b, sizeof(_ycbUID)) == 0;
}
inline bool operator!=(const _ycbUID& a, const _ycbUID& b) noexcept
{
    return !(a == b);
}

class IYCBUnknown
{
  public:
    virtual int32_t QueryInterface(const _ycbUID& iid, void** out) = 0; // 0
    virtual uint32_t AddRef() = 0;                                      // 1
    virtual uint32_t Release() = 0;                                     // 2

  protected:
    ~IYCBUnknown() = default;
};

/** Create procedures registered with the host: no arguments, the new object with reference count 0. */
using YCBCreateProc = IYCBUnknown* (*)();
