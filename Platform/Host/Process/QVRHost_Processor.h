#pragma once
/** QVRHost::Processor: runs one effect instance's native process procedure as the host's real-time side. */
#include "QVRHost_Description.h"
#include "QVRHost_Dma.h"
#include "QVRHost_PacketMailbox.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QVRHost
{
class EffectInstance;
class InstanceHost;

/** Gives the instance's controller what the host knows before it creates the parameter object: the effect
    identifier, the sample rate and the component's stem formats. [main thread] */
void ConfigureInstanceHost(InstanceHost& host, const EffectRecord& effect, const ComponentRecord& component,
                           double sampleRate);

/**
 * Builds the component's context record from the fields it described and keeps everything the fields point
 * at: the channel-pointer arrays, the buffer length, one packet mailbox per data-in port, the private blocks
 * (zeroed, then filled by the parameter object's ResetFieldData after the coefficients were generated),
 * temporary blocks, the meter slots and one DMA object per DMA field.
 *
 * Threads: Publish() and CollectMeters() run on the main thread, next to everything else the host does with
 * the parameter object; Process() runs on the real-time thread (which may be the main thread too). The two
 * sides meet only in the packet mailboxes and the meters' atomic peaks.
 */
class Processor
{
  public:
    /**
     * A processor for an open instance whose controller was configured for this component. Generates the
     * coefficients, hands their packets over and fills the private blocks. Null with `error` when the
     * component has no native procedure, asks for a field this host does not provide (a MIDI node, a DMA
     * mode other than 10 and 11), or a private block cannot be filled.
     */
    static std::unique_ptr<Processor> Create(EffectInstance& instance, const ComponentRecord& component,
                                             int32_t maxBufferLength, std::string& error);
    /** Why this host cannot run the component ("the component asks for a dma field 7, which this host does
       not provide"); empty when it can. */
    static std::string Unsupported(const ComponentRecord& component);
    /** As above, with DMA objects that carry each request out only at their next post (see HostDma). */
    static std::unique_ptr<Processor> Create(EffectInstance& instance, const ComponentRecord& component,
                                             int32_t maxBufferLength, HostDma::Timing dmaTiming,
                                             std::string& error);
    ~Processor();
    Processor(const Processor&) = delete;
    Processor& operator=(const Processor&) = delete;

    int32_t InputChannels() const noexcept { return static_cast<int32_t>(mInputs.size()); }
    int32_t OutputChannels() const noexcept { return static_cast<int32_t>(mOutputs.size()); }
    int32_t MaxBufferLength() const noexcept { return mMaxBufferLength; }
    /** Meter identifiers in slot order. */
    const std::vector<uint32_t>& MeterIDs() const noexcept { return mMeterIDs; }

    /** [main thread] Hands the latest packet of every data-in port that received a post since the last call
       to the real-time side; the number of ports that got a new packet. */
    int32_t Publish();

    /** [main thread] Per meter, the largest value the algorithm wrote since the last call; the controller's
        meters receive the same readings. */
    std::vector<float> CollectMeters();

    /**
     * [real-time thread] One process call over `length` samples: every data-in field points at its port's
     * latest packet, the audio fields at the given channel buffers (each holding `length` samples), then the
     * native procedure runs; afterwards each meter slot is read into the meter's peak and cleared. Lengths
     * above the maximum are processed in pieces of the maximum; a length below 1 processes nothing.
     */
    void Process(float* const* inputs, float* const* outputs, int32_t length) noexcept;

    /** The private block of a field and its size (null, 0 when the component has none). Read it only while no
        process call runs. */
    const uint8_t* PrivateBlock(int32_t field) const noexcept;
    uint32_t PrivateBlockSize(int32_t field) const noexcept;

  private:
    struct SAlignedFree
    {
        void operator()(uint8_t* bytes) const noexcept;
    };
    using Bytes = std::unique_ptr<uint8_t[], SAlignedFree>;
    static Bytes Allocate(uint32_t size);

    struct SPort
    {
        int32_t field;
        std::unique_ptr<PacketMailbox> mailbox;
        uint32_t postsSeen;
    };
    struct SBlock
    {
        int32_t field;
        uint32_t size;
        Bytes bytes;
    };
    struct SBuffers
    {
        int32_t field;
        std::vector<std::vector<float>> channels;
        std::vector<float*> pointers;
    };

    Processor(EffectInstance& instance, int32_t maxBufferLength, HostDma::Timing dmaTiming);
    bool Build(const ComponentRecord& component, std::string& error);
    bool FillPrivateBlocks(std::string& error);
    /** One procedure call over the channel pointers already in place. */
    void ProcessPiece(int32_t length) noexcept;

    EffectInstance& mInstance;
    const int32_t mMaxBufferLength;
    const HostDma::Timing mDmaTiming;
    QVR_NativeProcessProc mProcess = nullptr;

    std::vector<void*> mContext; // the context record: one pointer-sized field per port
    std::vector<float*> mInputs, mOutputs;
    int32_t mBufferLength = 0;
    float mSampleRate = 0.0f;
    int64_t mClock = 0;
    std::vector<SPort> mPorts;
    std::vector<SBlock> mPrivate, mTemporary;
    std::vector<SBuffers> mScratchAudio; // side-chain inputs (silence) and aux outputs (discarded)
    std::vector<uint32_t> mMeterIDs;
    std::vector<float> mMeterSlots;
    std::vector<float*> mMeterPointers;
    std::unique_ptr<std::atomic<float>[]> mMeterPeaks;
    std::vector<std::unique_ptr<HostDma>> mDma;
};
} // namespace QVRHost
