#pragma once
/**
 * The steps both delay models' describers share: the properties and procedures of a component, the three
 * components of a channel configuration, the four meters, and the effect around its two configurations.
 * [main thread]
 */
#include "Ferrow_PluginConfig.h"

#include "QVRDescriptionTypes.h"

#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;

namespace Delay
{
/** Reports a failed description step as a host assertion (which does not abort); the describer carries on. */
void ReportIfFailed(int32_t err, const char* expression, int32_t line);

/** What a configuration's record carries for one component: buffer-length code, cycle counts, entry name. */
struct SComponentFigures
{
    int32_t mBufferLengthCode, mCycleCount1, mCycleCount2;
    const char* mAcceleratorEntry;
};

/** The four plug-in identifiers of one channel configuration, as four-character texts. */
struct SConfigurationIDs
{
    const char* mConfiguration;
    const char* mNative;
    const char* mAccelerator;
    const char* mSixth;
};

/**
 * A configuration's record: manufacturer 'Tlbr', the product, the configuration's identifiers, mono (1) or
 * stereo (0x10002) in and out, the accelerator library, and the first component's figures.
 */
Ferrow::Plugin_Config MakePlugInConfig(const char* product, const SConfigurationIDs& ids, bool stereo,
                                       const char* acceleratorLibrary, const SComponentFigures& first);

/** One component's fields and procedures, for a configuration's record and an accelerator entry. */
using ComponentDescriber = int32_t (*)(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&, const char*);

/**
 * After a component's fields: a property map with the identifiers, stem formats and rate mask, the native
 * procedure, then the accelerator's identifiers and cycle counts and its procedure. Failed steps are reported
 * and OR-ed into the result; -20004 when no property map can be had.
 */
int32_t AddComponentProcedures(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                               int32_t rateMask, QVR_NativeProcessProc process, const char* acceleratorEntry);

/**
 * The three components of a configuration, one per rate family, in the one component descriptor: each
 * described with its figures set into the record and added to the effect; after a failed one the later ones
 * are described but no longer added. Returns the components' results OR-ed.
 */
int32_t DescribeComponents(QVR_IEffectDescriptor& effect, QVR_IComponentDescriptor& component,
                           Ferrow::Plugin_Config& config, const SComponentFigures (&figures)[3],
                           const ComponentDescriber (&describers)[3]);

/** A create procedure as the descriptor takes it. */
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

/** The four meters, outputs before inputs per side. -20004 when no property map can be had. */
int32_t AddMeters(QVR_IEffectDescriptor& effect);

/** What names the effect. */
struct SEffectIdentity
{
    const char* mEffectID;
    const char* mNames[3]; ///< in lengths long to short
    const char* mPackageName;
    const char* mPageTable;
    uint32_t mMidiNode;
    const char* mMidiNodeName;
};
using ConfigurationDescriber = int32_t (*)(QVR_IEffectDescriptor*, Ferrow::Plugin_Config&);

/**
 * A new effect with its MIDI node, the mono and the stereo configuration, its names and page table; added to
 * the collection only when both configurations were described without error; the package name in every case.
 * Returns 0 or the failing code (-20004 without an effect descriptor).
 */
int32_t DescribeEffect(QVR_ICollection* collection, const SEffectIdentity& identity,
                       ConfigurationDescriber describe, Ferrow::Plugin_Config mono,
                       Ferrow::Plugin_Config stereo);
} // namespace Delay
