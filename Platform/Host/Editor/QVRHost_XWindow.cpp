#include "QVRHost_XWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>

namespace QVRHost
{
namespace
{
std::atomic<uint64_t> gXErrorCount{0};

int CountAndContinue(Display*, XErrorEvent*)
{
    ++gXErrorCount;
    return 0;
}

Display* AsDisplay(void* display)
{
    return static_cast<Display*>(display);
}

// The host keeps one display connection for the life of the process. The X server can drop a new
// connection that arrives while it is still closing one that just ended (both come and go on the same
// descriptor numbers), so the host never closes its own, and opening retries for a while.
Display* gDisplay = nullptr;
constexpr int cOpenAttempts = 50;
constexpr auto cOpenRetryPause = std::chrono::milliseconds(10);

Display* HostDisplay()
{
    if (gDisplay != nullptr)
        return gDisplay;
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return nullptr;
    for (int attempt = 0; attempt < cOpenAttempts && gDisplay == nullptr; ++attempt)
    {
        if (attempt > 0)
            std::this_thread::sleep_for(cOpenRetryPause);
        gDisplay = XOpenDisplay(nullptr);
    }
    return gDisplay;
}

// Shift that brings the highest bit of a channel mask to bit 7 of a byte (negative: shift left).
int ChannelShift(unsigned long mask)
{
    int top = 0;
    for (int bit = 0; bit < 64; ++bit)
        if (mask & (1ul << bit))
            top = bit;
    return top - 7;
}

uint32_t Channel(unsigned long pixel, unsigned long mask, int shift)
{
    const unsigned long value = pixel & mask;
    return static_cast<uint32_t>((shift >= 0 ? value >> shift : value << -shift) & 0xff);
}
} // namespace

void InstallTolerantXErrorHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { XSetErrorHandler(CountAndContinue); });
}

uint64_t GetXErrorCount()
{
    return gXErrorCount.load();
}

bool IsXDisplayAvailable()
{
    InstallTolerantXErrorHandler();
    return HostDisplay() != nullptr;
}

void SyncXDisplay()
{
    if (gDisplay != nullptr)
        XSync(gDisplay, False);
}

XWindow::XWindow(void* display, unsigned long window, int width, int height) noexcept
    : mDisplay(display), mWindow(window), mWidth(width), mHeight(height)
{
}

std::unique_ptr<XWindow> XWindow::Open(int width, int height, std::string* error, int x, int y)
{
    InstallTolerantXErrorHandler();
    Display* display = HostDisplay();
    if (!display)
    {
        if (error)
            *error = "cannot open the X display (is DISPLAY set?)";
        return nullptr;
    }

    const int screen = DefaultScreen(display);
    std::unique_ptr<XWindow> result(new XWindow(display, 0, 0, 0));
    result->ClampToScreen(&width, &height);

    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWEventMask, &attributes);
    result->mWindow = window;
    result->mWidth = width;
    result->mHeight = height;

    XStoreName(display, window, "qvrhost editor");
    XMapWindow(display, window);

    // Without a window manager the window is mapped as soon as the server has the request; with one,
    // the map waits for the manager. Either way MapNotify tells.
    for (int tries = 0; tries < 200; ++tries)
    {
        XEvent event;
        if (XCheckTypedWindowEvent(display, window, MapNotify, &event))
            break;
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result->Sync();
    return result;
}

XWindow::~XWindow()
{
    if (mWindow)
    {
        Display* display = AsDisplay(mDisplay);
        XDestroyWindow(display, mWindow);
        XSync(display, False);
        XEvent event;
        while (XCheckWindowEvent(display, mWindow, StructureNotifyMask, &event))
        {
        }
    }
}

void XWindow::ClampToScreen(int* width, int* height) const
{
    Display* display = AsDisplay(mDisplay);
    const int screen = DefaultScreen(display);
    *width = std::clamp(*width, 1, DisplayWidth(display, screen));
    *height = std::clamp(*height, 1, DisplayHeight(display, screen));
}

void XWindow::Resize(int width, int height)
{
    ClampToScreen(&width, &height);
    XResizeWindow(AsDisplay(mDisplay), mWindow, static_cast<unsigned>(width), static_cast<unsigned>(height));
    mWidth = width;
    mHeight = height;
    Sync();
}

std::vector<unsigned long> XWindow::GetChildren() const
{
    std::vector<unsigned long> result;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(AsDisplay(mDisplay), mWindow, &root, &parent, &children, &count) && children)
    {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

void XWindow::Sync()
{
    Display* display = AsDisplay(mDisplay);
    XSync(display, False);
    XEvent event;
    while (XCheckWindowEvent(display, mWindow, StructureNotifyMask, &event))
    {
    }
}

uint32_t XWindow::HeldKeys() const
{
    Display* display = AsDisplay(mDisplay);
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    XQueryPointer(display, mWindow, &root, &child, &rootX, &rootY, &x, &y, &mask);
    uint32_t keys = 0;
    if ((mask & ShiftMask) != 0)
        keys |= cShiftHeld;
    if ((mask & ControlMask) != 0)
        keys |= cControlHeld;
    if ((mask & Mod1Mask) != 0)
        keys |= cAltHeld;
    return keys;
}

bool XWindow::Capture(RgbImage* image, std::string* error)
{
    Display* display = AsDisplay(mDisplay);
    XSync(display, False);
    XImage* ximage = XGetImage(display, mWindow, 0, 0, static_cast<unsigned>(mWidth),
                               static_cast<unsigned>(mHeight), AllPlanes, ZPixmap);
    if (!ximage)
    {
        if (error)
            *error = "the X server refused to read back the window";
        return false;
    }

    const int redShift = ChannelShift(ximage->red_mask);
    const int greenShift = ChannelShift(ximage->green_mask);
    const int blueShift = ChannelShift(ximage->blue_mask);
    image->width = ximage->width;
    image->height = ximage->height;
    image->pixels.resize(static_cast<size_t>(ximage->width) * ximage->height);
    for (int y = 0; y < ximage->height; ++y)
        for (int x = 0; x < ximage->width; ++x)
        {
            const unsigned long pixel = XGetPixel(ximage, x, y);
            image->pixels[static_cast<size_t>(y) * ximage->width + x] =
                Channel(pixel, ximage->red_mask, redShift) << 16 |
                Channel(pixel, ximage->green_mask, greenShift) << 8 |
                Channel(pixel, ximage->blue_mask, blueShift);
        }
    XDestroyImage(ximage);
    return true;
}

} // namespace QVRHost
