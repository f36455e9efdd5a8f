// The skinned test editor opened by the stand-in host in a real X window: a drag of the real pointer
// (XTest) on the knob changes the parameter by the host's road, and the knob's pixels change only once
// the host has delivered the value; a host change repaints the knob; editors open and close cleanly.
#include "EditorFixtures.h"
#include "QVRHost_HostEditor.h"
#include "HostFixtures.h"
#include "QVRHost_HostViewContainer.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_Results.h"
#include "SkinEditorLayout.h"
#include "XMenuWindows.h"
#include "QVRHost_XWindow.h"
#include "WindowCapture.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

using namespace SkinEditor;

namespace
{
using Pointer = QVRTest::XTestPointer;

class SkinEditorBundle : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Register(mBundlePath));
        mInstance = std::make_unique<QVRHost::EffectInstance>(
            Effect().CreateProc(QVR_eProcPtr_EffectParameters), nullptr);
        ASSERT_EQ(mInstance->Open(), QVR_SUCCESS);
    }
    void TearDown() override
    {
        mEditor.reset();
        mInstance.reset();
        RegisteredBundleTest::TearDown();
    }

    void OpenEditor()
    {
        std::string error;
        mEditor =
            QVRHost::HostEditor::Create(Effect().CreateProc(QVR_eProcPtr_EffectGUI), *mInstance, &error);
        ASSERT_NE(mEditor, nullptr) << error;
        ASSERT_EQ(mEditor->InitializeResult(), QVR_SUCCESS);
        ASSERT_TRUE(mEditor->OpenWindow(&error)) << error;
    }
    /** One host wake-up, then the knob's frame as the window shows it (-1: no frame colour there). */
    int WakeAndReadKnob()
    {
        mEditor->Wakeup();
        QVRHost::RgbImage image;
        if (!QVRTest::CaptureWindow(*mEditor, image) || image.width < cKnobX + cKnobSize)
            return -1;
        return FrameOf(image.At(cKnobX + cKnobSize / 2, cKnobY + cKnobSize / 2));
    }
    /** Wakes the editor until the knob shows `frame`, or a generous bound of wake-ups. */
    int WaitForKnob(int frame)
    {
        int shown = -1;
        for (int wakeup = 0; wakeup < 150 && shown != frame; ++wakeup)
        {
            shown = WakeAndReadKnob();
            if (shown != frame)
                std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        }
        return shown;
    }
    double Gain()
    {
        double value = -1.0;
        mInstance->Parameters()->GetParameterNormalizedValue(cGainID, &value);
        return value;
    }
    static int Frame(double normalized) { return static_cast<int>(normalized * (cFrames - 1) + 0.5); }
    /** The value of the latest set request in the host's log, -1 when there is none. */
    double LastRequest() const
    {
        const auto& calls = mInstance->Host().Calls().Calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->rfind("PostSetValueRequest(Gain, ", 0) == 0)
                return std::stod(it->substr(it->find(", ") + 2));
        return -1.0;
    }
    /** The host's calls that begin with `call`. */
    size_t Count(const std::string& call) const
    {
        const auto& calls = mInstance->Host().Calls().Calls();
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
    }

    std::string mBundlePath = QVRTest::TestBundlePath("QVRSkinEditor");
    std::unique_ptr<QVRHost::EffectInstance> mInstance;
    std::unique_ptr<QVRHost::HostEditor> mEditor;
};

class SkinEditorInWindow : public SkinEditorBundle
{
  protected:
    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        ASSERT_NO_FATAL_FAILURE(SkinEditorBundle::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenEditor());
    }
};
} // namespace

