#pragma once
/** The host's direct-memory-access objects for large delay memory, one per context field registered with
    AddDmaInstance. */
#include "YCBUnknown.h"

#include <cstdint>

/**
 * One DMA object moves bursts between a linear buffer and a circular FIFO. The process function sets the
 * transfer up and posts it; the host completes every request posted in one block before the next block:
 * for each entry k of the offset table, BurstLength bytes between linear + BurstLength * k and
 * FIFO + ((BaseOffset + table[k]) mod FifoSize), wrapping inside the burst. A scatter object (mode 11) copies
 * into the FIFO, a gather object (mode 10) out of it. Offsets and sizes are in bytes.
 * [real-time thread] every operation; none allocates, locks or waits.
 */
class QVR_IDma : public IYCBUnknown
{
  public:
    enum EMode : int32_t
    {
        eMode_Gather = 10,
        eMode_Scatter = 11,
    };

    /** Queues the transfer as set up; 0, or -20043 when the set-up is incomplete or inconsistent. */
    virtual int32_t Post() = 0;                                 // 3
    virtual int32_t SetBurstLength(uint32_t bytes) = 0;         // 4
    virtual int32_t SetFifoBuffer(void* fifo) = 0;              // 5
    virtual int32_t SetLinearBuffer(void* linear) = 0;          // 6
    virtual int32_t SetOffsetTable(const int32_t* offsets) = 0; // 7
    virtual int32_t SetOffsetCount(uint32_t count) = 0;         // 8
    virtual int32_t SetBaseOffset(uint32_t bytes) = 0;          // 9
    virtual int32_t SetFifoSize(uint32_t bytes) = 0;            // 10

  protected:
    ~QVR_IDma() = default;
};
