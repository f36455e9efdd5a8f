#pragma once
/** What the skinned editors' window tests share: a bundle hosted in one configuration with its editor in a
   real X window at (0, 0), the root layout's face (control bounds in window coordinates), and the fixture
   that drags one control through the real pointer and watches its pixels (its tests live in
   SkinnedEditorInWindowTests.cpp; a category instantiates them with its own table of cases). */
#include "QVRHost_HostEditor.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_Results.h"
#include "SkinnedBundles.h"
#include "Skin_Layout.h"
#include "XTestPointer.h"
#include "QVRHost_XWindow.h"
#include "WindowCapture.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace SkinTest
{
/** The bundle hosted in one configuration, with its editor in a window at (0, 0). */
class HostedEditor
{
  public:
    bool Open(const SkinnedBundle& bundle, std::pair<uint32_t, uint32_t> configuration, std::string& error)
    {
        mHosted = QVRHost::HostedEffect::Open(BundlePath(bundle.name), {}, error);
        if (!mHosted)
            return false;
        const QVRHost::ComponentRecord* component = ComponentOf(mHosted->Effect(), configuration);
        return component != nullptr && mHosted->OpenInstance(*component, 48000.0, 120.0, error);
    }
    bool OpenEditor(std::string& error)
    {
        mEditor = QVRHost::HostEditor::Create(mHosted->Effect().CreateProc(QVR_eProcPtr_EffectGUI),
                                              *mHosted->Instance(), &error);
        return mEditor && mEditor->InitializeResult() == QVR_SUCCESS && mEditor->OpenWindow(&error, 0, 0);
    }
    void Wake(int times)
    {
        for (int i = 0; i < times; ++i)
        {
            mEditor->Wakeup();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /** The window's picture; empty, with a test failure, when it cannot be captured. */
    QVRHost::RgbImage Capture()
    {
        QVRHost::RgbImage image;
        QVRTest::CaptureWindow(*mEditor, image);
        return image;
    }
    void CloseEditor() { mEditor.reset(); }
    /** Closes everything; the bundle's live objects before shutdown. */
    int32_t Close()
    {
        mEditor.reset();
        mHosted->CloseInstance();
        QVRHost::Session& session = mHosted->GetSession();
        const int32_t live = session.GetBundle().CanUnloadNow(session.Host().Unknown());
        mHosted.reset();
        return live;
    }
    QVRHost::HostEditor& Editor() { return *mEditor; }
    QVRHost::EffectInstance& Instance() { return *mHosted->Instance(); }

  private:
    std::unique_ptr<QVRHost::HostedEffect> mHosted;
    std::unique_ptr<QVRHost::HostEditor> mEditor;
};

/** The root layout's face: its size and its controls in window coordinates. */
inline std::shared_ptr<const Ferrow::Skin::Face> FaceOf(const SkinnedBundle& bundle, const juce::String& file)
{
    Ferrow::Skin::Plan plan;
    juce::String error;
    const juce::File resources = juce::File(BundlePath(bundle.name)).getChildFile("Contents/Resources");
    EXPECT_TRUE(Ferrow::Skin::ReadPlan(resources, {file}, plan, error)) << error;
    for (const auto& job : plan.jobs)
        if (job.painter == Ferrow::Skin::Painter::Panel)
            return job.face;
    return nullptr;
}

/** The skinned bundle of that name (a row with a null name when there is none). */
inline SkinnedBundle SkinnedBundleNamed(const std::string& name)
{
    for (const SkinnedBundle& bundle : SkinnedBundles())
        if (name == bundle.name)
            return bundle;
    return SkinnedBundle{};
}

/** The pixels of `area` in an image of the window; none, with a test failure, outside it. */
inline std::vector<uint32_t> PixelsIn(const QVRHost::RgbImage& image, juce::Rectangle<int> area)
{
    return QVRTest::PixelsInPicture(image, area.getX(), area.getY(), area.getWidth(), area.getHeight());
}

/** One control of a bundle's editor in its mono configuration, driven through the real pointer: a vertical
   drag by `drag` pixels from `grab` pixels below its top (its centre when 0) moves its parameter in the
   direction of `direction`; the host setting `hostText` redraws it. */
struct ControlCase
{
    const char* bundle;
    const char* control;
    const char* parameter;
    int grab;
    int drag;
    int direction;
    const char* hostText;
};

inline void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.bundle << " " << c.control;
}

/** Test names of a table of control cases: bundle and control. */
inline std::string ControlCaseName(const ::testing::TestParamInfo<ControlCase>& info)
{
    return std::string(info.param.bundle) + "_" + info.param.control;
}

/** The bundle of the case in mono, its editor open and the control's bounds read from the layout. */
class ControlInWindow : public ::testing::TestWithParam<ControlCase>
{
  protected:
    void SetUp() override
    {
        const ControlCase& c = GetParam();
        mBundle = SkinnedBundleNamed(c.bundle);
        ASSERT_NE(mBundle.name, nullptr);
        if (!juce::File(BundlePath(mBundle.name)).isDirectory())
            GTEST_SKIP() << mBundle.name << " is not built";
        if (!QVRHost::IsXDisplayAvailable() || !mPointer.Usable())
            GTEST_SKIP() << "no X display with XTest";
        std::string error;
        ASSERT_TRUE(mHosted.Open(mBundle, {QVR_eStemFormat_Mono, QVR_eStemFormat_Mono}, error)) << error;
        mOpen = true;
        ASSERT_TRUE(mHosted.OpenEditor(error)) << error;
        const auto face = FaceOf(mBundle, mBundle.layoutFile(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono));
        ASSERT_NE(face, nullptr);
        for (const auto& control : face->controls)
            if (control.id == c.control)
                mControl = control.bounds;
        ASSERT_FALSE(mControl.isEmpty()) << "no " << c.control << " in the layout";
        mHosted.Wake(3);
    }
    void TearDown() override
    {
        if (mOpen)
        {
            EXPECT_EQ(mHosted.Close(), 0);
        }
    }

    double Value()
    {
        double value = -1.0;
        mHosted.Instance().Parameters()->GetParameterNormalizedValue(GetParam().parameter, &value);
        return value;
    }
    /** Wakes the editor until the control's pixels differ from `before` (at most 50 wake-ups, for a busy
        display); the pixels last seen. */
    std::vector<uint32_t> RedrawnFrom(const std::vector<uint32_t>& before)
    {
        std::vector<uint32_t> now = Drawn();
        for (int i = 0; i < 50 && now == before; ++i)
        {
            mHosted.Wake(1);
            now = Drawn();
        }
        return now;
    }
    std::vector<uint32_t> Drawn() { return PixelsIn(mHosted.Capture(), mControl); }

    SkinnedBundle mBundle{};
    HostedEditor mHosted;
    bool mOpen = false;
    QVRTest::XTestPointer mPointer;
    juce::Rectangle<int> mControl;
};
} // namespace SkinTest
