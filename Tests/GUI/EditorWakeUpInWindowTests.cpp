// The JUCE editor base's wake-up in a real X11 window: what the window shows when the wake-up returns, and
// the input that reaches the view by then.
#include <gtest/gtest.h>

// The tests look at JUCE's X11 layer: its count of shared-memory pictures in flight. Its X headers come after
// the test framework's, whose names they would otherwise take as macros.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "GuiTestSupport.h"
#include "QVRHost_HostViewContainer.h"
#include "QVRHost_XWindow.h"
#include "XTestPointer.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>

#include <chrono>
#include <functional>
#include <utility>

namespace juce
{
// JUCE's dispatcher of the Linux run loop (juce_events), as the editor base reaches it.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

using namespace QVRGuiTest;

namespace
{
/** Fills the whole root view with one colour and counts the clicks it gets. It knows whether it paints in the
    toolkit's own repaint tick (JUCE's messages) or elsewhere (a wake-up's paint), and can have something done
    while it paints outside that tick. */
class Probe final : public juce::Component, public juce::ComponentPeer::VBlankListener
{
  public:
    void Show(juce::Colour colour)
    {
        mColour = colour;
        repaint();
    }
    /** `action` runs in the next paint outside the toolkit's repaint tick. */
    void WhilePainting(std::function<void()> action) { mWhilePainting = std::move(action); }
    bool IsWaitingToPaint() const { return mWhilePainting != nullptr; }

    int TickPaints() const { return mTickPaints; }
    int Clicks() const { return mClicks; }
    int Entries() const { return mEntries; }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(mColour);
        if (mInTick)
            ++mTickPaints;
        else if (auto action = std::exchange(mWhilePainting, nullptr))
            action();
    }
    void mouseDown(const juce::MouseEvent&) override { ++mClicks; }
    void mouseEnter(const juce::MouseEvent&) override { ++mEntries; }

    // The tick tells its listeners, then paints what waits; a message posted now runs right after the tick.
    void onVBlank() override
    {
        mInTick = true;
        juce::MessageManager::callAsync(
            [self = juce::Component::SafePointer<Probe>(this)]
            {
                if (self != nullptr)
                    self->mInTick = false;
            });
    }

  private:
    juce::Colour mColour = juce::Colours::black;
    std::function<void()> mWhilePainting;
    bool mInTick = false;
    int mTickPaints = 0;
    int mClicks = 0;
    int mEntries = 0;
};

/** Another client that keeps the window server busy drawing into a picture of its own, as a host's windows
   may while an editor wakes up. */
class BusyClient
{
  public:
    BusyClient() : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay == nullptr)
            return;
        mPixmap = XCreatePixmap(mDisplay, DefaultRootWindow(mDisplay), cSide, cSide,
                                static_cast<unsigned>(DefaultDepth(mDisplay, DefaultScreen(mDisplay))));
        XGCValues values{};
        values.graphics_exposures = False;
        mGc = XCreateGC(mDisplay, mPixmap, GCGraphicsExposures, &values);
        XSync(mDisplay, False);
    }
    ~BusyClient()
    {
        if (mDisplay == nullptr)
            return;
        XFreeGC(mDisplay, mGc);
        XFreePixmap(mDisplay, mPixmap);
        XCloseDisplay(mDisplay);
    }
    BusyClient(const BusyClient&) = delete;
    BusyClient& operator=(const BusyClient&) = delete;

    bool Usable() const { return mDisplay != nullptr; }
    /** Sends the server some milliseconds of copying and returns at once. */
    void StartDrawing()
    {
        for (int copy = 0; copy < cCopies; ++copy)
            XCopyArea(mDisplay, mPixmap, mPixmap, mGc, 0, 0, cSide, cSide - 1, 0, 1);
        XFlush(mDisplay);
    }

  private:
    static constexpr unsigned cSide = 1024;
    static constexpr int cCopies = 40;
    Display* mDisplay;
    Pixmap mPixmap = 0;
    GC mGc = nullptr;
};

