#pragma once
/** JEX_Popup_ImageMenuItem: a menu item drawn as an image. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_Popup_ImageMenuItem final : public juce::PopupMenu::CustomComponent
{
  public:
    /** Both images are borrowed; either may be null. */
    JEX_Popup_ImageMenuItem(juce::Image* image, juce::Image* highlightedImage);

    /** The image's size (0 by 0 without pixels). */
    void getIdealSize(int& idealWidth, int& idealHeight) override;
    /** Highlighted: the highlighted image, or the image at opacity 0.7; else the image. Centred in the
        item, keeping its proportions. */
    void paint(juce::Graphics& g) override;

  private:
    juce::Image* mImage;
    juce::Image* mHighlightedImage;
};