TEST_F(SkinEditorInWindow, ARealDragMovesTheKnobOnlyThroughTheHost)
{
    QVRTest::XTestPointer pointer;
    if (!pointer.Usable())
        GTEST_SKIP() << "no XTest extension";
    ASSERT_EQ(WaitForKnob(50), 50);
    const int x = cKnobX + cKnobSize / 2, y = cKnobY + cKnobSize / 2;
    pointer.MoveTo(x, y);
    WakeAndReadKnob();
    mInstance->Host().Calls().Clear();
    pointer.Button(true);
    WakeAndReadKnob();

    // Drag upwards. A wake-up first delivers the requests made before it, then lets the editor handle the
    // pointer, which makes new requests; JUCE repaints on its own timers, a wake-up or two later. The window
    // may lag, but it shows only values the host has delivered, never a value merely requested.
    std::set<int> delivered{Frame(Gain())};
    bool sawPendingRequest = false;
    for (int step = 1; step <= 8; ++step)
    {
        if (step <= 4)
            pointer.MoveTo(x, y - 6 * step);
        const int shown = WakeAndReadKnob();
        delivered.insert(Frame(Gain()));
        EXPECT_EQ(delivered.count(shown), 1u) << "step " << step << " shows " << shown;
        const double requested = LastRequest();
        if (requested >= 0.0 && delivered.count(Frame(requested)) == 0)
        {
            sawPendingRequest = true;
            EXPECT_NE(shown, Frame(requested)) << "step " << step;
        }
    }
    pointer.Button(false);
    WakeAndReadKnob();
    EXPECT_TRUE(sawPendingRequest);
    EXPECT_EQ(Count("PostReleaseRequest(Gain)"), Count("PostTouchRequest(Gain)"));
    // The first request of the press is the touch (the meter's polls in between are no requests).
    const auto& calls = mInstance->Host().Calls().Calls();
    const auto firstRequest = std::find_if(calls.begin(), calls.end(),
                                           [](const std::string& c) { return c.rfind("Post", 0) == 0; });
    ASSERT_NE(firstRequest, calls.end());
    EXPECT_EQ(*firstRequest, "PostTouchRequest(Gain)");

    // Once delivered, the window shows the new value.
    const int expected = [&]
    {
        mEditor->Wakeup();
        return Frame(Gain());
    }();
    EXPECT_GT(Gain(), 0.5);
    EXPECT_EQ(WaitForKnob(expected), expected);
}

TEST_F(SkinEditorInWindow, AHostChangeRepaintsTheKnob)
{
    ASSERT_EQ(WaitForKnob(50), 50);
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(cGainID, 0.9), QVR_SUCCESS);
    EXPECT_EQ(WaitForKnob(90), 90);
}

// The host's readings of the meter's key, polled on each wake-up, move the bar in the window; after a fall
// the meter's own 33 ms animation brings the bar down to the level and it stays there.
TEST_F(SkinEditorInWindow, HostMeterReadingsMoveTheBarAndItsAnimationSettles)
{
    const uint32_t key = static_cast<uint32_t>(cMeterKey[0]) << 24 |
                         static_cast<uint32_t>(cMeterKey[1]) << 16 |
                         static_cast<uint32_t>(cMeterKey[2]) << 8 | static_cast<uint32_t>(cMeterKey[3]);
    QVRHost::HostController& controller = mInstance->Host().Controller();
    controller.SetMeterIDs({key});
    const auto rows = [&]
    {
        mEditor->Wakeup();
        QVRHost::RgbImage image;
        if (!QVRTest::CaptureWindow(*mEditor, image) || image.height < cMeterY + cMeterHeight)
            return -1;
        int n = 0;
        for (int y = cMeterY; y < cMeterY + cMeterHeight; ++y)
            n += (image.At(cMeterX + cMeterWidth / 2, y) & 0xFFFFFFu) == cMeterColour ? 1 : 0;
        return n;
    };
    const auto waitFor = [&](int wanted)
    {
        int shown = -1;
        for (int wakeup = 0; wakeup < 150 && std::abs(shown - wanted) > 1; ++wakeup)
        {
            shown = rows();
            std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        }
        return shown;
    };
    controller.SetMeterValueByID(key, 0.5f);
    EXPECT_NEAR(waitFor(cMeterHeight / 2), cMeterHeight / 2, 1);
    controller.SetMeterValueByID(key, 0.9f);
    EXPECT_NEAR(waitFor(cMeterHeight * 9 / 10), cMeterHeight * 9 / 10, 1);
    controller.SetMeterValueByID(key, 0.2f);
    EXPECT_NEAR(waitFor(cMeterHeight / 5), cMeterHeight / 5, 1);
    // Settled: more wake-ups leave it there (read again as above: another test's window may pass over ours).
    for (int wakeup = 0; wakeup < 5; ++wakeup)
    {
        std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        mEditor->Wakeup();
    }
    EXPECT_NEAR(waitFor(cMeterHeight / 5), cMeterHeight / 5, 1);
}

