#pragma once
/** QVRHost::HostDma: the stand-in host's DMA object for one DMA context field. */
#include "QVR_IDma.h"

#include <cstdint>
#include <vector>

namespace QVRHost
{
/**
 * Moves the bursts a process function posts between its linear buffer and its circular FIFO (see QVR_IDma).
 * Synchronous objects copy inside Post(). Deferred objects keep each request and carry it out at the next
 * Post(), as a host whose transfers complete only before the next block does; they show that a model never
 * reads a transfer before the block it is due. A post whose set-up is incomplete or inconsistent (a null
 * buffer, a burst that is not a positive multiple of 4 or longer than the FIFO, more offsets than the object
 * can hold) copies nothing and answers -20043.
 *
 * The processor owns the object; the reference count is kept for the interface's sake and never deletes it.
 * [real-time thread] every QVR_IDma operation; nothing allocates.
 */
class HostDma final : public QVR_IDma
{
  public:
    enum class Timing
    {
        Synchronous,
        Deferred
    };

    /** mode: 11 scatter (into the FIFO) or 10 gather (out of it). */
    HostDma(EMode mode, Timing timing);
    HostDma(const HostDma&) = delete;
    HostDma& operator=(const HostDma&) = delete;
    ~HostDma();

    int32_t QueryInterface(const _ycbUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    int32_t Post() override;
    int32_t SetBurstLength(uint32_t bytes) override;
    int32_t SetFifoBuffer(void* fifo) override;
    int32_t SetLinearBuffer(void* linear) override;
    int32_t SetOffsetTable(const int32_t* offsets) override;
    int32_t SetOffsetCount(uint32_t count) override;
    int32_t SetBaseOffset(uint32_t bytes) override;
    int32_t SetFifoSize(uint32_t bytes) override;

    /** Offsets one request may hold. */
    static constexpr uint32_t csMaxOffsets = 1024;
    /** Requests carried out so far. */
    uint64_t Transfers() const noexcept { return mTransfers; }

  private:
    struct SRequest
    {
        uint8_t* fifo = nullptr;
        uint8_t* linear = nullptr;
        const int32_t* table = nullptr;
        uint32_t count = 0;
        uint32_t burst = 0;
        uint32_t base = 0;
        uint32_t fifoSize = 0;
    };

    bool IsValid(const SRequest& request) const noexcept;
    void Carry(const SRequest& request) noexcept;

    const EMode mMode;
    const Timing mTiming;
    SRequest mSetup;
    SRequest mPending;
    bool mHasPending = false;
    std::vector<int32_t> mPendingTable; // the deferred request's own copy of its offsets
    uint32_t mReferences = 0;
    uint64_t mTransfers = 0;
};
} // namespace QVRHost
