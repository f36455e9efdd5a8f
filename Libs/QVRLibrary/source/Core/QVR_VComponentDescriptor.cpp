/*
 * Wraps the host's component descriptor, which is reached through up to three interface versions
 * queried from the first. Most calls go straight to version 1. AddTemporaryData needs version 2.
 * AddProcessProc hands the whole map to version 3 when the host has it. Otherwise it reads the map
 * itself and registers a native procedure, an accelerator procedure, or both through version 1.
 * Property maps made here are owned by this descriptor until it is destroyed.
 */
#include "QVR_VComponentDescriptor.h"

#include "QVR_CHostServices.h"
#include "QVR_CreateHostComponent.h"
#include "QVR_Results.h"
#include "QVR_VPropertyMap.h"
#include "YCBIdentifiers.h"

namespace
{
// DuplicatePropertyMap probes every number from 10 to 404 inclusive, 395 properties, whether or
// not each is defined.
constexpr int32_t cFirstDuplicatedProperty = 10;
constexpr int32_t cLastDuplicatedProperty = 404;

// Pointer properties store procedures as const void*; these helpers turn them back into the
// procedure types that version 1 registration takes.
QVR_NativeProcessProc AsProcessProc(const void* p)
{
    return reinterpret_cast<QVR_NativeProcessProc>(const_cast<void*>(p));
}
QVR_NativeInitProc AsInitProc(const void* p)
{
    return reinterpret_cast<QVR_NativeInitProc>(const_cast<void*>(p));
}
QVR_NativeBackgroundProc AsBackgroundProc(const void* p)
{
    return reinterpret_cast<QVR_NativeBackgroundProc>(const_cast<void*>(p));
}

/** Reads a pointer property, null when the map does not hold it. */
const void* PointerOrNull(const QVR_IPropertyMap* map, QVR_EProperty property)
{
    const void* value = nullptr;
    return map->GetPointerProperty(property, &value) ? value : nullptr;
}

/** Reads a pointer property that a registration needs, tracing its absence. */
const void* RequiredPointer(const QVR_IPropertyMap* map, QVR_EProperty property, const char* propertyName)
{
    const void* value = nullptr;
    if (!map->GetPointerProperty(property, &value))
    {
        // The trace names ManuallyAddProcessProcs because that method is the only caller in this
        // file.
        QVR_CHostServices::Trace(
            QVR_CHostServices::cTracePriorityError,
            "QVR_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for %s", propertyName);
        return nullptr;
    }
    return value;
}
} // namespace

// Version 2 and version 3 are queried from version 1, so without version 1 both stay empty too.
QVR_VComponentDescriptor::QVR_VComponentDescriptor(IYCBUnknown* host) : mHost(host)
{
    QVR_CreateHostComponent(host, QVRCompID_QVRComponentDescriptor, IID_IQVRComponentDescriptorV1,
                            mDescriptorV1);
    if (mDescriptorV1)
    {
        mDescriptorV2.QueryFrom(mDescriptorV1.Get(), IID_IQVRComponentDescriptorV2);
        mDescriptorV3.QueryFrom(mDescriptorV1.Get(), IID_IQVRComponentDescriptorV3);
    }
}

// The maps go first, then the newest interface down to version 1, and the host last.
QVR_VComponentDescriptor::~QVR_VComponentDescriptor()
{
    mPropertyMaps.clear();
    mDescriptorV3.Clear();
    mDescriptorV2.Clear();
    mDescriptorV1.Clear();
    mHost.Clear();
}

// Each wrapped method returns QVR_ERROR_NULL_OBJECT when there is no version 1 interface.
// Otherwise it passes the host's result back unchanged.
#define QVR_CALL_V1(call)                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (!mDescriptorV1)                                                                                  \
            return QVR_ERROR_NULL_OBJECT;                                                                    \
        return mDescriptorV1.Get()->call;                                                                    \
    } while (0)

