#pragma once
/** A plain Xlib top-level window: the native view the stand-in host gives an editor. */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QVRHost
{

/** An RGB picture, 0xRRGGBB per pixel, rows top to bottom. */
struct RgbImage
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/**
 * Installs, once per process, an X error handler that counts errors and lets the program go on.
 * Xlib's default handler ends the process on the first protocol error, and a plug-in's editor installs
 * none of its own; on a display without a window manager the first unknown atom would otherwise kill
 * the host. The handler serves every connection in the process, the editor's included.
 */
void InstallTolerantXErrorHandler();

/** Number of X protocol errors the tolerant handler has swallowed. */
uint64_t GetXErrorCount();

/** True when an X display can be opened ($DISPLAY set and reachable). */
bool IsXDisplayAvailable();

/**
 * A top-level window of its own display connection, mapped at (0, 0) of the default screen, that
 * editors embed their views into. It draws nothing itself (a black background). [main thread]
 */
class XWindow
{
public:
    /** Opens the display and maps a window of the given size (clamped to 1..screen size). Null, with
        the reason in *error, when there is no display. */
    static std::unique_ptr<XWindow> Open(int width, int height, std::string* error);

    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    /** The X window id, the native view handed to editors. */
    unsigned long GetId() const noexcept { return mWindow; }
    int GetWidth() const noexcept { return mWidth; }
    int GetHeight() const noexcept { return mHeight; }

    /** Resizes the window (clamped like Open). */
    void Resize(int width, int height);

    /** Window ids of the direct children, bottom to top (the editors' views). */
    std::vector<unsigned long> GetChildren() const;

    /** Waits for the server to process everything sent so far and drops the window's own events. */
    void Sync();

    /** Reads back the window's pixels, children included. False, with the reason in *error, when the
        server refuses (for instance a window not mapped on screen). */
    bool Capture(RgbImage* image, std::string* error);

private:
    struct DisplayDeleter
    {
        void operator()(void* display) const;
    };
    XWindow(void* display, unsigned long window, int width, int height) noexcept;
    void ClampToScreen(int* width, int* height) const;

    std::unique_ptr<void, DisplayDeleter> mDisplay; // ::Display*
    unsigned long mWindow = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace QVRHost
