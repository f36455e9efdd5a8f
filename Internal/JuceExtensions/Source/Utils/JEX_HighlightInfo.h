#pragma once
/** JEX_HighlightInfo: a control's host highlight, drawn as an image or a frame under or over it. */
#include "JEX_Color.h"
#include "JEX_HighlightColor.h"
#include "JEX_Image_List.h"
#include "JEX_XML_Base.h"

class JEX_HighlightInfo : public JEX_XML_Base
{
  public:
    JEX_HighlightInfo();

    /** Stores both; repaints the component when on or when the colour changed. */
    virtual void setHighlightInfo(bool on, JEX_EHighlightColor colour);
    /** The colour's name; empty for a number outside 0..3. */
    static const juce::String& getHighlightString(JEX_EHighlightColor colour);

    /** Highlight images (list or image "highlight"), then the "highlight" child: overlay, thickness and
        the four frame colours. */
    void readHighlightInfoAttributes(juce::XmlElement* e);
    /** The list's image named by the highlight colour while on; null otherwise. */
    juce::Image* getHighlightImage(JEX_Image_List& list);
    void paintHighlightImage(juce::Graphics& g);
    void paintHighlightRect(juce::Graphics& g);
    /** Draws the highlight when it goes under the control (overlay false). */
    void prePaintHighlight(juce::Graphics& g);
    /** Draws the highlight when it goes over the control (overlay true). */
    void postPaintHighlight(juce::Graphics& g);

    juce::Component* highlightComponent = nullptr;
    bool highlightOn = false;
    JEX_EHighlightColor highlightColour = eHighlightColor_Red;
    bool overlay = true;
    JEX_Image_List highlightImages;
    int thickness = 0;
    JEX_Color redColour{255, 0, 0, 255};
    JEX_Color greenColour{0, 221, 0, 255};
    JEX_Color blueColour{0, 0, 170, 255};
    JEX_Color yellowColour{255, 204, 0, 255};

  private:
    /** The frame colour of the highlight colour; null outside 0..3. */
    const JEX_Color* frameColour() const;
};

/** JEX_DragAndDropHighlight: an image and, while a drag hovers, a frame. */
class JEX_DragAndDropHighlight
{
  public:
    virtual ~JEX_DragAndDropHighlight() = default;

    void readAttributes(juce::XmlElement* e);
    void setHighlighted(bool on);
    void prePaint(juce::Graphics& g);
    void postPaint(juce::Graphics& g);
    void paintHighlightRect(juce::Graphics& g);

    static const juce::Colour DEFAULT_COLOR;

    juce::Component* component = nullptr;
    juce::Colour colour{0x00000000u};
    JEX_Image image;
    bool highlighted = false;
    bool overlay = true;
    int thickness = 0;

  private:
    void paintLayer(juce::Graphics& g);
};
