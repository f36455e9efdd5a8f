/*
 * Builds the context record that a component's native process procedure reads, one pointer per
 * field index, and owns everything those pointers reach: channel arrays, private and temporary
 * blocks, side-chain and aux buffers, meter slots and DMA objects. Create checks its inputs,
 * builds the record, generates coefficients, publishes packets and resets the private blocks. On
 * the main thread, Publish feeds new packets to the per-port mailboxes and CollectMeters takes the
 * meter peaks. On the real-time thread, Process cuts the host buffer into pieces and ProcessPiece
 * calls the procedure on each.
 */
#include "QVRHost_Processor.h"

#include "QVRHost_ComponentChoice.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_Results.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace QVRHost
{
namespace
{
// Private and temporary blocks are 64-byte aligned, and SAlignedFree must release them with the
// same alignment.
constexpr std::align_val_t cBlockAlignment{64};
// Field indices must lie in [0, 256), and a stem format must give 1 to 64 channels.
constexpr int32_t cMaxFields = 256;
constexpr int32_t cMaxChannels = 64;

/**
 * Whether a meter value raises a peak (+0 or above, never a NaN), as `value > peak` does, on the bits alone:
 * non-negative floats order as their bits, and a negative value or a NaN raises no peak. No floating-point
 * operation, so a subnormal meter value costs the host no denormal arithmetic, and the processor's denormal
 * flag over a process call tells only of the procedure.
 */
bool RaisesPeak(float value, float peak) noexcept
{
    constexpr uint32_t cInfinityBits = 0x7f800000u;
    uint32_t valueBits, peakBits;
    std::memcpy(&valueBits, &value, sizeof valueBits);
    std::memcpy(&peakBits, &peak, sizeof peakBits);
    // For example, 0.5f (0x3f000000) raises a peak of 0.25f (0x3e800000). Every negative value, -0
    // included, has its sign bit set and so lies above 0x7f800000, as does every NaN; equal bits
    // raise nothing.
    return valueBits <= cInfinityBits && valueBits > peakBits;
}

/** The stem formats of the component's native procedure. */
bool StemFormats(const ComponentRecord& component, QVR_EStemFormat& input, QVR_EStemFormat& output)
{
    // Returns false, leaving input and output untouched, when there is no native procedure or
    // either stem-format property is missing.
    const ProcessProcRecord* native = component.Native();
    if (native == nullptr)
        return false;
    const auto in = native->properties.Integer(QVR_eProperty_InputStemFormat);
    const auto out = native->properties.Integer(QVR_eProperty_OutputStemFormat);
    if (!in || !out)
        return false;
    input = static_cast<QVR_EStemFormat>(*in);
    output = static_cast<QVR_EStemFormat>(*out);
    return true;
}

std::string FieldText(const ContextField& field)
{
    return std::string(FieldKindName(field.kind)) + " field " + std::to_string(field.field);
}
} // namespace

void ConfigureInstanceHost(InstanceHost& host, const EffectRecord& effect, const ComponentRecord& component,
                           double sampleRate)
{
    HostController& controller = host.Controller();
    controller.SetEffectID(effect.effectID);
    controller.SetSampleRate(static_cast<float>(sampleRate));
    QVR_EStemFormat input = QVR_eStemFormat_Stereo, output = QVR_eStemFormat_Stereo;
    // The controller's stem formats change only when the component gives both.
    if (StemFormats(component, input, output))
        controller.SetStemFormats(input, output);
}

void Processor::SAlignedFree::operator()(uint8_t* bytes) const noexcept
{
    ::operator delete[](bytes, cBlockAlignment);
}

Processor::Bytes Processor::Allocate(uint32_t size)
{
    // Exactly the registered size, so AddressSanitizer sees any access past the block.
    auto* bytes = static_cast<uint8_t*>(::operator new[](std::max<uint32_t>(size, 1u), cBlockAlignment));
    // A zero size still gets one byte, so each block has its own non-null address, and every block
    // starts zero-filled.
    std::memset(bytes, 0, std::max<uint32_t>(size, 1u));
    return Bytes(bytes);
}

Processor::Processor(EffectInstance& instance, int32_t maxBufferLength, HostDma::Timing dmaTiming)
    : mInstance(instance), mMaxBufferLength(maxBufferLength), mDmaTiming(dmaTiming)
{
}

Processor::~Processor() = default;

std::unique_ptr<Processor> Processor::Create(EffectInstance& instance, const ComponentRecord& component,
                                             int32_t maxBufferLength, std::string& error)
{
    // Uses synchronous DMA timing.
    return Create(instance, component, maxBufferLength, HostDma::Timing::Synchronous, error);
}

std::unique_ptr<Processor> Processor::Create(EffectInstance& instance, const ComponentRecord& component,
                                             int32_t maxBufferLength, HostDma::Timing dmaTiming,
                                             std::string& error)
{
    if (!instance.IsOpen())
    {
        error = "the effect instance is not open";
        return nullptr;
    }
    if (maxBufferLength < 1)
    {
        error = "the host buffer must hold at least one sample";
        return nullptr;
    }
    std::unique_ptr<Processor> processor(new Processor(instance, maxBufferLength, dmaTiming));
    if (!processor->Build(component, error))
        return nullptr;
    // The models seed their state from the records they computed: coefficients first, then the blocks.
    instance.GenerateCoefficients();
    // Publish hands the packets posted to the controller so far to the mailboxes, so the first
    // piece processed reads them rather than zeros.
    processor->Publish();
    if (!processor->FillPrivateBlocks(error))
        return nullptr;
    return processor;
}

std::string Processor::Unsupported(const ComponentRecord& component)
{
    // Only the first unsupported field is reported. The result is empty when there is no MIDI node
    // and every DMA field is gather or scatter.
    for (const ContextField& field : component.fields)
    {
        if (field.kind == FieldKind::MIDINode)
            return "the component asks for a " + FieldText(field) + ", which this host does not provide";
        if (field.kind == FieldKind::DmaInstance && field.type != QVR_IDma::eMode_Gather &&
            field.type != QVR_IDma::eMode_Scatter)
            return "the component's " + FieldText(field) + " asks for DMA mode " +
                   std::to_string(field.type) + ", which this host does not provide";
    }
    return {};
}

bool Processor::Build(const ComponentRecord& component, std::string& error)
{
    const ProcessProcRecord* native = component.Native();
    QVR_EStemFormat inputFormat{}, outputFormat{};
    if (native == nullptr || native->process == nullptr || !StemFormats(component, inputFormat, outputFormat))
    {
        error = "the component has no native process procedure with stem formats";
        return false;
    }
    mProcess = native->process;
    const int32_t inputs = ChannelCount(inputFormat), outputs = ChannelCount(outputFormat);
    if (inputs < 1 || outputs < 1 || inputs > cMaxChannels || outputs > cMaxChannels)
    {
        error = "the component's stem formats give no usable channel count";
        return false;
    }
    // One null pointer per channel; Process points them into the host's buffers for each piece.
    mInputs.assign(static_cast<size_t>(inputs), nullptr);
    mOutputs.assign(static_cast<size_t>(outputs), nullptr);

    int32_t fieldCount = 0;
    size_t meterCount = 0;
    for (const ContextField& field : component.fields)
    {
        if (field.field < 0 || field.field >= cMaxFields)
        {
            error = FieldText(field) + " lies outside the context record";
            return false;
        }
        // The record spans up to the highest field index, and indices that no field names stay
        // null.
        fieldCount = std::max(fieldCount, field.field + 1);
        if (field.kind == FieldKind::Meters)
            meterCount += field.meterIDs.size();
    }
    mContext.assign(static_cast<size_t>(fieldCount), nullptr);
    mMeterSlots.assign(meterCount, 0.0f);
    mMeterPointers.assign(meterCount, nullptr);
    // At least one atomic is made so the array exists even without meters, and all start at zero.
    mMeterPeaks.reset(new std::atomic<float>[std::max<size_t>(meterCount, 1)]);
    for (size_t m = 0; m < meterCount; ++m)
    {
        mMeterPointers[m] = &mMeterSlots[m];
        mMeterPeaks[m].store(0.0f);
    }
    // The sample rate is read from the controller only here, so ConfigureInstanceHost has to set
    // it before Create for the procedure to see it.
    mInstance.Host().Controller().GetSampleRate(&mSampleRate);

    // Everything a field points at is made before any address is taken, so no vector moves afterwards.
    mPorts.reserve(component.fields.size());
    mPrivate.reserve(component.fields.size());
    mTemporary.reserve(component.fields.size());
    mScratchAudio.reserve(component.fields.size());
    size_t meterOffset = 0;
    for (const ContextField& field : component.fields)
    {
        void*& slot = mContext[static_cast<size_t>(field.field)];
        switch (field.kind)
        {
        case FieldKind::ReservedField:
            // The field's value itself goes in the record as a pointer-sized integer, not as an
            // address.
            slot = reinterpret_cast<void*>(static_cast<uintptr_t>(field.value));
            break;
        case FieldKind::AudioIn:
            slot = mInputs.data();
            break;
        case FieldKind::AudioOut:
            slot = mOutputs.data();
            break;
        case FieldKind::AudioBufferLength:
            slot = &mBufferLength;
            break;
        case FieldKind::SampleRate:
            slot = &mSampleRate;
            break;
        case FieldKind::Clock:
            slot = &mClock;
            break;
        case FieldKind::DataInPort:
            // A port's slot stays null here; each piece fills it with the mailbox's current
            // packet.
            mPorts.push_back({field.field, std::make_unique<PacketMailbox>(field.size), 0});
            break;
        case FieldKind::PrivateData:
            mPrivate.push_back({field.field, field.size, Allocate(field.size)});
            slot = mPrivate.back().bytes.get();
            break;
        case FieldKind::TemporaryData:
            mTemporary.push_back({field.field, field.size, Allocate(field.size)});
            slot = mTemporary.back().bytes.get();
            break;
        case FieldKind::SideChainIn:
        case FieldKind::AuxOutputStem:
        {
            // No side chain is connected (silence) and aux outputs go nowhere.
            const int32_t channels =
                field.kind == FieldKind::SideChainIn
                    ? 1
                    : std::clamp(ChannelCount(static_cast<QVR_EStemFormat>(field.type)), 1, cMaxChannels);
            SBuffers buffers{field.field, {}, {}};
            buffers.channels.assign(static_cast<size_t>(channels),
                                    std::vector<float>(static_cast<size_t>(mMaxBufferLength), 0.0f));
            for (auto& channel : buffers.channels)
                buffers.pointers.push_back(channel.data());
            mScratchAudio.push_back(std::move(buffers));
            slot = mScratchAudio.back().pointers.data();
            break;
        }
        case FieldKind::Meters:
            // The slot points at this field's run of meterIDs.size() entries in mMeterPointers.
            // Because meterOffset advances through the fields in list order, meter m is everywhere
            // the m-th identifier appended to mMeterIDs.
            slot = mMeterPointers.data() + meterOffset;
            mMeterIDs.insert(mMeterIDs.end(), field.meterIDs.begin(), field.meterIDs.end());
            meterOffset += field.meterIDs.size();
            break;
        case FieldKind::DmaInstance:
            if (field.type != QVR_IDma::eMode_Gather && field.type != QVR_IDma::eMode_Scatter)
            {
                error = Unsupported(component);
                return false;
            }
            mDma.push_back(std::make_unique<HostDma>(static_cast<QVR_IDma::EMode>(field.type), mDmaTiming));
            // Cast to the QVR_IDma interface, so the slot holds the address of that base.
            slot = static_cast<QVR_IDma*>(mDma.back().get());
            break;
        case FieldKind::MIDINode:
            error = Unsupported(component);
            return false;
        }
    }
    mInstance.Host().Controller().SetMeterIDs(mMeterIDs);
    return true;
}

bool Processor::FillPrivateBlocks(std::string& error)
{
    QVR_IYCBEffectParameters_V1* parameters = mInstance.Parameters();
    for (SBlock& block : mPrivate)
    {
        // Asks the effect to initialize each private block in place; the first failure ends the
        // loop.
        const int32_t result = parameters->ResetFieldData(block.field, block.bytes.get(), block.size);
        if (result != QVR_SUCCESS)
        {
            error = "ResetFieldData for private field " + std::to_string(block.field) + " answered " +
                    std::to_string(result);
            return false;
        }
    }
    return true;
}

int32_t Processor::Publish()
{
    const PacketStore& store = mInstance.Host().Controller().Packets();
    int32_t published = 0;
    for (SPort& port : mPorts)
    {
        const uint32_t posts = store.PostCount(port.field);
        // A port is posted only when the store's post count for it has changed since the last
        // publish, so an unchanged packet is not copied again. The mailbox then truncates or
        // zero-pads the packet to its own size.
        if (posts == port.postsSeen)
            continue;
        port.postsSeen = posts;
        const std::vector<uint8_t>& latest = store.Latest(port.field);
        port.mailbox->Post(latest.data(), static_cast<uint32_t>(latest.size()));
        ++published;
    }
    return published;
}

std::vector<float> Processor::CollectMeters()
{
    std::vector<float> readings(mMeterSlots.size(), 0.0f);
    HostController& controller = mInstance.Host().Controller();
    for (size_t m = 0; m < readings.size(); ++m)
    {
        // Taking a peak resets it, so each reading covers only the pieces processed since the
        // previous call.
        readings[m] = mMeterPeaks[m].exchange(0.0f, std::memory_order_relaxed);
        controller.SetMeterValue(static_cast<uint32_t>(m), readings[m]);
    }
    return readings;
}

void Processor::Process(float* const* inputs, float* const* outputs, int32_t length) noexcept
{
    for (int32_t start = 0; start < length; start += mMaxBufferLength)
    {
        // For 1000 samples and a maximum of 256, the procedure runs on pieces of 256, 256, 256 and
        // 232, with every channel pointer advanced by start.
        const int32_t piece = std::min(mMaxBufferLength, length - start);
        for (size_t c = 0; c < mInputs.size(); ++c)
            mInputs[c] = inputs[c] + start;
        for (size_t c = 0; c < mOutputs.size(); ++c)
            mOutputs[c] = outputs[c] + start;
        ProcessPiece(piece);
    }
}

void Processor::ProcessPiece(int32_t length) noexcept
{
    for (SPort& port : mPorts)
        mContext[static_cast<size_t>(port.field)] = const_cast<uint8_t*>(port.mailbox->Acquire());
    mBufferLength = length;

    void* const record = mContext.data();
    // The procedure gets a range of one record pointer, from &record to one past it.
    mProcess(&record, &record + 1);
    // The clock advances after the call, so the procedure sees the sample count at the start of
    // its piece.
    mClock += length;

    for (size_t m = 0; m < mMeterSlots.size(); ++m)
    {
        const float value = mMeterSlots[m];
        // Clearing the slot makes any meter the procedure leaves unwritten read zero for the next
        // piece.
        mMeterSlots[m] = 0.0f;
        float peak = mMeterPeaks[m].load(std::memory_order_relaxed);
        // compare_exchange_weak reloads peak when it fails, so the loop retries only while value
        // still raises the latest peak, for example after CollectMeters has reset it to zero.
        while (RaisesPeak(value, peak) &&
               !mMeterPeaks[m].compare_exchange_weak(peak, value, std::memory_order_relaxed))
        {
        }
    }
}

const uint8_t* Processor::PrivateBlock(int32_t field) const noexcept
{
    // A linear search that returns null when no private field has that index; PrivateBlockSize
    // gives 0 in that case.
    for (const SBlock& block : mPrivate)
        if (block.field == field)
            return block.bytes.get();
    return nullptr;
}

uint32_t Processor::PrivateBlockSize(int32_t field) const noexcept
{
    for (const SBlock& block : mPrivate)
        if (block.field == field)
            return block.size;
    return 0;
}
} // namespace QVRHost
