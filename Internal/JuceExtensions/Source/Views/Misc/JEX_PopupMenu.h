#pragma once
/** JEX_PopupMenu: every menu of the editor framework, with its item-ID convention and delegate protocol. */
#include "JEX_Popup_LookAndFeel.h"

#include <functional>
#include <memory>

class JEX_Popup_Delegate;

/**
 * Item ID 0 travels as csZeroItemID (JUCE reserves 0 for "nothing chosen"), so callers may use 0 freely
 * and csZeroItemID itself arrives as 0. The first ticked item's 1-based position (separators not counted)
 * is remembered and kept visible when the menu shows. [message thread] only.
 */
class JEX_PopupMenu
{
  public:
    static constexpr int csZeroItemID = 6969;
    static constexpr int csStandardItemHeight = 16;

    /** Shows a menu and returns the chosen item's ID, 0 when dismissed. */
    using Runner = std::function<int(juce::PopupMenu& menu, const juce::PopupMenu::Options& options)>;

    JEX_PopupMenu();
    virtual ~JEX_PopupMenu();

    void addItem(int itemID, const juce::String& text, bool enabled = true, bool ticked = false,
                 const juce::Image& image = {});
    void addSubMenu(const juce::String& name, const JEX_PopupMenu& subMenu, bool enabled = true,
                    const juce::Image& image = {}, bool ticked = false);
    void addSeparator();
    /** Nothing for a null image; else an image item (owned by the menu). */
    void addImageItem(int itemID, juce::Image* image, juce::Image* highlightedImage);
    /** The menu draws a 2-pixel frame in this colour around its white background. */
    void setborderColour(juce::Colour colour);

    /**
     * Clears the menu, lets the delegate fill it for the component, shows it (modal) when it has items
     * and hands the chosen item to the delegate. Nothing without a delegate; dismissing calls nothing.
     */
    void doPopupMenu(JEX_Popup_Delegate* delegate, juce::Component* component, const juce::MouseEvent& event);

    juce::PopupMenu& getMenu() noexcept { return mMenu; }
    const juce::PopupMenu& getMenu() const noexcept { return mMenu; }
    int getTickedPosition() const noexcept { return mTicked; }
    JEX_Popup_LookAndFeel* getLookAndFeel() const noexcept { return mLookAndFeel.get(); }

    /** Replaces how menus are shown (tests choose an item without a window); an empty runner restores the
        modal menu. */
    static void setMenuRunner(Runner runner);

  private:
    static int toJuceID(int itemID) noexcept { return itemID == 0 ? csZeroItemID : itemID; }
    void rememberTicked(bool ticked);

    juce::PopupMenu mMenu;
    std::unique_ptr<JEX_Popup_LookAndFeel> mLookAndFeel;
    int mTicked = 0;
};
