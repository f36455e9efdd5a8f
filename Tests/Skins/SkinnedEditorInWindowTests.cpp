// The skinned editors in real X windows under the stand-in host: every configuration a bundle registers opens
// its own layout at the background's size, mono and stereo faces differ, editors open and close cleanly; and
// the tape- loop echo end to end through the real pointer, on coordinates read from its layout; and one
// control of each distortion pedal, the compressor and the wah dragged and redrawn the same way.
#include "EditorInWindow.h"
#include "QVR_CString.h"

#include <set>

namespace
{
using namespace SkinTest;

size_t Colours(const QVRHost::RgbImage& image)
{
    std::set<uint32_t> colours(image.pixels.begin(), image.pixels.end());
    return colours.size();
}

class SkinnedEditorInWindow : public ::testing::TestWithParam<SkinnedBundle>
{
  protected:
    void SetUp() override
    {
        if (!juce::File(BundlePath(GetParam().name)).isDirectory())
            GTEST_SKIP() << GetParam().name << " is not built";
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
    }
};

TEST_P(SkinnedEditorInWindow, EveryConfigurationOpensItsOwnFaceAtTheBackgroundsSize)
{
    const SkinnedBundle& bundle = GetParam();
    std::string error;
    std::vector<std::pair<uint32_t, uint32_t>> configurations;
    {
        auto hosted = QVRHost::HostedEffect::Open(BundlePath(bundle.name), {}, error);
        ASSERT_NE(hosted, nullptr) << error;
        configurations = Configurations(hosted->Effect());
    }
    std::map<uint32_t, QVRHost::RgbImage> byOutput;
    for (const auto& configuration : configurations)
    {
        SCOPED_TRACE(ConfigurationName(configuration));
        const auto face = FaceOf(bundle, bundle.layoutFile(configuration.second, configuration.first));
        ASSERT_NE(face, nullptr);
        HostedEditor hosted;
        ASSERT_TRUE(hosted.Open(bundle, configuration, error)) << error;
        ASSERT_TRUE(hosted.OpenEditor(error)) << error;
        int width = 0, height = 0;
        hosted.Editor().GetViewSize(&width, &height);
        EXPECT_EQ(juce::Rectangle<int>(0, 0, width, height), face->size);
        hosted.Wake(4);
        const QVRHost::RgbImage image = hosted.Capture();
        EXPECT_EQ(image.width, face->size.getWidth());
        EXPECT_EQ(image.height, face->size.getHeight());
        EXPECT_GT(Colours(image), 500u) << "a blank window";
        byOutput[configuration.second] = image;
        EXPECT_EQ(hosted.Close(), 0);
    }
    if (byOutput.count(QVR_eStemFormat_Mono) != 0 && byOutput.count(QVR_eStemFormat_Stereo) != 0)
    {
        EXPECT_NE(byOutput[QVR_eStemFormat_Mono].pixels, byOutput[QVR_eStemFormat_Stereo].pixels);
    }
}

TEST_P(SkinnedEditorInWindow, TwentyOpenCloseCyclesLeaveNothingLive)
{
    std::string error;
    HostedEditor hosted;
    auto probe = QVRHost::HostedEffect::Open(BundlePath(GetParam().name), {}, error);
    ASSERT_NE(probe, nullptr) << error;
    const auto configuration = Configurations(probe->Effect()).front();
    probe.reset();
    ASSERT_TRUE(hosted.Open(GetParam(), configuration, error)) << error;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        ASSERT_TRUE(hosted.OpenEditor(error)) << error;
        hosted.Wake(1);
        hosted.CloseEditor();
    }
    EXPECT_EQ(hosted.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bundles, SkinnedEditorInWindow, ::testing::ValuesIn(SkinnedBundles()),
                         [](const ::testing::TestParamInfo<SkinnedBundle>& info)
                         { return std::string(info.param.name); });

/** Marrowbay in mono through the real pointer. */
class MarrowbayInWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mBundle = SkinnedBundles().front();
        if (!juce::File(BundlePath(mBundle.name)).isDirectory())
            GTEST_SKIP() << "Marrowbay is not built";
        if (!QVRHost::IsXDisplayAvailable() || !mPointer.Usable())
            GTEST_SKIP() << "no X display with XTest";
        std::string error;
        ASSERT_TRUE(mHosted.Open(mBundle, {QVR_eStemFormat_Mono, QVR_eStemFormat_Mono}, error)) << error;
        ASSERT_TRUE(mHosted.OpenEditor(error)) << error;
        const auto face = FaceOf(mBundle, "OmdrelGUIMono.xml");
        ASSERT_NE(face, nullptr);
        for (const auto& control : face->controls)
            if (control.id == "mixKnob")
                mKnob = control.bounds;
        ASSERT_FALSE(mKnob.isEmpty());
        mHosted.Wake(3);
    }
    void TearDown() override { EXPECT_EQ(mHosted.Close(), 0); }

    double Mix()
    {
        double value = -1.0;
        mHosted.Instance().Parameters()->GetParameterNormalizedValue("Vol ", &value);
        return value;
    }
    /** The knob's pixels as the window shows them. */
    std::vector<uint32_t> Knob() { return PixelsIn(mHosted.Capture(), mKnob); }
    size_t Count(const std::string& call)
    {
        const auto& calls = mHosted.Instance().Host().Calls().Calls();
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
    }

    SkinnedBundle mBundle;
    HostedEditor mHosted;
    QVRTest::XTestPointer mPointer;
    juce::Rectangle<int> mKnob;
};

