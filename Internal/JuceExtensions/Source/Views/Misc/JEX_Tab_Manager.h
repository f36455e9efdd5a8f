#pragma once
/** JEX_Tab_Manager: which tab shows which view, which view each tab group shows, the open popup view. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

class JEX_Tab;

/**
 * One per editor view, made by the content view on first request. It owns no component: display views are
 * children in the component tree (and deleted with it); the manager keeps safe pointers to the tabs and
 * views it tracks, so a view deleted by the tree is simply gone from its bookkeeping. [message thread]
 */
class JEX_Tab_Manager
{
  public:
    explicit JEX_Tab_Manager(juce::Component* root);
    /** Hides the open popup view when it still exists; deletes nothing. */
    ~JEX_Tab_Manager();
    JEX_Tab_Manager(const JEX_Tab_Manager&) = delete;
    JEX_Tab_Manager& operator=(const JEX_Tab_Manager&) = delete;

    /** Tracks the tab and its display view (the root's descendant of that name): popup and toggle views
        start hidden, the first tab of a group shows its view and later ones hide theirs. */
    void registerTab(JEX_Tab* tab);
    void showTab(JEX_Tab* tab, bool on);
    bool isShowingTab(JEX_Tab* tab);
    juce::Component* getDisplayView(JEX_Tab* tab);
    /** Closes the open popup view unless `clicked` lies inside it; true when it closed one. */
    bool hideDisplayView(juce::Component* clicked);
    /** Opens the text editor of the first edit text below (and including) the component. */
    bool selectFirstEditText(juce::Component* component);

    juce::Component* getOpenPopupView() const { return mOpenPopupView.getComponent(); }

  private:
    using SafeComponent = juce::Component::SafePointer<juce::Component>;

    juce::Component* mRoot;
    SafeComponent mOpenPopupView;
    std::vector<juce::Component::SafePointer<JEX_Tab>> mTabs;
    std::map<juce::String, SafeComponent> mDisplayViews;
    std::map<juce::String, SafeComponent> mGroupViews;
};
