// The popup menu: item IDs, the ticked position, the delegate protocol through the replaceable menu
// runner, and the real modal menu with its framed background in a window.
#include "EditorTestSupport.h"
#include "JEX_PopupMenu.h"
#include "JEX_Popup_Delegate.h"
#include "QVRHost_XWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

using namespace JEXTest;

namespace
{
/** A delegate that fills the menu with a given function and records the chosen items. */
class Delegate final : public JEX_Popup_Delegate
{
  public:
    // Stores the fill function that buildMenu later runs against the menu it is handed, so each
    // test decides the menu's items.
    explicit Delegate(std::function<void(JEX_PopupMenu&)> fill) : mFill(std::move(fill)) {}
    void buildMenu(juce::Component*, JEX_PopupMenu* menu) override { mFill(*menu); }
    // Appends every ID the menu hands back, so a dismissed show leaves this list unchanged and a
    // test can compare the whole sequence of choices.
    void handleMenu(juce::Component*, int itemID) override { mHandled.push_back(itemID); }

    std::function<void(JEX_PopupMenu&)> mFill;
    std::vector<int> mHandled;
};

// What the installed runner saw on its latest show; each show overwrites ids, mustBeVisible and
// itemHeight, while shows counts every call.
struct ShownMenu
{
    std::vector<int> ids; // JUCE item IDs, separators left out
    // -1 and itemHeight's -1 mean the runner has not run yet.
    int mustBeVisible = -1;
    int itemHeight = -1;
    int shows = 0;
};

/** Installs a runner that records the menu and answers with the JUCE ID of the item at `choose`
    (0: dismissed). */
class PopupMenuTest : public EditorTest
{
  protected:
    // The runner stands in for the modal show, so doPopupMenu returns at once with the answer
    // below and the delegate is called synchronously.
    void SetUp() override
    {
        JEX_PopupMenu::setMenuRunner(
            [this](juce::PopupMenu& menu, const juce::PopupMenu::Options& options)
            {
                ++mShown.shows;
                // Cleared on each show so ids holds only the latest menu, not an accumulation over
                // repeated Show calls.
                mShown.ids.clear();
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                    if (!it.getItem().isSeparator)
                        mShown.ids.push_back(it.getItem().itemID);
                mShown.mustBeVisible = options.getItemThatMustBeVisible();
                mShown.itemHeight = options.getStandardItemHeight();
                // Returns the ID at position mChoose among the non-separator items; a negative
                // mChoose answers 0, which the tests treat as dismissal. An mChoose past the end
                // makes at() throw.
                return mChoose < 0 ? 0 : mShown.ids.at(static_cast<size_t>(mChoose));
            });
    }
    // Clears the runner so the lambda, which captures this fixture, is not kept after the fixture
    // is destroyed.
    void TearDown() override { JEX_PopupMenu::setMenuRunner({}); }

    void Show(Delegate& delegate)
    {
        // The target and event only need to exist for the duration of doPopupMenu, which here
        // returns before they go out of scope.
        juce::Component target;
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &target, &target, juce::Time(), {}, juce::Time(), 1,
                                     false);
        // The fixture's single mMenu is reused across shows, which lets tests check that state
        // from one show does not leak into the next.
        mMenu.doPopupMenu(&delegate, &target, event);
    }

    JEX_PopupMenu mMenu;
    ShownMenu mShown;
    int mChoose = -1;
};
} // namespace

TEST_F(PopupMenuTest, ItemZeroTravelsAs6969AndComesBackAsZero)
{
    Delegate delegate(
        [](JEX_PopupMenu& m)
        {
            m.addItem(0, "zero");
            m.addItem(6969, "also zero");
            m.addItem(5, "five");
        });
    // Choosing position 0 picks the item added as 0, which the runner sees as 6969.
    mChoose = 0;
    Show(delegate);
    // Both item 0 and item 6969 reach JUCE as 6969, while 5 passes through unchanged.
    EXPECT_EQ(mShown.ids, (std::vector<int>{6969, 6969, 5}));
    mChoose = 1;
    Show(delegate);
    mChoose = 2;
    Show(delegate);
    // A dismissed show, so the delegate receives nothing for it.
    mChoose = -1;
    Show(delegate);
    // Positions 0 and 1 each hand back 0 and position 2 hands back 5: the three shows give {0, 0,
    // 5}, and the dismissed fourth adds nothing.
    EXPECT_EQ(delegate.mHandled, (std::vector<int>{0, 0, 5}));
    // The runner is given a standard item height of 16.
    EXPECT_EQ(mShown.itemHeight, 16);
}

struct TickCase
{
    // Used both by PrintTo for failure output and as the generated test name.
    const char* name;
    std::function<void(JEX_PopupMenu&)> fill;
    // One-based position of the first ticked item, with 0 meaning none is ticked.
    int ticked;
    friend void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }
};

