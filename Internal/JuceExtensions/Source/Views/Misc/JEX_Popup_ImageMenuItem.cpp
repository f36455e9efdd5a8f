/*
 * Draws a popup menu item as an image the caller owns. The item is sized to the image, and on
 * highlight it swaps in the highlighted image or dims the plain one. An image with no pixels draws
 * nothing and takes no space.
 */
#include "JEX_Popup_ImageMenuItem.h"

JEX_Popup_ImageMenuItem::JEX_Popup_ImageMenuItem(juce::Image* image, juce::Image* highlightedImage)
    : juce::PopupMenu::CustomComponent(true), mImage(image), mHighlightedImage(highlightedImage)
{
}

void JEX_Popup_ImageMenuItem::getIdealSize(int& idealWidth, int& idealHeight)
{
    const bool hasPixels = mImage != nullptr && mImage->isValid();
    idealWidth = hasPixels ? mImage->getWidth() : 0;
    idealHeight = hasPixels ? mImage->getHeight() : 0;
}

void JEX_Popup_ImageMenuItem::paint(juce::Graphics& g)
{
    juce::Image* image = mImage;
    if (isItemHighlighted())
    {
        if (mHighlightedImage != nullptr)
            image = mHighlightedImage;
        else
            g.setOpacity(0.7f);
    }
    // Checked after the swap, so an empty highlighted image also draws nothing.
    if (image == nullptr || !image->isValid())
        return;
    g.drawImageWithin(*image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred, false);
}
