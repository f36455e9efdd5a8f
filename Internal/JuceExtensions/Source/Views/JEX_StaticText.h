#pragma once
/** JEX_StaticText: a non-editable text, fixed by the layout or written by its parameter view. */
#include "JEX_Base.h"
#include "JEX_Color.h"

class JEX_StaticText : public JEX_Base_Template<JEX_StaticText_Base>
{
  public:
    static constexpr const char* cViewType = "StaticText";

    virtual const char* getViewType() { return cViewType; }
    /** Not editable; the text editor's outlines transparent. */
    virtual void init(juce::String& version);
    /** Font, colour "text", justification and "text" string. */
    void readAttributes(juce::XmlElement* element) override;
    void paint(juce::Graphics& g) override;

    JEX_Color mTextColour;
};
