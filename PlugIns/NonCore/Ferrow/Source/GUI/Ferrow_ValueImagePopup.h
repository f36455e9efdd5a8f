#pragma once
/**
 * Ferrow_ValueImagePopup: the family's popup whose face and menu items are pictures, one per value of its
 * integer parameter, looked up by the value's display text. The delay and modulation editors' Sync popups are
 * its two classes (Delay::Delay_Popup, Modulation::Modulation_Popup); they differ only in their view type.
 * [editor message thread]
 */
#include "JEX_Popup.h"
#include "JEX_XML_Object.h"
#include "JEX_XML_ObjectList.h"

class QVR_IYCBEffectParameters_V1;

namespace Ferrow
{
/**
 * A JEX_Popup with three picture lists keyed by value text: "activeItems" (the face), "inactiveItems" (menu
 * items of the values other than the current one) and "selectedItems" (the menu item of the current value).
 * The owning view gives it the effect-parameters interface, sets the current value text from the parameter
 * and routes its menu request here; the view's content-view handleMenu writes the chosen value.
 */
class Ferrow_ValueImagePopup : public JEX_Popup
{
  public:
    /** The popup's attributes, then the three picture lists. */
    void readAttributes(juce::XmlElement* element) override;
    /** The active picture of the current value text, unscaled at the active list's x, y; nothing when there
       is none (no button drawing, no arrow, no mouse-over or pressed state). */
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

    /**
     * One picture item per value of the component's integer parameter, item ID = value, in value order: the
     * selected picture for the current value text, the inactive one otherwise; a value without a picture or a
     * text gets no item. Nothing at all unless the component is a popup of this class, this popup has its
     * effect-parameters interface, the component is bound, and its parameter is an integer parameter with a
     * taper and a display delegate whose range divides evenly into its steps.
     */
    virtual void buildMenu(juce::Component* component, JEX_PopupMenu* menu);

    void setEffectParameters(QVR_IYCBEffectParameters_V1* parameters) noexcept
    {
        mEffectParameters = parameters;
    }
    QVR_IYCBEffectParameters_V1* getEffectParameters() const noexcept { return mEffectParameters; }
    void setCurrentValueText(const juce::String& text) { mCurrentValueText = text; }
    const juce::String& getCurrentValueText() const noexcept { return mCurrentValueText; }

    /**
     * The owning view's update of the parameter `id` (bound to this popup): reads it as an integer and its
     * value text (at most 128 characters), stores the text and repaints. Nothing when either read fails.
     */
    void updateFromParameter(const char* id);

    JEX_Image_List mActiveItems;
    JEX_Image_List mInactiveItems;
    JEX_Image_List mSelectedItems;

  private:
    QVR_IYCBEffectParameters_V1* mEffectParameters = nullptr;
    juce::String mCurrentValueText;
};

/** Registers popup class T with the layout reader the first time it is called in the process; later calls do
    nothing, so opening more editors neither grows the registry nor adds registrations to drop. */
template <class T> void RegisterValueImagePopup()
{
    static bool sRegistered = false;
    if (sRegistered)
        return;
    sRegistered = true;
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<T>);
}
} // namespace Ferrow
