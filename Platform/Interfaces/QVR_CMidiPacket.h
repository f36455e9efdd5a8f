#pragma once
/** The host's MIDI packet: one message (or a run of bytes of one node) as the host hands it to a
    parameter object. Host byte order. */
#include <cstddef>
#include <cstdint>

struct QVR_CMidiPacket
{
    /** Room for the longest message the frame's parser collects (a 513-byte system exclusive) and more. */
    static constexpr int32_t csMaxBytes = 1024;

    uint32_t mTimeStamp = 0; // offset 0: the host's, not read by the frame
    int32_t mLength = 0;     // offset 4: number of message bytes; only the low 16 bits count
    uint8_t mData[csMaxBytes] = {};

    /** Number of bytes a reader may take from mData: the low 16 bits of the length as a signed count,
        never more than the packet holds. Negative or zero counts give 0. */
    int16_t ReadableLength() const noexcept
    {
        const auto count =
            static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(mLength) & 0xFFFFu));
        if (count <= 0)
            return 0;
        return count > csMaxBytes ? static_cast<int16_t>(csMaxBytes) : count;
    }
};
static_assert(offsetof(QVR_CMidiPacket, mLength) == 4, "the message length sits at offset 4");
static_assert(offsetof(QVR_CMidiPacket, mData) == 8, "the message bytes start at offset 8");
