/*
 * The mix-in every control shares: it reads the common layout attributes and rebinds the parameter
 * when a layout is read again. It paints the backgrounds, clip and highlights around the widget's
 * own paint, and tests hits against a picture. A press records state (mMouseState, mTouched, drag
 * start, last position and time) that later drags, releases and getValueChange rely on. The
 * display-condition and parameter registrations made with the context are undone in the
 * destructor, with the same component pointer and condition address.
 */
#include "JEX_Base.h"

#include "JEX_Image_Utils.h"
#include "JEX_PopupMenu.h"
#include "JEX_Tab_Manager.h"
#include "JEX_Utils.h"
#include "JEX_Xml.h"

#include <cstdlib>
#include <cstring>

namespace
{
/** The two weights of a drag step, slightly different approximations of 1/sqrt(2): upward and rightward
    movement raise the value, and a diagonal counts sqrt(2) times a straight one. */
constexpr double cVerticalWeight = 0.7071067657322373;
constexpr double cHorizontalWeight = 0.7071067966408575;
constexpr double cDefaultStep = 0.01;
constexpr double cFineStepFactor = 0.25;

// Read once per control, at construction; changing the variable later does not affect existing
// controls.
int FineThresholdFromEnvironment()
{
    const char* host = std::getenv("JEX_HOST_TYPE");
    return host != nullptr && std::strcmp(host, "tarvo") == 0 ? JEX_Base::csTarvoFineThresholdMs
                                                              : JEX_Base::csFineThresholdMs;
}
} // namespace

JEX_Base::JEX_Base() : mFineThreshold(FineThresholdFromEnvironment())
{
}

JEX_Base::~JEX_Base()
{
    if (mContext == nullptr)
        return;
    if (!mDisplayConditions.empty() && mComponent != nullptr)
        mContext->unregisterDisplayConditions(mComponent, &mDisplayConditions);
    if (mComponent != nullptr && mParameterID.isNotEmpty())
        mContext->unregisterViewForParameterUpdates(mComponent, mParameterID);
}

void JEX_Base::setComponent(juce::Component* component)
{
    // Keeps both highlight layers pointed at the same widget as the control.
    mComponent = component;
    highlightComponent = component;
    mDragAndDropHighlight.component = component;
}

void JEX_Base::setContext(JEX_Context* context)
{
    mContext = context;
}

JEX_EStemFormat JEX_Base::stringToStemFormat(const juce::String& name)
{
    return JEX_StemFormats::fromName(name);
}

void JEX_Base::readBaseAttributes(juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    // Without a tracking child the three values keep what they had; with one, any missing
    // attribute reads as 0, which getValueChange treats as "use the default".
    if (auto* tracking = JEX_Xml::findChild(element, "tracking"))
    {
        mTrackingPixels = JEX_Xml::getInt(tracking, "pixels");
        mTrackingCoarse = JEX_Xml::getInt(tracking, "coarse");
        mTrackingFine = JEX_Xml::getInt(tracking, "fine");
    }
    mPrototype = JEX_Xml::getInt(element, "prototype");
    mBackground.readAttributes(element, "background");
    mInactiveBackground.readAttributes(element, "inactive_background");
    mHitArea.readAttributes(element, "hit_area");
    mClip.readAttributes(element, "clip");
    readHighlightInfoAttributes(element);
    // Unregistering first keeps a re-read from adding a second registration for the same
    // conditions.
    if (mDisplayConditions.readAttributes(element) && mContext != nullptr && mComponent != nullptr)
    {
        mContext->unregisterDisplayConditions(mComponent, &mDisplayConditions);
        mContext->registerDisplayConditions(mComponent, &mDisplayConditions);
    }
    mDragAndDropHighlight.readAttributes(element);
    if (auto* stem = JEX_Xml::findChild(element, "stem_format"))
    {
        if (const juce::String* input = JEX_Xml::findAttribute(stem, "input"))
            mInputFormat = stringToStemFormat(*input);
        if (const juce::String* output = JEX_Xml::findAttribute(stem, "output"))
            mOutputFormat = stringToStemFormat(*output);
    }
    if (auto* parameter = JEX_Xml::findChild(element, "parameter"))
    {
        // A layout read again (a display condition's, on every update of its parameter) binds the control
        // anew, not once more.
        if (mContext != nullptr && mComponent != nullptr && mParameterID.isNotEmpty())
            mContext->unregisterViewForParameterUpdates(mComponent, mParameterID);
        // A parameter child without an id gives an empty ID, which turns off the parameter paths
        // of the mouse handlers.
        mParameterID = JEX_Xml::getString(parameter, "id");
        JEX_EStemFormat input = eStemFormat_None;
        JEX_EStemFormat output = eStemFormat_None;
        // The ID is stored either way, but updates are registered only when the context reports
        // the host's formats and they fit.
        if (mContext != nullptr && mComponent != nullptr && mContext->getStemFormats(&input, &output) &&
            supportsStemFormat(input, output))
            mContext->registerViewForParameterUpdates(mComponent, mParameterID);
    }
}

