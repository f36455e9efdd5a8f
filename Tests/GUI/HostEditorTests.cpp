// Editors of a bundle opened by the stand-in host in real X11 windows: what the window shows, the value
// road from the host's automation back into the view, open/close cycles and the icon provider.
#include "QVRHost_HostEditor.h"
#include "HostFixtures.h"
#include "QVRHost_HostIcon.h"
#include "QVRHost_PngFile.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_Results.h"
#include "TestEditorColours.h"
#include "QVRHost_XWindow.h"
#include "WindowCapture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <thread>

namespace
{
using namespace QVRTestEditor;

/** Registers the test editor bundle and opens one instance of its effect. */
class TestEditorBundle : public QVRTest::RegisteredBundleTest
{
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Register(QVRTest::TestBundlePath("QVRTestEditor")));
        mInstance = std::make_unique<QVRHost::EffectInstance>(
            Effect().CreateProc(QVR_eProcPtr_EffectParameters), nullptr);
        ASSERT_EQ(mInstance->Open(), QVR_SUCCESS);
    }
    void TearDown() override
    {
        mInstance.reset();
        RegisteredBundleTest::TearDown();
    }

    std::unique_ptr<QVRHost::HostEditor> CreateEditor()
    {
        std::string error;
        auto editor =
            QVRHost::HostEditor::Create(Effect().CreateProc(QVR_eProcPtr_EffectGUI), *mInstance, &error);
        EXPECT_NE(editor, nullptr) << error;
        if (editor)
        {
            EXPECT_EQ(editor->InitializeResult(), QVR_SUCCESS);
        }
        return editor;
    }

    std::unique_ptr<QVRHost::EffectInstance> mInstance;
};

class TestEditorInWindow : public TestEditorBundle
{
  protected:
    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        ASSERT_NO_FATAL_FAILURE(TestEditorBundle::SetUp());
        mEditor = CreateEditor();
        ASSERT_NE(mEditor, nullptr);
        std::string error;
        ASSERT_TRUE(mEditor->OpenWindow(&error)) << error;
    }
    void TearDown() override
    {
        mEditor.reset();
        TestEditorBundle::TearDown();
    }

    /** Host wake-ups until the view's background shows `colour`, or a generous bound of them. The editor
        paints on JUCE timers, which run only inside wake-ups. */
    QVRHost::RgbImage WaitForBackground(uint32_t colour)
    {
        QVRHost::RgbImage image;
        for (int wakeup = 0; wakeup < 150; ++wakeup)
        {
            mEditor->Wakeup();
            if (QVRTest::CaptureWindow(*mEditor, image) && image.At(cWidth / 2, cLabelTop / 2) == colour)
                break;
            std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
        }
        return image;
    }

    std::unique_ptr<QVRHost::HostEditor> mEditor;
};
} // namespace

TEST_F(TestEditorInWindow, TheWindowShowsTheEditorsViewAtItsSize)
{
    const QVRHost::XWindow& window = *mEditor->Container()->Window();
    EXPECT_EQ(window.GetWidth(), cWidth);
    EXPECT_EQ(window.GetHeight(), cHeight);

    const QVRHost::RgbImage image = WaitForBackground(cColourOff);
    ASSERT_EQ(image.width, cWidth);
    for (auto [x, y] : {std::pair{0, 0}, {cWidth - 1, 0}, {cWidth / 2, cLabelTop / 2}, {0, cHeight - 1}})
        EXPECT_EQ(image.At(x, y), cColourOff) << "at " << x << "," << y;

    // The label is drawn with a real font: the band below holds pixels other than the background.
    int lettering = 0;
    for (int y = cLabelTop; y < cHeight; ++y)
        for (int x = 0; x < cWidth; ++x)
            lettering += image.At(x, y) != cColourOff;
    EXPECT_GT(lettering, 50);
}

TEST_F(TestEditorInWindow, AValueSetThroughTheHostReachesTheView)
{
    WaitForBackground(cColourOff);
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(cColourID, 1.0), QVR_SUCCESS);
    const QVRHost::RgbImage image = WaitForBackground(cColourOn);
    ASSERT_EQ(image.width, cWidth);
    EXPECT_EQ(image.At(cWidth / 2, cLabelTop / 2), cColourOn);
    EXPECT_EQ(image.At(1, 1), cColourOn);
    EXPECT_EQ(mEditor->SetControlHighlightInfo(cColourID, true, QVR_eHighlightColor_Blue), QVR_SUCCESS);
}