int32_t QVR_VComponentDescriptor::Clear()
{
    QVR_CALL_V1(Clear());
}
int32_t QVR_VComponentDescriptor::AddAudioIn(int32_t field)
{
    QVR_CALL_V1(AddAudioIn(field));
}
int32_t QVR_VComponentDescriptor::AddAudioOut(int32_t field)
{
    QVR_CALL_V1(AddAudioOut(field));
}
int32_t QVR_VComponentDescriptor::AddAudioBufferLength(int32_t field)
{
    QVR_CALL_V1(AddAudioBufferLength(field));
}
int32_t QVR_VComponentDescriptor::AddSampleRate(int32_t field)
{
    QVR_CALL_V1(AddSampleRate(field));
}
int32_t QVR_VComponentDescriptor::AddClock(int32_t field)
{
    QVR_CALL_V1(AddClock(field));
}
int32_t QVR_VComponentDescriptor::AddSideChainIn(int32_t field)
{
    QVR_CALL_V1(AddSideChainIn(field));
}
int32_t QVR_VComponentDescriptor::AddDataInPort(int32_t field, uint32_t packetSize, QVR_EDataInPortType type)
{
    QVR_CALL_V1(AddDataInPort(field, packetSize, type));
}
int32_t QVR_VComponentDescriptor::AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name)
{
    QVR_CALL_V1(AddAuxOutputStem(field, stemFormat, name));
}
int32_t QVR_VComponentDescriptor::AddPrivateData(int32_t field, int32_t size, uint32_t options)
{
    QVR_CALL_V1(AddPrivateData(field, size, options));
}
int32_t QVR_VComponentDescriptor::AddDmaInstance(int32_t field, QVR_IDma::EMode mode)
{
    QVR_CALL_V1(AddDmaInstance(field, mode));
}
int32_t QVR_VComponentDescriptor::AddMeters(int32_t field, const uint32_t* meterIDs, uint32_t count)
{
    QVR_CALL_V1(AddMeters(field, meterIDs, count));
}
int32_t QVR_VComponentDescriptor::AddMIDINode(int32_t field, QVR_EMIDINodeType type, const char* name,
                                              uint32_t channelMask)
{
    QVR_CALL_V1(AddMIDINode(field, type, name, channelMask));
}
int32_t QVR_VComponentDescriptor::AddReservedField(int32_t field, uint32_t value)
{
    QVR_CALL_V1(AddReservedField(field, value));
}
// The frame map is converted to the host map it stands for before the host sees it.
int32_t QVR_VComponentDescriptor::AddProcessProc_Native(QVR_NativeProcessProc process,
                                                        QVR_IPropertyMap* properties, QVR_NativeInitProc init,
                                                        QVR_NativeBackgroundProc background,
                                                        uint32_t* outProcID)
{
    QVR_CALL_V1(
        AddProcessProc_Native(process, QVR_VPropertyMap::HostMapOf(properties), init, background, outProcID));
}
int32_t QVR_VComponentDescriptor::AddProcessProc_TI(const char* library, const char* entry,
                                                    QVR_IPropertyMap* properties, const char* initEntry,
                                                    const char* backgroundEntry, uint32_t* outProcID)
{
    QVR_CALL_V1(AddProcessProc_TI(library, entry, QVR_VPropertyMap::HostMapOf(properties), initEntry,
                                  backgroundEntry, outProcID));
}
#undef QVR_CALL_V1

// A missing version 2, including the case with no version 1 at all, gives QVR_ERROR_UNIMPLEMENTED
// rather than QVR_ERROR_NULL_OBJECT.
int32_t QVR_VComponentDescriptor::AddTemporaryData(int32_t field, uint32_t size)
{
    if (!mDescriptorV2)
        return QVR_ERROR_UNIMPLEMENTED;
    return mDescriptorV2.Get()->AddTemporaryData(field, size);
}

// Unlike the collection's NewPropertyMap, a failed creation is not filed here, and the null is
// returned to the caller.
QVR_IPropertyMap* QVR_VComponentDescriptor::NewPropertyMap()
{
    QVR_VPropertyMap* map = QVR_VPropertyMap::Create(mHost.Get());
    if (map)
        mPropertyMaps.emplace_back(map);
    return map;
}

// A null source gives an empty new map. A failed creation gives null. A property held as an
// integer is copied as an integer and never also as a pointer.
QVR_IPropertyMap* QVR_VComponentDescriptor::DuplicatePropertyMap(QVR_IPropertyMap* source)
{
    QVR_IPropertyMap* copy = NewPropertyMap();
    if (!copy || !source)
        return copy;
    for (int32_t number = cFirstDuplicatedProperty; number <= cLastDuplicatedProperty; ++number)
    {
        const auto property = static_cast<QVR_EProperty>(number);
        int32_t value = 0;
        const void* pointer = nullptr;
        if (source->GetProperty(property, &value))
            copy->AddProperty(property, value);
        else if (source->GetPointerProperty(property, &pointer))
            copy->AddPointerProperty(property, pointer);
    }
    return copy;
}

int32_t QVR_VComponentDescriptor::AddProcessProc(QVR_IPropertyMap* properties, uint32_t* outProcIDs,
                                                 int32_t outCapacity)
{
    // A host with version 3 registers every procedure from the map itself, so the manual path
    // below runs only without it.
    if (mDescriptorV3)
        return mDescriptorV3.Get()->AddProcessProc(QVR_VPropertyMap::HostMapOf(properties), outProcIDs,
                                                   outCapacity);
    return ManuallyAddProcessProcs(properties, outProcIDs, outCapacity);
}