void JEX_Base::readLayoutAttributes(juce::XmlElement* element)
{
    if (element == nullptr)
        return;
    bool read = false;
    for (auto* child : element->getChildIterator())
    {
        if (!JEX_Xml::isNamed(child, "layout"))
            continue;
        const juce::String id = JEX_Xml::getString(child, "id");
        // The first layout with a given id wins, and repeats are ignored. Layouts without an id
        // share the empty key.
        if (mLayouts.count(id) != 0)
            continue;
        mLayouts[id] = std::make_unique<juce::XmlElement>(*child);
        read = true;
    }
    if (!read)
        return;
    // std::map orders its keys by string comparison, so the layout applied is the smallest ID, not
    // the first in the file: ids "wide" and "narrow" apply "narrow". A read that adds no new
    // layout applies nothing.
    mCurrentLayoutID = mLayouts.begin()->first;
    readAttributes(mLayouts.begin()->second.get());
    if (mComponent != nullptr)
        mComponent->repaint();
}

void JEX_Base::setHighlightInfo(bool on, JEX_EHighlightColor colour)
{
    JEX_HighlightInfo::setHighlightInfo(on, colour);
    mBackground.setHighlightInfo(on, colour);
}

void JEX_Base::updateMeter(const juce::String&, float, float, bool)
{
}

bool JEX_Base::setBoolValue(const juce::String&, bool)
{
    return false;
}

bool JEX_Base::setIntValue(const juce::String&, int)
{
    return false;
}

bool JEX_Base::setDoubleValue(const juce::String&, double)
{
    return false;
}

bool JEX_Base::setStringValue(const juce::String&, const juce::String&)
{
    return false;
}

void JEX_Base::prePaint(juce::Graphics& g)
{
    // The clip stays in force on g for everything drawn after it in this paint, including the
    // widget's own drawing between prePaint and postPaint.
    if (juce::Image* clip = mClip.getImage())
        g.reduceClipRegion(*clip, juce::AffineTransform());
    JEX_Image_List* list = &mBackground;
    // A disabled control switches to the inactive list only when that list has an image.
    if (mComponent != nullptr && !mComponent->isEnabled() && mInactiveBackground.getImage() != nullptr)
        list = &mInactiveBackground;
    if (juce::Image* image = list->getImage())
    {
        // A stretched background fills the whole component and ignores the list's offset; an
        // unstretched one sits at the list's x, y.
        if (list->stretch && mComponent != nullptr)
            JEX_Image_Utils::drawImage9PartStretch(g, image, 0, 0, mComponent->getWidth(),
                                                   mComponent->getHeight());
        else
            g.drawImageAt(*image, list->x, list->y);
    }
    prePaintHighlight(g);
    mDragAndDropHighlight.prePaint(g);
}

void JEX_Base::postPaint(juce::Graphics& g)
{
    postPaintHighlight(g);
    mDragAndDropHighlight.postPaint(g);
}

bool JEX_Base::hitAreaTest(int x, int y)
{
    juce::Image* picture = mHitArea.getImage();
    if (picture == nullptr)
        return true;
    // Example: with the picture at (10, 5), a hit at (12, 7) reads pixel (2, 2); points off the
    // picture miss.
    const int px = x - mHitArea.x;
    const int py = y - mHitArea.y;
    if (px < 0 || py < 0 || px >= picture->getWidth() || py >= picture->getHeight())
        return false;
    return picture->getPixelAt(px, py).getAlpha() != 0;
}

bool JEX_Base::supportsStemFormat(JEX_EStemFormat input, JEX_EStemFormat output) const
{
    if (mComponent == nullptr)
        return true;
    auto fits = [](JEX_EStemFormat host, JEX_EStemFormat own)
    { return host == eStemFormat_None || own == eStemFormat_None || host == own; };
    return fits(input, mInputFormat) && fits(output, mOutputFormat);
}

uint32_t JEX_Base::getJEXModifiers(const juce::ModifierKeys& keys) const
{
    return mContext != nullptr ? mContext->getJEXModifiers(keys) : JEX_Modifiers::fromJuceFlags(keys);
}

JEX_Tab_Manager* JEX_Base::getTabManager() const
{
    return mContext != nullptr ? mContext->getTabManager() : nullptr;
}

void JEX_Base::doPopupMenu(JEX_PopupMenu* menu, const juce::MouseEvent& e)
{
    if (mPopupDelegate != nullptr && menu != nullptr && mComponent != nullptr)
        menu->doPopupMenu(mPopupDelegate, mComponent, e);
}

bool JEX_Base::handleMouseMove(const juce::MouseEvent& e)
{
    if (mComponent == nullptr)
        return false;
    if (juce::MouseCursor* cursor = getMouseCursor(e))
    {
        mComponent->setMouseCursor(*cursor);
        return true;
    }
    mComponent->updateMouseCursor();
    return false;
}