TEST_F(MarrowbayInWindow, ADragOnTheMixKnobMovesMixByTheHostRoadAndRedrawsIt)
{
    const double before = Mix();
    const std::vector<uint32_t> drawn = Knob();
    const juce::Point<int> centre = mKnob.getCentre();
    mPointer.MoveTo(centre.x, centre.y);
    mHosted.Wake(2);
    mPointer.Button(true);
    mHosted.Wake(2);
    for (int step = 1; step <= 8; ++step)
    {
        mPointer.MoveTo(centre.x, centre.y - 5 * step);
        mHosted.Wake(2);
    }
    mPointer.Button(false);
    mHosted.Wake(4);
    EXPECT_GT(Mix(), before);
    EXPECT_GE(Count("PostTouchRequest"), 1u);
    EXPECT_GE(Count("PostReleaseRequest"), 1u);
    EXPECT_NE(Knob(), drawn);
}

TEST_F(MarrowbayInWindow, AHostValueChangeRedrawsTheKnob)
{
    const std::vector<uint32_t> drawn = Knob();
    std::string error;
    ASSERT_EQ(QVRHost::SetParameterFromText(mHosted.Instance(), "Vol ", "9.0", error), 0) << error;
    mHosted.Wake(4);
    EXPECT_NE(Knob(), drawn);
}
} // namespace

