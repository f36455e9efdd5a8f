#pragma once
/** The real pointer (and modifier keys), moved and pressed through the XTest extension on an X connection of its own (window tests;
    link PkgConfig xtst). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace QVRTest
{
class XTestPointer
{
  public:
    XTestPointer() : mDisplay(XOpenDisplay(nullptr)) {}
    ~XTestPointer()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    XTestPointer(const XTestPointer&) = delete;
    XTestPointer& operator=(const XTestPointer&) = delete;

    bool Usable() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return mDisplay != nullptr && XTestQueryExtension(mDisplay, &event, &error, &major, &minor);
    }
    void MoveTo(int x, int y) { Flush(XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime)); }
    /** Presses or releases a button: 1 left, 3 right. */
    void Button(bool down, unsigned int button = 1)
    {
        Flush(XTestFakeButtonEvent(mDisplay, button, down ? True : False, CurrentTime));
    }

    /** Presses or releases the key of an X key symbol (XK_Alt_L, XK_Control_L, XK_Shift_L ...). */
    void Key(unsigned long keysym, bool down)
    {
        Flush(XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keysym), down ? True : False, CurrentTime));
    }

  private:
    void Flush(int) { XSync(mDisplay, False); }
    Display* mDisplay;
};
} // namespace QVRTest