bool JEX_Base::handleMouseDown(const juce::MouseEvent& e)
{
    // Fine mode needs Command alone (Shift ignored), read from the live modifier state rather than
    // from the event.
    mFine = (getJEXModifiers(juce::ModifierKeys::currentModifiers) & ~uint32_t(eModifier_Shift)) ==
            eModifier_Command;
    // Reset on every press, before any early return, so getValueChange always measures from this
    // press.
    mDragStart = e.getMouseDownPosition();
    mLastPosition = mDragStart;
    mLastEventTime = e.eventTime;
    mMouseState = eMouseState_None;
    mTouched = false;
    // A click outside an open popup view only closes it.
    if (JEX_Tab_Manager* tabs = getTabManager(); tabs != nullptr && tabs->hideDisplayView(mComponent))
    {
        mMouseState = eMouseState_TabClosed;
        return true;
    }
    if (mContext == nullptr || mParameterID.isEmpty())
        return false;
    const uint32_t m = getJEXModifiers(e.mods);
    // Option must be the whole modifier set; Option with Shift is an ordinary press.
    if (m == eModifier_Option)
    {
        mContext->touchComponent(mComponent, e);
        mTouched = true;
        if (mContext->setDefaultValue(mComponent))
        {
            mMouseState = eMouseState_DefaultSet;
            return true;
        }
        // The press goes on as a plain press (already touched), without offering it to the host.
        return false;
    }
    // A press the host takes is not touched here, so its mouse-up owes no release.
    if (mContext->handleParameterMouseDown(mComponent, e))
    {
        mMouseState = eMouseState_Host;
        return true;
    }
    mContext->touchComponent(mComponent, e);
    mTouched = true;
    return false;
}

bool JEX_Base::handleMouseDrag(const juce::MouseEvent& e)
{
    if (mContext != nullptr && mParameterID.isNotEmpty())
    {
        if (mContext->handleParameterMouseDrag(mComponent, e))
        {
            mMouseState = eMouseState_Host;
            return true;
        }
    }
    // After a host, tab-close or default-setting press, drags stay consumed even when the host
    // declines this one; after a plain press they reach the widget.
    return mMouseState != eMouseState_None;
}

bool JEX_Base::handleMouseUp(const juce::MouseEvent& e)
{
    if (mContext != nullptr && mParameterID.isNotEmpty())
    {
        // When the host takes the release, no release is sent even if the press touched.
        if (mContext->handleParameterMouseUp(mComponent, e))
            mMouseState = eMouseState_Host;
        else if (mMouseState != eMouseState_Host && mTouched)
            mContext->releaseComponent(mComponent, e);
    }
    // A release is owed only for a press that touched.
    mTouched = false;
    return mMouseState != eMouseState_None;
}

void JEX_Base::releaseTouch(const juce::MouseEvent& e)
{
    if (mTouched && mContext != nullptr && mParameterID.isNotEmpty())
        mContext->releaseComponent(mComponent, e);
    mTouched = false;
}

bool JEX_Base::handleKeyPressed(const juce::KeyPress&)
{
    return false;
}

double JEX_Base::getValueChange(const juce::MouseEvent& e, double& referenceValue, double currentValue,
                                bool invertX, bool invertY)
{
    const juce::Point<int> p = e.getPosition();
    // Example: coarse 200 gives a step of 0.005. With no tracking set, the step is 0.01, and fine
    // mode makes it 0.0025 unless fine tracking is set.
    double step = mTrackingCoarse != 0 ? 1.0 / mTrackingCoarse : cDefaultStep;
    // Measured from the previous drag event or the press: a gap of 25 ms against a threshold of 20
    // makes this step fine.
    const double elapsedMs = (e.eventTime - mLastEventTime).inMilliseconds();
    const bool fine = elapsedMs >= mFineThreshold || (getJEXModifiers(juce::ModifierKeys::currentModifiers) &
                                                      ~uint32_t(eModifier_Shift)) == eModifier_Command;
    if (fine)
        step = mTrackingFine != 0 ? 1.0 / mTrackingFine : step * cFineStepFactor;
    if (fine != mFine)
    {
        // A change of resolution continues from where the value is, without a jump.
        mDragStart = mLastPosition;
        referenceValue = currentValue;
    }
    mFine = fine;
    mLastEventTime = e.eventTime;
    // Screen y grows downward, so dy is positive for an upward move and dx for a leftward one,
    // which the minus below turns into a decrease.
    double dx = mDragStart.x - p.x;
    double dy = mDragStart.y - p.y;
    if (invertX)
        dx = -dx;
    if (invertY)
        dy = -dy;
    mLastPosition = p;
    double v = dy * cVerticalWeight - dx * cHorizontalWeight;
    // Example: 30 px straight up with tracking pixels 10 gives v = 30 * 0.7071 / 10 ≈ 2.12, which
    // rounds to 2 steps.
    if (mTrackingPixels != 0)
        v /= mTrackingPixels;
    // Adding 0.5 and then truncating toward zero turns 2.6 into 3, -1.3 into 0 and -1.7 into -1.
    const int n = JEX_Utils::toInt(v + 0.5);
    return referenceValue + step * n;
}
