// The skinned editors in real X windows under the stand-in host, driven through XTest's pointer and keyboard
// on coordinates read from their layouts: pressing a knob shows its self-hiding edit text until the release
// (one bundle of each category with paired controls); on Marrowbay a click on a hot zone opens the edit text
// for typing, where return sets the parameter through the host and escape sets nothing, and a right-click on
// a knob opens the MIDI-learn menu, whose "Learn" arms learning in the parameter object; meters move while
// the instance plays, the compressor's gain-reduction bar standing empty in silence and growing on a loud
// input, and a level bar and the gain-reduction bar light the whole segments their reading in dB gives, a
// level bar also in a picture taken right after the wake-up that told it the level.
#include "QVRHost_HostEditor.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_HostedEffect.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_CString.h"
#include "QVRDescriptionTypes.h"
#include "QVR_Results.h"
#include "SkinnedBundles.h"
#include "Skin_Layout.h"
#include "XMenuWindows.h"
#include "QVRHost_XWindow.h"
#include "WindowCapture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
using namespace SkinTest;
using Pixels = std::vector<uint32_t>;

constexpr uint32_t cLearnTarget = 0x6D644C6E; // 'mdLn'

/** The layout's face read from the bundle: the controls with their bounds in window coordinates. */
std::shared_ptr<const Ferrow::Skin::Face> FaceOf(const char* bundle, const juce::String& file)
{
    Ferrow::Skin::Plan plan;
    juce::String error;
    const juce::File resources = juce::File(BundlePath(bundle)).getChildFile("Contents/Resources");
    EXPECT_TRUE(Ferrow::Skin::ReadPlan(resources, {file}, plan, error)) << error;
    for (const auto& job : plan.jobs)
        if (job.painter == Ferrow::Skin::Painter::Panel)
            return job.face;
    return nullptr;
}

const SkinnedBundle* Find(const char* name)
{
    static const std::vector<SkinnedBundle> bundles = SkinnedBundles();
    for (const SkinnedBundle& bundle : bundles)
        if (std::string(bundle.name) == name)
            return &bundle;
    return nullptr;
}

/**
 * A bundle hosted in its first channel configuration with its editor in a window at (0, 0), the pointer and
 * the keyboard. The pointer is parked outside the window between gestures, so no tooltip covers what a test
 * reads.
 */
class EditorWindow : public ::testing::Test
{
  protected:
    /** Opens `bundle`; skips when it is not built or there is no display with XTest. */
    void Open(const char* bundle)
    {
        mBundle = Find(bundle);
        ASSERT_NE(mBundle, nullptr);
        if (!juce::File(BundlePath(bundle)).isDirectory())
            GTEST_SKIP() << bundle << " is not built";
        if (!QVRHost::IsXDisplayAvailable() || !mPointer.Usable() || !mKeyboard.Usable())
            GTEST_SKIP() << "no X display with XTest";
        std::string error;
        mHosted = QVRHost::HostedEffect::Open(BundlePath(bundle), {}, error);
        ASSERT_NE(mHosted, nullptr) << error;
        const auto configuration = Configurations(mHosted->Effect()).front();
        const QVRHost::ComponentRecord* component = ComponentOf(mHosted->Effect(), configuration);
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(mHosted->OpenInstance(*component, 48000.0, 120.0, error)) << error;
        mEditor = QVRHost::HostEditor::Create(mHosted->Effect().CreateProc(QVR_eProcPtr_EffectGUI),
                                              *mHosted->Instance(), &error);
        ASSERT_NE(mEditor, nullptr) << error;
        ASSERT_EQ(mEditor->InitializeResult(), QVR_SUCCESS);
        ASSERT_TRUE(mEditor->OpenWindow(&error, 0, 0)) << error;
        mFace = FaceOf(bundle, mBundle->layoutFile(configuration.second, configuration.first));
        ASSERT_NE(mFace, nullptr);
        Park();
        Wake(3);
    }
    void TearDown() override
    {
        if (mHosted == nullptr)
            return;
        Park();
        mEditor.reset();
        mHosted->CloseInstance();
        QVRHost::Session& session = mHosted->GetSession();
        EXPECT_EQ(session.GetBundle().CanUnloadNow(session.Host().Unknown()), 0);
        mHosted.reset();
    }

