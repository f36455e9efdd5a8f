/*
 * Wraps one effect object made by a create procedure. Open builds it, takes the newest parameter
 * interface it answers, initializes that interface with a per-instance host, and then generates
 * coefficients and resets the private-data blocks. Close undoes this in reverse order and also
 * runs from the destructor, so it handles any partly opened state. While the instance is closed,
 * the methods that need the parameter interface return QVR_ERROR_NOT_INITIALIZED. Automation
 * reaches the object through ParameterSink, which the host holds only while the instance is open.
 */
#include "QVRHost_EffectInstance.h"

#include "QVRHost_HostUpdateSinks.h"
#include "QVR_CMidiPacket.h"
#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <algorithm>
#include <cstring>

namespace QVRHost
{
/** Hands the automation loop's deliveries to the parameter object. */
class EffectInstance::ParameterSink final : public ParameterUpdateSink
{
  public:
    // Holds only a reference; Close detaches the sink from automation before the parameters are
    // released and then destroys it.
    explicit ParameterSink(QVR_IYCBEffectParameters_V1& parameters) : mParameters(parameters) {}
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override
    {
        return mParameters.UpdateParameterNormalizedValue(id, value, source);
    }

  private:
    QVR_IYCBEffectParameters_V1& mParameters;
};

namespace
{
// Returned by reference when there is no host, so it needs static lifetime.
const std::vector<uint8_t> cNoPacket;

QVR_CMidiPacket MakeMidiPacket(const std::vector<uint8_t>& bytes)
{
    QVR_CMidiPacket packet;
    // Bytes beyond csMaxBytes are dropped; an empty input gives a packet of length 0.
    const size_t count = std::min<size_t>(bytes.size(), QVR_CMidiPacket::csMaxBytes);
    packet.mLength = static_cast<int32_t>(count);
    if (count > 0)
        std::memcpy(packet.mData, bytes.data(), count);
    return packet;
}
} // namespace

// Only PrivateData fields are kept; a null component gives no private blocks.
EffectInstance::EffectInstance(void* createParameters, const ComponentRecord* component)
    : mCreate(createParameters), mHost(std::make_unique<InstanceHost>())
{
    if (component)
        for (const ContextField& field : component->fields)
            if (field.kind == FieldKind::PrivateData)
                mPrivateFields.push_back(field);
}

EffectInstance::~EffectInstance()
{
    Close();
}

int32_t EffectInstance::Open()
{
    // Opening an open instance succeeds and changes nothing.
    if (IsOpen())
        return QVR_SUCCESS;
    if (mCreate == nullptr)
        return QVR_ERROR_NULL_COMPONENT;
    // The returned object gets one AddRef, matched by the Release in Close.
    mObject = reinterpret_cast<YCBCreateProc>(mCreate)();
    if (mObject == nullptr)
        return QVR_ERROR_NULL_COMPONENT;
    mObject->AddRef();

    static const _ycbUID* const cVersions[] = {&IID_IQVREffectParametersV4, &IID_IQVREffectParametersV3,
                                               &IID_IQVREffectParametersV2, &IID_IQVREffectParametersV1};
    // Versions are tried newest first, and the first that answers wins; index i maps to version 4
    // - i, so an object answering V3 (i = 1) gets mVersion 3.
    for (size_t i = 0; i < 4 && mParameters == nullptr; ++i)
    {
        void* answer = nullptr;
        if (mObject->QueryInterface(*cVersions[i], &answer) == QVR_SUCCESS && answer != nullptr)
        {
            mParameters = static_cast<QVR_IYCBEffectParameters_V1*>(answer);
            mVersion = static_cast<int32_t>(4 - i);
        }
    }
    if (mParameters == nullptr)
    {
        // Close releases the object, so a failed Open leaves the instance closed.
        Close();
        return YCB_E_NOINTERFACE;
    }

    mSink = std::make_unique<ParameterSink>(*mParameters);
    mHost->Automation().SetParameterSink(mSink.get());
    // The sink is installed before Initialize, so the host's automation has a target as soon as
    // the object sees the host.
    const int32_t initialized = mParameters->Initialize(mHost.get());
    // Set before the result is checked, so Close calls Uninitialize even after a failed
    // Initialize.
    mInitialized = true;
    if (initialized != QVR_SUCCESS)
    {
        Close();
        return initialized;
    }

    // Coefficients first: the private blocks start from the records the object just computed.
    const int32_t generated = GenerateCoefficients();
    // Both steps run; the generation error is reported first, and the reset result only when
    // generation succeeded.
    const int32_t reset = ResetPrivateBlocks();
    return generated != QVR_SUCCESS ? generated : reset;
}

void EffectInstance::Close()
{
    // Detached first, so the automation loop cannot call into a released object.
    mHost->Automation().SetParameterSink(nullptr);
    if (mParameters && mInitialized)
        mParameters->Uninitialize();
    mInitialized = false;
    if (mParameters)
        mParameters->Release();
    mParameters = nullptr;
    if (mObject)
        mObject->Release();
    mObject = nullptr;
    mSink.reset();
    mVersion = 0;
}

int32_t EffectInstance::RunMainLoop()
{
    // The host loop runs before coefficients are regenerated, so values it delivered take effect.
    mHost->RunMainLoop();
    return GenerateCoefficients();
}

int32_t EffectInstance::Idle()
{
    // The timer runs before the main loop, and its error outranks the generation result.
    const int32_t timer = mParameters ? mParameters->TimerWakeup() : QVR_ERROR_NOT_INITIALIZED;
    const int32_t generated = RunMainLoop();
    return timer != QVR_SUCCESS ? timer : generated;
}

int32_t EffectInstance::GenerateCoefficients()
{
    return mParameters ? mParameters->GenerateCoefficients() : QVR_ERROR_NOT_INITIALIZED;
}

int32_t EffectInstance::ResetPrivateBlocks()
{
    if (!mParameters)
        return QVR_ERROR_NOT_INITIALIZED;
    int32_t result = QVR_SUCCESS;
    for (const ContextField& field : mPrivateFields)
    {
        // operator[] creates the block on the first reset and reuses it afterwards.
        std::vector<uint8_t>& block = mPrivateBlocks[field.field];
        block.assign(field.size, 0xA5); // the host hands over uncleared memory
        const int32_t reset = mParameters->ResetFieldData(field.field, block.data(), field.size);
        // Every field is still reset after a failure; only the first error is kept.
        if (result == QVR_SUCCESS)
            result = reset;
    }
    return result;
}

const std::vector<uint8_t>& EffectInstance::LatestPacket(int32_t port) const
{
    return mHost ? mHost->Controller().Packets().Latest(port) : cNoPacket;
}

const std::vector<uint8_t>* EffectInstance::PrivateBlock(int32_t field) const
{
    const auto found = mPrivateBlocks.find(field);
    // Null for a field that is not PrivateData.
    return found == mPrivateBlocks.end() ? nullptr : &found->second;
}

int32_t EffectInstance::SaveChunk(uint32_t chunkID, ChunkRecord* chunk)
{
    if (!mParameters)
        return QVR_ERROR_NOT_INITIALIZED;
    if (chunk == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    uint32_t size = 0;
    const int32_t sized = mParameters->GetChunkSize(chunkID, &size);
    if (sized != QVR_SUCCESS)
        return sized;
    // The record is sized from the object's own report; *chunk is replaced only when both calls
    // succeed.
    ChunkRecord record(chunkID, size);
    const int32_t written = mParameters->GetChunk(chunkID, record.Get());
    if (written != QVR_SUCCESS)
        return written;
    *chunk = std::move(record);
    return QVR_SUCCESS;
}

int32_t EffectInstance::SaveAllChunks(std::vector<ChunkRecord>* chunks)
{
    if (!mParameters)
        return QVR_ERROR_NOT_INITIALIZED;
    if (chunks == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    int32_t count = 0;
    const int32_t counted = mParameters->GetNumberOfChunks(&count);
    if (counted != QVR_SUCCESS)
        return counted;
    std::vector<ChunkRecord> saved;
    // Any failing chunk returns early and leaves *chunks unchanged; a count of 0 gives an empty
    // vector.
    for (int32_t index = 0; index < count; ++index)
    {
        uint32_t chunkID = 0;
        const int32_t named = mParameters->GetChunkIDFromIndex(index, &chunkID);
        if (named != QVR_SUCCESS)
            return named;
        ChunkRecord chunk;
        const int32_t result = SaveChunk(chunkID, &chunk);
        if (result != QVR_SUCCESS)
            return result;
        saved.push_back(std::move(chunk));
    }
    *chunks = std::move(saved);
    return QVR_SUCCESS;
}

int32_t EffectInstance::RestoreChunk(const ChunkRecord& chunk)
{
    if (!mParameters)
        return QVR_ERROR_NOT_INITIALIZED;
    // The identifier comes from the record's own header, not from a separate argument.
    return mParameters->SetChunk(chunk.ChunkID(), chunk.Get());
}

int32_t EffectInstance::PushMidi(int32_t field, const std::vector<uint8_t>& bytes)
{
    if (!mParameters)
        return QVR_ERROR_NOT_INITIALIZED;
    // UpdateMIDINodes exists only from V2 on; mVersion records which interface answered, and that
    // is what allows the cast below.
    if (mVersion < 2)
        return QVR_ERROR_UNIMPLEMENTED;
    QVR_CMidiPacket packet = MakeMidiPacket(bytes);
    return static_cast<QVR_IYCBEffectParameters_V2*>(mParameters)->UpdateMIDINodes(field, packet);
}

void EffectInstance::QueueMidi(int32_t node, const std::vector<uint8_t>& bytes)
{
    // Leaves the packet with the host's controller; it does not need an open parameter object.
    mHost->Controller().QueueMidiPacket(node, MakeMidiPacket(bytes));
}

int32_t EffectInstance::PollMidi()
{
    return mParameters ? mParameters->DoMIDITransfers() : QVR_ERROR_NOT_INITIALIZED;
}
} // namespace QVRHost
