#pragma once
/** The skinned test editor in process: its real parameter object on the stand-in host's instance host, its
    editor reading the layout and pictures of the built test bundle, and the host's automation loop. */
#include "QVRHost_EditorHostObject.h"
#include "HostFixtures.h"
#include "QVRHost_InstanceHost.h"
#include "JEX_ContentView.h"
#include "JEX_Knob.h"
#include "JEX_Resources.h"
#include "JEX_StaticText.h"
#include "JEX_Utils.h"
#include "JEX_View.h"
#include "QVR_IViewContainer.h"
#include "QVR_Results.h"
#include "SkinEditor.h"
#include "SkinEditorLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace JEXTest
{
/** The bundle's module file: lookups of layouts and pictures start from it. */
inline juce::File SkinBundleModule()
{
    return juce::File(QVRTest::TestBundlePath("QVRSkinEditor"))
        .getChildFile("Contents/x86_64-linux/QVRSkinEditor.so");
}

/** A view container that answers what the test sets (the stand-in host's container takes no mouse event). */
class FakeViewContainer final : public QVR_IViewContainer
{
  public:
    int32_t GetType() const override { return 1; }
    void* GetPtr() const override { return nullptr; }
    int32_t GetModifiers(uint32_t* modifiers) const override
    {
        if (mModifiersAnswer == QVR_SUCCESS)
            *modifiers = mModifiers;
        return mModifiersAnswer;
    }
    int32_t SetViewSize(QVR_Point& size) override
    {
        mSizes.push_back(size);
        return mSizeAnswer;
    }
    int32_t HandleParameterMouseDown(const char* id, uint32_t m) override { return Record("down", id, m); }
    int32_t HandleParameterMouseDrag(const char* id, uint32_t m) override { return Record("drag", id, m); }
    int32_t HandleParameterMouseUp(const char* id, uint32_t m) override { return Record("up", id, m); }
    int32_t HandleMultipleParametersMouseDown(const char* const*, uint32_t, uint32_t) override { return -1; }
    int32_t HandleMultipleParametersMouseDrag(const char* const*, uint32_t, uint32_t) override { return -1; }
    int32_t HandleMultipleParametersMouseUp(const char* const*, uint32_t, uint32_t) override { return -1; }

    int32_t Record(const char* what, const char* id, uint32_t modifiers)
    {
        mEvents.push_back(std::string(what) + " " + id + " " + std::to_string(modifiers));
        return mTakesMouse ? QVR_SUCCESS : QVR_ERROR_UNIMPLEMENTED;
    }

    uint32_t mModifiers = 0;
    int32_t mModifiersAnswer = QVR_ERROR_UNIMPLEMENTED;
    int32_t mSizeAnswer = QVR_SUCCESS;
    bool mTakesMouse = false;
    std::vector<std::string> mEvents;
    std::vector<QVR_Point> mSizes;
};

class SkinEditorInProcess : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        JEX_Resources::setModuleFileForTests(SkinBundleModule());
        ASSERT_TRUE(SkinBundleModule().getSiblingFile("../Resources/SkinEditor.xml").existsAsFile());
        mParameters->AddRef();
        ASSERT_EQ(mParameters->Initialize(&mHost), QVR_SUCCESS);
        mHost.Automation().SetParameterSink(&mParameterSink);
        mEditor->AddRef();
        ASSERT_EQ(mEditor->Initialize(&mEditorHost), QVR_SUCCESS);
        mHost.Automation().AddEditor(&mEditorSink);
        mView = dynamic_cast<JEX_ContentView*>(mEditor->GetRootView());
        ASSERT_NE(mView, nullptr);
        mKnob = dynamic_cast<JEX_Knob*>(JEX_Utils::findChild(mView, "gain"));
        mText = dynamic_cast<JEX_StaticText*>(JEX_Utils::findChild(mView, "gainText"));
        mZone = dynamic_cast<JEX_View*>(JEX_Utils::findChild(mView, "zone"));
        ASSERT_TRUE(mKnob && mText && mZone);
    }
    void TearDown() override
    {
        mHost.Automation().RemoveEditor(&mEditorSink);
        mEditor->Uninitialize();
        mEditor->Release();
        mHost.Automation().SetParameterSink(nullptr);
        mParameters->Uninitialize();
        mParameters->Release();
        JEX_Resources::setModuleFileForTests(juce::File());
    }

    /** The first push of every parameter, as attaching the editor does. */
    void PushAll()
    {
        for (const char* id : {SkinEditor::cGainID, SkinEditor::cShowID, SkinEditor::cFoldID,
                               SkinEditor::cModeID, SkinEditor::cUnevenID})
            mEditor->ParameterUpdated(id);
    }
    /** The host's main loop: delivers queued requests to the parameter object and the editor. */
    size_t Deliver() { return mHost.RunMainLoop(); }
    /** Asks the parameter object for a value as the host's automation would, and delivers it. */
    void HostSets(const char* id, double normalized)
    {
        ASSERT_EQ(mParameters->SetParameterNormalizedValue(id, normalized), QVR_SUCCESS);
        Deliver();
    }
    double Normalized(const char* id)
    {
        double value = -1.0;
        mParameters->GetParameterNormalizedValue(id, &value);
        return value;
    }
    /** The view painted into a picture. */
    juce::Image Snapshot()
    {
        juce::Image image(juce::Image::RGB, mView->getWidth(), mView->getHeight(), true);
        juce::Graphics g(image);
        mView->paintEntireComponent(g, true);
        return image;
    }
    static uint32_t Rgb(const juce::Image& image, int x, int y)
    {
        return image.getPixelAt(x, y).getARGB() & 0xFFFFFFu;
    }
    int KnobFrameOnScreen()
    {
        using namespace SkinEditor;
        return FrameOf(Rgb(Snapshot(), cKnobX + cKnobSize / 2, cKnobY + cKnobSize / 2));
    }
    /** The host's calls about one parameter, in order. */
    std::vector<std::string> HostCallsFor(const std::string& id) const
    {
        std::vector<std::string> calls;
        for (const std::string& call : mHost.Calls().Calls())
            if (call.find(id) != std::string::npos)
                calls.push_back(call.substr(0, call.find('(')));
        return calls;
    }

    /** Hands host updates to the parameter object. */
    struct ParameterSink final : QVRHost::ParameterUpdateSink
    {
        explicit ParameterSink(QVR_IYCBEffectParameters_V1* p) : parameters(p) {}
        int32_t UpdateParameterNormalizedValue(const char* id, double value,
                                               QVR_EUpdateSource source) override
        {
            return parameters->UpdateParameterNormalizedValue(id, value, source);
        }
        QVR_IYCBEffectParameters_V1* parameters;
    };
    /** Tells the editor of delivered values. */
    struct EditorSink final : QVRHost::EditorUpdateSink
    {
        explicit EditorSink(QVR_IEffectGUI* e) : editor(e) {}
        int32_t ParameterUpdated(const char* id) override { return editor->ParameterUpdated(id); }
        QVR_IEffectGUI* editor;
    };

    QVRHost::InstanceHost mHost;
    SkinEditor::CSkinParameters* mParameters = new SkinEditor::CSkinParameters;
    QVRHost::EditorHostObject mEditorHost{static_cast<QVR_IYCBEffectParameters_V4*>(mParameters), &mHost};
    SkinEditor::CSkinEditor* mEditor = new SkinEditor::CSkinEditor;
    ParameterSink mParameterSink{mParameters};
    EditorSink mEditorSink{mEditor};
    JEX_ContentView* mView = nullptr;
    JEX_Knob* mKnob = nullptr;
    JEX_StaticText* mText = nullptr;
    JEX_View* mZone = nullptr;
};
} // namespace JEXTest
