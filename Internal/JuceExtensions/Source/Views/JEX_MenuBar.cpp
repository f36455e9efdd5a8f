/*
 * Builds menu bars and a simple table list from layout XML. The menu model keeps menu names in
 * order plus a map from each name to its popup menu. Its readAttributes adds a top-level menu for
 * each menu_item and fills it recursively, and JUCE later asks for menus by index through
 * getMenuForIndex. The bar owns its model and rebuilds it on each readAttributes, first detaching
 * the old one from the component and, on macOS, from the main menu. The table list likewise
 * rebuilds its model, then sets up rows and builds header columns from XML.
 */
#include "JEX_MenuBar.h"

#include "JEX_Xml.h"

namespace
{
constexpr int cHeaderHeight = 24;
constexpr int cColumnWidth = 50;
constexpr int cColumnMinWidth = 30;

/** Fills the menu from the element's "menu_item" children. An item's ID is its 1-based position among all
    child elements; an item with children is a submenu (also one named "separator"). */
void ReadItems(JEX_PopupMenu& menu, juce::XmlElement* parent)
{
    int position = 0;
    for (auto* child : parent->getChildIterator())
    {
        // Position counts every child, including other elements, so item IDs can have gaps.
        // Example: children menu_item, other, menu_item give IDs 1 and 3.
        ++position;
        if (!JEX_Xml::isNamed(child, "menu_item"))
            continue;
        const juce::String text = JEX_Xml::getString(child, "id");
        // Children take precedence over the separator name: a separator element with children
        // becomes a submenu.
        if (child->getNumChildElements() > 0)
        {
            JEX_PopupMenu sub;
            ReadItems(sub, child);
            menu.addSubMenu(text, sub, true, {}, false);
        }
        else if (text == "separator")
            menu.addSeparator();
        else
            menu.addItem(position, text, true, false);
    }
}
} // namespace

// ---------------------------------------------------------------------------------------------------------
// JEX_MenuBarModel

juce::PopupMenu JEX_MenuBarModel::getMenuForIndex(int index, const juce::String&)
{
    if (JEX_PopupMenu* menu = getMenuForIndex(index))
        return menu->getMenu();
    return {};
}

JEX_PopupMenu* JEX_MenuBarModel::getMenuForIndex(int index)
{
    // Out-of-range indices give null, which the other overload turns into an empty menu.
    if (index < 0 || index >= mNames.size())
        return nullptr;
    const auto it = mMenus.find(mNames[index]);
    return it != mMenus.end() ? &it->second : nullptr;
}

void JEX_MenuBarModel::addMenuBar(const juce::String& name)
{
    // Duplicate names are ignored, so each name appears once in the bar; readAttributes then
    // appends the later item's entries to the existing menu.
    if (mNames.contains(name))
        return;
    mNames.add(name);
    // Creates an empty menu, so the name has an entry before any items are read.
    mMenus[name];
}

void JEX_MenuBarModel::readAttributes(juce::XmlElement* menu)
{
    if (menu == nullptr)
        return;
    for (auto* item : menu->getChildIterator())
    {
        if (!JEX_Xml::isNamed(item, "menu_item"))
            continue;
        const juce::String name = JEX_Xml::getString(item, "id");
        addMenuBar(name);
        ReadItems(mMenus[name], item);
    }
}

// ---------------------------------------------------------------------------------------------------------
// JEX_MenuBar

JEX_MenuBar::JEX_MenuBar() : mModel(std::make_unique<JEX_MenuBarModel>())
{
}

JEX_MenuBar::~JEX_MenuBar()
{
    dropModel();
}

void JEX_MenuBar::dropModel()
{
#if JUCE_MAC
    // The main menu stops pointing at the model before the model is destroyed.
    if (juce::MenuBarModel::getMacMainMenu() == mModel.get())
        juce::MenuBarModel::setMacMainMenu(nullptr);
#endif
    // The component is detached before the reset for the same reason.
    setModel(nullptr);
    mModel.reset();
}

void JEX_MenuBar::readAttributes(juce::XmlElement* element)
{
    // Each read starts from a fresh model, so items never build up across reads.
    dropModel();
    mModel = std::make_unique<JEX_MenuBarModel>();
    mModel->readAttributes(JEX_Xml::findChild(element, "menu"));
    setModel(mModel.get());
    if (auto* main = JEX_Xml::findChild(element, "mac_main_menu"))
    {
        // Only macOS has a desktop main menu; elsewhere the flag still hides the bar.
        mMainMenu = JEX_Xml::getBool(main, "value");
#if JUCE_MAC
        juce::MenuBarModel::setMacMainMenu(mMainMenu ? mModel.get() : nullptr);
#endif
    }
}

void JEX_MenuBar::paint(juce::Graphics& g)
{
    // Visibility follows mMainMenu here, since readAttributes only records the flag.
    setVisible(!mMainMenu);
    juce::MenuBarComponent::paint(g);
}

// ---------------------------------------------------------------------------------------------------------
// JEX_TableList

void JEX_TableListModel::paintRowBackground(juce::Graphics& g, int, int, int, bool selected)
{
    // Only selected rows get a background fill.
    if (selected)
        g.fillAll(mColour);
}

void JEX_TableListModel::paintCell(juce::Graphics& g, int row, int column, int width, int height, bool)
{
    g.setColour(juce::Colour(0, 0, 0));
    g.setFont(mFont);
    // Each cell shows its row and column numbers; for example, row 2, column 3 reads "R2 C3". The
    // last pixel column gets a translucent divider.
    g.drawText(juce::String::formatted("R%d C%d", row, column), 2, 0, width - 4, height,
               juce::Justification::centredLeft, true);
    g.setColour(juce::Colour(0, 0, 0).withAlpha(0.2f));
    g.fillRect(width - 1, 0, 1, height);
}

JEX_TableList::JEX_TableList() : mModel(std::make_unique<JEX_TableListModel>())
{
}

JEX_TableList::~JEX_TableList()
{
    // Detaches the model before the member that owns it is destroyed.
    setModel(nullptr);
}

void JEX_TableList::readAttributes(juce::XmlElement* element)
{
    // Detaches first, since the list still holds a pointer to the old model being replaced.
    setModel(nullptr);
    mModel = std::make_unique<JEX_TableListModel>();
    mModel->readAttributes(element);
    setModel(mModel.get());
    setRowHeight(csRowHeight);
    setMultipleSelectionEnabled(false);
    setAutoSizeMenuOptionShown(false);
    setColour(juce::ListBox::outlineColourId, juce::Colours::grey);
    setOutlineThickness(1);
    auto* header = JEX_Xml::findChild(element, "header");
    if (header == nullptr)
        return;
    // Header height and column widths fall back to 24, 50 and 30 when the attributes are missing,
    // and maxWidth -1 leaves a column without a maximum.
    setHeaderHeight(JEX_Xml::getInt(header, "height", cHeaderHeight));
    // Column IDs are 1-based, in order of the header_item elements, and other children are
    // skipped.
    int id = 0;
    for (auto* item : header->getChildIterator())
    {
        if (!JEX_Xml::isNamed(item, "header_item"))
            continue;
        getHeader().addColumn(
            JEX_Xml::getString(item, "title_string"), ++id, JEX_Xml::getInt(item, "width", cColumnWidth),
            JEX_Xml::getInt(item, "minWidth", cColumnMinWidth), JEX_Xml::getInt(item, "maxWidth", -1),
            juce::TableHeaderComponent::defaultFlags, -1);
    }
}

void JEX_TableList::paint(juce::Graphics& g)
{
    prePaint(g);
    juce::TableListBox::paint(g);
    postPaint(g);
}
