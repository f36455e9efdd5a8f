/*
 * A fake description collection that records what a describer registers, without keeping any real
 * host state. The collection makes effect descriptors, and each effect makes component descriptors
 * and property maps. Each object made is held in a unique_ptr vector of the object that made it,
 * so the pointers handed out stay valid until the collection is destroyed. One Failures value,
 * held by the collection, is shared by reference with every effect and component made from it.
 * AddComponent takes a snapshot of a component's fields and procedures at that moment.
 */
#pragma once
// An in-memory description collection for describer tests: it records what a describer registers and can be
// told to fail one operation (no effect descriptor, no component descriptor, failing AddAudioIn calls).
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DescriptionTest
{
// Tests set these before the describer runs; the AddAudioIn counters are used up across every
// component, not per component.
struct Failures
{
    bool noDescriptor = false;
    bool noComponentDescriptor = false;
    // With 2 here and 1 below, AddAudioIn calls 1 and 2 succeed, call 3 fails, and calls from 4 on
    // succeed again.
    int audioInSuccessesFirst = 0; ///< this many AddAudioIn calls succeed before the failures below
    int audioInFailuresLeft = 0;   ///< then this many AddAudioIn calls fail with -20018
};

class FakeMap final : public QVR_IPropertyMap
{
  public:
    // A missing property returns false and leaves *value untouched.
    bool GetProperty(QVR_EProperty property, int32_t* value) const override
    {
        const auto it = mValues.find(property);
        if (it == mValues.end())
            return false;
        *value = it->second;
        return true;
    }
    // Pointer and ID-array properties are accepted but never stored, so reading them back always
    // fails.
    bool GetPointerProperty(QVR_EProperty, const void**) const override { return false; }
    int32_t AddProperty(QVR_EProperty property, int32_t value) override
    {
        mValues[property] = value;
        return QVR_SUCCESS;
    }
    int32_t AddPointerProperty(QVR_EProperty, const void*) override { return QVR_SUCCESS; }
    int32_t AddPointerProperty(QVR_EProperty, const char*) override { return QVR_SUCCESS; }
    int32_t RemoveProperty(QVR_EProperty property) override
    {
        mValues.erase(property);
        return QVR_SUCCESS;
    }
    int32_t AddPropertyWithIDArray(QVR_EProperty, const QVR_SPlugInIdentifierTriad*, uint32_t) override
    {
        return QVR_SUCCESS;
    }
    bool GetPropertyWithIDArray(QVR_EProperty, const QVR_SPlugInIdentifierTriad**, uint32_t*) const override
    {
        return false;
    }
    IYCBUnknown* GetIUnknown() const override { return nullptr; }

    // Keyed by int32_t, so QVR_EProperty keys convert on insert; Proc copies this map whole when a
    // procedure is added.
    std::map<int32_t, int32_t> mValues;
};

/** What a component held when it was added: its field count and the properties of each procedure. */
struct AddedComponent
{
    // Counts only successful field calls; an AddAudioIn that fails adds nothing.
    int32_t fields = 0;
    std::vector<std::map<int32_t, int32_t>> procs;
};

class FakeComponent final : public QVR_IComponentDescriptor
{
  public:
    explicit FakeComponent(Failures& failures) : mFailures(failures) {}

    // Resets only the snapshot; maps made before stay owned and valid.
    int32_t Clear() override
    {
        mCurrent = {};
        return QVR_SUCCESS;
    }
    // The successes-first budget is spent before any failure is given, and both counters are
    // shared through mFailures.
    int32_t AddAudioIn(int32_t) override
    {
        if (mFailures.audioInSuccessesFirst > 0)
            --mFailures.audioInSuccessesFirst;
        else if (mFailures.audioInFailuresLeft > 0)
        {
            --mFailures.audioInFailuresLeft;
            return QVR_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS;
        }
        return Field();
    }
    int32_t AddAudioOut(int32_t) override { return Field(); }
    int32_t AddAudioBufferLength(int32_t) override { return Field(); }
    int32_t AddSampleRate(int32_t) override { return Field(); }
    int32_t AddClock(int32_t) override { return Field(); }
    int32_t AddSideChainIn(int32_t) override { return Field(); }
    int32_t AddDataInPort(int32_t, uint32_t, QVR_EDataInPortType) override { return Field(); }
    int32_t AddAuxOutputStem(int32_t, int32_t, const char*) override { return Field(); }
    int32_t AddPrivateData(int32_t, int32_t, uint32_t) override { return Field(); }
    int32_t AddTemporaryData(int32_t, uint32_t) override { return Field(); }
    int32_t AddDmaInstance(int32_t, QVR_IDma::EMode) override { return Field(); }
    int32_t AddMeters(int32_t, const uint32_t*, uint32_t) override { return Field(); }
    int32_t AddMIDINode(int32_t, QVR_EMIDINodeType, const char*, uint32_t) override { return Field(); }
    int32_t AddReservedField(int32_t, uint32_t) override { return Field(); }
    // The map is owned by this component and lives as long as it does.
    QVR_IPropertyMap* NewPropertyMap() override
    {
        mMaps.push_back(std::make_unique<FakeMap>());
        return mMaps.back().get();
    }
    // Returns a fresh empty map; nothing is copied from the argument.
    QVR_IPropertyMap* DuplicatePropertyMap(QVR_IPropertyMap*) override { return NewPropertyMap(); }
    int32_t AddProcessProc_Native(QVR_NativeProcessProc, QVR_IPropertyMap* properties, QVR_NativeInitProc,
                                  QVR_NativeBackgroundProc, uint32_t* id) override
    {
        return Proc(properties, id);
    }
    int32_t AddProcessProc_TI(const char*, const char*, QVR_IPropertyMap* properties, const char*,
                              const char*, uint32_t* id) override
    {
        return Proc(properties, id);
    }
    // Only the first slot of ids is written, as for a single procedure.
    int32_t AddProcessProc(QVR_IPropertyMap* properties, uint32_t* ids, int32_t) override
    {
        return Proc(properties, ids);
    }

    const AddedComponent& Current() const { return mCurrent; }

  private:
    int32_t Field()
    {
        ++mCurrent.fields;
        return QVR_SUCCESS;
    }
    int32_t Proc(QVR_IPropertyMap* properties, uint32_t* id)
    {
        // Assumes the map came from a FakeMap made here, and copies its values now, so later
        // changes to that map are not seen; ids count from 1, so the first procedure gets 1.
        mCurrent.procs.push_back(static_cast<FakeMap*>(properties)->mValues);
        if (id != nullptr)
            *id = static_cast<uint32_t>(mCurrent.procs.size());
        return QVR_SUCCESS;
    }

    Failures& mFailures;
    AddedComponent mCurrent;
    std::vector<std::unique_ptr<FakeMap>> mMaps;
};

class FakeEffect final : public QVR_IEffectDescriptor
{
  public:
    explicit FakeEffect(Failures& failures) : mFailures(failures) {}

    // With the failure flag set it returns null and makes nothing, so Effect-side records stay
    // empty for components.
    QVR_IComponentDescriptor* NewComponentDescriptor() override
    {
        if (mFailures.noComponentDescriptor)
            return nullptr;
        mComponents.push_back(std::make_unique<FakeComponent>(mFailures));
        return mComponents.back().get();
    }
    int32_t AddComponent(QVR_IComponentDescriptor* component) override
    {
        // Stores a copy, so adding the same component twice, or after more field calls, gives
        // separate entries.
        added.push_back(static_cast<FakeComponent*>(component)->Current());
        return QVR_SUCCESS;
    }
    int32_t AddName(const char* name) override
    {
        names.emplace_back(name);
        return QVR_SUCCESS;
    }
    int32_t AddCategory(uint32_t category) override
    {
        categories.push_back(category);
        return QVR_SUCCESS;
    }
    int32_t AddCategoryBypassParameter(uint32_t, const char*) override { return QVR_SUCCESS; }
    // A second procedure with the same id overwrites the first.
    int32_t AddProcPtr(void* procedure, QVR_CProcPtrID id) override
    {
        procedures[id] = procedure;
        return QVR_SUCCESS;
    }
    QVR_IPropertyMap* NewPropertyMap() override
    {
        mMaps.push_back(std::make_unique<FakeMap>());
        return mMaps.back().get();
    }
    int32_t SetProperties(QVR_IPropertyMap*) override { return QVR_SUCCESS; }
    int32_t AddResourceInfo(QVR_EResourceType, const char* name) override
    {
        resources.emplace_back(name);
        return QVR_SUCCESS;
    }
    int32_t AddMeterDescription(uint32_t id, const char*, QVR_IPropertyMap*) override
    {
        meters.push_back(id);
        return QVR_SUCCESS;
    }
    int32_t AddControlMIDINode(uint32_t, QVR_EMIDINodeType, const char*, uint32_t) override
    {
        return QVR_SUCCESS;
    }

    std::vector<AddedComponent> added;
    std::vector<std::string> names, resources;
    std::vector<uint32_t> categories, meters;
    std::map<int32_t, void*> procedures;

  private:
    Failures& mFailures;
    std::vector<std::unique_ptr<FakeComponent>> mComponents;
    std::vector<std::unique_ptr<FakeMap>> mMaps;
};

class FakeCollection final : public QVR_ICollection
{
  public:
    // With noDescriptor set it returns null and no effect is made, so Effect() stays null.
    QVR_IEffectDescriptor* NewDescriptor() override
    {
        if (failures.noDescriptor)
            return nullptr;
        mEffects.push_back(std::make_unique<FakeEffect>(failures));
        return mEffects.back().get();
    }
    int32_t AddEffect(const char* id, QVR_IEffectDescriptor*) override
    {
        effects.emplace_back(id);
        return QVR_SUCCESS;
    }
    int32_t SetManufacturerName(const char* name) override
    {
        manufacturer = name;
        return QVR_SUCCESS;
    }
    int32_t AddPackageName(const char* name) override
    {
        packages.emplace_back(name);
        return QVR_SUCCESS;
    }
    int32_t SetPackageVersion(uint32_t v) override
    {
        version = v;
        return QVR_SUCCESS;
    }
    // Unlike the effect and component, the collection hands out no property map.
    QVR_IPropertyMap* NewPropertyMap() override { return nullptr; }
    int32_t SetProperties(QVR_IPropertyMap*) override { return QVR_SUCCESS; }
    QVR_IDescriptionHost* DescriptionHost() override { return nullptr; }
    const QVR_IDescriptionHost* DescriptionHost() const override { return nullptr; }
    IYCBDefinition* HostDefinition() override { return nullptr; }

    /** The one effect descriptor made, or null. */
    FakeEffect* Effect() { return mEffects.empty() ? nullptr : mEffects.front().get(); }

    // Effects and components keep a reference to this; mEffects is declared after it and so is
    // destroyed first, while those references still point at a live object.
    Failures failures;
    std::string manufacturer;
    uint32_t version = 0;
    std::vector<std::string> packages, effects;

  private:
    std::vector<std::unique_ptr<FakeEffect>> mEffects;
};
} // namespace DescriptionTest
