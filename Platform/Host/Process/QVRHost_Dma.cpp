/*
 * Implements the host's DMA object. The Set calls only fill the set-up request. Post validates it
 * and then either copies at once or, when deferred, carries out the previous request and stores
 * this one with its own copy of the offset table. Carry moves one burst per offset between the
 * linear buffer, laid out burst after burst, and the circular FIFO, splitting any burst that
 * crosses the FIFO's end.
 */
#include "QVRHost_Dma.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <algorithm>
#include <cstring>

namespace QVRHost
{
HostDma::HostDma(EMode mode, Timing timing) : mMode(mode), mTiming(timing), mPendingTable(csMaxOffsets, 0)
{
}

HostDma::~HostDma() = default;

int32_t HostDma::QueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return static_cast<int32_t>(0x80000005u);
    if (!(iid == IID_IYCBUnknown))
    {
        *out = nullptr;
        return static_cast<int32_t>(0x80000004u);
    }
    *out = static_cast<IYCBUnknown*>(this);
    AddRef();
    return 0;
}

uint32_t HostDma::AddRef()
{
    return ++mReferences;
}

uint32_t HostDma::Release()
{
    // Extra releases leave the count at 0 instead of wrapping it.
    return mReferences > 0 ? --mReferences : 0;
}

int32_t HostDma::SetBurstLength(uint32_t bytes)
{
    mSetup.burst = bytes;
    return 0;
}
int32_t HostDma::SetFifoBuffer(void* fifo)
{
    mSetup.fifo = static_cast<uint8_t*>(fifo);
    return 0;
}
int32_t HostDma::SetLinearBuffer(void* linear)
{
    mSetup.linear = static_cast<uint8_t*>(linear);
    return 0;
}
int32_t HostDma::SetOffsetTable(const int32_t* offsets)
{
    mSetup.table = offsets;
    return 0;
}
int32_t HostDma::SetOffsetCount(uint32_t count)
{
    mSetup.count = count;
    return 0;
}
int32_t HostDma::SetBaseOffset(uint32_t bytes)
{
    mSetup.base = bytes;
    return 0;
}
int32_t HostDma::SetFifoSize(uint32_t bytes)
{
    mSetup.fifoSize = bytes;
    return 0;
}

bool HostDma::IsValid(const SRequest& r) const noexcept
{
    return r.fifo != nullptr && r.linear != nullptr && (r.table != nullptr || r.count == 0) &&
           r.count <= csMaxOffsets && r.burst > 0 && r.burst % 4 == 0 && r.fifoSize > 0 &&
           r.fifoSize % 4 == 0 && r.burst <= r.fifoSize;
}

void HostDma::Carry(const SRequest& r) noexcept
{
    for (uint32_t k = 0; k < r.count; ++k)
    {
        // Offsets may lie anywhere, also before the FIFO's start: bring them into it.
        const int64_t size = r.fifoSize;
        // The double modulo brings negative sums into range: base 0, offset -8 and size 64 give
        // (-8 % 64 + 64) % 64 = 56.
        const int64_t start = ((static_cast<int64_t>(r.base) + r.table[k]) % size + size) % size;
        uint8_t* linear = r.linear + static_cast<size_t>(k) * r.burst;
        // A burst that would run past the FIFO's end is split: with size 64, start 56 and burst
        // 16, the first 8 bytes go at 56 and the other 8 wrap to offset 0.
        const auto first = static_cast<uint32_t>(std::min<int64_t>(r.burst, size - start));
        const uint32_t rest = r.burst - first;
        if (mMode == eMode_Scatter)
        {
            std::memcpy(r.fifo + start, linear, first);
            std::memcpy(r.fifo, linear + first, rest);
        }
        else
        {
            std::memcpy(linear, r.fifo + start, first);
            std::memcpy(linear + first, r.fifo, rest);
        }
    }
    // The counter goes up once per request, however many offsets the request held.
    ++mTransfers;
}

int32_t HostDma::Post()
{
    if (!IsValid(mSetup))
        return QVR_ERROR_INVALID_ARGUMENT;
    if (mTiming == Timing::Synchronous)
    {
        Carry(mSetup);
        return 0;
    }
    // The earlier request runs first, so a deferred request's copies happen only at the next Post.
    if (mHasPending)
        Carry(mPending);
    mPending = mSetup;
    // The caller's table may change before the next Post, so the offsets are copied. IsValid caps
    // count at csMaxOffsets, the size of the preallocated vector, so nothing allocates here.
    std::copy(mSetup.table, mSetup.table + mSetup.count, mPendingTable.begin());
    mPending.table = mPendingTable.data();
    mHasPending = true;
    return 0;
}
} // namespace QVRHost
