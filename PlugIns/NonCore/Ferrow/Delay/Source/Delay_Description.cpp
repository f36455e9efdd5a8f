/*
 * Builds the delay models' effect descriptions. DescribeEffect creates the descriptor and has the
 * caller's describer fill the mono and then the stereo configuration, each from a record made by
 * MakePlugInConfig. A describer uses DescribeComponents to reuse one component descriptor for
 * three components, filling each through AddComponentProcedures, and AddMeters adds the meters.
 * Failed steps are reported through ReportIfFailed and their codes OR-ed together; the description
 * carries on.
 */
#include "Delay_Description.h"

#include "Ferrow_DescribeProcs.h"

#include "Delay_Parameters.h"

#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Delay
{
namespace
{
/** A four-character code from its text. */
uint32_t FourCC(const char* text)
{
    // Packs exactly the first four characters, the first into the highest byte, so the text must
    // have at least four.
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}
} // namespace

// Only a non-success code is reported, with the caller's line and expression text in the assertion
// report.
void ReportIfFailed(int32_t err, const char* expression, int32_t line)
{
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, line, expression,
                                               QVR_CHostServices::cAssertFlags);
}

Ferrow::Plugin_Config MakePlugInConfig(const char* product, const SConfigurationIDs& ids, bool stereo,
                                       const char* acceleratorLibrary, const SComponentFigures& first)
{
    const int32_t format = stereo ? 0x10002 : 1;
    // The record is filled by position, so these values must follow Plugin_Config's member order;
    // only the first component's cycle counts go in here, and DescribeComponents overwrites them
    // for each component.
    return {QVR_FourCC("Tlbr"),
            FourCC(product),
            FourCC(ids.mConfiguration),
            FourCC(ids.mNative),
            FourCC(ids.mAccelerator),
            FourCC(ids.mSixth),
            format,
            format,
            0,
            acceleratorLibrary,
            nullptr,
            nullptr,
            0,
            first.mCycleCount1,
            first.mCycleCount2};
}

int32_t AddComponentProcedures(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                               int32_t rateMask, QVR_NativeProcessProc process, const char* acceleratorEntry)
{
    return Ferrow::DescribeProcessProcs(component, config, rateMask, process, acceleratorEntry, QVR_SUCCESS);
}

int32_t DescribeComponents(QVR_IEffectDescriptor& effect, QVR_IComponentDescriptor& component,
                           Ferrow::Plugin_Config& config, const SComponentFigures (&figures)[3],
                           const ComponentDescriber (&describers)[3])
{
    int32_t err = QVR_SUCCESS;
    // The same component descriptor is cleared and refilled for each of the three components, so
    // each must be added to the effect before the next is described.
    for (int i = 0; i < 3; ++i)
    {
        component.Clear();
        config.mBufferLengthCode = figures[i].mBufferLengthCode;
        config.mCycleCount1 = figures[i].mCycleCount1;
        config.mCycleCount2 = figures[i].mCycleCount2;
        int32_t result = describers[i](component, config, figures[i].mAcceleratorEntry);
        // After a failed component the later ones are still described but no longer added.
        if (result == QVR_SUCCESS && err == QVR_SUCCESS)
            result = effect.AddComponent(&component);
        if (result != QVR_SUCCESS || err != QVR_SUCCESS)
        {
            ReportIfFailed(QVR_ERROR_INVALID_INTERNAL_DATA, "QVR_SUCCESS == err", __LINE__);
            // Codes are OR-ed, so two different failures give a bitwise mix of both codes, not
            // either one alone.
            err |= result;
        }
    }
    return err;
}

int32_t AddMeters(QVR_IEffectDescriptor& effect)
{
    struct SMeter
    {
        const char* mName;
        int32_t mType; // 0 input, 1 output
    };
    // Meter i is paired by position with cMeterIDs[i], so the two must stay in the same order.
    static constexpr SMeter cMeters[4] = {
        {"Output Left", 1}, {"Input Left", 0}, {"Output Right", 1}, {"Input Right", 0}};
    for (int i = 0; i < 4; ++i)
    {
        QVR_IPropertyMap* meter = effect.NewPropertyMap();
        // If no property map can be had, the meters already added stay and the rest are skipped.
        if (meter == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        meter->AddProperty(QVR_eProperty_MeterType, cMeters[i].mType);
        meter->AddProperty(QVR_eProperty_MeterOrientation, 0);
        effect.AddMeterDescription(cMeterIDs[i], cMeters[i].mName, meter);
    }
    return QVR_SUCCESS;
}

int32_t DescribeEffect(QVR_ICollection* collection, const SEffectIdentity& identity,
                       ConfigurationDescriber describe, Ferrow::Plugin_Config mono,
                       Ferrow::Plugin_Config stereo)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    effect->AddControlMIDINode(identity.mMidiNode, 0, identity.mMidiNodeName, 1);
    // Both configurations are described even when the mono one fails.
    const int32_t monoResult = describe(effect, mono);
    const int32_t stereoResult = describe(effect, stereo);
    for (const char* name : identity.mNames)
        effect->AddName(name);
    effect->AddResourceInfo(QVR_eResourceType_PageTable, identity.mPageTable);

    const int32_t result = (monoResult == QVR_SUCCESS && stereoResult == QVR_SUCCESS)
                               ? collection->AddEffect(identity.mEffectID, effect)
                               : (monoResult | stereoResult);
    // The package name is added whether or not the effect was.
    collection->AddPackageName(identity.mPackageName);
    return result;
}
} // namespace Delay
