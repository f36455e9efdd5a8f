/*
 * Wraps a juce::PopupMenu for the editor's menus. Items are added with IDs where 0 is mapped to
 * csZeroItemID on the way in and back on the way out. The position of the first ticked item is
 * recorded so the shown menu keeps it visible. doPopupMenu clears and rebuilds the menu through
 * the delegate on each showing, then shows it with either the shared runner or JUCE's modal menu
 * and hands any choice back to the delegate. The look-and-feel is created only when a border
 * colour is set.
 */
#include "JEX_PopupMenu.h"

#include "JEX_Popup_Delegate.h"
#include "JEX_Popup_ImageMenuItem.h"

namespace
{
// A function-local static shared by every menu; an empty runner means the modal menu is used.
JEX_PopupMenu::Runner& MenuRunner()
{
    static JEX_PopupMenu::Runner sRunner;
    return sRunner;
}
} // namespace

JEX_PopupMenu::JEX_PopupMenu() = default;

JEX_PopupMenu::~JEX_PopupMenu()
{
    // The destructor body runs before members are destroyed, and mLookAndFeel goes before mMenu,
    // so the menu is detached from it first.
    mMenu.setLookAndFeel(nullptr);
}

void JEX_PopupMenu::rememberTicked(bool ticked)
{
    // Only the first ticked item is kept. The count after adding it is its 1-based position, so a
    // ticked third item gives 3.
    if (ticked && mTicked == 0)
        mTicked = mMenu.getNumItems();
}

void JEX_PopupMenu::addItem(int itemID, const juce::String& text, bool enabled, bool ticked,
                            const juce::Image& image)
{
    mMenu.addItem(toJuceID(itemID), text, enabled, ticked, image);
    rememberTicked(ticked);
}

void JEX_PopupMenu::addSubMenu(const juce::String& name, const JEX_PopupMenu& subMenu, bool enabled,
                               const juce::Image& image, bool ticked)
{
    mMenu.addSubMenu(name, subMenu.mMenu, enabled, image, ticked);
    rememberTicked(ticked);
}

void JEX_PopupMenu::addSeparator()
{
    mMenu.addSeparator();
}

void JEX_PopupMenu::addImageItem(int itemID, juce::Image* image, juce::Image* highlightedImage)
{
    // A null image adds nothing, so the delegate may pass images that are not loaded.
    if (image == nullptr)
        return;
    // The title is what screen readers announce for a picture item.
    mMenu.addCustomItem(toJuceID(itemID), std::make_unique<JEX_Popup_ImageMenuItem>(image, highlightedImage),
                        nullptr, "Item " + juce::String(itemID));
}

void JEX_PopupMenu::setborderColour(juce::Colour colour)
{
    if (!mLookAndFeel)
    {
        // Created once; later calls only change the border colour.
        mLookAndFeel = std::make_unique<JEX_Popup_LookAndFeel>();
        mMenu.setLookAndFeel(mLookAndFeel.get());
    }
    mLookAndFeel->setColour(juce::PopupMenu::backgroundColourId, colour);
}

void JEX_PopupMenu::doPopupMenu(JEX_Popup_Delegate* delegate, juce::Component* component,
                                const juce::MouseEvent& event)
{
    juce::ignoreUnused(event);
    if (delegate == nullptr)
        return;
    // Reset before each build, so a tick from an earlier showing does not carry over.
    mTicked = 0;
    mMenu.clear();
    delegate->buildMenu(component, this);
    // A delegate that adds nothing gets no menu and no handleMenu call.
    if (mMenu.getNumItems() == 0)
        return;
    juce::PopupMenu::Options options = juce::PopupMenu::Options()
                                           .withItemThatMustBeVisible(mTicked)
                                           .withMinimumWidth(0)
                                           .withMaximumNumColumns(0)
                                           .withStandardItemHeight(csStandardItemHeight);
    if (component != nullptr)
        options = options.withTargetComponent(component);
    const Runner& runner = MenuRunner();
    // The runner, when set, replaces the modal showMenu call and returns the chosen ID in the same
    // way.
    const int result = runner ? runner(mMenu, options) : mMenu.showMenu(options);
    // 0 means dismissed, so handleMenu is not called; csZeroItemID is turned back into 0 here.
    if (result != 0)
        delegate->handleMenu(component, result == csZeroItemID ? 0 : result);
}

void JEX_PopupMenu::setMenuRunner(Runner runner)
{
    MenuRunner() = std::move(runner);
}
