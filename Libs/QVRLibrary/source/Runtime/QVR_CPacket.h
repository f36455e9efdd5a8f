#pragma once
/** One coefficient record for one algorithm port, computed on the main thread and posted to the host. */
#include <cstdint>
#include <vector>

/**
 * A handler fills a packet by setting mSize to the record's size n and writing the record through
 * mData.Get(n), in the host's byte order and layout. Data is resized in place, so reposting a record of
 * the same size allocates nothing.
 */
class QVR_CPacket
{
  public:
    /** The record's bytes: one heap vector, made with 8 zero bytes; never empty. */
    class SPacketData
    {
      public:
        SPacketData() : mBytes(8, 0) {}

        /** Resizes to exactly n bytes (new bytes zero, kept bytes unchanged); n is 1 or more. */
        void* Get(uint32_t n)
        {
            mBytes.resize(n == 0 ? 1 : n, 0);
            return mBytes.data();
        }
        const void* Data() const noexcept { return mBytes.data(); }
        uint32_t Capacity() const noexcept { return static_cast<uint32_t>(mBytes.size()); }

      private:
        std::vector<uint8_t> mBytes;
    };

    explicit QVR_CPacket(int32_t port) : mPortID(port) {}
    QVR_CPacket(const QVR_CPacket&) = delete;
    QVR_CPacket& operator=(const QVR_CPacket&) = delete;

    int32_t mPortID;    // the algorithm port (context-record field index) the record goes to
    bool mDirty = true; // recompute and post at the next dispatch
    uint32_t mSize = 0; // bytes to post; set by the handler
    SPacketData mData;

    /** Dispatcher bookkeeping. The number of the dispatch that last ran this packet's handler: a packet
        filed under several identifiers, or marked dirty again while that dispatch runs, waits for the next
        one. And whether its handler or post is running now: a dispatch reached from inside them passes
        the packet over. */
    uint64_t mLastDispatch = 0;
    bool mBusy = false;
};