// JUCE reports objects still alive when its layer shuts down; the test is registered to fail on those
// reports, and ASan on any use after free.
TEST_F(SkinEditorBundle, EditorsOpenInWindowAndCloseThreeTimesCleanly)
{
    const bool withWindow = QVRHost::IsXDisplayAvailable();
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        std::string error;
        mEditor =
            QVRHost::HostEditor::Create(Effect().CreateProc(QVR_eProcPtr_EffectGUI), *mInstance, &error);
        ASSERT_NE(mEditor, nullptr) << error;
        if (withWindow)
        {
            ASSERT_TRUE(mEditor->OpenWindow(&error)) << error;
        }
        for (int wakeup = 0; wakeup < 3; ++wakeup)
            mEditor->Wakeup();
        mEditor.reset();
    }
    mInstance->Close();
    EXPECT_EQ(Session().GetBundle().CanUnloadNow(Session().Host().Unknown()), 0);
}

// Editors with a tab group's page showing and the popup tab's view open, its edit text editing, close
// cleanly three times: the tree deletes every display view once and the tab manager only lets go (ASan, and
// JUCE's leak reports fail the test).
TEST_F(SkinEditorInWindow, EditorsWithOpenTabDisplaysCloseCleanlyThreeTimes)
{
    QVRTest::XTestPointer pointer;
    if (!pointer.Usable())
        GTEST_SKIP() << "no XTest extension";
    const auto waitForColour = [&](int x, int y, uint32_t colour)
    {
        uint32_t shown = 0;
        for (int wakeup = 0; wakeup < 150 && shown != colour; ++wakeup)
        {
            mEditor->Wakeup();
            QVRHost::RgbImage image;
            if (QVRTest::CaptureWindow(*mEditor, image) && image.width > x && image.height > y)
                shown = image.At(x, y) & 0xFFFFFFu;
            if (shown != colour)
                std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        }
        return shown;
    };
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        if (cycle > 0)
        {
            ASSERT_NO_FATAL_FAILURE(OpenEditor());
        }
        EXPECT_EQ(waitForColour(cPageX + 18, cPageY + 10, cPageAColour), cPageAColour) << cycle;
        pointer.MoveTo(cPopTabX + cTabSize / 2, cPopTabY + cTabSize / 2);
        mEditor->Wakeup();
        pointer.Button(true);
        mEditor->Wakeup();
        pointer.Button(false);
        EXPECT_EQ(waitForColour(cPopViewX + cPopViewWidth - 10, cPopViewY + 10, cPopViewColour),
                  cPopViewColour)
            << cycle;
        mEditor.reset();
    }
}

// The stand-in host answers the editor's modifier query from the keys held on the X server: Alt-click sets
// the default, and a drag with Ctrl (this desktop's command key) moves the value finer than the same drag
// without.
TEST_F(SkinEditorInWindow, HeldKeysReachTheEditorThroughTheHost)
{
    QVRTest::XTestPointer pointer;
    if (!pointer.Usable())
        GTEST_SKIP() << "no XTest extension";
    ASSERT_EQ(WaitForKnob(50), 50);
    const int x = cKnobX + cKnobSize / 2, y = cKnobY + cKnobSize / 2;
    pointer.MoveTo(x, y);
    WakeAndReadKnob();
    const auto wakeSome = [&]
    {
        for (int wakeup = 0; wakeup < 6; ++wakeup)
        {
            mEditor->Wakeup();
            std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        }
    };
    uint32_t modifiers = 0;
    pointer.Key(XK_Alt_L, true);
    EXPECT_EQ(mEditor->Container()->GetModifiers(&modifiers), QVR_SUCCESS);
    EXPECT_EQ(modifiers, 4u);
    pointer.Key(XK_Alt_L, false);

    // Alt-click: the default (0.5) from 0.9.
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(cGainID, 0.9), QVR_SUCCESS);
    ASSERT_EQ(WaitForKnob(90), 90);
    pointer.Key(XK_Alt_L, true);
    pointer.Button(true);
    pointer.Button(false);
    wakeSome();
    pointer.Key(XK_Alt_L, false);
    EXPECT_DOUBLE_EQ(Gain(), 0.5);

    // The same quick 30-pixel drag upwards (all events within a few milliseconds, so no pause makes it fine),
    // without and with Ctrl.
    const auto drag = [&](bool control)
    {
        ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(cGainID, 0.2), QVR_SUCCESS);
        ASSERT_EQ(WaitForKnob(20), 20);
        if (control)
            pointer.Key(XK_Control_L, true);
        pointer.Button(true);
        for (int step = 1; step <= 10; ++step)
            pointer.MoveTo(x, y - 3 * step);
        pointer.Button(false);
        wakeSome();
        if (control)
            pointer.Key(XK_Control_L, false);
        pointer.MoveTo(x, y);
        wakeSome();
    };
    drag(false);
    const double plain = Gain() - 0.2;
    drag(true);
    const double fine = Gain() - 0.2;
    EXPECT_GT(plain, 0.15);
    EXPECT_GT(fine, 0.0);
    EXPECT_LT(fine, plain / 3.0) << "plain " << plain << ", with Ctrl " << fine;
}

