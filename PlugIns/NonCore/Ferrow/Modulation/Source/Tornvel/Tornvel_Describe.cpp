/*
 * Registers the rotary speaker with the host. TornvelDescribeAlgComponent declares the context's
 * frame fields, the packet port and the private state with their record sizes. It then adds, for
 * each of three channel configurations, a property map carrying the native process function and
 * the accelerator build's ID, cycle counts and entry point. Model gathers the effect's IDs, names,
 * page table, parameter-object and GUI factories and this describe function, and both exported
 * entry points pass it to the shared Modulation describers.
 */
#include "Tornvel_Describe.h"

#include "Tornvel_Algorithm.h"
#include "Tornvel_Parameters.h"

#include "GUI/Modulation_GUI_Icon.h"
#include "GUI/Modulation_GUI_Juce.h"
#include "Modulation_Describe.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Tornvel
{
namespace
{
constexpr const char* cSource = "PlugIns/NonCore/Ferrow/Modulation/Source/Tornvel/Tornvel_Describe";
constexpr const char* cName = "Wendalor";
constexpr const char* cAcceleratorLibrary = "Tornvel.dll";
constexpr uint32_t cDataInPortType = 1;

/** One channel configuration's map, procedure and accelerator build. */
struct SConfiguration
{
    // Input and output channel formats, given as cMono or cStereo.
    int32_t mInput, mOutput;
    uint32_t mNativeID;
    uint32_t mConfigurationID; ///< 0: none
    QVR_NativeProcessProc mProcess;
    uint32_t mAcceleratorID;
    // Written to the map as the two accelerator cycle-count properties.
    int32_t mCycles1, mCycles2;
    const char* mEntry;
};

constexpr int32_t cMono = 1;
constexpr int32_t cStereo = 0x10002;

// One entry per compiled process shape (mono, stereo, and mono to stereo); the last entry has no
// configuration ID.
const SConfiguration cConfigurations[3] = {
    {cMono, cMono, QVR_FourCC("Wndr"), QVR_FourCC("Wnda"),
     QVR_AsNativeProcessProc<STornvelAlg_Context, &Tornvel_Process<1, 1, 16>>(), QVR_FourCC("Wndt"), 4545,
     335, "Tornvel_AlgEntryMono"},
    {cStereo, cStereo, QVR_FourCC("Wnd2"), QVR_FourCC("Wna2"),
     QVR_AsNativeProcessProc<STornvelAlg_Context, &Tornvel_Process<2, 2, 16>>(), QVR_FourCC("Wn2t"), 4550,
     355, "Tornvel_AlgEntryStereo"},
    {cMono, cStereo, QVR_FourCC("Wn12"), 0,
     QVR_AsNativeProcessProc<STornvelAlg_Context, &Tornvel_Process<1, 2, 16>>(), QVR_FourCC("Wmst"), 4425,
     340, "Tornvel_AlgEntryMono2Stereo"},
};
} // namespace

int32_t TornvelDescribeAlgComponent(QVR_IComponentDescriptor& component)
{
    // Each call's result is passed to step together with its line, and Result() returns what step
    // collected.
    Modulation::CDescriptionSteps step(cSource);
    step.FrameFields(component);
    // The sizes come from the records, so the host allocates exactly the packet and state that the
    // algorithm reads, at fields 5 and 6 of the context.
    step(component.AddDataInPort(kFieldCoefs, sizeof(STornvelCoefs), cDataInPortType), __LINE__);
    step(component.AddPrivateData(kFieldState, sizeof(STornvelState), 0), __LINE__);

    for (const SConfiguration& c : cConfigurations)
    {
        QVR_IPropertyMap* map =
            step.NewMap(component, QVR_FourCC("Wndp"), c.mInput, c.mOutput, c.mNativeID, c.mConfigurationID);
        // A missing map ends the description at once, and the remaining configurations stay
        // unregistered.
        if (map == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        uint32_t procID = 0;
        // The native and accelerator procedures are added under the same map, so both belong to
        // the same channel configuration.
        step(component.AddProcessProc_Native(c.mProcess, map, nullptr, nullptr, &procID), __LINE__);
        step(map->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(c.mAcceleratorID)),
             __LINE__);
        step(map->AddProperty(QVR_eProperty_AudioBufferLength, 4), __LINE__);
        step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount1, c.mCycles1), __LINE__);
        step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount2, c.mCycles2), __LINE__);
        step(component.AddProcessProc_TI(cAcceleratorLibrary, c.mEntry, map, nullptr, nullptr, &procID),
             __LINE__);
    }
    return step.Result();
}

namespace
{
// A fresh description is built on each call, and both entry points describe the same model.
Modulation::SModelDescription Model()
{
    using namespace Modulation;
    return {cEffectID,
            QVR_FourCC("Kzrn"),
            cName,
            {"Wendalor", "Wendal", "Wndl"},
            "Wendal_Or_PageTable.xml",
            ProcAddress(&Tornvel_Parameters::Create),
            ProcAddress(&Modulation_GUI_Juce<eModulationModelType_Tornvel>::Create),
            ProcAddress(&Modulation_GUI_Icon<eModulationModelType_Tornvel>::Create),
            &TornvelDescribeAlgComponent,
            cSource};
}
} // namespace

int32_t Tornvel_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    return Modulation::DescribeEffect(effect, Model());
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    return Modulation::DescribeModel(collection, Model());
}
} // namespace Tornvel
