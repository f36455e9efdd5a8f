/*
 * Root JUCE view of an editor. It paints the background image or colour, keeps whatever
 * view-container pointer it is given, and answers highlight and wake-up calls with success and
 * nothing more.
 */
#include "QVR_JuceContentView.h"

#include "QVR_CEffectGUI.h"
#include "QVR_Results.h"

// With a null gui, the controller and parameters stay null; both are read once here and never
// refreshed.
QVR_JuceContentView::QVR_JuceContentView(const juce::Colour& background, QVR_CEffectGUI* gui)
    : mEffectGUI(gui), mController(gui ? gui->GetController() : nullptr),
      mEffectParameters(gui ? gui->GetEffectParameters() : nullptr)
{
    setColour(csBackgroundColourId, background);
}

QVR_JuceContentView::~QVR_JuceContentView() = default;

void QVR_JuceContentView::setBackgroundImage(juce::Image* image, bool resizeToImage)
{
    mBackgroundImage = image;
    if (image != nullptr && resizeToImage)
        setSize(image->getWidth(), image->getHeight());
}

void QVR_JuceContentView::mouseMove(const juce::MouseEvent& event)
{
    juce::MouseInputSource source = event.source; // a handle onto the same input source
    source.forceMouseCursorUpdate();
}

void QVR_JuceContentView::paint(juce::Graphics& g)
{
    const int width = getWidth();
    const int height = getHeight();
    // A view with no area paints nothing.
    if (width <= 0 || height <= 0)
        return;
    // An image with no pixels falls back to the colour; otherwise the whole image is scaled onto
    // the view, so a 200x100 image fills a 400x300 view.
    if (mBackgroundImage != nullptr && mBackgroundImage->getWidth() > 0 && mBackgroundImage->getHeight() > 0)
        g.drawImage(*mBackgroundImage, 0, 0, width, height, 0, 0, mBackgroundImage->getWidth(),
                    mBackgroundImage->getHeight());
    else
        g.fillAll(findColour(csBackgroundColourId));
}

void QVR_JuceContentView::SetViewContainer(QVR_IViewContainer* container)
{
    mViewContainer = container;
}

int32_t QVR_JuceContentView::setControlHighlightInfo(const char*, bool, QVR_EHighlightColor)
{
    return QVR_SUCCESS;
}

int32_t QVR_JuceContentView::clearControlHighlightInfo()
{
    return QVR_SUCCESS;
}

int32_t QVR_JuceContentView::TimerWakeup()
{
    return QVR_SUCCESS;
}
