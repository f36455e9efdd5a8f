// The menu bar and the table list read from layouts: menus, submenus, separators and item IDs through the
// model, the main-menu flag, and the table's header with no rows.
#include "EditorTestSupport.h"
#include "JEX_MenuBar.h"
#include "JEX_XML_ObjectList.h"

#include <memory>

using namespace JEXTest;

namespace
{
// Flattens one popup-menu entry into plain values so whole menus compare with ==; the operator<<
// lets gtest print both sides when they differ.
struct Item
{
    int id;
    std::string text;
    bool separator;
    bool submenu;
    bool operator==(const Item& o) const
    {
        return id == o.id && text == o.text && separator == o.separator && submenu == o.submenu;
    }
    friend std::ostream& operator<<(std::ostream& out, const Item& i)
    {
        return out << "{" << i.id << " '" << i.text << "'" << (i.separator ? " sep" : "")
                   << (i.submenu ? " sub" : "") << "}";
    }
};

// Walks only the menu's own entries, since the iterator is not asked to search recursively; a
// submenu shows up only as the submenu flag, so nested items must be read through the entry's
// subMenu pointer.
std::vector<Item> Items(const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({item.itemID, item.text.toStdString(), item.isSeparator, item.subMenu != nullptr});
    }
    return items;
}

// Wraps the fragment in a <view> root, creates the control through the factory registered under
// T::cViewType, then lets it read its attributes from that element; the returned pointer owns the
// created control.
template <class T> std::unique_ptr<T> Read(const juce::String& inner)
{
    auto element = juce::parseXML("<view>" + inner + "</view>");
    EXPECT_NE(element, nullptr);
    juce::String version;
    // The version filled in by create is not checked.
    auto* control = dynamic_cast<T*>(JEX_XML_ObjectList::findObjectByName(T::cViewType)->create(version));
    EXPECT_NE(control, nullptr);
    control->readAttributes(element.get());
    return std::unique_ptr<T>(control);
}

class MenuBarTableList : public EditorTest
{
  protected:
    // Runs before each test, so the factory lookups in Read happen after it.
    void SetUp() override { JEX_XML_Register_Init(); }
};
} // namespace

TEST_F(MenuBarTableList, MenusSubmenusSeparatorsAndItemIDsComeFromTheLayout)
{
    // The second "File" element adds "Quit" to the first "File" menu rather than making a third
    // menu. The "separator" element with a child becomes a submenu that keeps that text, with ID
    // 0.
    auto bar = Read<JEX_MenuBar>("<menu>"
                                 "  <menu_item id=\"File\">"
                                 "    <menu_item id=\"Open\"/>"
                                 "    <menu_item id=\"separator\"/>"
                                 "    <note/>"
                                 "    <menu_item id=\"Close\"/>"
                                 "    <menu_item id=\"separator\"><menu_item id=\"Inner\"/></menu_item>"
                                 "  </menu_item>"
                                 "  <menu_item id=\"Edit\"><menu_item id=\"Undo\"/></menu_item>"
                                 "  <menu_item id=\"File\"><menu_item id=\"Quit\"/></menu_item>"
                                 "</menu>");
    JEX_MenuBarModel* model = bar->getModel();
    ASSERT_NE(model, nullptr);
    // The JEX model accessor and the JUCE base-class accessor return the same object.
    EXPECT_EQ(bar->getModel(), dynamic_cast<JEX_MenuBarModel*>(bar->juce::MenuBarComponent::getModel()));
    EXPECT_EQ(model->getMenuBarNames(), juce::StringArray({"File", "Edit"}));
    // The separator and the foreign child before "Close" count: it is the fourth child.
    EXPECT_EQ(Items(model->getMenuForIndex(0, "File")), (std::vector<Item>{{1, "Open", false, false},
                                                                           {0, "", true, false},
                                                                           {4, "Close", false, false},
                                                                           {0, "separator", false, true},
                                                                           {1, "Quit", false, false}}));
    // The four calls to next() land on the fourth entry, the "separator" submenu, whose nested
    // items Items cannot see.
    const juce::PopupMenu file = model->getMenuForIndex(0, "File");
    juce::PopupMenu::MenuItemIterator it(file);
    for (int i = 0; i < 4; ++i)
        it.next();
    ASSERT_NE(it.getItem().subMenu, nullptr);
    EXPECT_EQ(Items(*it.getItem().subMenu), (std::vector<Item>{{1, "Inner", false, false}}));
    EXPECT_EQ(Items(model->getMenuForIndex(1, "Edit")), (std::vector<Item>{{1, "Undo", false, false}}));
    // Both a name the layout lacks and a negative index give an empty menu rather than a failure.
    EXPECT_TRUE(Items(model->getMenuForIndex(2, "Help")).empty());
    EXPECT_TRUE(Items(model->getMenuForIndex(-1, "File")).empty());
    // The overload taking only an index returns null for index 2, which is past the two menu
    // names.
    EXPECT_EQ(model->getMenuForIndex(2), nullptr);
    model->menuItemSelected(1, 0); // choosing an item does nothing
    // With no mac_main_menu attribute, the bar is not the main menu.
    EXPECT_FALSE(bar->isMainMenu());
}

