#pragma once
/** QVR_JuceContentView: the root JUCE component of an editor, attached to the host's native view. */
#include "QVR_IYCBEffectGUI.h"
#include "QVR_IYCBEffectParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class QVR_CEffectGUI;
class QVR_IViewContainer;
class QVR_VController;

/**
 * Paints a background image stretched over the whole view, or the background colour when it has none.
 * Caches the editor object's controller wrapper and parameter object at construction. The editor
 * framework derives its content view from it and overrides the highlight and wake-up operations.
 * Runs on the message thread, which is the host's main thread.
 */
class QVR_JuceContentView : public juce::Component, public juce::DragAndDropContainer
{
  public:
    /** The component colour that holds the background colour (the window background colour). */
    static constexpr int csBackgroundColourId = 0x1005700;

    /** `gui` may be null: the view then has no controller and no parameter object. */
    QVR_JuceContentView(const juce::Colour& background, QVR_CEffectGUI* gui);
    ~QVR_JuceContentView() override;

    /** Keeps the image (not owned; null goes back to the colour). With an image and resizeToImage the
        view takes the image's size. */
    void setBackgroundImage(juce::Image* image, bool resizeToImage);

    void mouseMove(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    /** The wrapper of the host's view container the view is attached to, null while detached. */
    virtual void SetViewContainer(QVR_IViewContainer* container);
    virtual int32_t setControlHighlightInfo(const char* id, bool highlighted, QVR_EHighlightColor colour);
    virtual int32_t clearControlHighlightInfo();
    /** The host's periodic wake-up, forwarded by the editor object. */
    virtual int32_t TimerWakeup();

    QVR_CEffectGUI* GetEffectGUI() const noexcept { return mEffectGUI; }
    QVR_IYCBEffectParameters_V1* GetParameters() const noexcept { return mEffectParameters; }
    QVR_VController* GetController() const noexcept { return mController; }
    QVR_IViewContainer* GetViewContainer() const noexcept { return mViewContainer; }

  private:
    QVR_CEffectGUI* mEffectGUI;
    QVR_VController* mController;
    QVR_IYCBEffectParameters_V1* mEffectParameters;
    QVR_IViewContainer* mViewContainer = nullptr;
    juce::Image* mBackgroundImage = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QVR_JuceContentView)
};