class PopupMenuTicks : public PopupMenuTest, public ::testing::WithParamInterface<TickCase>
{
};

// The first ticked item's position among the items (separators not counted) is what the show keeps
// visible.
TEST_P(PopupMenuTicks, RememberTheFirstTickedPosition)
{
    Delegate delegate(GetParam().fill);
    Show(delegate);
    // The ticked position is kept on the menu after the show, not just passed to the runner.
    EXPECT_EQ(mMenu.getTickedPosition(), GetParam().ticked);
    EXPECT_EQ(mShown.mustBeVisible, GetParam().ticked);
    // A new show starts afresh.
    Show(delegate);
    // If the earlier show's tick were carried over, this second show would still report the same
    // value; the check guards against it being reset to 0 or moved.
    EXPECT_EQ(mMenu.getTickedPosition(), GetParam().ticked);
}

INSTANTIATE_TEST_SUITE_P(PopupMenu, PopupMenuTicks,
                         ::testing::Values(TickCase{"SecondAndThirdTicked",
                                                    [](JEX_PopupMenu& m)
                                                    {
                                                        m.addItem(1, "1");
                                                        m.addItem(2, "2", true, true);
                                                        // Items 2 and 3 are both ticked, but only the first
                                                        // counts: item 2 is second, so 2.
                                                        m.addItem(3, "3", true, true);
                                                    },
                                                    2},
                                           TickCase{"SeparatorNotCounted",
                                                    [](JEX_PopupMenu& m)
                                                    {
                                                        m.addItem(10, "10");
                                                        m.addSeparator();
                                                        // Item 20 follows 10 and a separator; skipping the
                                                        // separator makes it second, so 2.
                                                        m.addItem(20, "20", true, true);
                                                    },
                                                    2},
                                           TickCase{"TickedSubMenu",
                                                    [](JEX_PopupMenu& m)
                                                    {
                                                        JEX_PopupMenu sub;
                                                        sub.addItem(7, "7");
                                                        m.addItem(1, "1");
                                                        // A ticked submenu counts as an item: it follows
                                                        // item 1, so 2.
                                                        m.addSubMenu("sub", sub, true, {}, true);
                                                    },
                                                    2},
                                           TickCase{"NoneTicked", [](JEX_PopupMenu& m) { m.addItem(1, "1"); },
                                                    0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupMenuTest, AnEmptyMenuIsNotShownAndNoDelegateShowsNothing)
{
    // A separator alone is not an item, so the menu is treated as empty.
    Delegate empty([](JEX_PopupMenu& m) { m.addSeparator(); });
    mChoose = 0;
    Show(empty);
    // The runner never runs, so mChoose = 0 is never used and at() cannot throw on the empty ids.
    EXPECT_EQ(mShown.shows, 0);
    EXPECT_TRUE(empty.mHandled.empty());

    juce::Component target;
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &target, &target, juce::Time(), {}, juce::Time(), 1, false);
    // A null delegate also means no show: nothing can fill the menu.
    mMenu.doPopupMenu(nullptr, &target, event);
    EXPECT_EQ(mShown.shows, 0);
}

TEST_F(PopupMenuTest, ImageItemsNeedAnImage)
{
    juce::Image picture = ResourceTree::Solid(30, 12, juce::Colours::red);
    Delegate delegate(
        [&](JEX_PopupMenu& m)
        {
            // Only the second image argument is given, and the item is left out.
            m.addImageItem(1, nullptr, &picture);
            // With the first image given the item appears, and ID 0 travels as 6969 like a text
            // item.
            m.addImageItem(0, &picture, nullptr);
        });
    mChoose = 0;
    Show(delegate);
    EXPECT_EQ(mShown.ids, (std::vector<int>{6969}));
    EXPECT_EQ(delegate.mHandled, (std::vector<int>{0}));
}

TEST(PopupMenuLook, TheBorderColourFramesAWhiteBackground)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    JEX_PopupMenu menu;
    // A menu has no look-and-feel of its own until a border colour is set.
    EXPECT_EQ(menu.getLookAndFeel(), nullptr);
    menu.setborderColour(juce::Colours::blue);
    ASSERT_NE(menu.getLookAndFeel(), nullptr);
    juce::Image image(juce::Image::ARGB, 20, 10, true);
    {
        juce::Graphics g(image);
        menu.getLookAndFeel()->drawPopupMenuBackground(g, 20, 10);
    }
    // Columns 1 and 18 are blue at mid and lower height, so the frame is at least two pixels wide
    // at both sides.
    EXPECT_EQ(image.getPixelAt(1, 5), juce::Colours::blue);
    EXPECT_EQ(image.getPixelAt(18, 8), juce::Colours::blue);
    // Pixel (2,2) is already white, so the frame stops at two pixels on the top and left.
    EXPECT_EQ(image.getPixelAt(2, 2), juce::Colours::white);
    EXPECT_EQ(image.getPixelAt(17, 7), juce::Colours::white);
}

