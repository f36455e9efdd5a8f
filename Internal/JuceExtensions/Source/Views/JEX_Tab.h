#pragma once
/** JEX_Tab: a button that shows and hides another view of the layout (popup, toggle or tab group). */
#include "JEX_Button.h"

class JEX_Tab : public JEX_Button
{
  public:
    enum EKind
    {
        eKind_None = 0,
        eKind_Popup = 1,
        eKind_Toggle = 2,
        eKind_Tab = 3
    };

    static constexpr const char* cViewType = "Tab";

    const char* getViewType() override { return cViewType; }
    /** The button's attributes, then "tab_view" (id, type) and "group" (id, value). */
    void readAttributes(juce::XmlElement* element) override;
    /** Stores the context only (no button listener). */
    void setContext(JEX_Context* context) override;
    /** Registers with the tab manager once the whole layout exists. */
    void postCreate() override;
    void mouseDown(const juce::MouseEvent& e) override;

    void showTab(bool on);
    void selectTab(int value);

    int mKind = eKind_None;
    juce::String mDisplayViewName;
    juce::String mTabGroupName;
    int mTabValue = 0;
};