namespace
{
/** A copy of the test bundle whose last knob frame has one byte flipped after "IDAT". */
class DamagedSkinEditorInWindow : public SkinEditorBundle
{
  protected:
    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        namespace fs = std::filesystem;
        mCopy = fs::temp_directory_path() / ("damaged_skin_" + std::to_string(::getpid()));
        fs::remove_all(mCopy);
        fs::create_directories(mCopy);
        const fs::path bundle = mCopy / "QVRSkinEditor.qvrplugin";
        fs::copy(mBundlePath, bundle, fs::copy_options::recursive);
        const fs::path frame = bundle / "Contents/Resources/Images/knob_100.png";
        std::string bytes;
        {
            std::ifstream in(frame, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        const size_t idat = bytes.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        ASSERT_GT(bytes.size(), idat + 20);
        bytes[idat + 4 + 10] ^= 0x5A;
        std::ofstream(frame, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        mBundlePath = bundle.string();
        ASSERT_NO_FATAL_FAILURE(SkinEditorBundle::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenEditor());
    }
    void TearDown() override
    {
        SkinEditorBundle::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(mCopy, ignored);
    }
    std::filesystem::path mCopy;
};
} // namespace

// Pictures load when first drawn: dragging the knob to its end brings up the damaged frame, which is a
// missing picture (nothing drawn there), and the editor goes on working.
TEST_F(DamagedSkinEditorInWindow, DraggingTheKnobOntoItsDamagedFrameDrawsNothingThere)
{
    QVRTest::XTestPointer pointer;
    if (!pointer.Usable())
        GTEST_SKIP() << "no XTest extension";
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(cGainID, 0.9), QVR_SUCCESS);
    ASSERT_EQ(WaitForKnob(90), 90);
    const int x = cKnobX + cKnobSize / 2, y = cKnobY + cKnobSize / 2;
    pointer.MoveTo(x, y);
    WakeAndReadKnob();
    // A quick drag (no pause long enough to make it fine) far beyond the knob's whole travel.
    pointer.Button(true);
    for (int step = 1; step <= 15; ++step)
        pointer.MoveTo(x, y - 10 * step);
    pointer.Button(false);
    // A busy machine may hand the editor the drag and repaint it a good many wake-ups later.
    for (int wakeup = 0; wakeup < 150 && Gain() != 1.0; ++wakeup)
    {
        mEditor->Wakeup();
        std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
    }
    EXPECT_EQ(Gain(), 1.0);
    EXPECT_EQ(WaitForKnob(-1), -1) << "the damaged frame is drawn as nothing";
    // The editor lives on: a host change shows an intact frame again.
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(cGainID, 0.3), QVR_SUCCESS);
    EXPECT_EQ(WaitForKnob(30), 30);
}

