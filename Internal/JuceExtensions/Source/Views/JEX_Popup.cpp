/*
 * A button that draws a drop arrow and, when pressed, opens its menu instead of running the
 * button's own click.
 */
#include "JEX_Popup.h"

void JEX_Popup::readAttributes(juce::XmlElement* element)
{
    JEX_Button::readAttributes(element);
    // The menu's border colour changes only when the layout gives a "border" colour.
    if (mMenuBorderColour.readAttributes(element, "border"))
        mMenu.setborderColour(mMenuBorderColour.colour);
    mArrow.readAttributes(element, "arrow");
}

void JEX_Popup::mouseDown(const juce::MouseEvent& e)
{
    // When handleMouseDown reports the press as handled, no menu opens.
    if (handleMouseDown(e))
        return;
    doPopupMenu(&mMenu, e);
    // The modal menu takes the mouse-up of this press: the release it owes is sent now.
    releaseTouch(e);
}

void JEX_Popup::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    JEX_Button::paintButton(g, isMouseOver, isButtonDown);
    if (mPrototype != 0)
    {
        // A title reserves 12 px at the top, and d is a quarter of the remaining height. For a
        // height of 36 with a title, d is 6 and the triangle is (6,18), (18,18), (12,30), pointing
        // down.
        const float top = mTitle.isNotEmpty() ? 12.0f : 0.0f;
        const float d = (static_cast<float>(getHeight()) - top) * 0.25f;
        juce::Path triangle;
        triangle.addTriangle(d, top + d, 3.0f * d, top + d, 2.0f * d, top + 3.0f * d);
        g.setColour(mTextColour.colour);
        g.fillPath(triangle);
        return;
    }
    // mArrow.x is an inset from the right edge, and mArrow.y is measured from the top.
    if (juce::Image* arrow = mArrow.getImage())
        g.drawImageAt(*arrow, getWidth() - arrow->getWidth() - mArrow.x, mArrow.y);
}
