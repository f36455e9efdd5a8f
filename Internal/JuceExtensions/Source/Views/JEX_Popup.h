#pragma once
/** JEX_Popup: a button that opens a menu built and answered by its popup delegate. */
#include "JEX_Button.h"
#include "JEX_PopupMenu.h"

/** Layout view type "Popup". The content view is the delegate of popups it binds (the integer menu). */
class JEX_Popup : public JEX_Button
{
  public:
    static constexpr const char* cViewType = "Popup";

    const char* getViewType() override { return cViewType; }
    /** The button's attributes, then colour "border" (the menu's frame) and image "arrow". */
    void readAttributes(juce::XmlElement* element) override;
    /** Opens the menu (the button's own click and write do not run). */
    void mouseDown(const juce::MouseEvent& e) override;
    /** The button, then the arrow: an image at the right edge, or a triangle in prototype layouts. */
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    JEX_PopupMenu& getMenu() noexcept { return mMenu; }

    JEX_Color mMenuBorderColour;
    JEX_Image mArrow;

  private:
    JEX_PopupMenu mMenu;
};
