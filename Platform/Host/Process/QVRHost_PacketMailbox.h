#pragma once
/** QVRHost::PacketMailbox: hands the latest coefficient packet of one port from the main thread to the
    real-time thread without tearing, without locks and without the writer ever waiting. */
#include <atomic>
#include <cstdint>
#include <memory>

namespace QVRHost
{
/**
 * Three slots of the port's registered size: the reader's (front), the writer's (back) and the one in
 * between. Post() fills the back slot and swaps it with the middle one; Acquire() swaps the middle slot
 * with the front one when it holds something newer. The reader keeps its slot for as long as it works on
 * it, so a packet the host is processing with is never written, however often the main thread posts.
 * Every slot starts zero-filled: a port nothing was posted to reads as zeros.
 */
class PacketMailbox
{
  public:
    explicit PacketMailbox(uint32_t size);
    PacketMailbox(const PacketMailbox&) = delete;
    PacketMailbox& operator=(const PacketMailbox&) = delete;

    uint32_t Size() const noexcept { return mSize; }

    /** [main thread] Copies the packet (at most Size() bytes; a shorter one is zero-padded) and hands it
     * over. */
    void Post(const void* bytes, uint32_t count) noexcept;

    /** [real-time thread] The newest packet handed over, valid until the next Acquire(). */
    const uint8_t* Acquire() noexcept;

  private:
    static constexpr uint8_t csIndexMask = 0x3;
    static constexpr uint8_t csFresh = 0x4;

    uint8_t* Slot(uint8_t index) const noexcept { return mSlots.get() + static_cast<size_t>(index) * mSize; }

    uint32_t mSize;
    std::unique_ptr<uint8_t[]> mSlots;
    uint8_t mBack = 0;               // the writer's slot
    uint8_t mFront = 1;              // the reader's slot
    std::atomic<uint8_t> mMiddle{2}; // slot index, with csFresh while the reader has not taken it
};
} // namespace QVRHost
