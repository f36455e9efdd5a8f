/*
 * Describes the two model types built on the Zeltor circuit, Kestrowell and Lumtane. Each Identity
 * specialization builds its record once, as a function-local static on first call, and returns it
 * by reference. The record carries the type's codes, names, module and entry names, and three
 * process entries, one per block length 16, 32 and 64. It also carries the parameter and GUI
 * factories and the port sizes. GetEffectDescriptions passes that record to
 * Distortion::DescribeModel, and only the two instantiations at the end are compiled.
 */
#include "Zeltor_Describe.h"

#include "Zeltor_AlgContext.h"
#include "Zeltor_AlgProc.h"
#include "Zeltor_Parameters.h"

#include "GUI/Distortion_GUI_Juce.h"

namespace Zeltor
{
namespace
{
// Converts the generic pointer-array signature to the typed context array; B picks the
// block-length instantiation, and V is always 0.
template <int B> void NativeProcess(void* const* first, void* const* end) noexcept
{
    Zeltor_AlgorithmProcessFunction<B, 0>(reinterpret_cast<SZeltor_Alg_Context* const*>(first), end);
}

// Lets the parameter and GUI factory functions be stored in the record's untyped slots.
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

constexpr Distortion::EDistortionModelType cKestrowell = Distortion::eDistortionModelType_Kestrowell;
constexpr Distortion::EDistortionModelType cLumtane = Distortion::eDistortionModelType_Lumtane;
} // namespace

template <> const Distortion::SModelIdentity& Identity<cKestrowell>()
{
    // Each triple pairs two numbers with the process entry for block length 16, 32 or 64. The
    // coefficient port is sized at sizeof(SZeltorCoefs), the 76-byte packet.
    static const Distortion::SModelIdentity identity{
        QVR_FourCC("KstM"),
        "Kestrowell",
        QVR_FourCC("Kstp"),
        QVR_FourCC("Kstb"),
        QVR_FourCC("Zltr"),
        QVR_FourCC("Zltt"),
        QVR_FourCC("Zltu"),
        "KestrowAlg.dll",
        "Zeltor_AlgEntry",
        // clang-format off
        {{14160, 565, &NativeProcess<16>}, {13480, 665, &NativeProcess<32>}, {13395, 525, &NativeProcess<64>}},
        // clang-format on
        {"Kestrowell", "Kestrow Vel", "Kstrow"},
        "Kes_Trowell_PageTable.xml",
        "kes_trowell",
        {"Kestrowell", "Kestrowellian"},
        ProcAddress(&Distortion::Distortion_Parameters<cKestrowell>::Create),
        ProcAddress(&Distortion::Distortion_GUI_Juce<cKestrowell>::Create),
        {sizeof(SZeltorCoefs), 0, 0, 0},
        1,
        cZeltorStateBytes};
    return identity;
}

template <> const Distortion::SModelIdentity& Identity<cLumtane>()
{
    // Shares the entry name, process entries, port sizes and state size with Kestrowell. It
    // differs in its codes, names and module, and leaves the third name and the second alias as
    // nullptr.
    static const Distortion::SModelIdentity identity{
        QVR_FourCC("LmtM"),
        "Lumtane",
        QVR_FourCC("Lmtp"),
        QVR_FourCC("Lmtb"),
        QVR_FourCC("Clwr"),
        QVR_FourCC("Clwt"),
        QVR_FourCC("Clwu"),
        "ZeltorAlg.dll",
        "Zeltor_AlgEntry",
        // clang-format off
        {{14475, 555, &NativeProcess<16>}, {13795, 650, &NativeProcess<32>}, {13710, 505, &NativeProcess<64>}},
        // clang-format on
        {"Lumtane", "Lumtan", nullptr},
        "Lum_Tane_PageTable.xml",
        "lum_tane",
        {"Lumtane", nullptr},
        ProcAddress(&Distortion::Distortion_Parameters<cLumtane>::Create),
        ProcAddress(&Distortion::Distortion_GUI_Juce<cLumtane>::Create),
        {sizeof(SZeltorCoefs), 0, 0, 0},
        1,
        cZeltorStateBytes};
    return identity;
}

template <Distortion::EDistortionModelType T> int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    return Distortion::DescribeModel(collection, Identity<T>());
}

// Explicit instantiations for the two types; any other type argument has no Identity
// specialization here.
template int32_t GetEffectDescriptions<cKestrowell>(QVR_ICollection*);
template int32_t GetEffectDescriptions<cLumtane>(QVR_ICollection*);
} // namespace Zeltor
