#pragma once
/**
 * How a distortion deliverable describes itself to the host: one mono configuration, three components (one
 * per rate family), two meters, two create procedures, names, page table and MIDI node. A model gives only
 * its identities and its context fields. [main thread]
 */
#include "Ferrow_PluginConfig.h"
#include "QVRDescriptionTypes.h"

#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;

namespace Distortion
{
/** The meters every distortion model registers, output first: 'mtLO', 'mtLI'. */
extern const uint32_t cMeterIDs[2];

/** The maker's prefix of every effect identifier; the model's suffix follows it. */
inline constexpr const char* cEffectIDPrefix = "com.tolbren.";

/** The host's native process procedure: the range of context-record pointers. */
using NativeProcess = QVR_NativeProcessProc;

/** One algorithm component: the figures and procedures of one rate family. */
struct SComponentIdentity
{
    int32_t mCycleCount1; ///< property 63
    int32_t mCycleCount2; ///< property 62
    NativeProcess mProcess;
};

/** Everything that tells one distortion deliverable from another. */
struct SModelIdentity
{
    uint32_t mMIDINodeID;
    const char* mMIDINodeName;
    uint32_t mProductID;             ///< property 12
    uint32_t mConfigurationPlugInID; ///< property 14
    uint32_t mNativePlugInID;        ///< property 13
    uint32_t mAcceleratorPlugInID;   ///< property 15
    uint32_t mSparePlugInID;         ///< kept in the configuration, not registered
    const char* mAcceleratorLibrary;
    const char* mAcceleratorEntryStem; ///< "48", "96" and "192" are appended per component
    SComponentIdentity mComponents[3]; ///< 44.1/48, 88.2/96, 176.4/192 kHz
    const char* mNames[3];             ///< longest first
    const char* mPageTable;
    const char* mEffectIDSuffix;
    const char* mPackageNames[2]; ///< the second may be null
    void* mCreateParameters;      ///< create procedure 0
    void* mCreateEditor;          ///< create procedure 1
    /** The model's data-in packets, fields 5 onward, in bytes; then its state; then the up/down block. */
    uint32_t mPacketBytes[4];
    int32_t mPacketCount;
    uint32_t mStateBytes;

    /** Field numbers that follow the packets. */
    int32_t StateField() const noexcept { return 5 + mPacketCount; }
    int32_t UpDownField() const noexcept { return 6 + mPacketCount; }
    int32_t MetersField() const noexcept { return 7 + mPacketCount; }
};

/** The configuration record of the model: its identities, block-length code 0, the first component's
 *  cycle counts. */
Ferrow::Plugin_Config MakePlugInConfig(const SModelIdentity& model);

/**
 * One component of block length B, oversampling factor F and sample-rate mask M: the context fields (the
 * five common ones, the model's packets, state, up/down block, meters), the properties and the native and
 * accelerator procedures. Every step's result is ORed into the answer; a failed step is reported to the
 * host and the description goes on. Returns 0 or that OR; -20004 when no property map can be made.
 */
template <int B, int F, int M>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* entryName, const SModelIdentity& model);

/**
 * The model describer: a new effect descriptor (none: -20004 at once), the MIDI node, the meters, the
 * three components (a failed one, and every one after it, is not added), the create procedures and the
 * category; names and page table in every case; the effect is added to the collection only when all went
 * well, and the package names always. Returns 0, the failing code, or AddEffect's result.
 */
int32_t DescribeModel(QVR_ICollection* collection, const SModelIdentity& model);
} // namespace Distortion
