#pragma once
/** JEX_LookAndFeel: the editor framework's look: JUCE's V4 look in its light scheme, with font fallback. */
#include <juce_gui_basics/juce_gui_basics.h>

/**
 * Dark text on light widgets (menus, text fields). Layouts name faces such as "Arial" that Linux systems
 * rarely have; "Arial" and every face that is not installed are drawn in DejaVu Sans.
 */
class JEX_LookAndFeel : public juce::LookAndFeel_V4
{
  public:
    JEX_LookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;
    /** A framework button's text is drawn in the button's own font. */
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;

    /** The face a font is drawn in: the font's own, or DejaVu Sans in its place. */
    static juce::String substituteTypefaceName(const juce::String& name);
    static constexpr const char* csFallbackTypeface = "DejaVu Sans";
};
