// The Sync picture popup of the delay and modulation editors, in process: the real editors of Marrowbay and
// Ostrelle with their real parameter objects on the stand-in host, reading fixture layouts whose pictures are
// named by the fourteen division texts and painted in one colour each. The menu (items, IDs, the current
// value's picture), the face (pixels), the choice written through the host, and the popup types'
// registration.
#include "Delay_GUI_Juce.h"
#include "EditorTestSupport.h"
#include "GUI/Modulation_GUI_Juce.h"
#include "GUI/Modulation_ViewComponent.h"
#include "QVRHost_HostEditor.h"
#include "JEX_CEffectGUI.h"
#include "JEX_PopupMenu.h"
#include "JEX_XML_ObjectList.h"
#include "Omdrel_Parameters.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CParameter.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "Undalis_Parameters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int cDivisions = 14;
/** The Sync parameter's value texts, which the layouts name their pictures by. */
const char* const cDivisionTexts[cDivisions] = {
    "Off",          "Whole Note",      "Dotted Half", "Half Note", "Half Triplet", "Dotted Quarter",
    "Quarter Note", "Quarter Triplet", "Dotted 8th",  "8th Note",  "8th Triplet",  "Dotted 16th",
    "16th Note",    "16th Triplet"};

/** The pictures' colours: one per list and value. */
juce::Colour Active(int v)
{
    return juce::Colour::fromRGB(static_cast<juce::uint8>(10 + 15 * v), 200, 40);
}
juce::Colour Inactive(int v)
{
    return juce::Colour::fromRGB(static_cast<juce::uint8>(10 + 15 * v), 40, 200);
}
juce::Colour Selected(int v)
{
    return juce::Colour::fromRGB(static_cast<juce::uint8>(10 + 15 * v), 120, 120);
}

constexpr int cFaceWidth = 40, cFaceHeight = 16, cFaceX = 3, cFaceY = 2;
constexpr int cItemWidth = 60, cItemHeight = 18;

/** Which picture lists a fixture layout gives its popup. */
struct Lists
{
    bool active = true;
    bool inactive = true;
    bool selected = true;
};

juce::String ImageList(const char* id, const char* prefix, const juce::String& placement)
{
    juce::String xml = juce::String("<image_list id=\"") + id + "\" " + placement + ">";
    for (int v = 0; v < cDivisions; ++v)
        xml << "<image id=\"" << cDivisionTexts[v] << "\" src=\"Sync/" << prefix << v << ".png\"/>";
    return xml + "</image_list>";
}

/** A root layout holding the popup named "Sync" of `type`, bound to "Sync", inside a holder view. */
juce::String Layout(const char* type, Lists lists)
{
    juce::String popup = juce::String("<view type=\"") + type +
                         "\" id=\"Sync\">"
                         "<bounds x=\"4\" y=\"6\" width=\"72\" height=\"22\"/><parameter id=\"Sync\"/>";
    if (lists.active)
        popup << ImageList("activeItems", "a",
                           "x=\"" + juce::String(cFaceX) + "\" y=\"" + juce::String(cFaceY) + "\"");
    if (lists.inactive)
        popup << ImageList("inactiveItems", "i", "");
    if (lists.selected)
        popup << ImageList("selectedItems", "s", "");
    popup << "</view>";
    return "<editor><bounds x=\"0\" y=\"0\" width=\"200\" height=\"100\"/>"
           "<view type=\"View\" id=\"holder\"><bounds x=\"10\" y=\"10\" width=\"100\" height=\"40\"/>" +
           popup + "</view></editor>";
}

/** An effect instance on the stand-in host, mono in and out, with its real editor (no window). */
class HostedEditor
{
  public:
    HostedEditor(void* createParameters, void* createEditor)
        : mInstance(std::make_unique<QVRHost::EffectInstance>(createParameters, nullptr))
    {
        mInstance->Host().Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
        EXPECT_EQ(mInstance->Open(), QVR_SUCCESS);
        std::string error;
        mEditor = QVRHost::HostEditor::Create(createEditor, *mInstance, &error);
        EXPECT_NE(mEditor, nullptr) << error;
        if (mEditor)
        {
            EXPECT_EQ(mEditor->InitializeResult(), QVR_SUCCESS);
        }
    }
    ~HostedEditor()
    {
        mEditor.reset();
        mInstance.reset();
    }

