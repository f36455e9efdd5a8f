#pragma once
/** A plain Xlib top-level window: the native view the stand-in host gives an editor. */
#include <cstdint>
#include <functional>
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

/**
 * Has the tolerant handler hand every error it swallows to `echo` as one line: the error, the failing
 * request (major and minor opcode, and its name when the server's extensions or Xlib's error database know
 * it), the resource id and the request's serial number. Null stops the echo.
 */
void SetXErrorEcho(std::function<void(const std::string&)> echo);

/** True when the host's display connection is open or can be opened ($DISPLAY set and reachable). */
bool IsXDisplayAvailable();

/** Waits until the X server has handled everything sent to it so far, including the closing of other
    connections of this process (an editor's, after its JUCE layer shut down). Nothing without a
    connection. */
void SyncXDisplay();

/**
 * A top-level window of the default screen that editors embed their views into. It
 * draws nothing itself (a black background). Every window of the process uses the host's one display
 * connection, opened on first use and kept open. [main thread]
 */
class XWindow
{
  public:
    /** Maps a window of the given size (clamped to 1..screen size) with its top left corner at (x, y) of
        the screen. Null, with the reason in *error, when there is no display. */
    static std::unique_ptr<XWindow> Open(int width, int height, std::string* error, int x = 0, int y = 0);

    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    /** The X window id, the native view handed to editors. */
    unsigned long GetId() const noexcept { return mWindow; }
    int GetWidth() const noexcept { return mWidth; }
    int GetHeight() const noexcept { return mHeight; }

    /** The size of the default screen, where windows open: no window is larger. False, with 0 x 0, when
        there is no display. */
    static bool GetScreenSize(int* width, int* height);

    /** Resizes the window (clamped like Open). */
    void Resize(int width, int height);

    /** Window ids of the direct children, bottom to top (the editors' views). */
    std::vector<unsigned long> GetChildren() const;

    /** Waits for the server to process everything sent so far and drops the window's own events. */
    void Sync();

    /** The modifier keys the X server holds down now, as cShiftHeld, cControlHeld and cAltHeld bits. */
    static constexpr uint32_t cShiftHeld = 1, cControlHeld = 2, cAltHeld = 4;
    uint32_t HeldKeys() const;

    /** Reads back the window's pixels, children included. False, with the reason in *error, when the
        server refuses (for instance a window not mapped on screen). */
    bool Capture(RgbImage* image, std::string* error);

  private:
    XWindow(void* display, unsigned long window, int width, int height) noexcept;
    void ClampToScreen(int* width, int* height) const;

    void* mDisplay; // ::Display*, the host's connection
    unsigned long mWindow = 0;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace QVRHost
