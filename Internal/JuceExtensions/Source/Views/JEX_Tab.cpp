/*
 * Turns a button into a tab that shows or hides a named display view. readAttributes takes the
 * view name, its kind, and the group with this tab's value. postCreate registers the tab with the
 * tab manager once the layout exists. A click either writes the parameter (the group value for
 * tabs, the flipped visibility for the others) or, without a parameter, asks the manager directly.
 * showTab and selectTab let other code drive the same manager.
 */
#include "JEX_Tab.h"

#include "JEX_Reveal.h"
#include "JEX_Tab_Manager.h"
#include "JEX_Xml.h"

void JEX_Tab::readAttributes(juce::XmlElement* element)
{
    JEX_Button::readAttributes(element);
    if (auto* view = JEX_Xml::findChild(element, "tab_view"))
    {
        mDisplayViewName = JEX_Xml::getString(view, "id");
        const juce::String type = JEX_Xml::getString(view, "type");
        // An unknown or missing type gives eKind_None, which the manager's registerTab and showTab
        // leave alone.
        mKind = type == "popup"    ? eKind_Popup
                : type == "toggle" ? eKind_Toggle
                : type == "tab"    ? eKind_Tab
                                   : eKind_None;
    }
    if (auto* group = JEX_Xml::findChild(element, "group"))
    {
        mTabGroupName = JEX_Xml::getString(group, "id");
        mTabValue = JEX_Xml::getInt(group, "value");
    }
}

void JEX_Tab::setContext(JEX_Context* context)
{
    // Calls JEX_Base's version directly, skipping JEX_Button's.
    JEX_Base::setContext(context);
}

void JEX_Tab::postCreate()
{
    if (JEX_Tab_Manager* manager = getTabManager())
        manager->registerTab(this);
}

void JEX_Tab::mouseDown(const juce::MouseEvent& e)
{
    if (handleMouseDown(e))
        return;
    juce::TextButton::mouseDown(e);
    JEX_Tab_Manager* manager = getTabManager();
    if (manager == nullptr)
        return;
    // Visibility is read before acting, so both the toggle and the reveal below use the state
    // before this click.
    const bool showing = manager->isShowingTab(this);
    if (mContext != nullptr && mParameterID.isNotEmpty())
    {
        if (mKind == eKind_Tab)
            mContext->setIntValue(mParameterID, mTabValue);
        else
            mContext->setBoolValue(mParameterID, !showing);
    }
    else
        manager->showTab(this, !showing);
    // The view is revealed only when it was hidden before the click.
    if (!showing)
        if (juce::Component* view = manager->getDisplayView(this))
            JEX_Reveal::revealView(view);
}

void JEX_Tab::showTab(bool on)
{
    if (JEX_Tab_Manager* manager = getTabManager())
        manager->showTab(this, on);
}

void JEX_Tab::selectTab(int value)
{
    // Only the tab whose group value equals value is shown; the others are left to the manager's
    // group handling.
    if (value == mTabValue)
        if (JEX_Tab_Manager* manager = getTabManager())
            manager->showTab(this, true);
}
