/*
 * Tracks every registered tab and the views they control. Display views are mapped by name, each
 * tab group's shown view is kept, and at most one popup view is open at a time. All of these are
 * held as SafePointers, so a deleted view reads as null. registerTab sets the starting visibility,
 * and showTab applies each kind's rule: tab groups show exactly one view, toggles follow on, and
 * popups replace one another. hideDisplayView closes the open popup on a click outside it, and
 * selectFirstEditText puts typing into the popup's first edit text. The destructor hides any open
 * popup after releasing its keyboard focus.
 */
#include "JEX_Tab_Manager.h"

#include "JEX_EditText.h"
#include "JEX_Tab.h"
#include "JEX_Utils.h"

JEX_Tab_Manager::JEX_Tab_Manager(juce::Component* root) : mRoot(root)
{
}

JEX_Tab_Manager::~JEX_Tab_Manager()
{
    if (juce::Component* open = mOpenPopupView.getComponent())
    {
        // The editor is closing, its view already off screen: a popup view whose edit text is being typed
        // into lets go of the keyboard here, or hiding it would hand the focus to a parent off screen.
        if (open->hasKeyboardFocus(true))
            open->giveAwayKeyboardFocus();
        open->setVisible(false);
    }
}

void JEX_Tab_Manager::registerTab(JEX_Tab* tab)
{
    if (tab == nullptr)
        return;
    // The tab is recorded even when its display view is not found.
    mTabs.emplace_back(tab);
    // The view is searched by name from the root; an unknown name leaves visibility untouched.
    juce::Component* view = JEX_Utils::findChild(mRoot, tab->mDisplayViewName);
    if (view == nullptr)
        return;
    // The first view found under a name is kept, unless that component has since been deleted.
    if (mDisplayViews.count(tab->mDisplayViewName) == 0 || mDisplayViews[tab->mDisplayViewName] == nullptr)
        mDisplayViews[tab->mDisplayViewName] = view;
    switch (tab->mKind)
    {
    case JEX_Tab::eKind_Popup:
    case JEX_Tab::eKind_Toggle:
        // Popup and toggle views start hidden until a tab shows them.
        view->setVisible(false);
        break;
    case JEX_Tab::eKind_Tab:
        // The first tab registered in a group makes its view the shown one; views of later tabs in
        // the group start hidden.
        if (auto it = mGroupViews.find(tab->mTabGroupName); it != mGroupViews.end() && it->second != nullptr)
            view->setVisible(false);
        else
        {
            mGroupViews[tab->mTabGroupName] = view;
            view->setVisible(true);
        }
        break;
    default:
        break;
    }
}

juce::Component* JEX_Tab_Manager::getDisplayView(JEX_Tab* tab)
{
    if (tab == nullptr)
        return nullptr;
    const auto it = mDisplayViews.find(tab->mDisplayViewName);
    return it != mDisplayViews.end() ? it->second.getComponent() : nullptr;
}

void JEX_Tab_Manager::showTab(JEX_Tab* tab, bool on)
{
    juce::Component* view = getDisplayView(tab);
    if (view == nullptr)
        return;
    switch (tab->mKind)
    {
    case JEX_Tab::eKind_Tab:
    {
        // operator[] creates the group's entry when it is missing, so an unseen group starts with
        // nothing shown.
        SafeComponent& shown = mGroupViews[tab->mTabGroupName];
        if (shown != nullptr && shown.getComponent() != view)
            shown->setVisible(false);
        shown = view;
        view->setVisible(true);
        break;
    }
    case JEX_Tab::eKind_Toggle:
        view->setVisible(on);
        break;
    case JEX_Tab::eKind_Popup:
        // Turning on the popup that is already open, or turning off one that is not open, changes
        // nothing.
        if (view == mOpenPopupView.getComponent())
        {
            if (!on)
            {
                view->setVisible(false);
                mOpenPopupView = nullptr;
            }
        }
        else if (on)
        {
            // Opening a popup closes the one already open, so at most one popup shows at a time.
            if (juce::Component* open = mOpenPopupView.getComponent())
                open->setVisible(false);
            view->setVisible(true);
            mOpenPopupView = view;
            // Focus goes to the first edit text found depth-first inside the popup, if it has one.
            selectFirstEditText(view);
        }
        break;
    default:
        break;
    }
}

bool JEX_Tab_Manager::isShowingTab(JEX_Tab* tab)
{
    juce::Component* view = getDisplayView(tab);
    return view != nullptr && view->isVisible();
}

bool JEX_Tab_Manager::hideDisplayView(juce::Component* clicked)
{
    juce::Component* open = mOpenPopupView.getComponent();
    if (open == nullptr)
        return false;
    // Walking up from the clicked component keeps the popup open for clicks on it or anything
    // nested in it; true means a popup was closed.
    for (juce::Component* c = clicked; c != nullptr; c = c->getParentComponent())
        if (c == open)
            return false;
    open->setVisible(false);
    mOpenPopupView = nullptr;
    return true;
}

bool JEX_Tab_Manager::selectFirstEditText(juce::Component* component)
{
    if (component == nullptr)
        return false;
    // The search is depth-first in child order and stops at the first edit text, whose editor it
    // opens.
    if (auto* text = dynamic_cast<JEX_EditText*>(component))
    {
        text->showEditor();
        return true;
    }
    for (int i = 0; i < component->getNumChildComponents(); ++i)
        if (selectFirstEditText(component->getChildComponent(i)))
            return true;
    return false;
}