TEST_F(TestEditorInWindow, ASizeRequestResizesTheHostWindow)
{
    QVRHost::HostViewContainer& container = *mEditor->Container();
    QVR_Point size{100.0f, 150.0f};
    EXPECT_EQ(container.SetViewSize(size), QVR_SUCCESS);
    EXPECT_EQ(container.Window()->GetWidth(), 150);
    EXPECT_EQ(container.Window()->GetHeight(), 100);
    QVRHost::RgbImage image;
    std::string error;
    ASSERT_TRUE(mEditor->Capture(&image, &error)) << error;
    EXPECT_EQ(image.width, 150);

    QVR_Point empty{0.0f, 10.0f};
    EXPECT_EQ(container.SetViewSize(empty), QVR_ERROR_INVALID_VIEW_SIZE);
    EXPECT_EQ(container.Window()->GetWidth(), 150);
}

TEST_F(TestEditorInWindow, AScreenshotIsWrittenAsAPng)
{
    WaitForBackground(cColourOff);
    const std::string path = ::testing::TempDir() + "qvr_test_editor.png";
    std::string error;
    ASSERT_TRUE(mEditor->Screenshot(path, &error)) << error;
    QVRHost::RgbImage image;
    ASSERT_TRUE(QVRHost::ReadPng(path, &image, &error)) << error;
    EXPECT_EQ(image.width, cWidth);
    EXPECT_EQ(image.height, cHeight);
    EXPECT_EQ(image.At(5, 5), cColourOff);
    std::remove(path.c_str());
}

// JUCE reports objects still alive when the bundle unloads; the test is registered to fail on those
// reports. Each cycle starts and shuts down the bundle's JUCE layer.
TEST_F(TestEditorBundle, EditorsOpenInWindowAndCloseRepeatedlyAndLeaveNoObjectAlive)
{
    const bool withWindow = QVRHost::IsXDisplayAvailable();
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        auto first = CreateEditor();
        auto second = CreateEditor();
        ASSERT_TRUE(first && second);
        std::string error;
        if (withWindow)
        {
            ASSERT_TRUE(first->OpenWindow(&error)) << error;
        }
        for (int wakeup = 0; wakeup < 3; ++wakeup)
        {
            first->Wakeup();
            second->Wakeup();
        }
        (cycle % 2 ? first : second).reset();
    }
    mInstance->Close();
    EXPECT_EQ(Session().GetBundle().CanUnloadNow(Session().Host().Unknown()), 0);
}

TEST_F(TestEditorBundle, TheIconProviderNamesItsTwoLayers)
{
    QVRHost::IconDescription icon;
    std::string error;
    ASSERT_TRUE(QVRHost::DescribeIcon(Effect().CreateProc(QVR_eProcPtr_EffectGUIIcon), *mInstance,
                                      QVR_eIconGUIType_Console, &icon, &error))
        << error;
    EXPECT_EQ(icon.initializeResult, QVR_SUCCESS);
    EXPECT_TRUE(icon.supportsType);
    ASSERT_EQ(icon.layers.size(), 2u);
    EXPECT_EQ(icon.layers[0].pngName, cIconName);
    EXPECT_FALSE(icon.layers[0].selection);
    EXPECT_EQ(icon.layers[1].pngName, cIconSelectedName);
    EXPECT_TRUE(icon.layers[1].selection);
    EXPECT_TRUE(icon.layers[1].dependentControls.empty());
}

namespace
{
/** One bundle registered, one instance of its effect and its editor in a window at (x, 0). */
struct OpenEditor
{
    OpenEditor(const std::string& bundle, int x)
    {
        session = QVRTest::OpenBundle(QVRTest::TestBundlePath(bundle));
        if (!session || session->Register() != QVR_SUCCESS || !session->Description())
            return;
        const QVRHost::EffectRecord& effect = session->Description()->effects.front();
        instance = std::make_unique<QVRHost::EffectInstance>(effect.CreateProc(QVR_eProcPtr_EffectParameters),
                                                             nullptr);
        std::string error;
        if (instance->Open() == QVR_SUCCESS)
            editor =
                QVRHost::HostEditor::Create(effect.CreateProc(QVR_eProcPtr_EffectGUI), *instance, &error);
        if (!editor || !editor->OpenWindow(&error, x, 0))
            ADD_FAILURE() << bundle << ": " << error;
    }
    ~OpenEditor()
    {
        editor.reset();
        instance.reset();
    }
    /** The view's colour above its label; a value no pixel has when the window cannot be read (a test
        failure). */
    uint32_t Centre()
    {
        QVRHost::RgbImage image;
        if (!QVRTest::CaptureWindow(*editor, image) || image.width <= cWidth / 2 ||
            image.height <= cLabelTop / 2)
            return 0xFF000000u;
        return image.At(cWidth / 2, cLabelTop / 2);
    }

