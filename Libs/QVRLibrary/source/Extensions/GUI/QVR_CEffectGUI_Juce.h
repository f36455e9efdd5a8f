#pragma once
/** QVR_CEffectGUI_Juce: the editor object whose view is one JUCE root component. */
#include "QVR_CEffectGUI.h"
#include "QVR_JuceCount.h"

#include <memory>

class QVR_JuceContentView;
namespace juce
{
class TooltipWindow;
}

/**
 * Owns the root view (a QVR_JuceContentView unless a product makes its own in CreateViewContents) and
 * attaches it to the host's native view: on Linux a view container of type 1 hands over an X11 window
 * id, and the root view's JUCE window becomes a child of that window. Keeps JUCE's GUI layer alive
 * through QVR_JuceCount and shares one tooltip window among the bundle's editors.
 *
 * Inside a host nothing runs this bundle's JUCE message loop, so the editor dispatches JUCE's pending
 * messages on every host wake-up (see DispatchPendingJuceMessages). [main thread], which is also
 * JUCE's message thread.
 */
class QVR_CEffectGUI_Juce : public QVR_CEffectGUI, public QVR_JuceCount
{
  public:
    /** Joins the JUCE users of the process and makes the shared tooltip window when there is none. */
    QVR_CEffectGUI_Juce();
    /** Deletes the root view (and the tooltip window with the last editor), then leaves JUCE. */
    ~QVR_CEffectGUI_Juce() override;

    // [main thread] The host's editor interface.
    /** The root view's size, height first; -20004 without a root view. */
    int32_t GetViewSize(QVR_Point* size) const override;
    /** Forwards to the root view, dispatches JUCE's pending messages, then paints what is pending. Overrides
        call DispatchPendingJuceMessages and PaintPendingRepaintsNow as well, or the view stops repainting. */
    int32_t TimerWakeup() override;

    QVR_JuceContentView* GetRootView() const noexcept { return mRootView.get(); }

    /**
     * Runs what JUCE has pending without waiting: posted messages, timer callbacks, window events and
     * repaints. Inside a host no one runs the message loop of this bundle's JUCE copy, and its timers
     * (meters animate on 33 ms timers) and repaints are all callbacks on that loop; the host's wake-up
     * is the editor's regular turn on the main thread. At most csMaxMessagesPerWakeup batches run per
     * call, so a callback that keeps posting cannot hold the host.
     */
    static void DispatchPendingJuceMessages();
    static constexpr int csMaxMessagesPerWakeup = 256;

    /**
     * Paints every region of this bundle's windows that waits for a repaint and returns once the window
     * server has put the pictures on the windows, so a host that reads a window (through its own display
     * connection) right after the wake-up sees all the editor had been told up to it: a level the wake-up
     * handed a meter included. Without it JUCE paints only on its repaint timer's next tick, leaves the
     * picture queued on its connection and, while the server has not confirmed a shared-memory picture,
     * holds the next one back. Costs one round trip to the server, two when JUCE's timer painted in this
     * turn.
     */
    static void PaintPendingRepaintsNow();

    /** The tooltip window shared by the bundle's editors, null when there is none. */
    static juce::TooltipWindow* sTooltipWindow;

  protected:
    /** Makes the default root view: a light grey QVR_JuceContentView. */
    void CreateViewContents() override;
    /** Attaches the root view to a type-1 container with a native view, else detaches it. */
    void CreateViewContainer() override;
    void DeleteViewContainer() override;

    /** Replaces the root view (the old one is deleted); for products' CreateViewContents. */
    void SetRootView(QVR_JuceContentView* view);

  private:
    void DetachRootView();

    std::unique_ptr<QVR_JuceContentView> mRootView;
    void* mAttachedTo = nullptr; // native view the root view's window is a child of
};