    JEX_ContentView* View() const
    {
        auto* gui = mEditor ? dynamic_cast<JEX_CEffectGUI*>(mEditor->Editor()) : nullptr;
        return gui != nullptr ? dynamic_cast<JEX_ContentView*>(gui->GetRootView()) : nullptr;
    }
    /** The push of every parameter that attaching the editor makes. */
    void PushAll()
    {
        QVR_CString id;
        for (int32_t i = 0; mInstance->Parameters()->GetParameterIDFromIndex(i, &id) == QVR_SUCCESS; ++i)
            mEditor->ParameterUpdated(id.CString());
    }
    /** The host sets Sync to the value (its value text parsed) and delivers the update to the editor. */
    void HostSetsSync(int v)
    {
        ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue("Sync", v / 13.0), QVR_SUCCESS);
        mInstance->RunMainLoop();
    }
    /** The Sync value through the host. */
    int Sync()
    {
        double normalized = -1.0;
        mInstance->Parameters()->GetParameterNormalizedValue("Sync", &normalized);
        return juce::roundToInt(normalized * 13.0);
    }
    QVR_CParameter<int32_t>* SyncParameter()
    {
        QVR_IParameter* parameter = nullptr;
        mInstance->Parameters()->GetParameter("Sync", &parameter);
        return dynamic_cast<QVR_CParameter<int32_t>*>(parameter);
    }
    QVRHost::EffectInstance& Instance() { return *mInstance; }

  private:
    std::unique_ptr<QVRHost::EffectInstance> mInstance;
    std::unique_ptr<QVRHost::HostEditor> mEditor;
};

void* MarrowbayParameters()
{
    return reinterpret_cast<void*>(&Omdrel::Omdrel_Parameters::Create);
}
void* MarrowbayEditor()
{
    return reinterpret_cast<void*>(&Delay::Delay_GUI_Juce<Delay::eDelayModelType_Marrowbay>::Create);
}
void* OstrelleParameters()
{
    return reinterpret_cast<void*>(&Undalis::Undalis_Parameters::Create);
}
void* OstrelleEditor()
{
    return reinterpret_cast<void*>(
        &Modulation::Modulation_GUI_Juce<Modulation::eModulationModelType_Undalis>::Create);
}

/** One menu item as the framework's menu iteration shows it: its ID and the colour its picture paints. */
struct Item
{
    int id;
    juce::Colour colour;
    bool operator==(const Item& o) const { return id == o.id && colour == o.colour; }
};
void PrintTo(const Item& item, std::ostream* out)
{
    *out << "{" << item.id << ", " << item.colour.toDisplayString(false) << "}";
}

