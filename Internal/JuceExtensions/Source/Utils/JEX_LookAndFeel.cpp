/*
 * Gives the framework JUCE's light V4 look, with fonts that fall back to a fixed face.
 * substituteTypefaceName maps each requested face name, and getTypefaceForFont builds a new
 * typeface only when the mapped name differs. Framework buttons draw their text in their own font.
 */
#include "JEX_LookAndFeel.h"

#include "JEX_Button.h"

JEX_LookAndFeel::JEX_LookAndFeel() : juce::LookAndFeel_V4(juce::LookAndFeel_V4::getLightColourScheme())
{
}

juce::String JEX_LookAndFeel::substituteTypefaceName(const juce::String& name)
{
    // JUCE's placeholders for its default faces are resolved by JUCE itself.
    if (name.isEmpty() || name.startsWithChar('<'))
        return name;
    // Filled once, on the first call with a real name, so faces installed after that count as
    // missing.
    static const juce::StringArray sInstalled = juce::Font::findAllTypefaceNames();
    if (name.equalsIgnoreCase("Arial") || !sInstalled.contains(name, true))
        return csFallbackTypeface;
    return name;
}

juce::Typeface::Ptr JEX_LookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    const juce::String face = substituteTypefaceName(font.getTypefaceName());
    if (face == font.getTypefaceName())
        return juce::LookAndFeel_V4::getTypefaceForFont(font);
    juce::Font substitute(font);
    substitute.setTypefaceName(face);
    return juce::Typeface::createSystemTypefaceFor(substitute);
}

juce::Font JEX_LookAndFeel::getTextButtonFont(juce::TextButton& button, int buttonHeight)
{
    if (auto* framework = dynamic_cast<JEX_Button*>(&button))
        return framework->getFont();
    return juce::LookAndFeel_V4::getTextButtonFont(button, buttonHeight);
}
