/*
 * Test doubles for the runtime tests: a view container that answers interface queries and records
 * which call came last, a parameter owner that answers only parameter lookups from a name map, and
 * host services that capture assertion reports as strings. RecordingHostServices installs itself
 * as the process's host object when it is built and uninstalls itself when it is destroyed, so it
 * must be alive while the code whose reports a test checks is running. FakeViewContainer keeps a
 * reference counter, so a test can check that a wrapper gives back every reference it took.
 */
#pragma once
/** Small stand-ins for the Runtime tests: a view container, a parameter owner for single-value packets,
    and host services that record assertion reports. */
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "IQVRViewContainer.h"
#include "QVR_CHostServices.h"
#include "QVR_IParameter.h"
#include "QVR_IYCBEffectParameters.h"
#include "QVR_IYCBHostServices.h"
#include "QVR_Results.h"
#include "YCBComponentFactory.h"
#include "YCBIdentifiers.h"

namespace RuntimeTest
{

/** A view container answering version 1, and version 2 unless told not to; records the last call. */
class FakeViewContainer final : public IQVRViewContainerV2
{
  public:
    // By default, queries for both version 1 and version 2 succeed; passing false makes only
    // version 1 answer, so tests can check how the wrappers fall back.
    explicit FakeViewContainer(bool answersVersion2 = true) : mAnswersVersion2(answersVersion2) {}
    ~FakeViewContainer() = default;

    // Clears the output first, so a failed query leaves it null. Each successful query counts as a
    // reference, which the caller must later give back with Release.
    int32_t QueryInterface(const _ycbUID& iid, void** out) override
    {
        *out = nullptr;
        if (iid == IID_IQVRViewContainerV1 || (mAnswersVersion2 && iid == IID_IQVRViewContainerV2))
        {
            *out = this;
            ++mCount;
            return 0;
        }
        return YCB_E_NOINTERFACE;
    }
    // AddRef and Release only move the counter and free nothing, so mCount returns to 0 once every
    // reference taken has been released.
    uint32_t AddRef() override { return ++mCount; }
    uint32_t Release() override { return --mCount; }

    // Answers type 1, which a test can tell apart from the 0 the wrapper gives when there is no
    // container.
    int32_t GetType() override { return Note("GetType", 1); }
    // Returns the container itself, so a test can compare it with the pointer the wrapper passes
    // through.
    void* GetPtr() override
    {
        mLast = "GetPtr";
        return this;
    }
    // Writes 5 before answering, so a test can see that the host, not the wrapper, filled the
    // output.
    int32_t GetModifiers(uint32_t* modifiers) override
    {
        *modifiers = 5;
        return Note("GetModifiers", mAnswer);
    }
    int32_t SetViewSize(QVR_Point&) override { return Note("SetViewSize", mAnswer); }
    int32_t HandleParameterMouseDown(const char*, uint32_t) override { return Note("MouseDown", mAnswer); }
    int32_t HandleParameterMouseDrag(const char*, uint32_t) override { return Note("MouseDrag", mAnswer); }
    int32_t HandleParameterMouseUp(const char*, uint32_t) override { return Note("MouseUp", mAnswer); }
    int32_t HandleMultipleParametersMouseDown(const char* const*, uint32_t, uint32_t) override
    {
        return Note("MultipleMouseDown", mAnswer);
    }
    int32_t HandleMultipleParametersMouseDrag(const char* const*, uint32_t, uint32_t) override
    {
        return Note("MultipleMouseDrag", mAnswer);
    }
    int32_t HandleMultipleParametersMouseUp(const char* const*, uint32_t, uint32_t) override
    {
        return Note("MultipleMouseUp", mAnswer);
    }

    // References taken through QueryInterface and AddRef, minus those given back through Release.
    uint32_t mCount = 0;
    // The answer every forwarding method returns; tests compare the wrapper's result with it.
    int32_t mAnswer = 7;
    // The name of the latest host call; a value that stays the same shows that a refused call
    // never reached the container.
    std::string mLast;

  private:
    // Records the call's name and returns the given answer, so each override fits on one line.
    int32_t Note(const char* call, int32_t answer)
    {
        mLast = call;
        return answer;
    }
    bool mAnswersVersion2;
};

/** The parameter object as the dispatcher sees it: only GetParameter answers. */
class FakeParameterOwner final : public QVR_IYCBEffectParameters_V1
{
  public:
    ~FakeParameterOwner() = default;
    // Keyed by the parameter's identifier, so adding a second parameter with the same identifier
    // replaces the first; the owner does not own the pointers.
    void Add(QVR_IParameter* parameter) { mParameters[parameter->Identifier()] = parameter; }

    // A miss stores null and returns the invalid-ID error. id must not be null, because it becomes
    // a std::string for the map lookup.
    int32_t GetParameter(const char* id, QVR_IParameter** parameter) override
    {
        const auto found = mParameters.find(id);
        *parameter = found != mParameters.end() ? found->second : nullptr;
        return *parameter != nullptr ? 0 : QVR_ERROR_INVALID_PARAMETER_ID;
    }

