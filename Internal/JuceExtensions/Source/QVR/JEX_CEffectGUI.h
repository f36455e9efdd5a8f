#pragma once
/** JEX_CEffectGUI: the editor object of every layout-built editor. */
#include "QVR_CEffectGUI_Juce.h"

/**
 * Forwards the host's parameter changes, wake-ups and highlights to its root view when that is a
 * JEX_ContentView. Products make their view in CreateViewContents. [main thread]
 */
class JEX_CEffectGUI : public QVR_CEffectGUI_Juce
{
  public:
    /** Meter polling in the view, then the base's wake-up: JUCE's pending messages, and the pending repaints
        painted and drawn by the window server. */
    int32_t TimerWakeup() override;
    int32_t ParameterUpdated(const char* id) override;
    int32_t SetControlHighlightInfo(const char* id, uint8_t on, QVR_EHighlightColor colour) override;
    /** The root view's size; QVR_ERROR_INVALID_PATH when its layout has a fault (a file it reads could not be
        read, it is too large to show, or its views cover more than the view's limit): the view lacks its
        face, and the host should show no window. */
    int32_t GetViewSize(QVR_Point* size) const override;
    /** Refuses a container, QVR_ERROR_INVALID_PATH, for a view whose layout has a fault, as the size request
        does: a host that opens a window all the same gets an empty one, not a view it cannot paint. A view
        whose views cover too much once the parameters are pushed is taken off again, refused likewise. */
    int32_t SetViewContainer(IYCBUnknown* container) override;

  private:
    bool HasLayoutFault() const;
};
