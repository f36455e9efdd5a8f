/*
 * Builds Gorsewick's identity record once and hands it to the category describer. The three
 * process entries adapt the host's untyped record array to the typed process function of each
 * block length.
 */
#include "Frobisk_Describe.h"

#include "Frobisk_AlgContext.h"
#include "Frobisk_AlgProc.h"
#include "Frobisk_Parameters.h"

#include "GUI/Distortion_GUI_Juce.h"

namespace Frobisk
{
namespace
{
template <int B> void NativeProcess(void* const* first, void* const* end) noexcept
{
    // The host passes untyped pointers, and the fuzz's record lays out as pointer-sized fields.
    Frobisk_AlgorithmProcessFunction<B, 0>(reinterpret_cast<SFrobisk_Alg_Context* const*>(first), end);
}

template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

constexpr Distortion::EDistortionModelType cType = Distortion::eDistortionModelType_Gorsewick;
} // namespace

const Distortion::SModelIdentity& GorsewickIdentity()
{
    // A function-local static, built on the first call and returned by reference afterwards.
    static const Distortion::SModelIdentity identity{
        QVR_FourCC("GswM"),
        "Gorsewick",
        QVR_FourCC("Gswp"),
        QVR_FourCC("Fuzz"),
        QVR_FourCC("Frbr"),
        QVR_FourCC("Frbt"),
        QVR_FourCC("Frbu"),
        "FrobiskAlg.dll",
        "Frobisk_AlgEntry",
        {{14830, 545, &NativeProcess<16>},
         {14280, 635, &NativeProcess<32>},
         {14450, 505, &NativeProcess<64>}},
        {"Gorsewick", "Gsw", nullptr},
        "Gorse_Wick_PageTable.xml",
        "gorse_wick",
        {"Gorsewick", nullptr},
        ProcAddress(&Distortion::Distortion_Parameters<cType>::Create),
        ProcAddress(&Distortion::Distortion_GUI_Juce<cType>::Create),
        {sizeof(SFrobiskVolumeCoefs), sizeof(SFrobiskToneCoefs), sizeof(SFrobiskDriveCoefs), 0},
        3,
        cFrobiskStateBytes};
    return identity;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    return Distortion::DescribeModel(collection, GorsewickIdentity());
}
} // namespace Frobisk
