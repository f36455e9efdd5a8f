/*
 * Draws and drives a linear slider from the layout's XML: readAttributes loads the images,
 * colours, range, optional taper and orientation. paint draws one of three looks: a fill strip
 * frame, a fill band with a cap, or rounded prototype shapes. A press starts a drag only when
 * grabTest accepts it. The drag turns the pixel distance from mDragStart into a value using the
 * range per travel length, holds it inside the range, and writes it to the parameter through the
 * context rather than onto the widget. The value comes back through setDoubleValue or the
 * parameter view. mGrab, mFine, mDragStart, mDragStartValue, mLastValue and mLastPosition carry
 * one drag from mouseDown to mouseUp.
 */
#include "JEX_Slider.h"

#include "JEX_Utils.h"
#include "JEX_Xml.h"

#include <cmath>

namespace
{
/** The prototype cap's length along the travel, as a share of the control's. */
constexpr float cPrototypeCapShare = 0.15f;
constexpr float cCorner = 4.0f;
} // namespace

void JEX_Slider::init(juce::String&)
{
    // The widget starts vertical; readAttributes later picks the orientation from the control's
    // shape.
    setSliderStyle(juce::Slider::LinearVertical);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 20);
}

void JEX_Slider::readAttributes(juce::XmlElement* element)
{
    mFill.readAttributes(element, "fill");
    mFillStrip.readAttributes(element, "fill_images");
    mCapImages.readAttributes(element, "cap");
    mCapHighlightImages.readAttributes(element, "cap_highlight");
    mCapColour.readAttributes(element, "slidercap");
    mWellColour.readAttributes(element, "sliderwell");
    mMarkerColour.readAttributes(element, "slidermarker");
    if (auto* range = JEX_Xml::findChild(element, "range"))
    {
        const double minimum = JEX_Xml::getDouble(range, "min");
        const double maximum = JEX_Xml::getDouble(range, "max");
        const double interval = JEX_Xml::getDouble(range, "interval");
        // A range that is empty, reversed or not finite, or a negative interval, keeps the slider's range:
        // it would give no travel and divide by zero.
        if (std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(interval) &&
            maximum > minimum && interval >= 0.0)
        {
            setRange(minimum, maximum, interval);
            // Starts at the minimum without notification, so loading the layout writes nothing to
            // the parameter.
            setValue(minimum, juce::dontSendNotification);
        }
    }
    mTaper.readAttributes(element, "slider");
    if (mTaper.isValid())
    {
        // With a taper the widget works in positions 0..1 with interval 0 (continuous);
        // setDoubleValue and mouseDrag convert through the taper.
        setRange(0.0, 1.0, 0.0);
        setValue(0.0);
    }
    // Orientation comes from the size at this moment: a 20 by 100 control is vertical, while a 100
    // by 20 or a square one is horizontal.
    setSliderStyle(getHeight() > getWidth() ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
    // The prototype cap spans the whole cross axis and 15% of the travel axis, so a 200-wide
    // horizontal control gets a 30-pixel cap.
    mPrototypeCap = getLocalBounds();
    if (isHorizontal())
        mPrototypeCap.setWidth(JEX_Utils::toInt(cPrototypeCapShare * static_cast<float>(getWidth())));
    else
        mPrototypeCap.setHeight(JEX_Utils::toInt(cPrototypeCapShare * static_cast<float>(getHeight())));
    if (auto* whole = JEX_Xml::findChild(element, "wholehandle"))
        mWholeHandle = JEX_Xml::getBool(whole, "value");
}

bool JEX_Slider::setDoubleValue(const juce::String&, double value)
{
    // Without a taper nothing is set, and false reports that the value was not taken here.
    if (!mTaper.isValid())
        return false;
    setValue(mTaper.taperValue(value), juce::dontSendNotification);
    return true;
}

void JEX_Slider::setHighlightInfo(bool on, JEX_EHighlightColor colour)
{
    JEX_Base::setHighlightInfo(on, colour);
    mCapImages.setHighlightInfo(on, colour);
}

int JEX_Slider::capLength()
{
    juce::Image* cap = mCapImages.getImage();
    // The highlight cap counts only when getHighlightImage returns one, so a larger highlight cap
    // lengthens the cap only while highlighted.
    juce::Image* highlight = getHighlightImage(mCapHighlightImages);
    auto along = [this](juce::Image* image)
    { return isHorizontal() ? image->getWidth() : image->getHeight(); };
    // With no cap image the prototype cap's length is used, matching what paintPrototype draws.
    if (cap == nullptr)
        return isHorizontal() ? mPrototypeCap.getWidth() : mPrototypeCap.getHeight();
    return highlight != nullptr ? std::max(along(cap), along(highlight)) : along(cap);
}

int JEX_Slider::travelPosition()
{
    // Vertical positions are flipped so the maximum sits at the top: with height 100, cap 20 and
    // proportion 0.25, the cap's top is at 0.75 * 80 = 60.
    const double p = valueToProportionOfLength(getValue());
    if (isHorizontal())
        return JEX_Utils::toInt(static_cast<float>(p) * static_cast<float>(getWidth() - capLength()));
    return JEX_Utils::toInt(static_cast<float>(1.0 - p) * static_cast<float>(getHeight() - capLength()));
}

juce::Image* JEX_Slider::stripImage()
{
    // An empty strip gives null; otherwise the frame index scales the value's proportion over the
    // n frames, with 0.5 added before toInt.
    const int n = mFillStrip.size();
    if (n < 1)
        return nullptr;
    const auto p = static_cast<float>(valueToProportionOfLength(getValue()));
    return mFillStrip.getImageAt(JEX_Utils::toInt(static_cast<float>(n - 1) * p + 0.5f));
}

bool JEX_Slider::grabTest(int x, int y)
{
    juce::Rectangle<int> area;
    // With a strip the grab area is the current frame at the strip's origin; otherwise it is the
    // cap at its travel position, and the other axis uses the cap image's size or the prototype
    // cap's.
    if (mFillStrip.size() >= 1)
    {
        juce::Image* frame = stripImage();
        if (frame == nullptr)
            return false;
        area = {mFillStrip.x, mFillStrip.y, frame->getWidth(), frame->getHeight()};
    }
    else
    {
        juce::Image* cap = mCapImages.getImage();
        const int ox = cap != nullptr ? mCapImages.x : 0;
        const int oy = cap != nullptr ? mCapImages.y : 0;
        const int cw = cap != nullptr ? cap->getWidth() : mPrototypeCap.getWidth();
        const int ch = cap != nullptr ? cap->getHeight() : mPrototypeCap.getHeight();
        const int t = travelPosition();
        area = isHorizontal() ? juce::Rectangle<int>(ox + t, oy, capLength(), ch)
                              : juce::Rectangle<int>(ox, oy + t, cw, capLength());
    }
    // wholehandle makes any press inside the control grab, whatever the cap's position.
    if (mWholeHandle)
        area = getLocalBounds();
    // Both edges are inclusive, so a press exactly on the right or bottom edge still grabs.
    return x >= area.getX() && x <= area.getRight() && y >= area.getY() && y <= area.getBottom();
}

void JEX_Slider::mouseDown(const juce::MouseEvent& e)
{
    // A press the base handler consumes starts no drag.
    if (handleMouseDown(e))
        return;
    const juce::Point<int> down = e.getMouseDownPosition();
    if (!grabTest(down.x, down.y))
        return;
    mGrab = true;
    // The drag is measured from this value and point; mLastValue and mLastPosition track the
    // latest written step for a fine-mode switch.
    mDragStartValue = mLastValue = getValue();
    mFine = isAnyFineTuneModifier(getJEXModifiers(juce::ModifierKeys::currentModifiers));
    mDragStart = mLastPosition = down;
}

void JEX_Slider::mouseDrag(const juce::MouseEvent& e)
{
    if (handleMouseDrag(e) || !mGrab)
        return;
    const bool fine = isAnyFineTuneModifier(getJEXModifiers(juce::ModifierKeys::currentModifiers));
    // When the fine modifier changes mid-drag, the drag is re-based at the last written value and
    // point, so the value continues from there instead of jumping.
    if (fine != mFine)
    {
        mFine = fine;
        mDragStartValue = mLastValue;
        mDragStart = mLastPosition;
    }
    int travel = 0;
    if (mFillStrip.size() >= 1)
    {
        juce::Image* frame = stripImage();
        if (frame == nullptr)
            return;
        // With a strip, one frame's length along the axis is the full travel.
        travel = isHorizontal() ? frame->getWidth() : frame->getHeight();
    }
    else
        travel = (isHorizontal() ? getWidth() : getHeight()) - capLength();
    const juce::Point<int> p = e.getPosition();
    // Vertical drags count upward as positive, so moving the mouse up raises the value.
    const int delta = isHorizontal() ? p.x - mDragStart.x : mDragStart.y - p.y;
    // A zero travel would divide by zero below.
    if (delta == 0 || travel == 0)
        return;
    // For example, a range of 0..10 over 100 pixels of travel gives 0.1 per pixel, so a 30-pixel
    // drag adds 3.
    double step = (getMaximum() - getMinimum()) / travel;
    if (mFine)
        step = mTrackingFine != 0 ? 1.0 / mTrackingFine : step * 0.25;
    const double v = holdDragValue(mDragStartValue + delta * step);
    if (mTaper.isValid())
    {
        // With a taper, v is a position; its real value goes straight to the parameter, bypassing
        // setNewValue's normalising.
        if (mContext != nullptr)
            mContext->setDoubleValue(mParameterID, mTaper.reverseTaperValue(v));
    }
    else
        setNewValue(v);
    // Reached only after a value was written; the early returns leave the last position unchanged.
    mLastPosition = p;
}

void JEX_Slider::mouseUp(const juce::MouseEvent& e)
{
    // The grab ends only when the base handler does not consume the release.
    if (!handleMouseUp(e))
        mGrab = false;
}

void JEX_Slider::paint(juce::Graphics& g)
{
    prePaint(g);
    // mPrototype selects the look: 0 draws the images, any other value the prototype shapes.
    if (mPrototype == 0)
        paintImages(g);
    else
        paintPrototype(g);
    postPaint(g);
}

void JEX_Slider::paintImages(juce::Graphics& g)
{
    if (mFillStrip.size() >= 1)
    {
        // A strip draws only the current frame, with no cap or fill band.
        if (juce::Image* frame = stripImage())
            g.drawImageAt(*frame, mFillStrip.x, mFillStrip.y);
        return;
    }
    juce::Image* cap = mCapImages.getImage();
    // Without a cap image, nothing of the image look is drawn.
    if (cap == nullptr)
        return;
    const int t = travelPosition();
    const bool horizontal = isHorizontal();
    if (juce::Image* fill = mFill.getImage())
    {
        // z is the fill image's origin along the travel axis. If the cap lies before z, the band
        // runs from the cap's far end to z; otherwise it runs from z to the cap. For example, z =
        // 100, t = 40 and cap 20 give start 60 and extent 40.
        const int z = horizontal ? mFill.x : mFill.y;
        const int capSize = horizontal ? cap->getWidth() : cap->getHeight();
        const int start = z >= t ? t + capSize : z;
        const int extent = z >= t ? (z - t) - capSize : t - z;
        if (extent > 0)
        {
            if (horizontal)
                g.drawImage(*fill, start, mFill.y, extent, fill->getHeight(), start, 0, extent,
                            fill->getHeight());
            else
                g.drawImage(*fill, mFill.x, start, fill->getWidth(), extent, 0, start, fill->getWidth(),
                            extent);
        }
    }
    juce::Image* highlight = getHighlightImage(mCapHighlightImages);
    if (horizontal)
    {
        // With a highlight image the cap is drawn at its own offset plus t; without one, only t
        // places it along the travel axis.
        g.drawImageAt(*cap, highlight != nullptr ? mCapImages.x + t : t, mCapImages.y);
        if (highlight != nullptr)
            g.drawImageAt(*highlight, mCapHighlightImages.x + t, mCapHighlightImages.y);
    }
    else
    {
        g.drawImageAt(*cap, mCapImages.x, highlight != nullptr ? mCapImages.y + t : t);
        if (highlight != nullptr)
            g.drawImageAt(*highlight, mCapHighlightImages.x, mCapHighlightImages.y + t);
    }
}

void JEX_Slider::paintPrototype(juce::Graphics& g)
{
    g.setColour(mWellColour.colour);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), cCorner);
    const int t = travelPosition();
    // The prototype cap is inset by 2 pixels on every side; a cap of 4 pixels or less collapses to
    // zero size.
    const int w = mPrototypeCap.getWidth() > 4 ? mPrototypeCap.getWidth() - 4 : 0;
    const int h = mPrototypeCap.getHeight() > 4 ? mPrototypeCap.getHeight() - 4 : 0;
    const juce::Rectangle<float> cap =
        isHorizontal() ? juce::Rectangle<int>(t + 2, mPrototypeCap.getY() + 2, w, h).toFloat()
                       : juce::Rectangle<int>(mPrototypeCap.getX() + 2, t + 2, w, h).toFloat();
    g.setColour(mCapColour.colour);
    g.fillRoundedRectangle(cap, cCorner);
    g.setColour(mMarkerColour.colour);
    g.drawRoundedRectangle(cap, cCorner, 2.0f);
}
