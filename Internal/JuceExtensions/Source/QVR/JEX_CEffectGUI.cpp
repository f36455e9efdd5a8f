#include "JEX_CEffectGUI.h"

#include "JEX_ContentView.h"
#include "QVR_Results.h"

int32_t JEX_CEffectGUI::TimerWakeup()
{
    // The base hands the wake-up to the root view (the content view polls its meters there), runs JUCE's
    // pending messages, paints every pending repaint and waits until the window server has drawn it.
    return QVR_CEffectGUI_Juce::TimerWakeup();
}

int32_t JEX_CEffectGUI::ParameterUpdated(const char* id)
{
    if (auto* view = dynamic_cast<JEX_ContentView*>(GetRootView()))
        view->updateParameter(id);
    return QVR_SUCCESS;
}

int32_t JEX_CEffectGUI::SetControlHighlightInfo(const char* id, uint8_t on, QVR_EHighlightColor colour)
{
    if (auto* view = dynamic_cast<JEX_ContentView*>(GetRootView()))
        return view->setControlHighlightInfo(id, on != 0, colour);
    return QVR_SUCCESS;
}

bool JEX_CEffectGUI::HasLayoutFault() const
{
    auto* view = dynamic_cast<JEX_ContentView*>(GetRootView());
    if (view == nullptr)
        return false;
    // The face is measured as it is now: what the layout read, and what the first push of the parameters
    // applied.
    if (view->layoutFaults().isEmpty())
        view->checkCoveredPixels();
    return !view->layoutFaults().isEmpty();
}

int32_t JEX_CEffectGUI::GetViewSize(QVR_Point* size) const
{
    if (HasLayoutFault())
        return QVR_ERROR_INVALID_PATH;
    return QVR_CEffectGUI_Juce::GetViewSize(size);
}

int32_t JEX_CEffectGUI::SetViewContainer(IYCBUnknown* container)
{
    if (container != nullptr && HasLayoutFault())
        return QVR_ERROR_INVALID_PATH;
    const int32_t result = QVR_CEffectGUI_Juce::SetViewContainer(container);
    // Attaching pushes every parameter, and the layouts display conditions apply then may move or resize
    // views: a face that then covers too much is taken off again before it paints.
    if (container != nullptr && result == QVR_SUCCESS && HasLayoutFault())
    {
        QVR_CEffectGUI_Juce::SetViewContainer(nullptr);
        return QVR_ERROR_INVALID_PATH;
    }
    return result;
}
