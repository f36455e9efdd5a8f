#pragma once
/** JEX_Knob: the rotary control, drawn as a frame of an image strip or as a prototype. */
#include "JEX_Color.h"
#include "JEX_SliderControl.h"

/**
 * Writes drags to its parameter through the context and never moves its own value: the parameter view
 * pushes the parameter's value back (without notification) and the next paint shows it. Hovering may set
 * a second parameter on entry and exit. Layout view type "Knob". [message thread]
 */
class JEX_Knob : public JEX_SliderControl<JEX_Knob_Base>
{
  public:
    static constexpr const char* cViewType = "Knob";

    virtual const char* getViewType() { return cViewType; }
    /** Rotary, no text box, range 0..1 with interval 0. */
    virtual void init(juce::String& version);
    /** Images "knob" and "knob_disabled", colours "knobtop" and "knobmarker", "text", "hilight_parm". */
    void readAttributes(juce::XmlElement* element) override;
    void setHighlightInfo(bool on, JEX_EHighlightColor colour) override;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    /** The strip frame for a proportion p of n frames: trunc(p (n - 1) + 0.5) in single precision. */
    static int frameIndex(float proportion, int frames);

    JEX_Image_List mKnobImages;
    JEX_Image_List mDisabledImages;
    JEX_Color mTopColour;
    JEX_Color mMarkerColour;
    juce::String mCaption;
    juce::String mHilightParameterID;
    double mEnterValue = 0.0;
    double mExitValue = 0.0;

  private:
    void paintImage(juce::Graphics& g, float proportion);
    void paintPrototype(juce::Graphics& g, float proportion);
};
