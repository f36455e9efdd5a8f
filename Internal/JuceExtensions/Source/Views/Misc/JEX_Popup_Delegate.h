#pragma once
/** JEX_Popup_Delegate: fills a popup menu for a component and answers the choice. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_PopupMenu;

class JEX_Popup_Delegate
{
  public:
    virtual ~JEX_Popup_Delegate() = default;
    virtual void buildMenu(juce::Component* component, JEX_PopupMenu* menu) = 0;
    /** itemID is the ID the item was added with (0 included). */
    virtual void handleMenu(juce::Component* component, int itemID) = 0;
};