    // Nothing else is asked of the owner.
    int32_t QueryInterface(const _ycbUID&, void**) override { return YCB_E_NOINTERFACE; }
    // Fixed counts: the owner lives on the test's stack and is never freed through Release.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    int32_t Initialize(IYCBUnknown*) override { return No(); }
    int32_t Uninitialize() override { return No(); }
    int32_t NotificationReceived(uint32_t, const void*, uint32_t) override { return No(); }
    int32_t GetNumberOfParameters(int32_t*) override { return No(); }
    int32_t GetMasterBypassParameter(QVR_IString*) override { return No(); }
    int32_t GetParameterIsAutomatable(const char*, uint8_t*) override { return No(); }
    int32_t GetParameterNumberOfSteps(const char*, int32_t*) override { return No(); }
    int32_t GetParameterName(const char*, QVR_IString*) override { return No(); }
    int32_t GetParameterNameOfLength(const char*, QVR_IString*, int32_t) override { return No(); }
    int32_t GetParameterDefaultNormalizedValue(const char*, double*) override { return No(); }
    int32_t SetParameterDefaultNormalizedValue(const char*, double) override { return No(); }
    int32_t GetParameterType(const char*, QVR_EParameterType*) override { return No(); }
    int32_t GetParameterOrientation(const char*, int32_t*) override { return No(); }
    int32_t GetParameterIndex(const char*, int32_t*) override { return No(); }
    int32_t GetParameterIDFromIndex(int32_t, QVR_IString*) override { return No(); }
    int32_t GetParameterValueInfo(const char*, int32_t, int32_t*) override { return No(); }
    int32_t GetParameterValueFromString(const char*, double*, const QVR_IString&) override { return No(); }
    int32_t GetParameterStringFromValue(const char*, double, QVR_IString*, int32_t) override { return No(); }
    int32_t GetParameterValueString(const char*, QVR_IString*, int32_t) override { return No(); }
    int32_t GetParameterNormalizedValue(const char*, double*) override { return No(); }
    int32_t SetParameterNormalizedValue(const char*, double) override { return No(); }
    int32_t SetParameterNormalizedRelative(const char*, double) override { return No(); }
    int32_t TouchParameter(const char*) override { return No(); }
    int32_t ReleaseParameter(const char*) override { return No(); }
    int32_t UpdateParameterTouch(const char*, uint8_t) override { return No(); }
    int32_t UpdateParameterNormalizedValue(const char*, double, QVR_EUpdateSource) override { return No(); }
    int32_t UpdateParameterNormalizedRelative(const char*, double) override { return No(); }
    int32_t GenerateCoefficients() override { return No(); }
    int32_t ResetFieldData(int32_t, void*, uint32_t) const override { return No(); }
    int32_t GetNumberOfChunks(int32_t*) override { return No(); }
    int32_t GetChunkIDFromIndex(int32_t, uint32_t*) override { return No(); }
    int32_t GetChunkSize(uint32_t, uint32_t*) override { return No(); }
    int32_t GetChunk(uint32_t, QVR_SPlugInChunk*) override { return No(); }
    int32_t SetChunk(uint32_t, const QVR_SPlugInChunk*) override { return No(); }
    int32_t CompareActiveChunk(const QVR_SPlugInChunk*, uint8_t*) const override { return No(); }
    int32_t GetNumberOfChanges(int32_t*) override { return No(); }
    int32_t TimerWakeup() override { return No(); }
    int32_t GetCurveData(uint32_t, const float*, uint32_t, float*) const override { return No(); }
    int32_t GetCustomData(uint32_t, uint32_t, void*, uint32_t*) const override { return No(); }
    int32_t SetCustomData(uint32_t, uint32_t, const void*) override { return No(); }
    int32_t DoMIDITransfers() override { return No(); }

  private:
    // The answer for every operation except GetParameter.
    static int32_t No() { return QVR_ERROR_UNIMPLEMENTED; }
    std::map<std::string, QVR_IParameter*> mParameters;
};

/**
 * A host object whose component factory makes host services that record assertion reports. While it
 * lives it is the process's host services (QVR_CHostServices).
 */
class RecordingHostServices final : public IYCBComponentFactory, public QVR_IYCBHostServices_V3
{
  public:
    // Installs its factory face through QVR_CHostServices::Set. The destructor installs null, so
    // nothing points at this object once it is gone.
    RecordingHostServices() { QVR_CHostServices::Set(static_cast<IYCBComponentFactory*>(this)); }
    ~RecordingHostServices() { QVR_CHostServices::Set(nullptr); }

    // All three host-services versions are served through the single V3 face. Any other id clears
    // the output and answers no-interface.
    int32_t QueryInterface(const _ycbUID& iid, void** out) override
    {
        *out = nullptr;
        if (iid == IID_IYCBComponentFactory)
            *out = static_cast<IYCBComponentFactory*>(this);
        else if (iid == IID_IQVRHostServicesV1 || iid == IID_IQVRHostServicesV2 ||
                 iid == IID_IQVRHostServicesV3)
            *out = static_cast<QVR_IYCBHostServices_V3*>(this);
        return *out != nullptr ? 0 : YCB_E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    // Serves only the host-services component id, by querying this same object for the interface
    // asked for; no new object is created.
    int32_t CreateComponent(const _ycbUID& componentID, IYCBUnknown*, const _ycbUID& iid, void** out) override
    {
        *out = nullptr;
        return componentID == QVRCompID_HostServices ? QueryInterface(iid, out) : YCB_E_NOINTERFACE;
    }

    // Trace calls and the reserved call are accepted and ignored.
    int32_t HostServicesReserved3() override { return 0; }
    int32_t Trace(int32_t, const char*) override { return 0; }
    int32_t StackTrace(int32_t, int32_t, const char*) override { return 0; }
    // Each report is stored as "file: note"; the line number and the final integer are dropped,
    // which is the form the parameter tests compare against.
    int32_t HandleAssertFailure(const char* file, int32_t, const char* note, int32_t) override
    {
        mReports.push_back(std::string(file) + ": " + note);
        return 0;
    }

    std::vector<std::string> mReports; // "file: expression"
};

} // namespace RuntimeTest
