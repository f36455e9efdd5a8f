#include "QVRHost_PacketMailbox.h"

#include <algorithm>
#include <cstring>

namespace QVRHost
{
PacketMailbox::PacketMailbox(uint32_t size)
    : mSize(size), mSlots(new uint8_t[3 * static_cast<size_t>(std::max<uint32_t>(size, 1u))]())
{
}

void PacketMailbox::Post(const void* bytes, uint32_t count) noexcept
{
    uint8_t* slot = Slot(mBack);
    const uint32_t copied = std::min(count, mSize);
    if (copied != 0 && bytes != nullptr)
        std::memcpy(slot, bytes, copied);
    if (copied < mSize)
        std::memset(slot + copied, 0, mSize - copied);
    // Release: the slot's bytes are visible to the reader that takes it with the acquire below.
    mBack = mMiddle.exchange(static_cast<uint8_t>(mBack | csFresh), std::memory_order_acq_rel) & csIndexMask;
}

const uint8_t* PacketMailbox::Acquire() noexcept
{
    if (mMiddle.load(std::memory_order_relaxed) & csFresh)
        mFront = mMiddle.exchange(mFront, std::memory_order_acq_rel) & csIndexMask;
    return Slot(mFront);
}
} // namespace QVRHost