// The stand-in host can refuse size requests, as the reveal's rollback needs a host to do.
TEST_F(SkinEditorInWindow, AContainerThatRefusesSizesLeavesTheWindowAlone)
{
    QVRHost::HostViewContainer& container = *mEditor->Container();
    container.RefuseSizeRequests(true);
    QVR_Point size{100.0f, 150.0f};
    EXPECT_EQ(container.SetViewSize(size), QVR_ERROR_INVALID_VIEW_SIZE);
    EXPECT_EQ(container.Window()->GetWidth(), cWidth);
    EXPECT_EQ(container.Window()->GetHeight(), cHeight);
    container.RefuseSizeRequests(false);
    EXPECT_EQ(container.SetViewSize(size), QVR_SUCCESS);
    EXPECT_EQ(container.Window()->GetWidth(), 150);
}

// A click on the popup opens the real modal menu (framed in the layout's blue); a click on its last item
// sets "Mode" through the host, and the popup's face changes once the host has delivered it. The menu runs a
// modal loop inside the host's wake-up, so a second thread reads the screen and clicks.
TEST_F(SkinEditorInWindow, APopupClickOpensItsMenuAndAnItemSetsTheParameter)
{
    QVRTest::XTestPointer pointer;
    if (!pointer.Usable())
        GTEST_SKIP() << "no XTest extension";
    const std::vector<unsigned long> children = mEditor->Container()->Window()->GetChildren();
    ASSERT_FALSE(children.empty());
    WaitForKnob(50);
    // Without a window manager nothing gets the keyboard focus, and a menu closes when no JUCE window has it.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetInputFocus(display, children.back(), RevertToParent, CurrentTime);
    XSync(display, False);
    mEditor->Wakeup();

    const int popupX = 20 + 10, popupY = 110 + 10; // the "mode" popup of SkinEditor.xml
    pointer.MoveTo(popupX, popupY);
    mEditor->Wakeup();
    auto face = [&]
    {
        QVRHost::RgbImage image;
        if (!QVRTest::CaptureWindow(*mEditor, image))
            return std::vector<uint32_t>{};
        return QVRTest::PixelsInPicture(image, 22, 112, 56, 16);
    };
    const std::vector<uint32_t> faceBefore = face();
    std::atomic<bool> clicked{false};
    QVRTest::MenuHand hand(
        [&](QVRTest::MenuHand& own)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            own.pointer.Button(false); // the opening click's release
            std::vector<uint32_t> screen;
            const int w = 400, h = 600;
            const auto deadline = QVRTest::MenuClock::now() + std::chrono::seconds(15);
            while (!clicked && QVRTest::MenuClock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!QVRTest::ReadScreen(own.Screen(), 0, 0, w, h, screen))
                    continue;
                // The menu's frame: the lowest row of blue below the popup.
                int bottom = -1, left = -1;
                for (int y = popupY + 12; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        if (screen[static_cast<size_t>(y) * w + x] == 0x0000FF)
                        {
                            bottom = y;
                            if (left < 0)
                                left = x;
                        }
                if (bottom < 0)
                    continue;
                own.pointer.MoveTo(left + 20, bottom - 12);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                own.pointer.MoveTo(left + 21, bottom - 10);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                own.ClickItem(left + 21, bottom - 10);
                clicked = true;
            }
        });
    mInstance->Host().Calls().Clear();
    pointer.Button(true);
    hand.WakeUntilQuiet(
        [&]
        {
            mEditor->Wakeup(); // the menu's modal loop runs in here until it closes
            std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        });
    XCloseDisplay(display);
    ASSERT_TRUE(clicked);
    for (int wakeup = 0; wakeup < 10; ++wakeup)
        mEditor->Wakeup();
    EXPECT_GT(Count("PostSetValueRequest(Mode"), 0u);
    int32_t mode = -1;
    double normalized = 0.0;
    mInstance->Parameters()->GetParameterNormalizedValue(cModeID, &normalized);
    mode = static_cast<int32_t>(std::lround(normalized * 11.0));
    EXPECT_EQ(mode, 11);
    // The face shows the new value's text once the host has delivered it (JUCE repaints on its own timers).
    std::vector<uint32_t> faceAfter = face();
    for (int wakeup = 0; wakeup < 100 && faceAfter == faceBefore; ++wakeup)
    {
        std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        mEditor->Wakeup();
        faceAfter = face();
    }
    EXPECT_NE(faceAfter, faceBefore);
}
