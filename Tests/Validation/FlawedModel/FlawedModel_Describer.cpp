// The small model the validation checks are proved on: the test model's parameter object and a one-pole echo
// (y = x * gain / 10 + 0.9 * feedback * y1) in mono and stereo at every rate family. Built once sound and
// once per flaw, each flaw a fault a check must catch:
//   VALIDATION_FLAW_PoisonsOnNaN  takes its input as it comes, so a NaN stays in the recursion for good;
//   VALIDATION_FLAW_PassesSubnormals  lets a subnormal input sample through instead of taking it as silence;
//   VALIDATION_FLAW_MeetsSubnormals  takes a subnormal input sample as silence by a float compare (a flush),
//   so
//                                    its output is that of zeros but the sample is an operand first;
//   VALIDATION_FLAW_Allocates     allocates a scratch buffer in every process call;
//   VALIDATION_FLAW_LosesAValue   keeps its current feedback when its settings are restored.
#include "Ferrow_GetEffectDescriptions.h"
#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_Finite.h"
#include "QVR_Flush.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IParameter.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"
#include "TestModel_Components.h"

#include <atomic>
#include <cmath>

namespace
{
enum EField : int32_t
{
    eFieldMemory = TestModel::eFieldState + 1, // SMemory, zero-filled by the parameter object
    eNumFields
};

struct SMemory
{
    float mLast[2];
};

struct SContext
{
    float** mInputs;
    float** mOutputs;
    int32_t* mBufferLength;
    const int32_t* mBypass;
    const TestModel::SRecord* mRecord;
    TestModel::SState* mState;
    SMemory* mMemory;
};
static_assert(QVR_ContextFieldCount<SContext>() == eNumFields, "one field per port");

#ifdef VALIDATION_FLAW_Allocates
std::atomic<float*> gScratch{nullptr};
#endif

template <int tChannels> void Process(SContext* const* begin, SContext* const* end) noexcept
{
    for (auto it = begin; it != end; ++it)
    {
        const SContext& c = **it;
        const int32_t n = *c.mBufferLength;
        if (c.mRecord == nullptr || n < 1)
            continue;
#ifdef VALIDATION_FLAW_Allocates
        gScratch.store(new float[static_cast<size_t>(n)]);
        delete[] gScratch.exchange(nullptr);
#endif
        const float gain = c.mRecord->mGain / 10.0f;
        const float feedback = 0.9f * static_cast<float>(c.mRecord->mFeedback);
        const bool bypass = c.mBypass != nullptr && *c.mBypass != 0;
        for (int ch = 0; ch < tChannels; ++ch)
        {
            float last = c.mMemory->mLast[ch];
            for (int32_t i = 0; i < n; ++i)
            {
#ifdef VALIDATION_FLAW_PoisonsOnNaN
                const float x = c.mInputs[ch][i];
#elif defined(VALIDATION_FLAW_PassesSubnormals)
                const float raw = c.mInputs[ch][i];
                const float x = std::fpclassify(raw) == FP_SUBNORMAL ? raw : QVR::FiniteOrZero(raw);
#elif defined(VALIDATION_FLAW_MeetsSubnormals)
                const float x = QVR::FiniteOrZero(QVR::Flush(c.mInputs[ch][i]));
#else
                const float x = QVR::FiniteOrZero(c.mInputs[ch][i]);
#endif
                last = QVR::Flush(x * gain + feedback * last);
                c.mOutputs[ch][i] = bypass ? x : last;
            }
            c.mMemory->mLast[ch] = last;
        }
    }
}

#ifdef VALIDATION_FLAW_LosesAValue
class Parameters final : public TestModel::TestModel_Parameters
{
  public:
    static IYCBUnknown* Create() { return static_cast<QVR_IYCBEffectParameters_V4*>(new Parameters); }

    int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk) override
    {
        QVR_IParameter* feedback = nullptr;
        double kept = 0.0;
        GetParameter(TestModel::cFeedbackID, &feedback);
        const bool known = feedback != nullptr && feedback->GetValueAsDouble(&kept);
        const int32_t result = TestModel::TestModel_Parameters::SetChunk(chunkID, chunk);
        if (known)
            feedback->SetValueWithDouble(kept);
        return result;
    }
};
#else
using Parameters = TestModel::TestModel_Parameters;
#endif

int32_t DescribeComponent(QVR_IComponentDescriptor* component, QVR_EStemFormat stems, int32_t rates,
                          QVR_NativeProcessProc process)
{
    int32_t err = TestModel::AddModelFields(component);
    err |= component->AddPrivateData(eFieldMemory, sizeof(SMemory), 0);
    err |= TestModel::AddNativeProcess(component, "VlMd", "VlMn", stems, stems, rates, process);
    QVR_ASSERT(QVR_SUCCESS == err);
    return err;
}
} // namespace

int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    if (!effect)
        return QVR_ERROR_NULL_OBJECT;
    int32_t result = QVR_SUCCESS;
    for (int32_t rates : {3, 12, 48})
    {
        const std::pair<QVR_EStemFormat, QVR_NativeProcessProc> configurations[] = {
            {QVR_eStemFormat_Mono, QVR_AsNativeProcessProc<SContext, &Process<1>>()},
            {QVR_eStemFormat_Stereo, QVR_AsNativeProcessProc<SContext, &Process<2>>()},
        };
        for (const auto& [stems, process] : configurations)
        {
            QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
            if (!component)
                return QVR_ERROR_NULL_OBJECT;
            result |= DescribeComponent(component, stems, rates, process);
            if (result == QVR_SUCCESS)
                result = effect->AddComponent(component);
        }
    }
    effect->AddProcPtr(reinterpret_cast<void*>(&Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddCategory(QVR_eCategory_Delay);
    effect->AddName("Validation Model");
    if (result == QVR_SUCCESS)
        result = collection->AddEffect("com.example.test.validationmodel", effect);
    collection->SetManufacturerName("Tolbren");
    collection->SetPackageVersion(1);
    return result;
}
