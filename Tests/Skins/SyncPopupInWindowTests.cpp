// The Sync picture popup of a delay and a modulation bundle in a real X window under the stand-in host: the
// first push shows the current division's face, a click opens the picture menu (fourteen rows, the current
// one in its selected picture), and a pick through the real pointer sets "Sync" by the host's road and
// changes the face. While the bundle's modal menu loop holds the test's thread, a second thread finds the
// menu on the screen through its own X connection and drives the pointer.
#include "QVRHost_HostEditor.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "SkinnedBundles.h"
#include "Skin_Layout.h"
#include "XMenuWindows.h"
#include "QVRHost_XWindow.h"
#include "WindowCapture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace
{
using namespace SkinTest;

constexpr int cDivisions = 14;
constexpr uint32_t cSelectedInk =
    0xe8a33c; // the family's amber: only the selected item's picture is filled with it

/** The Sync popup of a root layout: its place on the window and the pictures it names. */
struct SyncPopupLayout
{
    juce::Rectangle<int> bounds;                ///< in window coordinates
    juce::Point<int> facePosition;              ///< of the active pictures, inside the popup
    std::map<juce::String, juce::String> faces; ///< picture file by value text
    int itemHeight = 0;                         ///< of the menu's pictures
};

juce::XmlElement* FindView(juce::XmlElement* element, const juce::String& id)
{
    for (auto* child : element->getChildIterator())
    {
        if (child->hasTagName("view") && child->getStringAttribute("id") == id)
            return child;
        if (juce::XmlElement* found = FindView(child, id))
            return found;
    }
    return nullptr;
}

juce::XmlElement* ImageList(juce::XmlElement* view, const juce::String& id)
{
    for (auto* child : view->getChildWithTagNameIterator("image_list"))
        if (child->getStringAttribute("id") == id)
            return child;
    return nullptr;
}

juce::File Resources(const SkinnedBundle& bundle)
{
    return juce::File(BundlePath(bundle.name)).getChildFile("Contents/Resources");
}

juce::Image Picture(const SkinnedBundle& bundle, const juce::String& file)
{
    return juce::ImageFileFormat::loadFrom(Resources(bundle).getChildFile("Images").getChildFile(file));
}

bool ReadSyncPopup(const SkinnedBundle& bundle, const juce::String& layout, SyncPopupLayout& out)
{
    Ferrow::Skin::Plan plan;
    juce::String error;
    EXPECT_TRUE(Ferrow::Skin::ReadPlan(Resources(bundle), {layout}, plan, error)) << error;
    for (const auto& job : plan.jobs)
        if (job.painter == Ferrow::Skin::Painter::Panel)
            for (const auto& control : job.face->controls)
                if (control.id == "Sync")
                    out.bounds = control.bounds;
    const auto root = Ferrow::Skin::ExpandLayout(Resources(bundle), layout, error);
    juce::XmlElement* sync = root != nullptr ? FindView(root.get(), "Sync") : nullptr;
    juce::XmlElement* active = sync != nullptr ? ImageList(sync, "activeItems") : nullptr;
    juce::XmlElement* inactive = sync != nullptr ? ImageList(sync, "inactiveItems") : nullptr;
    if (out.bounds.isEmpty() || active == nullptr || inactive == nullptr ||
        inactive->getFirstChildElement() == nullptr)
        return false;
    out.facePosition = {active->getIntAttribute("x"), active->getIntAttribute("y")};
    for (auto* image : active->getChildWithTagNameIterator("image"))
        out.faces[image->getStringAttribute("id")] = image->getStringAttribute("src");
    out.itemHeight = Picture(bundle, inactive->getFirstChildElement()->getStringAttribute("src")).getHeight();
    return out.itemHeight > 0;
}

/**
 * Picks from the picture menu on a second thread (a MenuHand, which closes any menu left open afterwards):
 * waits for a menu window of `rows` pictures `itemHeight` high to appear on the screen, reads which of its
 * rows shows the selected picture, then moves the real pointer onto row `pick`, presses and releases it, and
 * waits for the menu to go.
 */
class MenuPicker
{
  public:
    MenuPicker(int rows, int itemHeight, int pick)
        : mRows(rows), mItemHeight(itemHeight), mPick(pick),
          mHand([this](QVRTest::MenuHand& hand) { Run(hand); })
    {
    }
    /** Wakes the editor through `wake` until the menu is done with. */
    void WakeUntilQuiet(const std::function<void()>& wake) { mHand.WakeUntilQuiet(wake); }

    std::atomic<bool> mFound{false};
    std::atomic<bool> mClosed{false};
    juce::Rectangle<int> mMenu;
    int mBorder = -1;
    std::vector<int> mSelectedRows; ///< rows whose picture shows the selected fill

  private:
    void Run(QVRTest::MenuHand& hand)
    {
        QVRTest::ScreenWindow menu;
        if (!QVRTest::WaitForMenu(hand.Screen(), menu, std::chrono::seconds(15)))
            return;
        mMenu = {menu.x, menu.y, menu.width, menu.height};
        mBorder = (mMenu.getHeight() - mRows * mItemHeight) / 2;
        // Fourteen pictures and a narrow frame; another menu is still picked from (or closed by the hand).
        mFound = mBorder >= 0 && mBorder <= 8;
        // The menu may still be painting: read its rows until one shows the selected picture.
        for (int tries = 0; tries < 50 && mFound && mSelectedRows.empty(); ++tries)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ReadRows(hand.Screen());
        }
        // Over the row, pressed and released well after the menu opened (a release within its first 250 ms
        // does not count as a choice).
        const int x = mMenu.getCentreX();
        const int y = std::min(mMenu.getY() + std::max(mBorder, 0) + mPick * mItemHeight + mItemHeight / 2,
                               mMenu.getBottom() - 4);
        hand.pointer.MoveTo(x - 6, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        hand.pointer.MoveTo(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        mClosed = hand.ClickItem(x, y);
    }

    /** The rows whose band holds more than a few pixels of the selected fill. */
    void ReadRows(Display* display)
    {
        std::vector<uint32_t> pixels;
        if (!QVRTest::ReadScreen(display, mMenu.getX(), mMenu.getY(), mMenu.getWidth(), mMenu.getHeight(),
                                 pixels))
            return;
        std::vector<int> rows;
        for (int row = 0; row < mRows; ++row)
        {
            int ink = 0;
            for (int y = mBorder + row * mItemHeight; y < mBorder + (row + 1) * mItemHeight; ++y)
                for (int x = 0; x < mMenu.getWidth(); ++x)
                    ink += pixels[static_cast<size_t>(y) * mMenu.getWidth() + x] == cSelectedInk ? 1 : 0;
            if (ink > 20)
                rows.push_back(row);
        }
        mSelectedRows = rows;
    }

    int mRows;
    int mItemHeight;
    int mPick;
    QVRTest::MenuHand mHand; ///< last: its thread reads the members above
};

struct SyncCase
{
    const char* bundle;
};

void PrintTo(const SyncCase& c, std::ostream* out)
{
    *out << c.bundle;
}

class SyncPopupInWindow : public ::testing::TestWithParam<SyncCase>
{
  protected:
    void SetUp() override
    {
        for (const SkinnedBundle& bundle : SkinnedBundles())
            if (std::string(bundle.name) == GetParam().bundle)
                mBundle = bundle;
        ASSERT_NE(mBundle.name, nullptr);
        if (!juce::File(BundlePath(mBundle.name)).isDirectory())
            GTEST_SKIP() << mBundle.name << " is not built";
        if (!QVRHost::IsXDisplayAvailable() || !mPointer.Usable())
            GTEST_SKIP() << "no X display with XTest";
        ASSERT_TRUE(
            ReadSyncPopup(mBundle, mBundle.layoutFile(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono), mSync));
        std::string error;
        mHosted = QVRHost::HostedEffect::Open(BundlePath(mBundle.name), {}, error);
        ASSERT_NE(mHosted, nullptr) << error;
        const QVRHost::ComponentRecord* component =
            ComponentOf(mHosted->Effect(), {QVR_eStemFormat_Mono, QVR_eStemFormat_Mono});
        ASSERT_NE(component, nullptr);
        ASSERT_TRUE(mHosted->OpenInstance(*component, 48000.0, 120.0, error)) << error;
        mEditor = QVRHost::HostEditor::Create(mHosted->Effect().CreateProc(QVR_eProcPtr_EffectGUI),
                                              *mHosted->Instance(), &error);
        ASSERT_NE(mEditor, nullptr) << error;
        ASSERT_EQ(mEditor->InitializeResult(), QVR_SUCCESS);
        ASSERT_TRUE(mEditor->OpenWindow(&error, 0, 0)) << error;
        Wake(3);
    }
    void TearDown() override
    {
        mEditor.reset();
        if (!mHosted)
            return;
        mHosted->CloseInstance();
        QVRHost::Session& session = mHosted->GetSession();
        EXPECT_EQ(session.GetBundle().CanUnloadNow(session.Host().Unknown()), 0);
        mHosted.reset();
    }

    void Wake(int times)
    {
        for (int i = 0; i < times; ++i)
        {
            mEditor->Wakeup();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /** "Sync" as the host shows it: its value text, its value (14 steps over the normalized range), and the
       text of any value. */
    std::string SyncText()
    {
        std::string error;
        for (const auto& p : QVRHost::ListParameters(*mHosted->Instance()->Parameters(), error))
            if (p.id == "Sync")
                return p.valueText;
        return {};
    }
    int SyncValue()
    {
        double normalized = -1.0;
        EXPECT_EQ(mHosted->Instance()->Parameters()->GetParameterNormalizedValue("Sync", &normalized),
                  QVR_SUCCESS);
        return juce::roundToInt(normalized * (cDivisions - 1));
    }
    std::string TextOf(int value)
    {
        QVR_CString text;
        EXPECT_EQ(mHosted->Instance()->Parameters()->GetParameterStringFromValue(
                      "Sync", static_cast<double>(value) / (cDivisions - 1), &text, 128),
                  QVR_SUCCESS);
        return text.CString();
    }
    /** Pixels of the face's picture of `text` that differ on the window (its opaque pixels only); -1 when the
        layout names no picture for it, or (a test failure) the window cannot be read there. */
    int FaceMismatches(const std::string& text)
    {
        const auto file = mSync.faces.find(juce::String(text));
        if (file == mSync.faces.end())
            return -1;
        const juce::Image picture = Picture(mBundle, file->second);
        QVRHost::RgbImage window;
        const juce::Point<int> origin = mSync.bounds.getPosition() + mSync.facePosition;
        if (!QVRTest::CaptureWindow(*mEditor, window))
            return -1;
        if (!juce::Rectangle<int>(window.width, window.height).contains(picture.getBounds() + origin))
        {
            ADD_FAILURE() << "the face lies outside the window's picture";
            return -1;
        }
        int mismatches = 0;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const juce::Colour p = picture.getPixelAt(x, y);
                if (p.getAlpha() == 255 && (p.getARGB() & 0xffffff) != window.At(origin.x + x, origin.y + y))
                    ++mismatches;
            }
        return mismatches;
    }
    /** Wakes the editor until the face shows the picture of `text` (at most 50 wake-ups, for a busy display).
     */
    int FaceMismatchesSettled(const std::string& text)
    {
        int mismatches = FaceMismatches(text);
        for (int i = 0; i < 50 && mismatches != 0; ++i)
        {
            Wake(1);
            mismatches = FaceMismatches(text);
        }
        return mismatches;
    }

    SkinnedBundle mBundle{};
    SyncPopupLayout mSync;
    QVRTest::XTestPointer mPointer;
    std::unique_ptr<QVRHost::HostedEffect> mHosted;
    std::unique_ptr<QVRHost::HostEditor> mEditor;
};

TEST_P(SyncPopupInWindow, APickFromItsPictureMenuSetsSyncAndChangesItsFace)
{
    ASSERT_EQ(mSync.faces.size(), static_cast<size_t>(cDivisions));
    const int current = SyncValue();
    const std::string before = SyncText();
    ASSERT_EQ(before, TextOf(current));
    EXPECT_EQ(FaceMismatchesSettled(before), 0) << "the first push does not show " << before;

    const int pick = (current + 6) % cDivisions;
    const juce::Point<int> centre = mSync.bounds.getCentre();
    mPointer.MoveTo(centre.x, centre.y);
    Wake(2);
    {
        MenuPicker picker(cDivisions, mSync.itemHeight, pick);
        mPointer.Button(true);
        mPointer.Button(false);
        // The press opens the modal menu within a wake-up, which returns once the picker has chosen.
        picker.WakeUntilQuiet([&] { Wake(1); });
        ASSERT_TRUE(picker.mFound) << "no menu of " << cDivisions << " pictures " << mSync.itemHeight
                                   << " pixels high appeared (a menu of " << picker.mMenu.getHeight()
                                   << " pixels did)";
        EXPECT_EQ(picker.mSelectedRows, std::vector<int>{current})
            << "the current value's row is the selected one";
        EXPECT_TRUE(picker.mClosed) << "the pick did not close the menu";
    }
    Wake(4);
    EXPECT_EQ(SyncValue(), pick);
    EXPECT_EQ(SyncText(), TextOf(pick));
    EXPECT_EQ(FaceMismatchesSettled(TextOf(pick)), 0) << "the face does not show " << TextOf(pick);
    EXPECT_GT(FaceMismatches(before), 0) << "the face still shows " << before;
}

INSTANTIATE_TEST_SUITE_P(Bundles, SyncPopupInWindow,
                         ::testing::Values(SyncCase{"Marrowbay"}, SyncCase{"Ostrelle"}),
                         [](const ::testing::TestParamInfo<SyncCase>& info)
                         { return std::string(info.param.bundle); });
} // namespace