/** An editor attached to a window at the top left of the screen, its root view covered by a probe. */
class EditorWakeUpInWindow : public ::testing::Test
{
  protected:
    static constexpr int cWidth = 200;
    static constexpr int cHeight = 100;

    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        std::string error;
        mWindow = QVRHost::HostViewContainer::OpenWindow(cWidth, cHeight, &error);
        ASSERT_TRUE(mWindow) << error;
        mEditor = std::make_unique<Held<CRecordingEditor>>(new CRecordingEditor);
        ASSERT_EQ(Editor().Initialize(mInstance.EditorHost()), QVR_SUCCESS);
        QVR_JuceContentView& view = *Editor().GetRootView();
        view.setSize(cWidth, cHeight);
        mProbe.setBounds(view.getLocalBounds());
        view.addAndMakeVisible(mProbe);
        ASSERT_EQ(Editor().SetViewContainer(mWindow.get()), QVR_SUCCESS);
        mPeer = view.getPeer();
        ASSERT_NE(mPeer, nullptr);
        mPeer->addVBlankListener(&mProbe);
        // The window's first events (mapping, exposure) handled and its first picture on screen.
        mProbe.Show(juce::Colours::white);
        ASSERT_TRUE(WakeUntilCentreShows(juce::Colours::white));
    }
    void TearDown() override
    {
        if (mPeer != nullptr)
            mPeer->removeVBlankListener(&mProbe);
        if (mEditor)
            Editor().SetViewContainer(nullptr);
        mEditor.reset();
    }

    CRecordingEditor& Editor() { return *mEditor->Get(); }

    /** The centre of the window as read back through the host's own display connection. */
    uint32_t Centre()
    {
        QVRHost::RgbImage image;
        std::string error;
        EXPECT_TRUE(mWindow->Window()->Capture(&image, &error)) << error;
        return image.width == cWidth ? image.At(cWidth / 2, cHeight / 2) : 0;
    }
    static uint32_t Rgb(juce::Colour colour) { return colour.getARGB() & 0xFFFFFFu; }

    bool WakeUntilCentreShows(juce::Colour colour)
    {
        for (int wakeup = 0; wakeup < 200; ++wakeup)
        {
            Editor().TimerWakeup();
            if (Centre() == Rgb(colour))
                return true;
            WaitForJuce();
        }
        return false;
    }

    /** Runs JUCE's messages as its run loop does between a host's wake-ups, until `done` or a generous bound.
     */
    static bool RunJuceUntil(const std::function<bool()>& done)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                WaitForJuce();
        }
        return true;
    }
    /** Waits until JUCE's run loop has something to read (its messages, its display connection), at most a
        short while. */
    static void WaitForJuce()
    {
        std::vector<pollfd> descriptors;
        for (int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            descriptors.push_back({fd, POLLIN, 0});
        poll(descriptors.data(), descriptors.size(), 20);
    }

    /** Shows `colour` and runs JUCE's messages until the toolkit's repaint tick has painted it and sent the
        picture, and the server's confirmation of it has not been taken yet. */
    bool PaintInFlight(juce::Colour colour)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            mProbe.Show(colour);
            const int tickPaints = mProbe.TickPaints();
            if (!RunJuceUntil([&] { return mProbe.TickPaints() > tickPaints; }))
                return false;
            if (PicturesInFlight() > 0)
                return true;
        }
        return false;
    }

    /** Shared-memory pictures of the root view's window the server has not confirmed yet, as JUCE counts
     * them. */
    int PicturesInFlight() const
    {
        return juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow(
            reinterpret_cast<::Window>(mPeer->getNativeHandle()));
    }

    /** Whether the window's last picture is still unconfirmed once JUCE has taken off the confirmations the
        server has sent by now: the wake-up then meets a picture in flight. */
    bool StillInFlight() const
    {
        juce::XWindowSystem::getInstance()->processPendingPaintsForWindow(
            reinterpret_cast<::Window>(mPeer->getNativeHandle()));
        return PicturesInFlight() > 0;
    }

    InstanceFixture mInstance;
    std::unique_ptr<QVRHost::HostViewContainer> mWindow;
    std::unique_ptr<Held<CRecordingEditor>> mEditor;
    Probe mProbe;
    juce::ComponentPeer* mPeer = nullptr;
};
} // namespace

