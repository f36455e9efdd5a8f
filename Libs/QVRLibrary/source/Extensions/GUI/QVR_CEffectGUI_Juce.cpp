// The X11 layer of JUCE is needed here (and only here) to flush JUCE's display connection.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "QVR_CEffectGUI_Juce.h"

#include "QVR_JuceContentView.h"
#include "QVR_Results.h"
#include "QVR_VViewContainer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
// The run loop's hook to hand a descriptor's callback what is already read (plug-in wrappers use it too).
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
// JUCE's own dispatcher of the Linux run loop (juce_events); plug-in wrappers reach it the same way.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce
#endif

namespace
{
/** The view container's kind of native view that the root view can be attached to: an X11 window id on
    Linux (an NSView elsewhere). */
constexpr int32_t cAttachableViewType = 1;
constexpr int cTooltipDelayMs = 2000;

#if JUCE_LINUX || JUCE_BSD
/** JUCE's display connection, null before JUCE opened one (or after it closed it). */
::Display* JuceDisplay()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    return windowSystem != nullptr && juce::X11Symbols::getInstanceWithoutCreating() != nullptr
               ? windowSystem->getDisplay()
               : nullptr;
}

/** Waits until the window server has carried out everything sent on JUCE's connection (and has sent the
    events those requests produce). */
void SyncJuceDisplay(::Display* display)
{
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xSync(display, False);
}

/** Whether the window server has still to confirm some of the window's shared-memory pictures, once the
    completions it has sent are taken off the window's count of pictures in flight. */
bool HasUnconfirmedPaints(juce::ComponentPeer& peer)
{
    auto* windowSystem = juce::XWindowSystem::getInstance();
    const auto window = reinterpret_cast<::Window>(peer.getNativeHandle());
    windowSystem->processPendingPaintsForWindow(window);
    return windowSystem->getNumPaintsPendingForWindow(window) > 0;
}
#endif

/** Has the window server carry out what JUCE has queued on its own display connection, so the root
    view's window exists under the host's native view (or is gone from it) when the host's call returns:
    the host talks to the server on another connection. */
void SyncJuceWindowSystem()
{
#if JUCE_LINUX || JUCE_BSD
    if (::Display* display = JuceDisplay())
        SyncJuceDisplay(display);
#endif
}
} // namespace

juce::TooltipWindow* QVR_CEffectGUI_Juce::sTooltipWindow = nullptr;

QVR_CEffectGUI_Juce::QVR_CEffectGUI_Juce()
{
    if (sTooltipWindow == nullptr)
        sTooltipWindow = new juce::TooltipWindow(nullptr, cTooltipDelayMs);
}

QVR_CEffectGUI_Juce::~QVR_CEffectGUI_Juce()
{
    JUCE_AUTORELEASEPOOL
    {
        mRootView.reset();
        if (sTooltipWindow != nullptr && sJuceUseCount == 1)
        {
            delete sTooltipWindow;
            sTooltipWindow = nullptr;
        }
    }
}

int32_t QVR_CEffectGUI_Juce::GetViewSize(QVR_Point* size) const
{
    if (!mRootView)
        return QVR_ERROR_NULL_OBJECT;
    if (size == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    size->v = static_cast<float>(mRootView->getHeight());
    size->h = static_cast<float>(mRootView->getWidth());
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI_Juce::TimerWakeup()
{
    if (mRootView)
        mRootView->TimerWakeup();
    DispatchPendingJuceMessages();
    PaintPendingRepaintsNow();
    return QVR_SUCCESS;
}

void QVR_CEffectGUI_Juce::DispatchPendingJuceMessages()
{
#if JUCE_LINUX || JUCE_BSD
    // The dispatcher waits forever when JUCE's run loop does not exist: only call it while the
    // message manager (which owns the run loop) is alive.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;
    for (int batch = 0; batch < csMaxMessagesPerWakeup; ++batch)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            break;
#endif
}

void QVR_CEffectGUI_Juce::PaintPendingRepaintsNow()
{
#if JUCE_LINUX || JUCE_BSD
    using juce::ComponentPeer;
    ::Display* display = JuceDisplay();
    if (display == nullptr || ComponentPeer::getNumPeers() == 0)
        return;
    // A window whose last shared-memory picture the server has not confirmed yet takes no new one. Such
    // pictures come from JUCE's repaint timer in this turn, still unsent: one round trip brings their
    // completions.
    bool unconfirmed = false;
    for (int i = 0; i < ComponentPeer::getNumPeers(); ++i)
        unconfirmed = HasUnconfirmedPaints(*ComponentPeer::getPeer(i)) || unconfirmed;
    if (unconfirmed)
    {
        SyncJuceDisplay(display);
        for (int i = 0; i < ComponentPeer::getNumPeers(); ++i)
            HasUnconfirmedPaints(*ComponentPeer::getPeer(i)); // counts off what the round trip confirmed
    }
    for (int i = 0; i < ComponentPeer::getNumPeers(); ++i)
        ComponentPeer::getPeer(i)->performAnyPendingRepaintsNow();
    // The pictures are on the windows once the server has carried out this connection's requests.
    SyncJuceDisplay(display);
    // The round trips read whatever events had arrived into Xlib's queue, where the run loop, which waits on
    // the connection's descriptor, would not see them until more arrives: hand them to JUCE now.
    const int descriptor = juce::X11Symbols::getInstance()->xConnectionNumber(display);
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(descriptor);
#endif
}

void QVR_CEffectGUI_Juce::CreateViewContents()
{
    SetRootView(new QVR_JuceContentView(juce::Colours::lightgrey, this));
}

void QVR_CEffectGUI_Juce::SetRootView(QVR_JuceContentView* view)
{
    mRootView.reset(view);
    mAttachedTo = nullptr;
}

void QVR_CEffectGUI_Juce::CreateViewContainer()
{
    void* nativeView = GetViewContainerPtr();
    if (!mRootView || GetViewContainerType() != cAttachableViewType || nativeView == nullptr)
    {
        // The view must not stay on the previous container's window, holding that container's
        // wrapper, which is deleted next.
        DetachRootView();
        return;
    }
    // A JUCE window keeps the native parent it was made with: moving to another parent takes the view
    // off the desktop first.
    if (mRootView->isOnDesktop() && mAttachedTo != nativeView)
        mRootView->removeFromDesktop();
    mRootView->SetViewContainer(GetViewContainer());
    mRootView->setVisible(true);
    mRootView->addToDesktop(0, nativeView);
    mAttachedTo = nativeView;
    SyncJuceWindowSystem();
}

void QVR_CEffectGUI_Juce::DeleteViewContainer()
{
    JUCE_AUTORELEASEPOOL
    {
        DetachRootView();
    }
}

void QVR_CEffectGUI_Juce::DetachRootView()
{
    if (!mRootView)
        return;
    mRootView->SetViewContainer(nullptr);
    mRootView->removeFromDesktop();
    mAttachedTo = nullptr;
}