class ValueImagePopup : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        JEX_XML_Register_Init();
        for (int v = 0; v < cDivisions; ++v)
        {
            mTree.WritePng("Images/Sync/a" + juce::String(v) + ".png",
                           JEXTest::ResourceTree::Solid(cFaceWidth, cFaceHeight, Active(v)));
            mTree.WritePng("Images/Sync/i" + juce::String(v) + ".png",
                           JEXTest::ResourceTree::Solid(cItemWidth, cItemHeight, Inactive(v)));
            mTree.WritePng("Images/Sync/s" + juce::String(v) + ".png",
                           JEXTest::ResourceTree::Solid(cItemWidth, cItemHeight, Selected(v)));
        }
        JEX_PopupMenu::setMenuRunner(
            [this](juce::PopupMenu& menu, const juce::PopupMenu::Options&)
            {
                ++mShows;
                mItems.clear();
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                    mItems.push_back({it.getItem().itemID, Paint(it.getItem().customComponent.get())});
                return mChoose;
            });
    }
    void TearDown() override { JEX_PopupMenu::setMenuRunner({}); }

    /** The delay's fixture layout for Marrowbay's mono editor, and the modulation's for Ostrelle's. */
    void WriteDelayLayout(const char* type, Lists lists = {})
    {
        mTree.Write("OmdrelGUIMono.xml", Layout(type, lists));
    }
    void WriteModulationLayout(const char* type) { mTree.Write("UndalisGUIMono.xml", Layout(type, {})); }

    static juce::Colour Paint(juce::PopupMenu::CustomComponent* item)
    {
        if (item == nullptr)
            return {};
        int width = 0, height = 0;
        item->getIdealSize(width, height);
        if (width <= 0 || height <= 0)
            return {};
        item->setSize(width, height);
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics g(image);
        item->paintEntireComponent(g, true);
        return image.getPixelAt(width / 2, height / 2);
    }
    /** The popup as it paints itself. */
    static juce::Image Face(Ferrow::Ferrow_ValueImagePopup& popup)
    {
        juce::Image image(juce::Image::ARGB, popup.getWidth(), popup.getHeight(), true);
        juce::Graphics g(image);
        popup.paintEntireComponent(g, true);
        return image;
    }
    /** A press on the popup as the framework delivers it; the menu runner answers `chosen` (a JUCE item ID,
        0 dismissing). */
    void Press(Ferrow::Ferrow_ValueImagePopup& popup, int chosen = 0)
    {
        mChoose = chosen;
        mItems.clear();
        const juce::MouseEvent e(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, {}, 0.0f,
                                 0.0f, 0.0f, 0.0f, 0.0f, &popup, &popup, juce::Time(), {5.0f, 5.0f},
                                 juce::Time(), 1, false);
        popup.mouseDown(e);
        popup.mouseUp(e);
    }
    /** The items a menu of every division shows with `current` selected (none selected for -1). */
    static std::vector<Item> Expected(int current, bool withSelected = true)
    {
        std::vector<Item> items;
        for (int v = 0; v < cDivisions; ++v)
            if (v != current)
                items.push_back({v == 0 ? JEX_PopupMenu::csZeroItemID : v, Inactive(v)});
            else if (withSelected)
                items.push_back({v == 0 ? JEX_PopupMenu::csZeroItemID : v, Selected(v)});
        return items;
    }

    // No JUCE user of its own: the last editor of a test shuts JUCE down, which empties the layout and
    // picture caches, so every test reads its own fixtures.
    JEXTest::ResourceTree mTree;
    int mChoose = 0;
    int mShows = 0;
    std::vector<Item> mItems;
};

Delay::Delay_Popup* SyncOf(const HostedEditor& editor)
{
    auto* view = dynamic_cast<Delay::Delay_ViewComponent*>(editor.View());
    return view != nullptr ? view->getSyncPopup() : nullptr;
}

TEST_F(ValueImagePopup, ListsTheFourteenDivisionsInValueOrderWithTheCurrentOneSelectedAndWritesTheChoice)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType);
    HostedEditor editor(MarrowbayParameters(), MarrowbayEditor());
    Delay::Delay_Popup* popup = SyncOf(editor);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPopupDelegate(), static_cast<JEX_Popup_Delegate*>(editor.View()));
    editor.PushAll();
    editor.HostSetsSync(6);
    EXPECT_EQ(popup->getCurrentValueText(), "Quarter Note");

    // The choice goes to the parameter by the host's road and comes back to the face as the host's update.
    Press(*popup, 9);
    EXPECT_EQ(mShows, 1);
    EXPECT_EQ(mItems, Expected(6));
    editor.Instance().RunMainLoop();
    EXPECT_EQ(editor.Sync(), 9);
    EXPECT_EQ(popup->getCurrentValueText(), "8th Note");

    // Value 0 travels as the menu's stand-in ID and arrives as 0; the menu now selects 8th Note.
    Press(*popup, JEX_PopupMenu::csZeroItemID);
    EXPECT_EQ(mItems, Expected(9));
    editor.Instance().RunMainLoop();
    EXPECT_EQ(editor.Sync(), 0);
    EXPECT_EQ(popup->getCurrentValueText(), "Off");

    // Dismissed: nothing written.
    Press(*popup, 0);
    EXPECT_EQ(mShows, 3);
    editor.Instance().RunMainLoop();
    EXPECT_EQ(editor.Sync(), 0);
}

