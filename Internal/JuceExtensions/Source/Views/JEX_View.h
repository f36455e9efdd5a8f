#pragma once
/** JEX_View and JEX_GroupBox: containers for nested controls and hot zones. */
#include "JEX_Base.h"
#include "JEX_Color.h"

/**
 * A container and hot zone. With a parameter ID it takes part in JEX_Base's mouse handling; with a
 * listener ID it hands its mouse events (its nested children's included) to another named component.
 * Owns its children. Layout view type "View".
 */
class JEX_View : public JEX_Base_Template<JEX_View_Base>
{
  public:
    static constexpr const char* cViewType = "View";

    ~JEX_View() override;
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String& version);
    /** Colour "background" and the "listener" id. */
    void readAttributes(juce::XmlElement* element) override;
    /** Adds the listened-to component, searched from the parent, as mouse listener. */
    void postCreate() override;
    /** Prototype mode fills the view with the background colour. */
    void paint(juce::Graphics& g) override;
    /** The component that hears this view's mouse events, null when none. */
    juce::Component* getListener() const { return mListener.getComponent(); }

    JEX_Color mBackgroundColour{0, 0, 0, 255};
    juce::String mListenerID;

  private:
    juce::Component::SafePointer<juce::Component> mListener;
};

/** A view that draws a titled, rounded panel in prototype mode. Layout view type "GroupBox". */
class JEX_GroupBox : public JEX_View
{
  public:
    static constexpr const char* cViewType = "GroupBox";
    static constexpr int csCornerSize = 8;

    const char* getViewType() override { return cViewType; }
    /** Everything of the view, then colour "text" and the "text" string (the title). */
    void readAttributes(juce::XmlElement* element) override;
    void paint(juce::Graphics& g) override;

    juce::String mTitle;
    JEX_Color mTitleColour;
};
