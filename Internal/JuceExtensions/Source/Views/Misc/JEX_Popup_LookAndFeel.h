#pragma once
/** JEX_Popup_LookAndFeel: a white menu with a 2-pixel frame in the border colour. */
#include "JEX_LookAndFeel.h"

class JEX_Popup_LookAndFeel : public JEX_LookAndFeel
{
  public:
    /** The border colour is the popup menu's background colour (PopupMenu::backgroundColourId). */
    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;

    static constexpr int csFrameThickness = 2;
};