TEST_F(ValueImagePopup, StepsThatDoNotDivideTheRangeGiveNoMenuAndAStrideSkipsValues)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType);
    HostedEditor editor(MarrowbayParameters(), MarrowbayEditor());
    Delay::Delay_Popup* popup = SyncOf(editor);
    ASSERT_NE(popup, nullptr);
    editor.PushAll();
    editor.HostSetsSync(0);
    QVR_CParameter<int32_t>* sync = editor.SyncParameter();
    ASSERT_NE(sync, nullptr);

    sync->SetNumberOfSteps(5); // 14 values in 5 steps
    Press(*popup);
    EXPECT_EQ(mShows, 0) << "an empty menu is not shown";
    JEX_PopupMenu menu;
    editor.View()->buildMenu(popup, &menu);
    EXPECT_EQ(menu.getMenu().getNumItems(), 0);

    sync->SetNumberOfSteps(7); // every second value
    Press(*popup);
    std::vector<Item> everySecond;
    for (int v = 0; v < cDivisions; v += 2)
        everySecond.push_back({v == 0 ? JEX_PopupMenu::csZeroItemID : v, v == 0 ? Selected(v) : Inactive(v)});
    EXPECT_EQ(mItems, everySecond);
}

TEST_F(ValueImagePopup, WithoutSelectedPicturesTheCurrentValueHasNoItem)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType, {true, true, false});
    HostedEditor editor(MarrowbayParameters(), MarrowbayEditor());
    Delay::Delay_Popup* popup = SyncOf(editor);
    ASSERT_NE(popup, nullptr);
    editor.PushAll();
    editor.HostSetsSync(3);
    Press(*popup);
    EXPECT_EQ(mItems, Expected(3, false));
}

TEST_F(ValueImagePopup, TheFaceIsTheActivePictureOfTheCurrentTextUnscaledAtTheListsPlace)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType);
    HostedEditor editor(MarrowbayParameters(), MarrowbayEditor());
    Delay::Delay_Popup* popup = SyncOf(editor);
    ASSERT_NE(popup, nullptr);
    const juce::Colour clear = juce::Colours::transparentBlack;

    // No text yet: nothing of its own (no button box, no arrow).
    juce::Image face = Face(*popup);
    for (int y = 0; y < face.getHeight(); ++y)
        for (int x = 0; x < face.getWidth(); ++x)
            ASSERT_EQ(face.getPixelAt(x, y).getARGB(), clear.getARGB()) << x << "," << y;

    // The first push gives the face its text.
    editor.PushAll();
    face = Face(*popup);
    const int initial = editor.Sync();
    EXPECT_EQ(popup->getCurrentValueText(), cDivisionTexts[initial]);
    EXPECT_EQ(face.getPixelAt(cFaceX, cFaceY), Active(initial));

    for (int v : {13, 5})
    {
        editor.HostSetsSync(v);
        face = Face(*popup);
        EXPECT_EQ(face.getPixelAt(cFaceX, cFaceY), Active(v)) << v;
        EXPECT_EQ(face.getPixelAt(cFaceX + cFaceWidth - 1, cFaceY + cFaceHeight - 1), Active(v)) << v;
        EXPECT_EQ(face.getPixelAt(cFaceX - 1, cFaceY).getARGB(), clear.getARGB()) << "placed at the list's x";
        EXPECT_EQ(face.getPixelAt(cFaceX, cFaceY - 1).getARGB(), clear.getARGB()) << "placed at the list's y";
        EXPECT_EQ(face.getPixelAt(cFaceX + cFaceWidth, cFaceY).getARGB(), clear.getARGB()) << "unscaled";
        EXPECT_EQ(face.getPixelAt(cFaceX, cFaceY + cFaceHeight).getARGB(), clear.getARGB()) << "unscaled";
    }
}

TEST_F(ValueImagePopup, ACurrentValueWithoutAnActivePictureLeavesTheFaceBlank)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType, {false, true, true});
    HostedEditor editor(MarrowbayParameters(), MarrowbayEditor());
    Delay::Delay_Popup* popup = SyncOf(editor);
    ASSERT_NE(popup, nullptr);
    editor.PushAll();
    editor.HostSetsSync(4);
    EXPECT_EQ(popup->getCurrentValueText(), "Half Triplet");
    const juce::Image face = Face(*popup);
    EXPECT_EQ(face.getPixelAt(cFaceX, cFaceY).getARGB(), juce::Colours::transparentBlack.getARGB());
}

