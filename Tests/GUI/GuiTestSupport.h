#pragma once
/** In-process fixtures of the editor tests: an editor that records what the host pushes into it, a
    parameter object that records which indices it is asked for, and the host objects around them. */
#include "QVRHost_EditorHostObject.h"
#include "QVRHost_InstanceHost.h"
#include "QVR_CEffectGUI_Juce.h"
#include "QVR_CEffectParameters.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"
#include "QVR_JuceContentView.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QVRGuiTest
{

/** An editor on the JUCE base that records every ParameterUpdated; optionally makes no view. */
class CRecordingEditor final : public QVR_CEffectGUI_Juce
{
  public:
    explicit CRecordingEditor(bool makesView = true) : mMakesView(makesView) {}

    int32_t ParameterUpdated(const char* id) override
    {
        mUpdated.emplace_back(id);
        return QVR_SUCCESS;
    }

    std::vector<std::string> mUpdated;

  protected:
    void CreateViewContents() override
    {
        if (mMakesView)
            QVR_CEffectGUI_Juce::CreateViewContents();
    }

  private:
    bool mMakesView;
};

/** The frame's parameter object with `count` float parameters "P0".."Pn"; records the indices it is
    asked for and can refuse the count or one index. */
class CRecordingParameters final : public QVR_CEffectParameters
{
  public:
    explicit CRecordingParameters(int count) : mCount(count) {}

    int32_t EffectInit() override
    {
        for (int i = 0; i < mCount; ++i)
        {
            const std::string id = "P" + std::to_string(i);
            mParameterManager.AddParameter(new QVR_CParameter<float>(
                id.c_str(), QVR_CString(id.c_str()), 0.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
                QVR_CNumberDisplayDelegate<float, 1, 0>(), true));
        }
        return QVR_SUCCESS;
    }
    int32_t GetNumberOfParameters(int32_t* count) override
    {
        return mRefuseCount ? QVR_ERROR_NOT_INITIALIZED : QVR_CEffectParameters::GetNumberOfParameters(count);
    }
    int32_t GetParameterIDFromIndex(int32_t index, QVR_IString* id) override
    {
        mAsked.push_back(index);
        return index == mRefusedIndex ? QVR_ERROR_INVALID_PARAMETER_INDEX
                                      : QVR_CEffectParameters::GetParameterIDFromIndex(index, id);
    }

    bool mRefuseCount = false;
    int32_t mRefusedIndex = -1;
    std::vector<int32_t> mAsked;

  private:
    int mCount;
};

/** Holds one reference to a component, released at the end of the scope. */
template <class T> class Held
{
  public:
    explicit Held(T* object) : mObject(object) { mObject->AddRef(); }
    ~Held() { mObject->Release(); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return mObject; }
    T* Get() const { return mObject; }

  private:
    T* mObject;
};

/** An instance as the host makes it for an editor: its host object, a parameter object with `count`
    parameters initialised on it, and the host object the editor is given. */
class InstanceFixture
{
  public:
    explicit InstanceFixture(int count = 3)
        : mParameters(new CRecordingParameters(count)),
          mEditorHost(static_cast<QVR_IYCBEffectParameters_V4*>(mParameters.Get()), &mInstanceHost)
    {
        EXPECT_EQ(mParameters->Initialize(&mInstanceHost), QVR_SUCCESS);
    }
    ~InstanceFixture() { mParameters->Uninitialize(); }

    CRecordingParameters& Parameters() { return *mParameters.Get(); }
    IYCBUnknown* EditorHost() { return &mEditorHost; }
    QVRHost::InstanceHost& Instance() { return mInstanceHost; }

  private:
    QVRHost::InstanceHost mInstanceHost;
    Held<CRecordingParameters> mParameters;
    QVRHost::EditorHostObject mEditorHost;
};

} // namespace QVRGuiTest
