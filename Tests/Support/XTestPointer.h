#pragma once
/** The real pointer (and modifier keys) and the keyboard, moved and pressed through the XTest extension,
    each on an X connection of its own (window tests; link PkgConfig xtst). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

namespace QVRTest
{
/** An X connection of its own on which XTest events are sent. */
class XTestConnection
{
  public:
    XTestConnection() : mDisplay(XOpenDisplay(nullptr)) {}
    ~XTestConnection()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
    XTestConnection(const XTestConnection&) = delete;
    XTestConnection& operator=(const XTestConnection&) = delete;

    bool Usable() const
    {
        int event = 0, error = 0, major = 0, minor = 0;
        return mDisplay != nullptr && XTestQueryExtension(mDisplay, &event, &error, &major, &minor);
    }

  protected:
    void Flush(int) { XSync(mDisplay, False); }
    Display* mDisplay;
};

class XTestPointer : public XTestConnection
{
  public:
    void MoveTo(int x, int y) { Flush(XTestFakeMotionEvent(mDisplay, -1, x, y, CurrentTime)); }
    /** Presses or releases a button: 1 left, 3 right. */
    void Button(bool down, unsigned int button = 1)
    {
        Flush(XTestFakeButtonEvent(mDisplay, button, down ? True : False, CurrentTime));
    }
    /** Presses and releases a button where the pointer is, held long enough for a busy program that polls the
        button's state (as a JUCE menu does) to see it down. */
    void Click(unsigned int button = 1, std::chrono::milliseconds hold = std::chrono::milliseconds(200))
    {
        Button(true, button);
        std::this_thread::sleep_for(hold);
        Button(false, button);
    }

    /** Presses or releases the key of an X key symbol (XK_Alt_L, XK_Control_L, XK_Shift_L ...). */
    void Key(unsigned long keysym, bool down)
    {
        Flush(XTestFakeKeyEvent(mDisplay, XKeysymToKeycode(mDisplay, keysym), down ? True : False,
                                CurrentTime));
    }
};

/** The keyboard: keys go where the X input focus sends them. */
class XTestKeyboard : public XTestConnection
{
  public:
    /** Presses and releases the key of an X key symbol name ("Return", "Escape", "Down", "period", "6"). */
    void Tap(const char* keysym)
    {
        const KeyCode code = XKeysymToKeycode(mDisplay, XStringToKeysym(keysym));
        XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
        Flush(XTestFakeKeyEvent(mDisplay, code, False, CurrentTime));
    }
    /** Digits and a decimal point. */
    void Type(const std::string& text)
    {
        for (char c : text)
            Tap(c == '.' ? "period" : std::string(1, c).c_str());
    }
};
} // namespace QVRTest
