/*
 * Fills the whole menu in the border colour, then paints a white rectangle inset by
 * csFrameThickness on every side, leaving a frame.
 */
#include "JEX_Popup_LookAndFeel.h"

void JEX_Popup_LookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
    g.setColour(juce::Colours::white);
    g.fillRect(csFrameThickness, csFrameThickness, width - 2 * csFrameThickness,
               height - 2 * csFrameThickness);
}
