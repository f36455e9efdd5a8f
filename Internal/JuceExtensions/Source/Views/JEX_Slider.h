#pragma once
/** JEX_Slider: the linear control, drawn as a fill strip frame, a fill band and cap, or a prototype. */
#include "JEX_Color.h"
#include "JEX_SliderControl.h"
#include "JEX_Taper_Delegate.h"

/**
 * Oriented by its shape. Only a press on the cap (anywhere with `wholehandle`) starts a drag, which moves
 * a whole range per travel length (fine: the tracking `fine` attribute, or a quarter step). Like the knob it
 * never moves its own value: the parameter view pushes values back. With a "slider" taper it works in
 * positions 0..1 and exchanges real values through the taper. Layout view type "Slider". [message thread]
 */
class JEX_Slider : public JEX_SliderControl<JEX_Slider_Base>
{
  public:
    static constexpr const char* cViewType = "Slider";

    virtual const char* getViewType() { return cViewType; }
    /** Linear vertical, no text box; the range stays 0..10 until the layout gives one. */
    virtual void init(juce::String& version);
    void readAttributes(juce::XmlElement* element) override;
    /** With a taper: the widget takes taperValue(x) (no notification) and true; without: false. */
    bool setDoubleValue(const juce::String& id, double value) override;
    void setHighlightInfo(bool on, JEX_EHighlightColor colour) override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    bool isHorizontal() const { return getSliderStyle() == juce::Slider::LinearHorizontal; }
    /** The cap's length along the travel axis (a larger highlight cap counts while highlighted). */
    int capLength();
    /** The cap's offset along the travel axis for the current value. */
    int travelPosition();
    /** Whether a press at (x, y) grabs the cap (edges included). */
    bool grabTest(int x, int y);
    bool isGrabbed() const noexcept { return mGrab; }

    JEX_Image mFill;
    JEX_Taper_Delegate mTaper;
    JEX_Image_List mCapImages;
    JEX_Image_List mCapHighlightImages;
    JEX_Image_List mFillStrip;
    JEX_Color mCapColour;
    JEX_Color mWellColour;
    JEX_Color mMarkerColour;
    juce::Rectangle<int> mPrototypeCap;
    bool mWholeHandle = false;

  private:
    /** The strip's frame for the current value, null when there is none. */
    juce::Image* stripImage();
    void paintImages(juce::Graphics& g);
    void paintPrototype(juce::Graphics& g);
    bool mGrab = false;
};
