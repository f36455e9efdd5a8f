/*
 * Implements a control's host highlight and drag-and-drop feedback. Each reads images, a frame
 * thickness, colours and an overlay flag from the layout, and stores an on/off state set by the
 * host or a drag. It repaints its component when that state changes. It draws an image and a
 * rectangular frame before the control paints (overlay false) or after it (overlay true).
 */
#include "JEX_HighlightInfo.h"

#include "JEX_Xml.h"

namespace JEX_HighlightNames
{
const juce::String& get(JEX_EHighlightColor colour)
{
    // The names follow the enum order, so a colour number indexes this table directly and also
    // names the highlight image to show.
    static const juce::String sAttributeNames[eHighlightColor_Count] = {"red", "blue", "green", "yellow"};
    static const juce::String sNone;
    // Static storage lets the returned reference outlive the call.
    return isValid(colour) ? sAttributeNames[colour] : sNone;
}
} // namespace JEX_HighlightNames

JEX_HighlightInfo::JEX_HighlightInfo() = default;

const juce::String& JEX_HighlightInfo::getHighlightString(JEX_EHighlightColor colour)
{
    return JEX_HighlightNames::get(colour);
}

void JEX_HighlightInfo::setHighlightInfo(bool on, JEX_EHighlightColor colour)
{
    const bool colourChanged = colour != highlightColour;
    const bool changed = on != highlightOn || colourChanged;
    highlightOn = on;
    highlightColour = colour;
    // Repaint only on a change: the same state twice paints once.
    if (changed && highlightComponent != nullptr)
        highlightComponent->repaint();
}

void JEX_HighlightInfo::readHighlightInfoAttributes(juce::XmlElement* e)
{
    // Images come from e itself under "highlight"; the child of the same name supplies only the
    // frame settings.
    highlightImages.readAttributes(e, "highlight");
    if (auto* child = JEX_Xml::findChild(e, "highlight"))
    {
        overlay = JEX_Xml::getBool(child, "overlay", true);
        thickness = JEX_Xml::getInt(child, "thickness");
        // Each frame colour is a "color" child of the highlight element with id "red", "green" and
        // so on; a missing one keeps its default, because JEX_Color changes nothing when not
        // found.
        redColour.readAttributes(child, "red");
        greenColour.readAttributes(child, "green");
        blueColour.readAttributes(child, "blue");
        yellowColour.readAttributes(child, "yellow");
    }
}

juce::Image* JEX_HighlightInfo::getHighlightImage(JEX_Image_List& list)
{
    if (!highlightOn || !JEX_HighlightNames::isValid(highlightColour))
        return nullptr;
    // The lookup is by colour name: a Blue highlight shows the list image with id "blue".
    return list.getImageWithID(getHighlightString(highlightColour));
}

void JEX_HighlightInfo::paintHighlightImage(juce::Graphics& g)
{
    if (juce::Image* image = getHighlightImage(highlightImages))
        highlightImages.paintAtLoc(g, highlightComponent, image);
}

const JEX_Color* JEX_HighlightInfo::frameColour() const
{
    switch (highlightColour)
    {
    case eHighlightColor_Red:
        return &redColour;
    case eHighlightColor_Blue:
        return &blueColour;
    case eHighlightColor_Green:
        return &greenColour;
    case eHighlightColor_Yellow:
        return &yellowColour;
    default:
        return nullptr;
    }
}

void JEX_HighlightInfo::paintHighlightRect(juce::Graphics& g)
{
    const JEX_Color* frame = frameColour();
    // A thickness below 1 turns the frame off, so images alone can mark the highlight.
    if (thickness < 1 || !highlightOn || highlightComponent == nullptr || frame == nullptr)
        return;
    g.setColour(frame->colour);
    g.drawRect(0, 0, highlightComponent->getWidth(), highlightComponent->getHeight(), thickness);
}

void JEX_HighlightInfo::prePaintHighlight(juce::Graphics& g)
{
    // For a given overlay value only one of prePaintHighlight and postPaintHighlight draws, so a
    // paint that calls both draws the highlight once.
    if (!overlay)
    {
        paintHighlightImage(g);
        paintHighlightRect(g);
    }
}

void JEX_HighlightInfo::postPaintHighlight(juce::Graphics& g)
{
    if (overlay)
    {
        paintHighlightImage(g);
        paintHighlightRect(g);
    }
}

const juce::Colour JEX_DragAndDropHighlight::DEFAULT_COLOR(juce::uint8(223), juce::uint8(116), juce::uint8(1),
                                                           juce::uint8(255));

void JEX_DragAndDropHighlight::readAttributes(juce::XmlElement* e)
{
    image.readAttributes(e, "drag_n_drop");
    if (auto* child = JEX_Xml::findChild(e, "drag_n_drop"))
    {
        overlay = JEX_Xml::getBool(child, "overlay", true);
        thickness = JEX_Xml::getInt(child, "thickness");
        // Each missing component falls back to DEFAULT_COLOR's, so a block that gives only "alpha"
        // keeps the default hue; without the child, colour stays transparent and thickness stays
        // 0.
        colour = juce::Colour(JEX_Color::readComponent(child, "red", DEFAULT_COLOR.getRed()),
                              JEX_Color::readComponent(child, "green", DEFAULT_COLOR.getGreen()),
                              JEX_Color::readComponent(child, "blue", DEFAULT_COLOR.getBlue()),
                              JEX_Color::readComponent(child, "alpha", DEFAULT_COLOR.getAlpha()));
    }
}

void JEX_DragAndDropHighlight::setHighlighted(bool on)
{
    const bool changed = on != highlighted;
    highlighted = on;
    if (changed && component != nullptr)
        component->repaint();
}

void JEX_DragAndDropHighlight::paintLayer(juce::Graphics& g)
{
    // The image is drawn whenever one is set, whether or not a drag hovers; only the frame depends
    // on highlighted.
    if (component != nullptr)
        if (juce::Image* picture = image.getImage())
            image.paintAtLoc(g, component, picture);
    paintHighlightRect(g);
}

void JEX_DragAndDropHighlight::prePaint(juce::Graphics& g)
{
    if (!overlay)
        paintLayer(g);
}

void JEX_DragAndDropHighlight::postPaint(juce::Graphics& g)
{
    if (overlay)
        paintLayer(g);
}

void JEX_DragAndDropHighlight::paintHighlightRect(juce::Graphics& g)
{
    if (thickness <= 0 || !highlighted || component == nullptr)
        return;
    g.setColour(colour);
    g.drawRect(0, 0, component->getWidth(), component->getHeight(), thickness);
}
