#pragma once
/** JEX_Image_Utils: drawing helpers for layout images. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_Image_Utils
{
  public:
    /**
     * Draws a picture over (x, y, w, h) in nine parts: the corners (a third of the picture each way) at
     * their own size, the edges and the centre stretched. A destination smaller than two corners is split
     * into two halves, the odd pixel going to the left column or the top row, without middle pieces.
     * Nothing for a null picture.
     */
    static void drawImage9PartStretch(juce::Graphics& g, const juce::Image* picture, int x, int y, int w,
                                      int h);
};
