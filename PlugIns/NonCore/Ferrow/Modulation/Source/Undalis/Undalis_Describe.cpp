/*
 * Describes the photocell phaser to the host. The component gets the frame fields, the coefficient
 * data port and the state block, sized from their structs. Then, for each of the two property
 * maps, it gets three native procedures and three accelerator procedures, one per rate family,
 * with their cycle counts. A description-steps object records every call's result and returns them
 * together. One model record, holding names, page table, create procedures and the component
 * describer, serves both the effect description and the collection entry.
 */
#include "Undalis_Describe.h"

#include "Undalis_Algorithm.h"
#include "Undalis_Parameters.h"

#include "GUI/Modulation_GUI_Juce.h"
#include "Modulation_Describe.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Undalis
{
namespace
{
constexpr const char* cSource = "PlugIns/NonCore/Ferrow/Modulation/Source/Undalis/Undalis_Describe";
constexpr const char* cName = "Ostrelle";
constexpr const char* cAcceleratorLibrary = "Undalis.dll";
constexpr uint32_t cDataInPortType = 1;

struct SMap
{
    int32_t mStems;
    uint32_t mNativeID, mConfigurationID, mAcceleratorID;
    int32_t mCycles[3][2]; ///< per rate family: property 63, property 62
};
const SMap cMaps[2] = {
    {1, QVR_FourCC("Ostr"), QVR_FourCC("Osta"), QVR_FourCC("Ostt"), {{2595, 565}, {4465, 545}, {4205, 685}}},
    {0x10002,
     QVR_FourCC("Ost2"),
     QVR_FourCC("Osa2"),
     QVR_FourCC("Os2t"),
     {{2085, 440}, {5430, 630}, {4900, 555}}},
};

struct SFamily
{
    int32_t mMask, mBufferCode;
    QVR_NativeProcessProc mProcess;
    const char* mEntry;
};
// Each mask sets two adjacent bits (3, 12, 48). The entries follow the order of the 16, 32 and
// 64-sample procedures and of the mCycles rows.
const SFamily cFamilies[3] = {
    {3, 4, QVR_AsNativeProcessProc<SUndalisAlg_Context, &Undalis_Process<16>>(), "AlgEntry48"},
    {12, 5, QVR_AsNativeProcessProc<SUndalisAlg_Context, &Undalis_Process<32>>(), "AlgEntry96"},
    {48, 6, QVR_AsNativeProcessProc<SUndalisAlg_Context, &Undalis_Process<64>>(), "AlgEntry192"},
};
} // namespace

int32_t UndalisDescribeAlgComponent(QVR_IComponentDescriptor& component)
{
    Modulation::CDescriptionSteps step(cSource);
    // The frame's fields come first, then the coefficient port and the private state block.
    step.FrameFields(component);
    step(component.AddDataInPort(kFieldCoefs, sizeof(SUndalisCoefs), cDataInPortType), __LINE__);
    step(component.AddPrivateData(kFieldState, sizeof(SUndalisState), 0), __LINE__);

    for (const SMap& m : cMaps)
    {
        QVR_IPropertyMap* map =
            step.NewMap(component, QVR_FourCC("Ostp"), m.mStems, m.mStems, m.mNativeID, m.mConfigurationID);
        // A missing map ends the description at once with the null-object code, and any maps after
        // it are skipped.
        if (map == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        uint32_t procID = 0;
        for (const SFamily& f : cFamilies)
        {
            // Each native procedure is added right after its family's mask is set on the map.
            step(map->AddProperty(QVR_eProperty_SampleRateMask, f.mMask), __LINE__);
            step(component.AddProcessProc_Native(f.mProcess, map, nullptr, nullptr, &procID), __LINE__);
        }
        // The accelerator identifier is set once, after the native procedures and before the
        // accelerator ones.
        step(map->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(m.mAcceleratorID)),
             __LINE__);
        for (int32_t i = 0; i < 3; ++i)
        {
            // The index i selects both the family and its mCycles row, so both arrays must keep
            // the same family order.
            const SFamily& f = cFamilies[i];
            step(map->AddProperty(QVR_eProperty_SampleRateMask, f.mMask), __LINE__);
            step(map->AddProperty(QVR_eProperty_AudioBufferLength, f.mBufferCode), __LINE__);
            step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount1, m.mCycles[i][0]), __LINE__);
            step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount2, m.mCycles[i][1]), __LINE__);
            step(component.AddProcessProc_TI(cAcceleratorLibrary, f.mEntry, map, nullptr, nullptr, &procID),
                 __LINE__);
        }
    }
    // Returns the recorded outcome of every step.
    return step.Result();
}

namespace
{
// One record serves both entry points, so the effect description and the collection entry carry
// the same names, procedures and describer.
Modulation::SModelDescription Model()
{
    using namespace Modulation;
    // Three names, 8, 5 and 3 characters long. The GUI create procedure is chosen by the model
    // type template argument.
    return {cEffectID,
            QVR_FourCC("OSTM"),
            cName,
            {"Ostrelle", "Ostrl", "Ost"},
            "Ostr_Elle_PageTable.xml",
            ProcAddress(&Undalis_Parameters::Create),
            ProcAddress(&Modulation_GUI_Juce<eModulationModelType_Undalis>::Create),
            nullptr, // no icon
            &UndalisDescribeAlgComponent,
            cSource};
}
} // namespace

int32_t Undalis_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    return Modulation::DescribeEffect(effect, Model());
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    return Modulation::DescribeModel(collection, Model());
}
} // namespace Undalis