TEST_F(MenuBarTableList, AMenuBarServingAsMainMenuHidesItselfAndARereadReplacesTheModel)
{
    // The value "1" marks the bar as the main menu.
    auto bar = Read<JEX_MenuBar>("<menu><menu_item id=\"File\"/></menu><mac_main_menu value=\"1\"/>");
    EXPECT_TRUE(bar->isMainMenu());
    bar->setBounds(0, 0, 200, 20);
    bar->setVisible(true);
    // The image only provides a Graphics context for paint.
    juce::Image image(juce::Image::RGB, 200, 20, true);
    juce::Graphics g(image);
    bar->paint(g);
    // paint hides a main-menu bar even after setVisible(true).
    EXPECT_FALSE(bar->isVisible());

    // The value "0" leaves the bar visible when painted, and a layout without <menu> gives a model
    // with no names.
    auto plain = Read<JEX_MenuBar>("<mac_main_menu value=\"0\"/>");
    plain->paint(g);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getModel()->getMenuBarNames().size(), 0);
    auto element = juce::parseXML("<view><menu><menu_item id=\"View\"/></menu></view>");
    // Reading a second layout into the same bar replaces the earlier names instead of adding to
    // them.
    plain->readAttributes(element.get());
    EXPECT_EQ(plain->getModel()->getMenuBarNames(), juce::StringArray({"View"}));
}

TEST_F(MenuBarTableList, ATableHasTheHeadersColumnsAndNoRows)
{
    // The <other/> child is skipped, and column IDs count only header_item elements, so "Value" is
    // column 2. The menu's item IDs count every child instead.
    auto table = Read<JEX_TableList>(
        "<header height=\"30\">"
        "  <header_item title_string=\"Name\" width=\"120\" minWidth=\"60\" maxWidth=\"200\"/>"
        "  <other/>"
        "  <header_item title_string=\"Value\"/>"
        "</header>");
    ASSERT_NE(table->getTableModel(), nullptr);
    EXPECT_EQ(table->getModel(), table->getTableModel());
    EXPECT_EQ(table->getTableModel()->getNumRows(), 0);
    EXPECT_EQ(table->getNumRows(), 0);
    EXPECT_EQ(table->getRowHeight(), JEX_TableList::csRowHeight);
    EXPECT_EQ(table->getHeaderHeight(), 30);
    juce::TableHeaderComponent& header = table->getHeader();
    ASSERT_EQ(header.getNumColumns(false), 2);
    EXPECT_EQ(header.getColumnIdOfIndex(0, false), 1);
    EXPECT_EQ(header.getColumnIdOfIndex(1, false), 2);
    EXPECT_EQ(header.getColumnName(1), "Name");
    EXPECT_EQ(header.getColumnWidth(1), 120);
    EXPECT_EQ(header.getColumnName(2), "Value");
    // A header_item with no width attribute gets 50.
    EXPECT_EQ(header.getColumnWidth(2), 50);
    EXPECT_TRUE(header.isColumnVisible(2));

    // An empty layout gives a table with no columns.
    auto bare = Read<JEX_TableList>("");
    EXPECT_EQ(bare->getHeader().getNumColumns(false), 0);
    EXPECT_EQ(bare->getHeaderHeight(), 28); // JUCE's own when the layout gives no header
    bare->setBounds(0, 0, 100, 60);
    juce::Image image(juce::Image::RGB, 100, 60, true);
    juce::Graphics g(image);
    // Paints the table when it has no columns and no rows; the test checks only that this returns.
    bare->paintEntireComponent(g, true);
}