// The toolkit's repaint tick has painted one colour and sent the picture, which the server has not confirmed,
// when the editor is told another colour and woken, while another client keeps the server busy so that the
// confirmation comes late. A window takes no new picture before the last is confirmed: a wake-up that does
// not wait for the confirmation leaves the told colour unpainted, and the host's picture, read through its
// own connection right after the wake-up, shows the older one.
// A round whose confirmation came before the wake-up meets no picture in flight and proves nothing; the
// other client starts drawing before the picture is sent as well, so that the server takes it late. Here
// 21 to 23 of 24 rounds still have their picture in flight when the wake-up starts (about one in ten did when
// the other client started drawing only after the picture was sent).
// The test asks for 6 of 24: a loaded two-core machine under the sanitizers makes this process slower, not
// the server faster, so it meets the case at least as often, and a floor this far below what is measured
// cannot fail by chance, while a server that confirms every picture before the wake-up fails it.
TEST_F(EditorWakeUpInWindow, APictureTheToolkitHasInFlightDoesNotHoldBackTheColourTheWakeUpWasTold)
{
    constexpr int cRounds = 24;
    constexpr int cFloor = 6;
    BusyClient busy;
    ASSERT_TRUE(busy.Usable());
    int met = 0;
    for (uint32_t round = 0; round < cRounds; ++round)
    {
        // Eight pairs of opaque colours, each told colour unlike the one before it.
        const juce::Colour painted(0xFF102030u + round % 8 * 0x00140A06u);
        const juce::Colour told(0xFFC04080u - round % 8 * 0x000A1408u);
        busy.StartDrawing();
        ASSERT_TRUE(PaintInFlight(painted)) << "the toolkit's picture is not in flight";
        mProbe.Show(told);
        busy.StartDrawing();
        met += StillInFlight() ? 1 : 0;
        Editor().TimerWakeup();
        EXPECT_EQ(Centre(), Rgb(told)) << std::hex << "told " << Rgb(told) << " after " << Rgb(painted);
    }
    EXPECT_GE(met, cFloor) << "rounds that met a picture in flight";
}

// A click sent through another connection while a wake-up paints arrives after the wake-up has run JUCE's
// messages; the wake-up's last round trip reads it into Xlib's queue, where JUCE's run loop, which waits on
// the connection's descriptor, does not look. The view has it by the time the wake-up returns.
TEST_F(EditorWakeUpInWindow, AClickThatComesWhileTheWakeUpPaintsReachesTheViewBeforeItReturns)
{
    QVRTest::XTestPointer pointer;
    if (!pointer.Usable())
        GTEST_SKIP() << "no XTest extension";
    pointer.MoveTo(cWidth / 2, cHeight / 2);
    ASSERT_TRUE(RunJuceUntil([&] { return mProbe.Entries() > 0; }));

    for (int round = 0; round < 3; ++round)
    {
        const int clicks = mProbe.Clicks();
        mProbe.WhilePainting(
            [&]
            {
                pointer.Button(true);
                pointer.Button(false);
            });
        // A wake-up whose messages ran the toolkit's repaint tick has nothing left to paint: wake again.
        for (int wakeup = 0; wakeup < 100 && mProbe.IsWaitingToPaint(); ++wakeup)
        {
            mProbe.repaint();
            Editor().TimerWakeup();
        }
        ASSERT_FALSE(mProbe.IsWaitingToPaint());
        EXPECT_EQ(mProbe.Clicks(), clicks + 1) << "round " << round;
    }
}
