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
    /** Meter polling in the view, then JUCE's pending messages. */
    int32_t TimerWakeup() override;
    int32_t ParameterUpdated(const char* id) override;
    int32_t SetControlHighlightInfo(const char* id, uint8_t on, QVR_EHighlightColor colour) override;
    /** The root view's size; QVR_ERROR_INVALID_PATH when its layout, or a file it includes, could not be read
        (the view lacks its face, and the host should show no broken window). */
    int32_t GetViewSize(QVR_Point* size) const override;
};