int32_t QVR_VComponentDescriptor::ManuallyAddProcessProcs(QVR_IPropertyMap* properties, uint32_t* outProcIDs,
                                                          int32_t outCapacity)
{
    // Both checks come before anything is registered, so a null map or a missing version 1 leaves
    // the host untouched.
    if (!properties || !mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;

    int32_t unused = 0;
    // Only the presence of these identifiers matters; their values are read into unused and
    // ignored. Either identifier selects the native branch.
    const bool hasNative = properties->GetProperty(QVR_eProperty_NativePlugInID, &unused) ||
                           properties->GetProperty(QVR_eProperty_ConfigurationPlugInID, &unused);
    const bool hasAccelerator = properties->GetProperty(QVR_eProperty_AcceleratorPlugInID, &unused);
    std::vector<uint32_t> procIDs;

    if (hasNative)
    {
        // A missing process procedure is traced and passed on as null, and the host call's result
        // decides what follows.
        const void* process =
            RequiredPointer(properties, QVR_eProperty_NativeProcessProc, "QVR_eProperty_NativeProcessProc");
        const void* init = PointerOrNull(properties, QVR_eProperty_NativeInitProc);
        const void* background = PointerOrNull(properties, QVR_eProperty_NativeBackgroundProc);

        // The native procedure runs with whatever block the host gives it: register it without the
        // accelerator's buffer length.
        QVR_IPropertyMap* nativeMap = properties;
        int32_t bufferLength = 0;
        // The copy's map is used only if it has a host map behind it and holds the buffer length.
        // Otherwise the native procedure is registered with the original map, buffer length
        // included.
        if (properties->GetProperty(QVR_eProperty_AudioBufferLength, &bufferLength))
        {
            QVR_IPropertyMap* copy = DuplicatePropertyMap(properties);
            if (copy && copy->GetIUnknown())
            {
                // The copy holds only properties 10..404, so this re-read confirms the buffer
                // length was carried over. If it was not, the assertion reports it and nativeMap
                // stays the original.
                const int32_t gotPropertySuccess =
                    copy->GetProperty(QVR_eProperty_AudioBufferLength, &bufferLength);
                QVR_ASSERT(0 != gotPropertySuccess);
                if (gotPropertySuccess)
                {
                    const int32_t removeNativeAudioBufferLengthResult =
                        copy->RemoveProperty(QVR_eProperty_AudioBufferLength);
                    QVR_ASSERT(QVR_SUCCESS == removeNativeAudioBufferLengthResult);
                    nativeMap = copy;
                }
            }
        }

        uint32_t procID = 0;
        // The native procedure is registered first, so its identifier comes before the
        // accelerator's in the output.
        const int32_t result = AddProcessProc_Native(AsProcessProc(process), nativeMap, AsInitProc(init),
                                                     AsBackgroundProc(background), &procID);
        // On failure nothing is written to outProcIDs. A failure in the accelerator branch comes
        // after the native procedure is already registered with the host.
        if (result != QVR_SUCCESS)
            return result;
        procIDs.push_back(procID);
    }

    // The accelerator procedure gets the original map, with the buffer length left in.
    if (hasAccelerator)
    {
        const auto* library = static_cast<const char*>(
            RequiredPointer(properties, QVR_eProperty_TIDLLFileName, "QVR_eProperty_TIDLLFileName"));
        const auto* entry = static_cast<const char*>(
            RequiredPointer(properties, QVR_eProperty_TIProcessProc, "QVR_eProperty_TIProcessProc"));
        const auto* initEntry = static_cast<const char*>(PointerOrNull(properties, QVR_eProperty_TIInitProc));
        const auto* backgroundEntry =
            static_cast<const char*>(PointerOrNull(properties, QVR_eProperty_TIBackgroundProc));
        uint32_t procID = 0;
        const int32_t result =
            AddProcessProc_TI(library, entry, properties, initEntry, backgroundEntry, &procID);
        if (result != QVR_SUCCESS)
            return result;
        procIDs.push_back(procID);
    }

    // Without an output buffer the procedures stay registered and their identifiers are dropped.
    if (!outProcIDs)
        return QVR_SUCCESS;
    // The identifiers are followed by a 0 terminator, which needs a slot of its own.
    if (static_cast<int64_t>(procIDs.size()) >= outCapacity)
        return QVR_ERROR_ARGUMENT_BUFFER_OVERFLOW;
    // Worked example: both branches give 2 identifiers, which need outCapacity of at least 3. A
    // capacity of 2 fails the check above with nothing written. The comparison is done in int64_t,
    // so a negative capacity also fails, and so does a capacity of 0 even when no procedure was
    // added.
    for (size_t i = 0; i < procIDs.size(); ++i)
        outProcIDs[i] = procIDs[i];
    // The terminator goes right after the last identifier. With no procedures added and a capacity
    // of 1, only this 0 is written.
    outProcIDs[procIDs.size()] = 0;
    return QVR_SUCCESS;
}

// Lists the seven pointer properties that the manual path reads. The set is built once, on the
// first call, and the same object is returned every time.
const std::set<QVR_EProperty>& QVR_VComponentDescriptor::PointerPropertiesUsedByAddProcessProc()
{
    static const std::set<QVR_EProperty> properties{
        QVR_eProperty_NativeProcessProc, QVR_eProperty_NativeInitProc, QVR_eProperty_NativeBackgroundProc,
        QVR_eProperty_TIDLLFileName,     QVR_eProperty_TIProcessProc,  QVR_eProperty_TIInitProc,
        QVR_eProperty_TIBackgroundProc};
    return properties;
}
