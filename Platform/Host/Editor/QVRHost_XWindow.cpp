#include "QVRHost_XWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

namespace QVRHost
{
namespace
{
std::atomic<uint64_t> gXErrorCount{0};
std::function<void(const std::string&)> gXErrorEcho;
// The server's extensions by major opcode, read when the host's connection opens: an error handler must
// not send requests itself. The opcodes are the server's, the same on every connection.
std::map<int, std::string> gXExtensions;

std::string DatabaseText(Display* display, const char* type, const std::string& name)
{
    char text[128] = {};
    XGetErrorDatabaseText(display, type, name.c_str(), "", text, sizeof text);
    return text;
}

/** One line on a protocol error; only local look-ups, no requests. */
std::string DescribeXError(Display* display, const XErrorEvent& event)
{
    char error[128] = {};
    XGetErrorText(display, event.error_code, error, sizeof error);
    std::string request;
    if (event.request_code < 128)
        request = DatabaseText(display, "XRequest", std::to_string(event.request_code));
    else if (const auto extension = gXExtensions.find(event.request_code); extension != gXExtensions.end())
    {
        request =
            DatabaseText(display, "XRequest", extension->second + "." + std::to_string(event.minor_code));
        if (request.empty())
            request = extension->second;
    }
    char line[512];
    std::snprintf(line, sizeof line, "X error %s, code %d: request %d.%d%s%s%s, resource 0x%lx, serial %lu",
                  error, event.error_code, event.request_code, event.minor_code, request.empty() ? "" : " (",
                  request.c_str(), request.empty() ? "" : ")", event.resourceid, event.serial);
    return line;
}

int CountAndContinue(Display* display, XErrorEvent* event)
{
    ++gXErrorCount;
    if (gXErrorEcho)
        gXErrorEcho(DescribeXError(display, *event));
    return 0;
}

void ReadExtensions(Display* display)
{
    int count = 0;
    char** names = XListExtensions(display, &count);
    for (int i = 0; i < count; ++i)
    {
        int major = 0, event = 0, error = 0;
        if (XQueryExtension(display, names[i], &major, &event, &error))
            gXExtensions[major] = names[i];
    }
    if (names != nullptr)
        XFreeExtensionList(names);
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

// Atoms that every desktop session has: a window manager makes WM_STATE, and toolkits name WM_PROTOCOLS on
// their top-level windows. A bare server (Xvfb) has neither until someone interns them. An editor's toolkit
// that looks them up without creating them then sends None in requests the server refuses: WM_PROTOCOLS
// written on every window it makes, WM_STATE read on every move or resize. The host stands in for the
// desktop here and makes them before any editor connects.
constexpr const char* cDesktopAtoms[] = {"WM_PROTOCOLS", "WM_STATE"};

void InternDesktopAtoms(Display* display)
{
    for (const char* name : cDesktopAtoms)
        XInternAtom(display, name, False);
}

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
    if (gDisplay != nullptr)
    {
        ReadExtensions(gDisplay);
        InternDesktopAtoms(gDisplay);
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

void SetXErrorEcho(std::function<void(const std::string&)> echo)
{
    gXErrorEcho = std::move(echo);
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

bool XWindow::GetScreenSize(int* width, int* height)
{
    InstallTolerantXErrorHandler();
    Display* display = HostDisplay();
    *width = display != nullptr ? DisplayWidth(display, DefaultScreen(display)) : 0;
    *height = display != nullptr ? DisplayHeight(display, DefaultScreen(display)) : 0;
    return display != nullptr;
}

void XWindow::ClampToScreen(int* width, int* height) const
{
    Display* display = AsDisplay(mDisplay);
    const int screen = DefaultScreen(display);
    *width = std::clamp(*width, 1, std::max(1, DisplayWidth(display, screen)));
    *height = std::clamp(*height, 1, std::max(1, DisplayHeight(display, screen)));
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
    // Only a window on the screen can be read back (the server refuses any other with an error).
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, mWindow, &attributes) || attributes.map_state != IsViewable)
    {
        if (error)
            *error = "the window is not shown on the screen";
        return false;
    }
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