namespace
{
/** Reads screen pixels through a connection of its own (the menu is a top-level window of JUCE's). */
bool ReadScreen(juce::Rectangle<int> area, juce::Image& out)
{
    // Opens its own display connection and closes it on every return path after opening.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // Grabs the area straight from the root window, so it reads what is actually composited on
    // screen.
    XImage* x = XGetImage(display, DefaultRootWindow(display), area.getX(), area.getY(),
                          static_cast<unsigned>(area.getWidth()), static_cast<unsigned>(area.getHeight()),
                          AllPlanes, ZPixmap);
    if (x == nullptr)
    {
        XCloseDisplay(display);
        return false;
    }
    out = juce::Image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    for (int yy = 0; yy < area.getHeight(); ++yy)
        for (int xx = 0; xx < area.getWidth(); ++xx)
        {
            // Unpacks the pixel with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7;
            // for example 0x0000FF becomes pure blue.
            const unsigned long p = XGetPixel(x, xx, yy);
            out.setPixelAt(xx, yy,
                           juce::Colour(static_cast<juce::uint8>((p >> 16) & 0xFF),
                                        static_cast<juce::uint8>((p >> 8) & 0xFF),
                                        static_cast<juce::uint8>(p & 0xFF)));
        }
    XDestroyImage(x);
    XCloseDisplay(display);
    return true;
}

/** The menu's window: the desktop component that is not the test's own window. */
juce::Component* FindMenuWindow(juce::Component* exclude)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i); c != exclude && c->isShowing() && c->getWidth() > 10)
            return c;
    return nullptr;
}

/** Checks the open menu's frame on the screen from inside the modal loop, then dismisses it. */
class MenuInspector final : public juce::Timer
{
  public:
    // Polls every 20 ms; the timer fires while doPopupMenu's modal loop is running.
    explicit MenuInspector(juce::Component* target) : mTarget(target) { startTimer(20); }

    void timerCallback() override
    {
        ++mTicks;
        if (juce::Component* menu = FindMenuWindow(mTarget))
        {
            juce::Image screen;
            const juce::Rectangle<int> bounds = menu->getScreenBounds();
            if (ReadScreen(bounds, screen))
            {
                const int midY = screen.getHeight() / 2;
                // Checks both left columns at mid height, the right column, one pixel in from the
                // right near the top, and a white inside point at (3,3).
                mFramed = screen.getPixelAt(0, midY) == juce::Colours::blue &&
                          screen.getPixelAt(1, midY) == juce::Colours::blue &&
                          screen.getPixelAt(screen.getWidth() - 1, midY) == juce::Colours::blue &&
                          screen.getPixelAt(screen.getWidth() - 2, 1) == juce::Colours::blue &&
                          screen.getPixelAt(3, 3) == juce::Colours::white;
            }
        }
        // Stops once the frame is seen or after 150 ticks, about three seconds at 20 ms, and
        // dismisses the menu so doPopupMenu returns in either case.
        if (mFramed || mTicks > 150)
        {
            stopTimer();
            juce::PopupMenu::dismissAllActiveMenus();
        }
    }

    juce::Component* mTarget;
    int mTicks = 0;
    bool mFramed = false;
};
} // namespace

TEST(PopupMenuInWindow, TheModalMenuShowsItsFrameOnScreen)
{
    // The screen check needs a real X display, so the test is skipped without one.
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    QVRHost::InstallTolerantXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceGui;
    juce::Component target;
    target.setBounds(40, 40, 120, 30);
    target.setVisible(true);
    // The target becomes a desktop window so FindMenuWindow can tell it apart from the menu.
    target.addToDesktop(0);
    // A menu closes as soon as no JUCE window has the keyboard focus.
    target.setWantsKeyboardFocus(true);
    target.grabKeyboardFocus();

    Delegate delegate(
        [](JEX_PopupMenu& m)
        {
            m.setborderColour(juce::Colours::blue);
            m.addItem(1, "One");
            m.addItem(2, "Two", true, true);
        });
    // A fresh menu under plain TEST, with no runner installed by a fixture, so the real modal menu
    // is shown.
    JEX_PopupMenu menu;
    MenuInspector inspector(&target);
    const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &target, &target, juce::Time(), {}, juce::Time(), 1, false);
    // Blocks until the inspector dismisses the menu.
    menu.doPopupMenu(&delegate, &target, event);
    // mTicks is printed on failure to show how long the inspector waited.
    EXPECT_TRUE(inspector.mFramed) << inspector.mTicks;
    EXPECT_TRUE(delegate.mHandled.empty()); // dismissed: nothing chosen
    // Taken off the desktop before the target and the GUI initialiser go out of scope.
    target.removeFromDesktop();
}