    std::unique_ptr<QVRHost::Session> session;
    std::unique_ptr<QVRHost::EffectInstance> instance;
    std::unique_ptr<QVRHost::HostEditor> editor;
};

/** Wakes both editors up until each shows its colour, or a generous bound of wake-ups. */
void WakeUntil(std::vector<std::pair<OpenEditor*, uint32_t>> expected)
{
    for (int wakeup = 0; wakeup < 150; ++wakeup)
    {
        bool all = true;
        for (auto& [open, colour] : expected)
        {
            open->editor->Wakeup();
            all = all && open->Centre() == colour;
        }
        if (all)
            return;
        std::this_thread::sleep_for(QVRHost::HostEditor::csWakeupPeriod);
    }
}
} // namespace

// Each bundle carries its own hidden copy of JUCE: one bundle's editor closing (and its JUCE shutting
// down) leaves the other's messages, timers and repaints running.
TEST(TwoEditorBundlesInWindows, RunTheirOwnJuceSideBySide)
{
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    auto first = std::make_unique<OpenEditor>("QVRTestEditor", 0);
    OpenEditor second("QVRTestEditorB", cWidth + 40);
    ASSERT_TRUE(first->editor && second.editor);
    WakeUntil({{first.get(), cColourOff}, {&second, cColourOff}});
    EXPECT_EQ(first->Centre(), cColourOff);
    EXPECT_EQ(second.Centre(), cColourOff);

    ASSERT_EQ(second.instance->Parameters()->SetParameterNormalizedValue(cColourID, 1.0), QVR_SUCCESS);
    WakeUntil({{first.get(), cColourOff}, {&second, cColourOn}});
    EXPECT_EQ(first->Centre(), cColourOff);
    EXPECT_EQ(second.Centre(), cColourOn);

    first.reset();
    ASSERT_EQ(second.instance->Parameters()->SetParameterNormalizedValue(cColourID, 0.0), QVR_SUCCESS);
    WakeUntil({{&second, cColourOff}});
    EXPECT_EQ(second.Centre(), cColourOff);
}

TEST(XWindowCapture, WritesAndReadsBackAPictureExactly)
{
    QVRHost::RgbImage image;
    image.width = 3;
    image.height = 2;
    image.pixels = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const std::string path = ::testing::TempDir() + "qvr_png_roundtrip.png";
    std::string error;
    ASSERT_TRUE(QVRHost::WritePng(path, image, &error)) << error;
    QVRHost::RgbImage back;
    ASSERT_TRUE(QVRHost::ReadPng(path, &back, &error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, image.pixels);
    std::remove(path.c_str());

    EXPECT_FALSE(QVRHost::WritePng("/nonexistent-folder/x.png", image, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

// Only a window on the screen can be read back: one taken off it is refused with that reason before the
// server is asked (which would answer with an error of its own).
TEST(XWindowCapture, AWindowNotShownIsRefusedWithItsReasonAndNoXError)
{
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    std::string error;
    std::unique_ptr<QVRHost::XWindow> window = QVRHost::XWindow::Open(40, 30, &error);
    ASSERT_TRUE(window) << error;
    // Unmapped through a connection of its own, as another client (a window manager) would.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XUnmapWindow(display, window->GetId());
    XSync(display, False);
    XCloseDisplay(display);
    const uint64_t before = QVRHost::GetXErrorCount();
    QVRHost::RgbImage image;
    EXPECT_FALSE(window->Capture(&image, &error));
    EXPECT_EQ(error, "the window is not shown on the screen");
    EXPECT_EQ(QVRHost::GetXErrorCount(), before);
}

TEST(TolerantXErrorHandler, CountsARefusedRequestAndNamesTheErrorTheRequestAndTheResource)
{
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    // A connection of its own, as an editor's toolkit has: the handler serves every connection.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    std::vector<std::string> lines;
    QVRHost::SetXErrorEcho([&lines](const std::string& line) { lines.push_back(line); });
    const uint64_t before = QVRHost::GetXErrorCount();

    // A property of a window that does not exist: the server refuses the request with BadWindow.
    constexpr Window cNoWindow = 0x1ffffe;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, cNoWindow, XA_WM_NAME, 0, 1, False, AnyPropertyType, &type, &format, &items,
                       &left, &data);
    XSync(display, False);
    QVRHost::SetXErrorEcho(nullptr);
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(display);

    EXPECT_EQ(QVRHost::GetXErrorCount(), before + 1);
    ASSERT_EQ(lines.size(), 1u);
    for (const char* expected : {"BadWindow", "code 3", "request 20.0 (X_GetProperty)", "resource 0x1ffffe"})
        EXPECT_NE(lines[0].find(expected), std::string::npos) << expected << " not in: " << lines[0];
}
