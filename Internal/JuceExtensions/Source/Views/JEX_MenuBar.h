#pragma once
/** JEX_MenuBar and JEX_TableList: a layout-declared menu bar and a table with a layout-declared header. */
#include "JEX_Base.h"
#include "JEX_PopupMenu.h"

#include <map>
#include <memory>

/** The JUCE widgets under the two controls, made without a model. */
class JEX_MenuBar_Base : public juce::MenuBarComponent
{
};
class JEX_TableList_Base : public juce::TableListBox
{
};

/** The menus of a menu bar, by name in the layout's order. Choosing an item does nothing. */
class JEX_MenuBarModel : public juce::MenuBarModel
{
  public:
    juce::StringArray getMenuBarNames() override { return mNames; }
    /** A copy of the named menu; empty for an index out of range or a name without a menu. */
    juce::PopupMenu getMenuForIndex(int index, const juce::String& name) override;
    void menuItemSelected(int, int) override {}
    /** The menu of the name at the index; null when there is none. */
    JEX_PopupMenu* getMenuForIndex(int index);
    /** Appends the name with an empty menu unless the name is there already. */
    void addMenuBar(const juce::String& name);
    /** The "menu" element: one top-level menu per "menu_item" child, filled from its children. */
    void readAttributes(juce::XmlElement* menu);

  private:
    juce::StringArray mNames;
    std::map<juce::String, JEX_PopupMenu> mMenus;
};

/**
 * A menu bar whose menus the layout declares ("menu" child). With "mac_main_menu" set it serves as the
 * desktop's main menu where the platform has one (macOS) and hides itself. Layout view type "MenuBar".
 * [message thread]
 */
class JEX_MenuBar : public JEX_Base_Template<JEX_MenuBar_Base>
{
  public:
    static constexpr const char* cViewType = "MenuBar";

    JEX_MenuBar();
    ~JEX_MenuBar() override;
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String&) {}
    /** Replaces the model with one read from the element. */
    void readAttributes(juce::XmlElement* element) override;
    /** Visible exactly when the bar is not the main menu, then the bar's own painting. */
    void paint(juce::Graphics& g) override;

    JEX_MenuBarModel* getModel() const noexcept { return mModel.get(); }
    bool isMainMenu() const noexcept { return mMainMenu; }

  private:
    void dropModel();

    std::unique_ptr<JEX_MenuBarModel> mModel;
    bool mMainMenu = false;
};

/** The table's placeholder model: no rows; cells would show "R<row> C<column>". */
class JEX_TableListModel : public juce::TableListBoxModel
{
  public:
    int getNumRows() override { return 0; }
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    virtual void readAttributes(juce::XmlElement*) {}

  private:
    juce::Font mFont{12.0f, juce::Font::plain};
    juce::Colour mColour{juce::Colours::lightblue};
};

/** A table whose columns the layout's "header" declares, without rows. Layout view type "TableList". */
class JEX_TableList : public JEX_Base_Template<JEX_TableList_Base>
{
  public:
    static constexpr const char* cViewType = "TableList";
    static constexpr int csRowHeight = 18;

    JEX_TableList();
    ~JEX_TableList() override;
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String&) {}
    /** A new model, the fixed settings, then the header's height and columns. */
    void readAttributes(juce::XmlElement* element) override;
    void paint(juce::Graphics& g) override;

    JEX_TableListModel* getTableModel() const noexcept { return mModel.get(); }

  private:
    std::unique_ptr<JEX_TableListModel> mModel;
};