    juce::Rectangle<int> Bounds(const char* id) const
    {
        for (const auto& control : mFace->controls)
            if (control.id == id)
                return control.bounds;
        ADD_FAILURE() << "no " << id << " in the layout";
        return {};
    }
    void Wake(int times)
    {
        for (int i = 0; i < times; ++i)
        {
            mEditor->Wakeup();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /** The area's pixels; none, with a test failure, when the window cannot be captured. */
    Pixels Read(juce::Rectangle<int> area)
    {
        QVRHost::RgbImage image;
        if (!QVRTest::CaptureWindow(*mEditor, image))
            return {};
        return QVRTest::PixelsInPicture(image, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    }
    /** Wakes the editor until the area's pixels satisfy `condition` (at most about three seconds, for a busy
        machine); whether they did. */
    bool WaitFor(juce::Rectangle<int> area, const std::function<bool(const Pixels&)>& condition)
    {
        for (int i = 0; i < 100; ++i)
        {
            if (condition(Read(area)))
                return true;
            mEditor->Wakeup();
            std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        }
        return condition(Read(area));
    }
    void Press(juce::Point<int> at, unsigned int button = 1)
    {
        mPointer.MoveTo(at.x, at.y);
        Wake(2);
        mPointer.Button(true, button);
        Wake(2);
    }
    void Release(unsigned int button = 1)
    {
        mPointer.Button(false, button);
        Wake(2);
    }
    /** The pointer outside the window, over no control. */
    void Park() { mPointer.MoveTo(1250, 1000); }

    std::string ValueText(const char* id)
    {
        QVR_CString text;
        mHosted->Instance()->Parameters()->GetParameterValueString(id, &text, 64);
        return juce::String(text.CString()).trim().toStdString(); // the delay's knobs end in a blank
    }
    size_t Count(const std::string& call)
    {
        const auto& calls = mHosted->Instance()->Host().Calls().Calls();
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
    }

    const SkinnedBundle* mBundle = nullptr;
    std::unique_ptr<QVRHost::HostedEffect> mHosted;
    std::unique_ptr<QVRHost::HostEditor> mEditor;
    std::shared_ptr<const Ferrow::Skin::Face> mFace;
    QVRTest::XTestPointer mPointer;
    QVRTest::XTestKeyboard mKeyboard;
};

// Pressing a knob shows its edit text (drawn over the panel) while the button is held; the release hides it,
// and the panel shows again exactly as before. One bundle of every category whose editor pairs controls.
struct PressCase
{
    const char* bundle;
    const char* control;
    const char* editText;
};

void PrintTo(const PressCase& c, std::ostream* out)
{
    *out << c.bundle << " " << c.control;
}

const PressCase cPressCases[] = {
    {"Marrowbay", "mixKnob", "MixEdit"},      {"Quintlevy", "feedbackKnob", "FeedbackEdit"},
    {"Morvainster", "distKnob", "GainEdit"},  {"Ostrelle", "IntensityKnob", "DepthEdit"},
    {"Tressly", "vibratoDepth", "DepthEdit"}, {"Tindral", "DecayKnob", "DecayEdit"},
    {"Plumbrin", "Sustain", "SustainEdit"},
};

class PairedEditTextInWindow : public EditorWindow, public ::testing::WithParamInterface<PressCase>
{
  protected:
    void SetUp() override { Open(GetParam().bundle); }
};

TEST_P(PairedEditTextInWindow, PressingTheControlShowsItsEditTextUntilTheRelease)
{
    const juce::Rectangle<int> edit = Bounds(GetParam().editText);
    const juce::Rectangle<int> control = Bounds(GetParam().control);
    ASSERT_FALSE(edit.isEmpty() || control.isEmpty());
    const Pixels hidden = Read(edit);
    Press(control.getCentre());
    EXPECT_TRUE(WaitFor(edit, [&](const Pixels& p) { return p != hidden; })) << "not shown while pressed";
    Wake(5);
    EXPECT_TRUE(Read(edit) != hidden) << "hidden while still pressed";
    Release();
    Park();
    EXPECT_TRUE(WaitFor(edit, [&](const Pixels& p) { return p == hidden; }))
        << "still shown after the release";
}

INSTANTIATE_TEST_SUITE_P(Controls, PairedEditTextInWindow, ::testing::ValuesIn(cPressCases),
                         [](const ::testing::TestParamInfo<PressCase>& info)
                         { return std::string(info.param.bundle) + "_" + info.param.control; });

/** Marrowbay's mix: its hot zone over the caption, its edit text there, its knob. */
class MarrowbayMixInWindow : public EditorWindow
{
  protected:
    void SetUp() override
    {
        Open("Marrowbay");
        if (IsSkipped() || HasFatalFailure())
            return;
        mEdit = Bounds("MixEdit");
        mHotZone = Bounds("mixHotzone");
        mKnob = Bounds("mixKnob");
        ASSERT_FALSE(mEdit.isEmpty() || mHotZone.isEmpty() || mKnob.isEmpty());
        mHidden = Read(mEdit);
    }
    /** A click on the hot zone; the field must open and stay open after the release. */
    void OpenField()
    {
        Press(mHotZone.getCentre());
        Release();
        Park();
        ASSERT_TRUE(WaitFor(mEdit, [&](const Pixels& p) { return p != mHidden; }))
            << "the click opened no field";
        Wake(5);
        ASSERT_TRUE(Read(mEdit) != mHidden) << "the field closed on the release";
    }
    bool Hidden()
    {
        return WaitFor(mEdit, [&](const Pixels& p) { return p == mHidden; });
    }

    juce::Rectangle<int> mEdit, mHotZone, mKnob;
    Pixels mHidden;
};

// A drag on the knob: the edit text shows while the button is held, its text follows the value the host
// delivers as the knob turns, and the release hides it.
TEST_F(MarrowbayMixInWindow, ADragOnTheKnobShowsTheFieldWithTheLiveValueUntilTheRelease)
{
    const std::string before = ValueText("Vol ");
    const juce::Point<int> centre = mKnob.getCentre();
    Press(centre);
    ASSERT_TRUE(WaitFor(mEdit, [&](const Pixels& p) { return p != mHidden; })) << "not shown while pressed";
    const Pixels pressed = Read(mEdit);
    for (int step = 1; step <= 8; ++step)
    {
        mPointer.MoveTo(centre.x, centre.y - 5 * step);
        Wake(2);
    }
    EXPECT_NE(ValueText("Vol "), before);
    EXPECT_TRUE(WaitFor(mEdit, [&](const Pixels& p) { return p != mHidden && p != pressed; }))
        << "the field does not show the new value while held";
    Release();
    Park();
    EXPECT_TRUE(Hidden()) << "still shown after the release";
}

TEST_F(MarrowbayMixInWindow, AClickOnTheHotZoneOpensTheFieldAndReturnSetsTheTypedValue)
{
    ASSERT_NE(ValueText("Vol "), "6.0");
    ASSERT_NO_FATAL_FAILURE(OpenField());
    mHosted->Instance()->Host().Calls().Clear();
    mKeyboard.Type("6.0");
    Wake(2);
    mKeyboard.Tap("Return");
    EXPECT_TRUE(Hidden()) << "the field stays after return";
    Wake(4);
    EXPECT_GE(Count("PostSetValueRequest(Vol "), 1u);
    EXPECT_EQ(ValueText("Vol "), "6.0");
}

TEST_F(MarrowbayMixInWindow, EscapeHidesTheFieldAndSetsNothing)
{
    const std::string before = ValueText("Vol ");
    ASSERT_NO_FATAL_FAILURE(OpenField());
    mHosted->Instance()->Host().Calls().Clear();
    mKeyboard.Type("7.5");
    Wake(2);
    mKeyboard.Tap("Escape");
    EXPECT_TRUE(Hidden()) << "the field stays after escape";
    Wake(4);
    EXPECT_EQ(Count("PostSetValueRequest"), 0u);
    EXPECT_EQ(ValueText("Vol "), before);
}

// A right-click on the mix knob opens the MIDI-learn menu on the release: a new window on the screen while
// the menu's modal loop runs inside the host's wake-up. A second thread watches for it and picks "Learn" with
// the keyboard (the first item that can be chosen), which arms learning for "Vol " in the parameter object.
TEST_F(MarrowbayMixInWindow, ARightClickOnTheKnobOpensTheLearnMenuAndLearnArmsIt)
{
    std::atomic<bool> menuSeen{false};
    QVRTest::MenuHand hand(
        [&](QVRTest::MenuHand& h)
        {
            QVRTest::ScreenWindow menu;
            menuSeen = QVRTest::WaitForMenu(h.Screen(), menu, std::chrono::seconds(15));
            if (menuSeen)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                h.keyboard.Tap("Down");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                h.keyboard.Tap("Return");
            }
        });
    Press(mKnob.getCentre(), 3);
    Release(3); // the menu's modal loop runs in one of these wake-ups until it closes
    hand.WakeUntilQuiet([&] { Wake(1); });
    EXPECT_TRUE(menuSeen) << "no menu window appeared";
    int32_t index = -1;
    ASSERT_EQ(mHosted->Instance()->Parameters()->GetParameterIndex("Vol ", &index), QVR_SUCCESS);
    int32_t target = -2;
    uint32_t written = 0;
    ASSERT_EQ(mHosted->Instance()->Parameters()->GetCustomData(cLearnTarget, 4, &target, &written),
              QVR_SUCCESS);
    EXPECT_EQ(target, index) << "Learn did not arm learning for Vol";
}

// Meters move while the instance plays in step with the host's wake-ups, as `qvrhost editor --play` does:
// silence leaves each bar as the editor opened it (empty), a loud sine lights it from the bottom. For the
// compressor's gain reduction ('Cmp0', 0 for none) this means the bar shows nothing while nothing is reduced.
struct MeterCase
{
    const char* bundle;
    const char* meter;
};

void PrintTo(const MeterCase& c, std::ostream* out)
{
    *out << c.bundle << " " << c.meter;
}

const MeterCase cMeterCases[] = {
    {"Marrowbay", "meterOutL"},
    {"Morvainster", "meterInL"},
    {"Plumbrin", "meterReduction"},
};

/** An editor whose instance plays in step with the host's wake-ups. */
class PlayingEditorWindow : public EditorWindow
{
  protected:
    /** Opens `bundle`, sets each (parameter, value text) of `settings`, then starts processing, so the
        settings are in force from the first sample. */
    void OpenPlaying(const char* bundle,
                     const std::vector<std::pair<std::string, std::string>>& settings = {})
    {
        Open(bundle);
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        for (const auto& [id, text] : settings)
            ASSERT_EQ(QVRHost::SetParameterFromText(*mHosted->Instance(), id, text, error), QVR_SUCCESS)
                << error;
        ASSERT_TRUE(mHosted->StartProcessing(cBuffer, error)) << error;
        QVRHost::Processor& processor = *mHosted->GetProcessor();
        mIns.assign(static_cast<size_t>(processor.InputChannels()), std::vector<float>(cBuffer));
        mOuts.assign(static_cast<size_t>(processor.OutputChannels()), std::vector<float>(cBuffer));
    }
    /** One wake-up period of a sine of `amplitude` through the instance, its meters collected, then the
       host's main-loop turn and the editor's wake-up. */
    void Play(float amplitude)
    {
        Feed(amplitude);
        Tell();
        std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
    }
    /** One wake-up period of a sine of `amplitude` through the instance. */
    void Feed(float amplitude)
    {
        std::vector<float*> ins, outs;
        for (int32_t i = 0; i < cBuffer; ++i, ++mPhase)
            for (auto& channel : mIns)
                channel[static_cast<size_t>(i)] =
                    amplitude * static_cast<float>(std::sin(2.0 * juce::MathConstants<double>::pi * 220.0 *
                                                            mPhase / 48000.0));
        for (auto& channel : mIns)
            ins.push_back(channel.data());
        for (auto& channel : mOuts)
            outs.push_back(channel.data());
        mHosted->GetProcessor()->Process(ins.data(), outs.data(), cBuffer);
    }
    /** The meters collected, then the host's main-loop turn and the editor's wake-up, which tells the meters
       their levels; returns as soon as the wake-up has. */
    void Tell()
    {
        mHosted->GetProcessor()->CollectMeters();
        mHosted->Idle();
        mEditor->Wakeup();
    }

    // One wake-up period at 48 kHz. The 220 Hz tone lands on a crest (+-amplitude exactly) every 1200
    // samples, so every buffer holds the tone's full peak: a bar can then read full scale exactly.
    static constexpr int32_t cBuffer = 1440;
    std::vector<std::vector<float>> mIns, mOuts;
    int64_t mPhase = 0;
};

class MeterInWindow : public PlayingEditorWindow, public ::testing::WithParamInterface<MeterCase>
{
  protected:
    void SetUp() override { OpenPlaying(GetParam().bundle); }
};

TEST_P(MeterInWindow, SilenceLeavesTheBarEmptyAndALoudInputLightsItFromTheBottom)
{
    const juce::Rectangle<int> meter = Bounds(GetParam().meter);
    ASSERT_FALSE(meter.isEmpty());
    const Pixels opened = Read(meter);
    ASSERT_FALSE(opened.empty());
    // Silence: the bar stays as it opened (a wake-up or two of repaint is allowed for a busy display).
    Pixels quiet;
    for (int i = 0; i < 20; ++i)
        Play(0.0f);
    for (int i = 0; i < 20 && (quiet = Read(meter)) != opened; ++i)
        Play(0.0f);
    EXPECT_TRUE(quiet == opened) << "silence lit the bar";
    Pixels loud;
    for (int i = 0; i < 100 && (loud = Read(meter)) == opened; ++i)
        Play(0.9f);
    ASSERT_TRUE(loud != opened) << "a loud input did not move the meter";
    // The rows the bar lit, top to bottom: a block that reaches the bottom.
    const int width = meter.getWidth(), height = meter.getHeight();
    std::vector<bool> changed(static_cast<size_t>(height), false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (loud[static_cast<size_t>(y * width + x)] != opened[static_cast<size_t>(y * width + x)])
                changed[static_cast<size_t>(y)] = true;
    const auto first = std::find(changed.begin(), changed.end(), true) - changed.begin();
    const auto last = height - 1 - (std::find(changed.rbegin(), changed.rend(), true) - changed.rbegin());
    EXPECT_GE(last, height * 9 / 10) << "the bar does not grow from the bottom";
    EXPECT_LT(first, last);
}

INSTANTIATE_TEST_SUITE_P(Meters, MeterInWindow, ::testing::ValuesIn(cMeterCases),
                         [](const ::testing::TestParamInfo<MeterCase>& info)
                         { return std::string(info.param.bundle) + "_" + info.param.meter; });

/** The segments a bar shows lit, bottom to top: the height of each run of its rows that differ from the dark
    bar (the painted segments are separated by rows the bar's picture leaves clear). */
std::vector<int> LitSegments(const Pixels& dark, const Pixels& now, int width)
{
    std::vector<int> runs;
    bool inRun = false;
    const size_t rows = width > 0 && now.size() == dark.size() ? dark.size() / static_cast<size_t>(width) : 0;
    for (size_t row = rows; row-- > 0;)
    {
        const auto from = static_cast<std::ptrdiff_t>(row * static_cast<size_t>(width));
        const bool lit = !std::equal(dark.begin() + from, dark.begin() + from + width, now.begin() + from);
        if (lit && !inRun)
            runs.push_back(0);
        if (lit)
            ++runs.back();
        inRun = lit;
    }
    return runs;
}

/** A segmented bar read in the window: how many of its segments are lit once it has settled. */
class BarReading
{
  public:
    BarReading(std::function<Pixels()> read, int width)
        : mRead(std::move(read)), mWidth(width), mDark(mRead())
    {
    }

    /** Runs `advance` until the bar shows `segments` lit (at most 100 times), then five times more so the
        bar has settled, and expects that many segments lit, each whole (all of one height). */
    void ExpectLit(int segments, const std::function<void()>& advance, const std::string& what)
    {
        for (int i = 0; i < 100 && static_cast<int>(Lit().size()) != segments; ++i)
            advance();
        for (int i = 0; i < 5; ++i) // and it stays there
            advance();
        const std::vector<int> lit = Lit();
        EXPECT_EQ(static_cast<int>(lit.size()), segments) << what;
        EXPECT_TRUE(std::adjacent_find(lit.begin(), lit.end(), std::not_equal_to<>()) == lit.end())
            << what << ": a part of a segment lit";
    }

  private:
    std::vector<int> Lit() { return LitSegments(mDark, mRead(), mWidth); }

    std::function<Pixels()> mRead;
    int mWidth;
    Pixels mDark;
};

/** Marrowbay with its input at instrument level (no line pad), so its input bar reads the tone as played. */
class LevelBarInWindow : public PlayingEditorWindow
{
  protected:
    void SetUp() override { OpenPlaying("Marrowbay", {{"LIns", "Instrument"}}); }
};

/** A tone's level and the segments of a level bar it lights. */
struct LevelCase
{
    float dBFS;
    int segments;
};

// The family's level bars read in dB. The skins' own numbers: the level taper's points (dBFS to step) are -63
// to 0, -12 to 17, -4 to 21 and 0 to 25, a step lighting from its point on, and a bar of 26 steps over its 25
// segments lights s of them at step s. So 3 dB a segment from -60 dBFS (the first) to -12 (17), 2 dB a
// segment to -4 (21, the last green), 1 dB a segment above: -3 dBFS the first yellow (22), -1 the first red
// (24), and full scale fills the bar. The meter takes the tone's peak (its amplitude) to dB and the taper's
// step of that. Levels between every two neighbouring points, and a pair 0.2 dB either side of the edges at
// -60, -12, -4 and -1 dBFS (a level right on an edge may round to either side), so moving any point of the
// taper by a step or a dB moves some level to another count:
//   -70 below the taper's bottom: none.     -60.2: step 0.93, none.     -59.8: step 1.07, 1.
//   -16: step 15.67, 15.                     -12.2: step 16.93, 16.      -11.8: 17 + 0.2/2 = 17.1, 17.
//   -4.2: 17 + 7.8/2 = 20.9, 20.             -3.8: 21.2, 21.             -2.9: 22.1, 22 (yellow).
//   -1.5: 23.5, 23.                          -1.1: 23.9, 23.             -0.9: 24.1, 24 (red).
//   0: step 25, the whole bar.
TEST_F(LevelBarInWindow, TheInputBarLightsTheSegmentsOfTheLevelInDecibels)
{
    const LevelCase cases[] = {{-70.0f, 0},  {-60.2f, 0}, {-59.8f, 1}, {-16.0f, 15}, {-12.2f, 16},
                               {-11.8f, 17}, {-4.2f, 20}, {-3.8f, 21}, {-2.9f, 22},  {-1.5f, 23},
                               {-1.1f, 23},  {-0.9f, 24}, {0.0f, 25}};
    const juce::Rectangle<int> bar = Bounds("meterInL");
    ASSERT_FALSE(bar.isEmpty());
    BarReading reading([&] { return Read(bar); }, bar.getWidth());
    for (const LevelCase& c : cases)
    {
        const float amplitude = std::pow(10.0f, c.dBFS / 20.0f);
        reading.ExpectLit(
            c.segments, [&] { Play(amplitude); }, juce::String(c.dBFS, 1).toStdString() + " dBFS");
    }
}

/** Plumbrin's editor; the test hands the host's gain-reduction meter ('Cmp0') its readings. */
class ReductionBarInWindow : public EditorWindow
{
  protected:
    void SetUp() override
    {
        Open("Plumbrin");
        if (IsSkipped() || HasFatalFailure())
            return;
        mHosted->Instance()->Host().Controller().SetMeterIDs({cReduction});
    }
    static constexpr uint32_t cReduction = QVR_FourCC("Cmp0");
};

// Plumbrin's gain-reduction bar lights whole segments, as the level bars do: 26 steps over its 25 segments,
// step s lighting s of them. The compressor reports the fraction m of the gain taken away, r dB of reduction
// being m = 1 - 10^(-r/20), and the bar's taper takes 20 log10(m) to the step through its points (reduction
// in dB to step): 0.25 to 1.5, 1 to 3.5, 2 to 5.5, 3 to 7.5, 4 to 9.5, 6 to 12.5, 9 to 16.5, 12 to 19.5, 15
// to 21.5 and 19 to 25 (20 log10(m) of each: -30.942, -19.271, -13.737, -10.691, -8.658, -6.041, -3.806,
// -2.513, -1.701 and -1.034). Every whole dB from 1 to 18 is read, then 18.5 and 20 on either side of the
// last point (19 dB itself lies only 0.0003 dB above it), so moving any point by a step moves some reading to
// another count. Worked by hand:
//   0.5 dB:  m = 0.05594, -25.046; 1.5 + 2 x 5.896 / 11.671 = 2.51: 2 segments.
//   1, 2, 3, 4, 6, 9 and 12 dB: on their points, steps 3.5, 5.5, 7.5, 9.5, 12.5, 16.5 and 19.5: 3, 5, 7, 9,
//            12, 16 and 19 (half a step from either edge, so the points' three decimals do not matter).
//   5 dB:    m = 0.43766, -7.177; 9.5 + 3 x 1.481 / 2.617 = 11.20: 11.
//   6.7 dB:  m = 0.53762, -5.390; 12.5 + 4 x 0.651 / 2.235 = 13.66: 13 (not 13 and a half).
//   7 dB:    m = 0.55332, -5.141; 12.5 + 4 x 0.900 / 2.235 = 14.11: 14.
//   8 dB:    m = 0.60189, -4.410; 12.5 + 4 x 1.631 / 2.235 = 15.42: 15.
//   10 dB:   m = 0.68377, -3.302; 16.5 + 3 x 0.504 / 1.293 = 17.67: 17.
//   10.2 dB: m = 0.69097, -3.210; 16.5 + 3 x 0.596 / 1.293 = 17.88: 17 (not 17 and two thirds).
//   11 dB:   m = 0.71816, -2.876; 16.5 + 3 x 0.930 / 1.293 = 18.66: 18.
//   13 dB:   m = 0.77613, -2.201; 19.5 + 2 x 0.312 / 0.812 = 20.27: 20.
//   14 dB:   m = 0.80047, -1.933; 19.5 + 2 x 0.580 / 0.812 = 20.93: 20.
//   15 dB:   on its point, step 21.5: 21.
//   16 dB:   m = 0.84151, -1.499; 21.5 + 3.5 x 0.202 / 0.667 = 22.56: 22.
//   17 dB:   m = 0.85875, -1.323; 21.5 + 3.5 x 0.378 / 0.667 = 23.49: 23.
//   18 dB:   m = 0.87411, -1.169; 21.5 + 3.5 x 0.532 / 0.667 = 24.29: 24.
//   18.5 dB: m = 0.88115, -1.099; 21.5 + 3.5 x 0.602 / 0.667 = 24.66: 24.
//   20 dB:   m = 0.90000, -0.915, above the last point: step 25, the whole bar.
//   25 dB:   m = 0.94377, -0.502, above the last point: step 25, the whole bar.
// The readings climb, one editor session for all of them.
TEST_F(ReductionBarInWindow, TheBarLightsWholeSegmentsOfTheReductionInDecibels)
{
    struct Case
    {
        double reductionDB;
        int segments;
    };
    const Case cases[] = {{0.5, 2},   {1.0, 3},   {2.0, 5},   {3.0, 7},   {4.0, 9},   {5.0, 11},
                          {6.0, 12},  {6.7, 13},  {7.0, 14},  {8.0, 15},  {9.0, 16},  {10.0, 17},
                          {10.2, 17}, {11.0, 18}, {12.0, 19}, {13.0, 20}, {14.0, 20}, {15.0, 21},
                          {16.0, 22}, {17.0, 23}, {18.0, 24}, {18.5, 24}, {20.0, 25}, {25.0, 25}};
    const juce::Rectangle<int> bar = Bounds("meterReduction");
    ASSERT_FALSE(bar.isEmpty());
    BarReading reading([&] { return Read(bar); }, bar.getWidth());
    QVRHost::HostController& host = mHosted->Instance()->Host().Controller();
    for (const Case& c : cases)
    {
        host.SetMeterValueByID(cReduction, static_cast<float>(1.0 - std::pow(10.0, -c.reductionDB / 20.0)));
        reading.ExpectLit(
            c.segments, [&] { Wake(1); }, juce::String(c.reductionDB, 1).toStdString() + " dB of reduction");
    }
}

// A picture taken right after the wake-up that handed the bar its level, with no pause and no wake-up after
// it, shows that level: the wake-up paints what it told the editor, and the window server has put it on the
// window before the host reads the window through its own connection. The level reaches the editor on a
// wake-up straight after another, so the editor's toolkit seldom has a repaint tick of its own waiting. A bar
// climbs to a higher level at once, so the levels climb the bar a few segments a wake-up, each in the middle
// of its step (3 dB a segment from -60 dBFS, 2 dB from -12, 1 dB from -4): a picture one paint behind shows
// the step below.
TEST_F(LevelBarInWindow, APictureRightAfterTheWakeUpShowsTheLevelItTold)
{
    const LevelCase ladder[] = {{-58.5f, 1},  {-49.5f, 4}, {-40.5f, 7}, {-31.5f, 10}, {-22.5f, 13},
                                {-13.5f, 16}, {-9.0f, 18}, {-5.0f, 20}, {-3.5f, 21},  {-2.5f, 22},
                                {-1.5f, 23},  {-0.5f, 24}, {0.0f, 25}};
    const juce::Rectangle<int> bar = Bounds("meterInL");
    ASSERT_FALSE(bar.isEmpty());
    const Pixels dark = Read(bar);
    for (const LevelCase& c : ladder)
    {
        Feed(std::pow(10.0f, c.dBFS / 20.0f));
        mEditor->Wakeup();
        Tell();
        EXPECT_EQ(static_cast<int>(LitSegments(dark, Read(bar), bar.getWidth()).size()), c.segments)
            << c.dBFS << " dBFS";
    }
}
} // namespace
