#pragma once
/** Popup menus of an editor in a real window, found and handled from a second thread of a window test (X11
    and XTest on connections of their own; link PkgConfig xtst). A JUCE menu runs its modal loop inside the
    host's wake-up, so the test's thread is held there for as long as the menu is open: a `MenuHand` makes the
    test's pick on a thread of its own, then closes whatever menu is still, or newly, open, so the wake-up
    returns. */
#include "XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace QVRTest
{
using MenuClock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

/** A mapped top-level window: its place on the screen, and whether it bypasses the window manager (as menus
    and tooltips do). */
struct ScreenWindow
{
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool overrideRedirect = false;

    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

/** The mapped top-level windows of the screen, bottom to top. */
inline std::vector<ScreenWindow> MappedTopLevels(Display* display)
{
    std::vector<ScreenWindow> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (display == nullptr ||
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return windows;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display, children[i], &a) != 0 && a.map_state == IsViewable)
            windows.push_back({children[i], a.x, a.y, a.width, a.height, a.override_redirect == True});
    }
    if (children != nullptr)
        XFree(children);
    return windows;
}

/** The topmost menu on the screen: a mapped override-redirect top-level window taller than a tooltip. */
inline bool FindMenu(Display* display, ScreenWindow& out)
{
    constexpr int cTooltipHeight = 40;
    bool found = false;
    for (const ScreenWindow& window : MappedTopLevels(display))
        if (window.overrideRedirect && window.height > cTooltipHeight)
        {
            out = window;
            found = true;
        }
    return found;
}

/** Waits up to `timeout` for a menu to appear. */
inline bool WaitForMenu(Display* display, ScreenWindow& out, Milliseconds timeout)
{
    const auto deadline = MenuClock::now() + timeout;
    for (;;)
    {
        if (FindMenu(display, out))
            return true;
        if (MenuClock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Milliseconds(20));
    }
}