namespace SkinTest
{
TEST_P(ControlInWindow, ADragMovesItsParameterByTheHostRoadAndRedrawsIt)
{
    const ControlCase& c = GetParam();
    const double before = Value();
    const std::vector<uint32_t> drawn = Drawn();
    const juce::Point<int> start{mControl.getCentreX(),
                                 c.grab != 0 ? mControl.getY() + c.grab : mControl.getCentreY()};
    mPointer.MoveTo(start.x, start.y);
    mHosted.Wake(2);
    mPointer.Button(true);
    mHosted.Wake(2);
    for (int step = 1; step <= 8; ++step)
    {
        mPointer.MoveTo(start.x, start.y + c.drag * step / 8);
        mHosted.Wake(2);
    }
    mPointer.Button(false);
    mHosted.Wake(4);
    EXPECT_GT((Value() - before) * c.direction, 0.0) << "from " << before << " to " << Value();
    EXPECT_NE(RedrawnFrom(drawn), drawn);
}

TEST_P(ControlInWindow, AHostValueChangeRedrawsIt)
{
    const std::vector<uint32_t> drawn = Drawn();
    std::string error;
    ASSERT_EQ(
        QVRHost::SetParameterFromText(mHosted.Instance(), GetParam().parameter, GetParam().hostText, error),
        0)
        << error;
    mHosted.Wake(4);
    EXPECT_NE(RedrawnFrom(drawn), drawn);
}

namespace
{
const ControlCase cControlCases[] = {
    {"Morvainster", "distKnob", "Driv", 0, -40, +1, "9.0"},
    {"Grindelwick", "trebleKnob", "Treb", 0, -40, +1, "9.0"},
    {"Kestrowell", "cutKnob", "Tone", 0, -40, +1, "9.0"},
    {"Lumtane", "gainKnob", "Driv", 0, -40, +1, "9.0"},
    {"Gorsewick", "volumeKnob", "Levl", 0, -40, +1, "9.0"},
    {"Plumbrin", "Sustain", "Sust", 0, -40, +1, "9.0"},
    // The pedal starts at 10 with its cap at the top: the cap is taken there and pulled down.
    {"Yowlen", "pedal", "FlSw", 15, +60, -1, "2.0"},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Controls, ControlInWindow, ::testing::ValuesIn(cControlCases), ControlCaseName);
} // namespace SkinTest

namespace SkinTest
{
namespace
{
/** A value readout (a static text under its control): the case's control is the readout. */
class ReadoutInWindow : public ControlInWindow
{
};
} // namespace

// A host change of the parameter rewrites the readout's text, and the old value brings the old text back.
TEST_P(ReadoutInWindow, AHostChangeRewritesItsText)
{
    // The first push of every value writes the text: wait until the empty window shows it.
    const std::vector<uint32_t> before = RedrawnFrom(Drawn());
    QVR_CString shown;
    ASSERT_EQ(mHosted.Instance().Parameters()->GetParameterValueString(GetParam().parameter, &shown, 31),
              QVR_SUCCESS);
    const std::string old = shown.CString();
    std::string error;
    ASSERT_EQ(
        QVRHost::SetParameterFromText(mHosted.Instance(), GetParam().parameter, GetParam().hostText, error),
        0)
        << error;
    mHosted.Wake(4);
    const std::vector<uint32_t> changed = RedrawnFrom(before);
    EXPECT_NE(changed, before);
    ASSERT_EQ(QVRHost::SetParameterFromText(mHosted.Instance(), GetParam().parameter, old, error), 0)
        << error;
    mHosted.Wake(4);
    std::vector<uint32_t> back = RedrawnFrom(changed);
    for (int i = 0; i < 20 && back != before; ++i)
    {
        mHosted.Wake(1);
        back = Drawn();
    }
    EXPECT_EQ(back, before) << "the text of \"" << old << "\" again";
}

namespace
{
// One per kind of place a readout takes: under a delay time, a trim, the rotary speaker's balance (its
// ratio), the wah's pedal, a reverb's pre-delay and a mix knob.
const ControlCase cReadoutCases[] = {
    {"Marrowbay", "delayReadout", "EDly", 0, 0, 0, "600 ms"},
    {"Marrowbay", "inputTrimReadout", "InpG", 0, 0, 0, "-6.0"},
    {"Wendalor", "balanceReadout", "Blnc", 0, 0, 0, "80"},
    {"Yowlen", "pedalReadout", "FlSw", 0, 0, 0, "2.0"},
    {"Halvering", "preDelayReadout", "PDly", 0, 0, 0, "120"},
    {"Plumbrin", "mixReadout", "Mix", 0, 0, 0, "40"},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(Readouts, ReadoutInWindow, ::testing::ValuesIn(cReadoutCases), ControlCaseName);
} // namespace SkinTest
