// The process probe's bundle: the test model's parameter object with a process function that checks what the
// host hands it, in three channel configurations at 44.1 to 96 kHz (no component at 176.4/192 kHz).
#include "Ferrow_GetEffectDescriptions.h"
#include "ProcessProbe.h"
#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"
#include "TestModel_Components.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using namespace ProcessProbe;

// One pointer per port, in the same order as EField, from the audio buffers through the temporary
// block; the static_assert checks only that there are eNumFields (9) of them, so a reordered
// member would still compile.
struct SProbeContext
{
    float** mInputs;
    float** mOutputs;
    int32_t* mBufferLength;
    const int32_t* mBypass;
    const TestModel::SRecord* mRecord;
    TestModel::SState* mState;
    SCounters* mCounters;
    float** mMeters;
    uint8_t* mScratch;
};
static_assert(QVR_ContextFieldCount<SProbeContext>() == eNumFields, "one field per port");

// Each context is one instance; all of them are handled in one call and each keeps its own
// counters and meters. With tInputs 1 and tOutputs 2, output channel 1 reads input 0 through
// std::min(ch, tInputs - 1). For a stored gain of 5 and an input of 1.0, the output is 0.5; while
// bypassed the factor is 1.
template <int tInputs, int tOutputs>
void ProbeProcess(SProbeContext* const* begin, SProbeContext* const* end) noexcept
{
    for (auto it = begin; it != end; ++it)
    {
        const SProbeContext& c = **it;
        const int32_t n = *c.mBufferLength;
        TestModel::SRecord record;
        // The record is copied before any sample is touched, so gain and serial come from one
        // snapshot, and the comparison after the loop shows whether the host's copy moved during
        // the call.
        std::memcpy(&record, c.mRecord, sizeof record);

        float inPeak = 0.0f, outPeak = 0.0f;
        const float gain = *c.mBypass ? 1.0f : record.mGain / 10.0f;
        for (int ch = 0; ch < tOutputs; ++ch)
            for (int32_t i = 0; i < n; ++i)
            {
                const float x = c.mInputs[std::min(ch, tInputs - 1)][i];
                c.mOutputs[ch][i] = x * gain;
                inPeak = std::max(inPeak, std::fabs(x));
                outPeak = std::max(outPeak, std::fabs(x * gain));
            }
        // Every call writes all cScratchBytes bytes of the temporary block.
        std::memset(c.mScratch, 0xFF, cScratchBytes); // the whole temporary block is ours

        // The record must stay as it was for the whole call, however the main thread posts meanwhile.
        if (std::memcmp(&record, c.mRecord, sizeof record) != 0)
            ++c.mCounters->changed;
        // The counters block starts zero-filled, so lastSerial is 0 on the first call and a first
        // serial of 1 or more never counts as backwards.
        if (record.mSerial < c.mCounters->lastSerial)
            ++c.mCounters->backwards;
        c.mCounters->lastSerial = record.mSerial;
        ++c.mCounters->calls;
        c.mCounters->samples += n;
        c.mCounters->longest = std::max(c.mCounters->longest, n);
        *c.mMeters[0] = std::max(*c.mMeters[0], inPeak);
        *c.mMeters[1] = std::max(*c.mMeters[1], outPeak);
    }
}

constexpr uint32_t cMeterIDs[] = {QVR_FourCC("mtLI"), QVR_FourCC("mtLO")};

// Error codes are ORed, so any failing step leaves err nonzero. The probe's own fields follow the
// model's in EField order: counters, meters, then temporary data.
int32_t DescribeComponent(QVR_IComponentDescriptor* component, QVR_EStemFormat input, QVR_EStemFormat output,
                          QVR_NativeProcessProc process)
{
    int32_t err = TestModel::AddModelFields(component);
    err |= component->AddPrivateData(eFieldCounters, sizeof(SCounters), 0);
    err |= component->AddMeters(eFieldMeters, cMeterIDs, 2);
    err |= component->AddTemporaryData(eFieldScratch, cScratchBytes);
    err |= TestModel::AddNativeProcess(component, "PrPb", "PrPn", input, output, 3 | 12, process);
    QVR_ASSERT(QVR_SUCCESS == err);
    return err;
}
} // namespace

// Builds one effect with one component per configuration and registers it with the collection.
int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    if (!effect)
        return QVR_ERROR_NULL_OBJECT;
    struct SConfiguration
    {
        QVR_EStemFormat input, output;
        QVR_NativeProcessProc process;
    };
    const SConfiguration configurations[] = {
        // clang-format off
        {QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, QVR_AsNativeProcessProc<SProbeContext, &ProbeProcess<1, 1>>()},
        {QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, QVR_AsNativeProcessProc<SProbeContext, &ProbeProcess<1, 2>>()},
        {QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, QVR_AsNativeProcessProc<SProbeContext, &ProbeProcess<2, 2>>()},
        // clang-format on
    };
    int32_t result = QVR_SUCCESS;
    for (const SConfiguration& configuration : configurations)
    {
        QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
        // Returning here leaves the effect unregistered and skips the names and procedure pointer
        // below.
        if (!component)
            return QVR_ERROR_NULL_OBJECT;
        // Once any configuration fails, result stays nonzero: later components are still described
        // but no longer added. The effect itself is added to the collection only if every step
        // succeeded, while the manufacturer name and package version are set either way.
        result |=
            DescribeComponent(component, configuration.input, configuration.output, configuration.process);
        if (result == QVR_SUCCESS)
            result = effect->AddComponent(component);
    }
    effect->AddProcPtr(reinterpret_cast<void*>(&TestModel::TestModel_Parameters::Create),
                       QVR_eProcPtr_EffectParameters);
    effect->AddCategory(QVR_eCategory_Delay);
    effect->AddName("Process Probe");
    if (result == QVR_SUCCESS)
        result = collection->AddEffect("com.example.test.processprobe", effect);
    collection->SetManufacturerName("Tolbren");
    collection->SetPackageVersion(1);
    return result;
}