/** Waits up to `timeout` for the top-level window `id` to be unmapped or destroyed; whether it was. */
inline bool WaitGone(Display* display, unsigned long id, Milliseconds timeout)
{
    const auto deadline = MenuClock::now() + timeout;
    for (;;)
    {
        bool shown = false;
        for (const ScreenWindow& window : MappedTopLevels(display))
            shown = shown || window.id == id;
        if (!shown)
            return true;
        if (MenuClock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(Milliseconds(20));
    }
}

/** The pixels (0xRRGGBB, row by row) of an area that lies on the screen; false when it cannot be read. */
inline bool ReadScreen(Display* display, int x, int y, int width, int height, std::vector<uint32_t>& pixels)
{
    if (display == nullptr || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x + width > DisplayWidth(display, DefaultScreen(display)) ||
        y + height > DisplayHeight(display, DefaultScreen(display)))
        return false;
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels[static_cast<size_t>(row) * width + column] =
                static_cast<uint32_t>(XGetPixel(image, column, row) & 0xFFFFFFu);
    XDestroyImage(image);
    return true;
}

/**
 * The second thread of a test that opens a menu. It runs the test's `pick` (which finds the menu and chooses
 * from it, or gives up), then closes every menu that is still open or opens later (one that outlives a grace
 * period gets escape and, if need be, a click outside it), until no menu has been seen for a quiet period and
 * the test's thread has stopped waking, or until a hard deadline. The test's thread wakes the editor
 * meanwhile, through WakeUntilQuiet: a menu's modal loop runs inside one of those wake-ups.
 */
class MenuHand
{
  public:
    explicit MenuHand(std::function<void(MenuHand&)> pick)
        : mDisplay(XOpenDisplay(nullptr)), mPick(std::move(pick)), mThread([this] { Run(); })
    {
    }
    ~MenuHand()
    {
        Finish();
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    MenuHand(const MenuHand&) = delete;
    MenuHand& operator=(const MenuHand&) = delete;

    /** Calls `wake` (one host wake-up) until no menu has been seen for the quiet period, then waits for the
        hand: once the last wake-up has returned, nothing can open a menu any more. */
    void WakeUntilQuiet(const std::function<void()>& wake)
    {
        while (!mQuietSeen && !mDone)
            wake();
        Finish();
    }

    /** Clicks the menu item under the pointer, at (x, y), and waits up to `timeout` for that menu to go;
        whether it went. A busy JUCE menu may take the release for a button still held until the pointer moves
        again: after a second the pointer moves by a pixel within the item. Only the clicked menu is waited
        for: a window that opens after it (a tooltip under the pointer) is the closing loop's to handle. */
    bool ClickItem(int x, int y, Milliseconds timeout = Milliseconds(15000))
    {
        ScreenWindow clicked;
        const bool open = FindMenu(mDisplay, clicked);
        pointer.Click();
        if (!open)
            return true;
        const auto start = MenuClock::now();
        if (WaitGone(mDisplay, clicked.id, Milliseconds(1000)))
            return true;
        pointer.MoveTo(x + 1, y);
        const auto left = timeout - std::chrono::duration_cast<Milliseconds>(MenuClock::now() - start);
        return WaitGone(mDisplay, clicked.id, std::max(left, Milliseconds(0)));
    }
    /** The hand's own X connection (null without a display), for the pick. */
    Display* Screen() const { return mDisplay; }
    XTestPointer pointer;
    XTestKeyboard keyboard;

  private:
    /** Long enough for a menu that a busy machine opens late. */
    static constexpr Milliseconds cQuiet{2000};
    /** For the pick's own choice to close its menu. */
    static constexpr Milliseconds cGrace{2000};

    void Finish()
    {
        mWaking = false;
        if (mThread.joinable())
            mThread.join();
    }
    void Run()
    {
        mPick(*this);
        CloseMenus();
        mDone = true;
    }
    void CloseMenus()
    {
        const auto deadline = MenuClock::now() + std::chrono::seconds(60);
        auto lastSeen = MenuClock::now(), shownSince = lastSeen;
        unsigned long shown = 0;
        while (MenuClock::now() < deadline)
        {
            const auto now = MenuClock::now();
            ScreenWindow menu;
            if (FindMenu(mDisplay, menu))
            {
                lastSeen = now;
                if (menu.id != shown)
                {
                    shown = menu.id;
                    shownSince = now;
                }
                else if (now - shownSince >= cGrace)
                {
                    Close(menu);
                    shownSince = MenuClock::now();
                }
            }
            else if (now - lastSeen >= cQuiet)
            {
                mQuietSeen = true;
                if (!mWaking)
                    return;
            }
            std::this_thread::sleep_for(Milliseconds(20));
        }
    }
    /** Escape to the window that has the keyboard focus; then escape to the editor's own window; then, if the
        menu still stays, a click on a corner of the editor outside it (a JUCE menu takes a click on a window
        it blocks for a wish to close it, while it does not see a click elsewhere on the screen). */
    void Close(const ScreenWindow& menu)
    {
        keyboard.Tap("Escape");
        if (WaitGone(mDisplay, menu.id, Milliseconds(1000)))
            return;
        const ScreenWindow editor = TopmostEditor();
        if (editor.id == 0)
            return;
        FocusInnermost(editor.id);
        keyboard.Tap("Escape");
        if (WaitGone(mDisplay, menu.id, Milliseconds(1000)))
            return;
        int x = 0, y = 0;
        if (!CornerOutside(editor, menu, x, y))
            return;
        pointer.MoveTo(x, y);
        std::this_thread::sleep_for(Milliseconds(100));
        pointer.Click(1, Milliseconds(300));
        WaitGone(mDisplay, menu.id, Milliseconds(1000));
    }
    /** The topmost mapped top-level window that is neither a menu nor a tooltip: the editor's. */
    ScreenWindow TopmostEditor() const
    {
        ScreenWindow editor;
        for (const ScreenWindow& window : MappedTopLevels(mDisplay))
            if (!window.overrideRedirect)
                editor = window;
        return editor;
    }
    /** Gives the keyboard focus to the last child of the last child ... of `id`: the editor's own window. */
    void FocusInnermost(unsigned long id)
    {
        Window window = id;
        for (;;)
        {
            Window root = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;
            if (XQueryTree(mDisplay, window, &root, &parent, &children, &count) == 0)
                break;
            const Window last = count > 0 ? children[count - 1] : 0;
            if (children != nullptr)
                XFree(children);
            if (last == 0)
                break;
            window = last;
        }
        XSetInputFocus(mDisplay, window, RevertToParent, CurrentTime);
        XSync(mDisplay, False);
    }
    /** A corner of `window`, 3 pixels in, outside `menu`. */
    static bool CornerOutside(const ScreenWindow& window, const ScreenWindow& menu, int& x, int& y)
    {
        const int left = window.x + 3, top = window.y + 3;
        const int right = window.x + window.width - 4, bottom = window.y + window.height - 4;
        for (const auto& [cx, cy] :
             {std::pair<int, int>{right, bottom}, {right, top}, {left, bottom}, {left, top}})
            if (!menu.Contains(cx, cy))
            {
                x = cx;
                y = cy;
                return true;
            }
        return false;
    }

    Display* mDisplay;
    std::function<void(MenuHand&)> mPick;
    std::atomic<bool> mWaking{true}, mQuietSeen{false}, mDone{false};
    std::thread mThread;
};
} // namespace QVRTest
