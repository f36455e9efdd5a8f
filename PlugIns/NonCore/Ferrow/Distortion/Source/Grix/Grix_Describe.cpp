/*
 * Gives each of the two op-amp distortion deliverables its identity record and its describer.
 * Identity<T> builds one function-local static record per model type. The record holds the codes,
 * names, library and entry-point names, and three process entries, NativeProcess at 16, 32 and 64.
 * It also holds the parameter and GUI create procedures and the context field sizes.
 * GetEffectDescriptions<T> hands that record to Distortion::DescribeModel.
 */
#include "Grix_Describe.h"

#include "Grix_AlgContext.h"
#include "Grix_AlgProc.h"
#include "Grix_Parameters.h"

#include "GUI/Distortion_GUI_Juce.h"

namespace Grix
{
namespace
{
// Adapts the untyped procedure signature: the start of the pointer range is reread as
// SGrix_Alg_Context pointers, and end is passed on as it is.
template <int B> void NativeProcess(void* const* first, void* const* end) noexcept
{
    Grix_AlgorithmProcessFunction<B, 0>(reinterpret_cast<SGrix_Alg_Context* const*>(first), end);
}

// Converts a function pointer to void* so it fits the identity record's procedure fields.
template <class P> void* ProcAddress(P* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

using Distortion::eDistortionModelType_Grindelwick;
using Distortion::eDistortionModelType_Morvainster;
} // namespace

template <> const Distortion::SModelIdentity& Identity<eDistortionModelType_Grindelwick>()
{
    constexpr auto T = eDistortionModelType_Grindelwick;
    // A function-local static, built on the first call; every later call returns the same record.
    // The field sizes are the coefficient and gain-table records, the same sizes Post copies into
    // ports 5 and 6.
    static const Distortion::SModelIdentity identity{
        QVR_FourCC("GrdM"),
        "Grindelwick",
        QVR_FourCC("Grdl"),
        QVR_FourCC("Grdi"),
        QVR_FourCC("Grdr"),
        QVR_FourCC("Grdt"),
        QVR_FourCC("Grdu"),
        "GrixAlg.dll",
        "Grix_AlgEntry",
        {{13670, 765, &NativeProcess<16>},
         {14870, 820, &NativeProcess<32>},
         {18510, 685, &NativeProcess<64>}},
        {"Grindelwick", "Grindel", "Grdl"},
        "Grindel_Wick_PageTable.xml",
        "grindel_wick",
        {"Grindelwick", nullptr},
        ProcAddress(&Distortion::Distortion_Parameters<T>::Create),
        ProcAddress(&Distortion::Distortion_GUI_Juce<T>::Create),
        {sizeof(SGrixCoefs), sizeof(SGrixGainTable), 0, 0},
        2,
        cGrixStateBytes};
    return identity;
}

template <> const Distortion::SModelIdentity& Identity<eDistortionModelType_Morvainster>()
{
    constexpr auto T = eDistortionModelType_Morvainster;
    // Same layout as the Grindelwick record: same entry-point name, packet sizes and state size,
    // with its own codes, names, library and process numbers.
    static const Distortion::SModelIdentity identity{
        QVR_FourCC("MrvM"),
        "Morvainster",
        QVR_FourCC("Mrvp"),
        QVR_FourCC("Mrvi"),
        QVR_FourCC("Grxr"),
        QVR_FourCC("Grxt"),
        QVR_FourCC("Grxu"),
        "MorvainAlg.dll",
        "Grix_AlgEntry",
        {{13665, 765, &NativeProcess<16>},
         {14860, 820, &NativeProcess<32>},
         {18495, 680, &NativeProcess<64>}},
        {"Morvainster", "Morvainst", "Mrvan"},
        "Morvain_Ster_PageTable.xml",
        "morvain_st",
        {"Morvainster", "Morvainstr"},
        ProcAddress(&Distortion::Distortion_Parameters<T>::Create),
        ProcAddress(&Distortion::Distortion_GUI_Juce<T>::Create),
        {sizeof(SGrixCoefs), sizeof(SGrixGainTable), 0, 0},
        2,
        cGrixStateBytes};
    return identity;
}

// Only hands the model type's record to the shared describer; the two explicit instantiations
// below are the ones the entry files can link to.
template <Distortion::EDistortionModelType T> int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    return Distortion::DescribeModel(collection, Identity<T>());
}

template int32_t GetEffectDescriptions<eDistortionModelType_Grindelwick>(QVR_ICollection*);
template int32_t GetEffectDescriptions<eDistortionModelType_Morvainster>(QVR_ICollection*);
} // namespace Grix
