#pragma once
/** The description steps the modulation models share. [main thread] */
#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;
class QVR_IEffectDescriptor;
class QVR_IPropertyMap;

namespace Modulation
{
/** What a modulation model registers besides its component. */
struct SModelDescription
{
    const char* mEffectID;   ///< the maker's prefix and the model's code word
    uint32_t mMIDINode;      ///< control MIDI node identifier
    const char* mName;       ///< long name: also the package name and the MIDI node's name
    const char* mNames[3];   ///< names in the lengths the host asks for, longest first
    const char* mPageTable;  ///< page-table resource
    void* mCreateParameters; ///< create procedure 0
    void* mCreateEditor;     ///< create procedure 1
    void* mCreateIcon;       ///< create procedure 2, or null
    int32_t (*mDescribeComponent)(QVR_IComponentDescriptor& component);
    const char* mSource; ///< the source name the describer's assertion reports give
};

/**
 * The effect: a new component descriptor, cleared and described, added only when that succeeded (a failure
 * is reported as "QVR_SUCCESS == err"); then the names, page table, modulation category and create
 * procedures. Returns 0, or the component's failing code: an effect whose component failed is one the host
 * could not run.
 */
int32_t DescribeEffect(QVR_IEffectDescriptor* effect, const SModelDescription& model);

/**
 * The model describer: a new effect descriptor (none: -20004), its MIDI node, DescribeEffect, the effect
 * added to the collection only when that returned 0, and the package name in every case. Returns the
 * description's code, or the result of adding the effect.
 */
int32_t DescribeModel(QVR_ICollection* collection, const SModelDescription& model);

/**
 * ORs the results of a component describer's steps and reports the accumulated error after each step, as
 * every component describer does ("QVR_SUCCESS == err"); description goes on after a failure.
 */
class CDescriptionSteps
{
  public:
    /** Reports name `source` as their source. */
    explicit CDescriptionSteps(const char* source) noexcept : mSource(source) {}

    void operator()(int32_t result, int32_t line);
    int32_t Result() const noexcept { return mError; }

    /** Fields 0 to 4 of every modulation context record: audio in and out, buffer length, the master
        bypass and Mix ports (4 bytes each, port type 1). */
    void FrameFields(QVR_IComponentDescriptor& component);
    /** A new property map of the component with the identity of one channel configuration: manufacturer
        'Tlbr', the product, property 60 = 1, the stem formats, the native plug-in and (when not 0) the
        configuration identifiers. Null when the descriptor gives no map. */
    QVR_IPropertyMap* NewMap(QVR_IComponentDescriptor& component, uint32_t productID, int32_t inputStems,
                             int32_t outputStems, uint32_t nativeID, uint32_t configurationID);

  private:
    const char* mSource;
    int32_t mError = 0;
};
/** A create procedure as the descriptor registers it. */
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}
} // namespace Modulation