TEST_F(ValueImagePopup, TheTwoClassesLiveInOneProcessUnderTheirOwnViewTypes)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType);
    WriteModulationLayout(Modulation::Modulation_Popup::cViewType);
    HostedEditor delay(MarrowbayParameters(), MarrowbayEditor());
    HostedEditor modulation(OstrelleParameters(), OstrelleEditor());
    Delay::Delay_Popup* delayPopup = SyncOf(delay);
    auto* modulationView = dynamic_cast<Modulation::Modulation_ViewComponent*>(modulation.View());
    ASSERT_NE(modulationView, nullptr);
    Modulation::Modulation_Popup* modulationPopup = modulationView->getSyncPopup();
    ASSERT_NE(delayPopup, nullptr);
    ASSERT_NE(modulationPopup, nullptr);
    EXPECT_STREQ(JEX_XML_ObjectList::findObject(delayPopup)->getViewType(), "Delay_Popup");
    EXPECT_STREQ(JEX_XML_ObjectList::findObject(modulationPopup)->getViewType(), "Modulation_Popup");

    delay.PushAll();
    modulation.PushAll();
    delay.HostSetsSync(2);
    modulation.HostSetsSync(11);
    Press(*delayPopup);
    EXPECT_EQ(mItems, Expected(2));
    Press(*modulationPopup, 12);
    EXPECT_EQ(mItems, Expected(11));
    modulation.Instance().RunMainLoop();
    EXPECT_EQ(modulation.Sync(), 12);
    EXPECT_EQ(delay.Sync(), 2);
    JEX_PopupMenu menu;
    delayPopup->buildMenu(modulationPopup, &menu); // a popup of the other class
    EXPECT_EQ(menu.getMenu().getNumItems(), 0);
}

TEST_F(ValueImagePopup, AViewTakesOnlyAPopupOfItsOwnClassAsItsSyncPopup)
{
    // The modulation class in the delay's layout: read and shown, but not the delay view's Sync popup, so a
    // Sync change touches nothing beyond the framework's update and the popup builds no menu. As when a
    // modulation editor has opened in the process before: the modulation class is registered.
    Modulation::Modulation_Popup::Register();
    WriteDelayLayout(Modulation::Modulation_Popup::cViewType);
    HostedEditor crossed(MarrowbayParameters(), MarrowbayEditor());
    ASSERT_NE(crossed.View(), nullptr);
    auto* foreign = dynamic_cast<Modulation::Modulation_Popup*>(JEX_Utils::findChild(crossed.View(), "Sync"));
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(SyncOf(crossed), nullptr);
    crossed.PushAll();
    crossed.HostSetsSync(7);
    EXPECT_TRUE(foreign->getCurrentValueText().isEmpty());
    EXPECT_EQ(foreign->getPopupDelegate(), nullptr);
    JEX_PopupMenu menu;
    foreign->buildMenu(foreign, &menu); // no effect-parameters interface was given
    EXPECT_EQ(menu.getMenu().getNumItems(), 0);
}

TEST_F(ValueImagePopup, RepeatedEditorOpensKeepOneRegistrationPerType)
{
    WriteDelayLayout(Delay::Delay_Popup::cViewType);
    WriteModulationLayout(Modulation::Modulation_Popup::cViewType);
    int registered = -1;
    for (int open = 0; open < 4; ++open)
    {
        HostedEditor delay(MarrowbayParameters(), MarrowbayEditor());
        HostedEditor modulation(OstrelleParameters(), OstrelleEditor());
        ASSERT_NE(SyncOf(delay), nullptr);
        if (open == 0)
            registered = JEX_XML_ObjectList::size();
        EXPECT_EQ(JEX_XML_ObjectList::size(), registered) << "open " << open;
    }
    EXPECT_NE(JEX_XML_ObjectList::findObjectByName("Delay_Popup"), nullptr);
    EXPECT_NE(JEX_XML_ObjectList::findObjectByName("Modulation_Popup"), nullptr);
}
} // namespace
