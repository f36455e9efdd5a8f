// The modulation and reverb editors in real X windows through the real pointer: a knob of the chorus/vibrato
// and of both reverbs dragged (its parameter moves by the host road) and redrawn by a host change; and the
// multi-type reverb's room menu, a plain popup whose integer menu lists the 25 rooms, where a pick changes
// the room the host reads.
#include "EditorInWindow.h"
#include "XMenuWindows.h"

#include <algorithm>
#include <atomic>

namespace SkinTest
{
namespace
{
const ControlCase cControlCases[] = {
    {"Tressly", "vibratoDepth", "VbDp", 0, -40, +1, "9.0"},
    {"Halvering", "decayKnob", "Dcay", 0, -40, +1, "9.0"},
    {"Tindral", "MixKnob", "RMix", 0, -40, +1, "9.0"},
};
} // namespace

INSTANTIATE_TEST_SUITE_P(ModulationAndReverb, ControlInWindow, ::testing::ValuesIn(cControlCases),
                         ControlCaseName);
} // namespace SkinTest

namespace
{
using namespace SkinTest;

/** The rows of a text menu's entries: runs of rows with anything but the white of the menu's inside, between
   its frames; each entry's text (and tick) is one run. The centre row of each run. */
std::vector<int> EntryRows(const QVRHost::RgbImage& menu)
{
    constexpr int cInset = 4; // past the frame
    std::vector<int> centres;
    int runStart = -1;
    for (int y = cInset; y <= menu.height - cInset; ++y)
    {
        bool inked = false;
        for (int x = cInset; y < menu.height - cInset && x < menu.width - cInset && !inked; ++x)
            inked = menu.At(x, y) != 0xFFFFFFu;
        if (inked && runStart < 0)
            runStart = y;
        else if (!inked && runStart >= 0)
        {
            centres.push_back((runStart + y - 1) / 2);
            runStart = -1;
        }
    }
    return centres;
}

/** Halvering in mono, its editor in a window with the keyboard focus (without a window manager nothing has
   it, and a JUCE menu closes when no window of its own does). */
class HalveringInWindow : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mBundle = SkinnedBundleNamed("Halvering");
        if (!juce::File(BundlePath(mBundle.name)).isDirectory())
            GTEST_SKIP() << "Halvering is not built";
        if (!QVRHost::IsXDisplayAvailable() || !mPointer.Usable())
            GTEST_SKIP() << "no X display with XTest";
        std::string error;
        ASSERT_TRUE(mHosted.Open(mBundle, {QVR_eStemFormat_Mono, QVR_eStemFormat_Mono}, error)) << error;
        mOpen = true;
        ASSERT_TRUE(mHosted.OpenEditor(error)) << error;
        const auto face = FaceOf(mBundle, mBundle.layoutFile(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono));
        ASSERT_NE(face, nullptr);
        for (const auto& control : face->controls)
            if (control.id == "Type")
                mPopup = control.bounds;
        ASSERT_FALSE(mPopup.isEmpty()) << "no Type popup in the layout";
        mHosted.Wake(3);
    }
    void TearDown() override
    {
        if (mOpen)
        {
            EXPECT_EQ(mHosted.Close(), 0);
        }
    }

    std::string Room()
    {
        std::string error;
        for (const QVRHost::ParameterInfo& parameter :
             QVRHost::ListParameters(*mHosted.Instance().Parameters(), error))
            if (parameter.id == "Type")
                return parameter.valueText;
        return "(no Type: " + error + ")";
    }
    size_t Count(const std::string& call)
    {
        const auto& calls = mHosted.Instance().Host().Calls().Calls();
        return static_cast<size_t>(std::count_if(
            calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(call, 0) == 0; }));
    }

    SkinnedBundle mBundle{};
    HostedEditor mHosted;
    bool mOpen = false;
    QVRTest::XTestPointer mPointer;
    juce::Rectangle<int> mPopup;
};

// The menu runs a modal loop inside the host's wake-up, so a second thread, on connections of its own, finds
// the menu's window, reads its entries and clicks one.
TEST_F(HalveringInWindow, TheTypeMenuListsTheTwentyFiveRoomsAndAPickChangesTheRoom)
{
    ASSERT_EQ(Room(), "Medium Room");
    const std::vector<unsigned long> children = mHosted.Editor().Container()->Window()->GetChildren();
    ASSERT_FALSE(children.empty());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetInputFocus(display, children.back(), RevertToParent, CurrentTime);
    XSync(display, False);
    mHosted.Wake(2);
    const std::vector<uint32_t> faceBefore = PixelsIn(mHosted.Capture(), mPopup);

    constexpr int cPick = 17; // "Arena", the eighteenth room
    std::atomic<int> entries{-1};
    std::atomic<bool> clicked{false};
    mHosted.Instance().Host().Calls().Clear();
    mPointer.MoveTo(mPopup.getCentreX(), mPopup.getCentreY());
    mHosted.Wake(2);
    mPointer.Button(true);
    QVRTest::MenuHand hand(
        [&](QVRTest::MenuHand& h)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            h.pointer.Button(false); // the opening click's release
            // The menu is read twice alike before it counts: a window just mapped may not be painted yet.
            std::vector<int> previous;
            QVRTest::ScreenWindow menu;
            QVRHost::RgbImage image;
            const auto deadline = QVRTest::MenuClock::now() + std::chrono::seconds(15);
            while (QVRTest::MenuClock::now() < deadline)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!QVRTest::FindMenu(h.Screen(), menu) ||
                    !QVRTest::ReadScreen(h.Screen(), menu.x, menu.y, menu.width, menu.height, image.pixels))
                    continue;
                image.width = menu.width;
                image.height = menu.height;
                const std::vector<int> rows = EntryRows(image);
                if (rows.empty() || rows != previous)
                {
                    previous = rows;
                    continue;
                }
                entries = static_cast<int>(rows.size());
                if (rows.size() > static_cast<size_t>(cPick))
                {
                    const int x = menu.x + menu.width / 2, y = menu.y + rows[cPick];
                    h.pointer.MoveTo(x, y - 2);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    h.pointer.MoveTo(x, y);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    h.ClickItem(x, y);
                    clicked = true;
                }
                break;
            }
        });
    hand.WakeUntilQuiet([&] { mHosted.Wake(1); }); // the menu's modal loop runs in here until it closes
    XCloseDisplay(display);

    EXPECT_EQ(entries, 25);
    ASSERT_TRUE(clicked);
    mHosted.Wake(4);
    EXPECT_GT(Count("PostSetValueRequest(Type"), 0u);
    EXPECT_EQ(Room(), "Arena");
    // The face shows the new room once the host has delivered it.
    std::vector<uint32_t> faceAfter = PixelsIn(mHosted.Capture(), mPopup);
    for (int wakeup = 0; wakeup < 100 && faceAfter == faceBefore; ++wakeup)
    {
        mHosted.Wake(1);
        faceAfter = PixelsIn(mHosted.Capture(), mPopup);
    }
    EXPECT_NE(faceAfter, faceBefore);
}
} // namespace
