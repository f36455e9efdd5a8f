/*
 * Implements the rotary control on top of a slider whose range is fixed to 0..1; paint turns the
 * current value into a proportion that picks a strip frame or draws a prototype dial. A press
 * records the value as both drag start and last value. Each drag passes the getValueChange result
 * through holdDragValue into setNewValue. The base handlers get each mouse event first and can
 * take it. Hovering writes the configured enter and exit values to a second parameter.
 */
#include "JEX_Knob.h"

#include "JEX_Utils.h"
#include "JEX_Xml.h"

#include <cmath>

namespace
{
constexpr float cPi = 3.1415927f;
/** The marker sweeps 0.8 pi either side of straight up. */
constexpr float cSweep = 1.6f;
constexpr int cCaptionHeight = 12;
constexpr int cCaptionInset = 6;
} // namespace

void JEX_Knob::init(juce::String&)
{
    setSliderStyle(juce::Slider::Rotary);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 80, 20);
    // Interval 0 makes the range continuous.
    setRange(0.0, 1.0, 0.0);
}

void JEX_Knob::readAttributes(juce::XmlElement* element)
{
    mKnobImages.readAttributes(element, "knob");
    mDisabledImages.readAttributes(element, "knob_disabled");
    mTopColour.readAttributes(element, "knobtop");
    mMarkerColour.readAttributes(element, "knobmarker");
    if (auto* text = JEX_Xml::findChild(element, "text"))
        mCaption = JEX_Xml::getString(text, "string");
    if (auto* hilight = JEX_Xml::findChild(element, "hilight_parm"))
    {
        mHilightParameterID = JEX_Xml::getString(hilight, "value");
        mEnterValue = JEX_Xml::getDouble(hilight, "onenter");
        mExitValue = JEX_Xml::getDouble(hilight, "onexit");
    }
}

void JEX_Knob::setHighlightInfo(bool on, JEX_EHighlightColor colour)
{
    // The highlight reaches both image lists, so whichever list paintImage picks follows it.
    JEX_Base::setHighlightInfo(on, colour);
    mKnobImages.setHighlightInfo(on, colour);
    mDisabledImages.setHighlightInfo(on, colour);
}

void JEX_Knob::mouseEnter(const juce::MouseEvent&)
{
    if (mContext != nullptr && mHilightParameterID.isNotEmpty())
        mContext->setNormalizeValue(mHilightParameterID, mEnterValue);
}

void JEX_Knob::mouseExit(const juce::MouseEvent&)
{
    if (mContext != nullptr && mHilightParameterID.isNotEmpty())
        mContext->setNormalizeValue(mHilightParameterID, mExitValue);
}

void JEX_Knob::mouseDown(const juce::MouseEvent& e)
{
    if (!handleMouseDown(e) && isEnabled())
        mDragStartValue = mLastValue = getValue();
}

void JEX_Knob::mouseDrag(const juce::MouseEvent& e)
{
    // Drags need a range whose maximum is above its minimum; any other range ignores them.
    if (handleMouseDrag(e) || !isEnabled() || !(getMaximum() > getMinimum()))
        return;
    setNewValue(holdDragValue(getValueChange(e, mDragStartValue, mLastValue, false, false)));
}

void JEX_Knob::mouseUp(const juce::MouseEvent& e)
{
    handleMouseUp(e);
}

int JEX_Knob::frameIndex(float proportion, int frames)
{
    // Rounds to the nearest frame. Example: p 0.5 with 61 frames gives 0.5 * 60 + 0.5 = 30.5,
    // frame 30; p 1 gives 60, the last frame.
    return JEX_Utils::toInt(proportion * static_cast<float>(frames - 1) + 0.5f);
}

void JEX_Knob::paint(juce::Graphics& g)
{
    prePaint(g);
    const auto proportion = static_cast<float>(valueToProportionOfLength(getValue()));
    // mPrototype 0 draws the images; any other value draws the vector dial.
    if (mPrototype == 0)
        paintImage(g, proportion);
    else
        paintPrototype(g, proportion);
    postPaint(g);
}

void JEX_Knob::paintImage(juce::Graphics& g, float proportion)
{
    // Disabled images are used only when the knob is disabled and that list has frames; otherwise
    // the normal list is used, and with no frames nothing is drawn.
    JEX_Image_List& list = !isEnabled() && mDisabledImages.size() >= 1 ? mDisabledImages : mKnobImages;
    const int n = list.size();
    if (n < 1)
        return;
    if (juce::Image* image = list.getImageAt(frameIndex(proportion, n)))
        g.drawImageAt(*image, list.x, list.y);
}

void JEX_Knob::paintPrototype(juce::Graphics& g, float proportion)
{
    // The ring width and marker thickness are a tenth of the width, integer-divided, so widths
    // below 10 give 0.
    const int r = getWidth() / 10;
    juce::Rectangle<int> area = getLocalBounds();
    if (mCaption.isNotEmpty())
    {
        g.setFont(juce::Font("Arial", static_cast<float>(cCaptionHeight), juce::Font::bold));
        g.setColour(mMarkerColour.colour);
        g.drawText(mCaption, 0, 0, getWidth(), cCaptionHeight, juce::Justification::centredTop, false);
        // With a caption the dial moves below the 12-pixel caption row and in by 6 pixels on each
        // side; the max clamps keep small views from getting negative sizes.
        area = {cCaptionInset, cCaptionHeight, std::max(0, getWidth() - 2 * cCaptionInset),
                std::max(0, getHeight() - cCaptionHeight)};
    }
    const int side = std::min(area.getWidth(), area.getHeight());
    // The dial is the largest square at the area's top-left corner.
    area.setSize(side, side);
    const int x = area.getX(), y = area.getY();
    g.setColour(mMarkerColour.colour);
    g.fillEllipse(static_cast<float>(x + 1), static_cast<float>(y + 1),
                  static_cast<float>(std::max(0, side - 2)), static_cast<float>(std::max(0, side - 2)));
    g.setColour(mTopColour.colour);
    g.fillEllipse(static_cast<float>(x + r), static_cast<float>(y + r),
                  static_cast<float>(std::max(0, side - 2 * r)),
                  static_cast<float>(std::max(0, side - 2 * r)));
    // Proportion 0.5 points straight up, and 0 and 1 point at -0.8 pi and +0.8 pi. Example: p 0.25
    // gives -0.25 * 1.6 pi = -0.4 pi.
    const float angle = (proportion - 0.5f) * cSweep * cPi;
    const float cx = static_cast<float>(x + side / 2);
    const float cy = static_cast<float>(y + side / 2);
    g.setColour(mMarkerColour.colour);
    // The saved state undoes the rotation when it goes out of scope at the end of paint.
    juce::Graphics::ScopedSaveState state(g);
    g.addTransform(juce::AffineTransform::rotation(angle, cx, cy));
    // The marker is drawn as a vertical line from the centre to the top edge, then turned by the
    // rotation about the centre.
    g.drawLine(cx, cy, cx, static_cast<float>(y), static_cast<float>(r));
}
