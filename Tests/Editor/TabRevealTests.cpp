// Tabs and their manager, reveals and the resize chain, and edit texts, read from layouts with a recording
// context that owns the real tab manager.
#include "EditorTestSupport.h"
#include "JEX_Button.h"
#include "JEX_EditText.h"
#include "JEX_Image_Loader.h"
#include "JEX_Reveal.h"
#include "JEX_Tab.h"
#include "JEX_Utils.h"
#include "JEX_View.h"
#include "JEX_XML.h"
#include "QVRHost_HostObject.h"
#include "QVRHost_XWindow.h"
#include "QVR_CHostServices.h"

#include <algorithm>

using namespace JEXTest;

namespace
{
juce::MouseEvent At(juce::Component& c, juce::Point<int> p, juce::Point<int> down,
                    juce::ModifierKeys mods = {})
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                            mods.withFlags(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &c, &c, juce::Time(1000000), down.toFloat(), juce::Time(1000000), 1,
                            p != down);
}

void Click(juce::Component& c, juce::ModifierKeys mods = {})
{
    juce::ModifierKeys::currentModifiers = mods;
    c.mouseDown(At(c, {2, 2}, {2, 2}, mods));
    c.mouseUp(At(c, {2, 2}, {2, 2}, mods));
    juce::ModifierKeys::currentModifiers = {};
}

/** A layout read into a root view owning its tree, with the recording context and its tab manager. */
class LayoutTest : public EditorTest
{
  protected:
    void SetUp() override
    {
        mRoot.setBounds(0, 0, 400, 400);
        mContext.mTabRoot = &mRoot;
    }
    void TearDown() override
    {
        // The manager first, as the content view does; then the tree deletes every view once.
        mContext.mTabs.reset();
        JEX_Utils::deleteSubtree(&mRoot);
    }
    void Read(const juce::String& xml)
    {
        mTree.Write("layout.xml", xml);
        ASSERT_TRUE(JEX_XML::readFromXML(&mRoot, "layout.xml", &mContext, true));
        mContext.mCalls.clear();
    }
    template <class T> T* Find(const char* name)
    {
        return dynamic_cast<T*>(JEX_Utils::findChild(&mRoot, name));
    }
    bool Shown(const char* name) { return JEX_Utils::findChild(&mRoot, name)->isVisible(); }
    /** The panels of Reveals() open and everything where it was laid out, the root 400 high. */
    void ExpectRevealsAsLaidOut()
    {
        EXPECT_EQ(Find<JEX_Reveal>("a")->getHeight(), 150);
        EXPECT_EQ(Find<JEX_Reveal>("b")->getY(), 150);
        EXPECT_EQ(Find<JEX_View>("below")->getY(), 300);
        EXPECT_EQ(Find<JEX_View>("column")->getHeight(), 400);
        EXPECT_EQ(mRoot.getHeight(), 400);
        EXPECT_FALSE(Find<JEX_Button>("aButton")->getToggleState());
    }

    RecordingContext mContext;
    JEX_View mRoot;
};

juce::String Tab(const char* id, const char* view, const char* type, const char* extra = "")
{
    return juce::String("<view type=\"Tab\" id=\"") + id +
           "\"><bounds x=\"0\" y=\"0\" width=\"20\" height=\"10\"/>" + "<tab_view id=\"" + view +
           "\" type=\"" + type + "\"/>" + extra + "</view>";
}

juce::String Panel(const char* id, const char* inner = "")
{
    return juce::String("<view type=\"View\" id=\"") + id +
           "\"><bounds x=\"0\" y=\"50\" width=\"100\" height=\"50\"/>" + inner + "</view>";
}
} // namespace

TEST_F(LayoutTest, TheFirstTabOfAGroupShowsItsViewAndAClickSwitches)
{
    Read("<root>" + Tab("t1", "v1", "tab", "<group id=\"g\" value=\"1\"/>") +
         Tab("t2", "v2", "tab", "<group id=\"g\" value=\"2\"/>") + Panel("v1") + Panel("v2") + "</root>");
    EXPECT_TRUE(Shown("v1"));
    EXPECT_FALSE(Shown("v2"));
    Click(*Find<JEX_Tab>("t2"));
    EXPECT_FALSE(Shown("v1"));
    EXPECT_TRUE(Shown("v2"));
    Find<JEX_Tab>("t1")->selectTab(1);
    EXPECT_TRUE(Shown("v1"));
    Find<JEX_Tab>("t2")->selectTab(1); // not its value
    EXPECT_TRUE(Shown("v1"));
}

TEST_F(LayoutTest, WithAPopupOpenAClickOutsideOnlyClosesItAndAClickInsideReachesItsControl)
{
    Read("<root>" + Tab("t", "pop", "popup") +
         Panel("pop",
               "<view type=\"Button\" id=\"inside\"><bounds x=\"0\" y=\"0\" width=\"20\" height=\"10\"/>"
               "<toggles value=\"1\"/></view>") +
         "<view type=\"Button\" id=\"outside\"><bounds x=\"200\" y=\"0\" width=\"20\" height=\"10\"/>"
         "<toggles value=\"1\"/></view></root>");
    Click(*Find<JEX_Tab>("t"));
    ASSERT_TRUE(Shown("pop"));
    Click(*Find<JEX_Button>("inside"));
    EXPECT_TRUE(Find<JEX_Button>("inside")->getToggleState());
    EXPECT_TRUE(Shown("pop"));
    Click(*Find<JEX_Button>("outside"));
    EXPECT_FALSE(Shown("pop"));
    EXPECT_FALSE(Find<JEX_Button>("outside")->getToggleState()); // the click only closed the popup
    Click(*Find<JEX_Button>("outside"));
    EXPECT_TRUE(Find<JEX_Button>("outside")->getToggleState());
}

TEST_F(LayoutTest, ABoundToggleTabWritesTheInvertedStateAndWaitsForTheParameter)
{
    Read("<root>" + Tab("t", "v", "toggle", "<parameter id=\"Open\"/>") + Panel("v") + "</root>");
    Click(*Find<JEX_Tab>("t"));
    EXPECT_NE(std::find(mContext.mCalls.begin(), mContext.mCalls.end(), "bool Open 1"),
              mContext.mCalls.end());
    EXPECT_FALSE(Shown("v"));
    Find<JEX_Tab>("t")->showTab(true); // the parameter view's push
    EXPECT_TRUE(Shown("v"));
}

TEST_F(LayoutTest, TabsNamingOneViewShareItAndTheFirstRegistrationDecides)
{
    Read("<root>" + Tab("a", "v", "toggle") + Tab("b", "v", "toggle") + Panel("v") + "</root>");
    Click(*Find<JEX_Tab>("b"));
    EXPECT_TRUE(Shown("v"));
    EXPECT_TRUE(mContext.getTabManager()->isShowingTab(Find<JEX_Tab>("a")));
    Click(*Find<JEX_Tab>("a"));
    EXPECT_FALSE(Shown("v"));
}

// The manager owns nothing: display views nested in other views, a tab group and a tab pruned by its
// channel format are deleted once, by the tree (ASan checks), however often the editor is built.
TEST_F(LayoutTest, DisplayViewsAreDeletedOnceByTheTree)
{
    mContext.mInput = eStemFormat_Mono;
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        Read("<root>" + Tab("t1", "inner", "tab", "<group id=\"g\" value=\"1\"/>") +
             Tab("t2", "v2", "tab", "<group id=\"g\" value=\"2\"/><stem_format input=\"Stereo\"/>") +
             Tab("p", "pop", "popup") + Panel("outer", "<view type=\"View\" id=\"inner\"/>") + Panel("v2") +
             Panel("pop") + "</root>");
        EXPECT_EQ(Find<JEX_Tab>("t2"), nullptr);
        Click(*Find<JEX_Tab>("p"));
        EXPECT_TRUE(Shown("pop"));
        // The tree goes first here; the manager left behind holds only safe pointers.
        JEX_Utils::deleteSubtree(&mRoot);
        EXPECT_EQ(mContext.getTabManager()->getOpenPopupView(), nullptr);
        mContext.mTabs.reset();
    }
}

namespace
{
/** Two reveal panels stacked in a view, with a control below them; the root has no parent. */
juce::String Reveals(const char* extraA = "")
{
    return juce::String("<root><view type=\"View\" id=\"column\"><bounds x=\"0\" y=\"0\" width=\"200\" "
                        "height=\"400\"/>") +
           "<view type=\"Reveal\" id=\"a\"><bounds x=\"0\" y=\"0\" width=\"200\" height=\"150\"/>"
           "<reveal id=\"aButton\" width=\"200\" height=\"50\"/><view type=\"Button\" id=\"aButton\">"
           "<bounds x=\"0\" y=\"0\" width=\"20\" height=\"10\"/><toggles value=\"1\"/></view>" +
           extraA +
           "</view>"
           "<view type=\"Reveal\" id=\"b\"><bounds x=\"0\" y=\"150\" width=\"200\" height=\"150\"/>"
           "<reveal id=\"bButton\" width=\"200\" height=\"50\"/><view type=\"Button\" id=\"bButton\">"
           "<bounds x=\"0\" y=\"0\" width=\"20\" height=\"10\"/><toggles value=\"1\"/></view></view>"
           "<view type=\"View\" id=\"below\"><bounds x=\"0\" y=\"300\" width=\"200\" height=\"20\"/></view>"
           "</view></root>";
}
} // namespace

TEST_F(LayoutTest, ClosingAPanelMovesWhatLiesBelowAndShrinksEveryParentAndTheEditor)
{
    Read(Reveals());
    Click(*Find<JEX_Button>("aButton"));
    EXPECT_EQ(Find<JEX_Reveal>("a")->getHeight(), 50);
    EXPECT_EQ(Find<JEX_Reveal>("b")->getY(), 50);
    EXPECT_EQ(Find<JEX_View>("below")->getY(), 200);
    EXPECT_EQ(Find<JEX_View>("column")->getHeight(), 300);
    EXPECT_EQ(mRoot.getHeight(), 300);
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"resize 400x300"}));
    EXPECT_TRUE(Find<JEX_Button>("aButton")->getToggleState());

    Click(*Find<JEX_Button>("aButton"));
    EXPECT_EQ(Find<JEX_Reveal>("a")->getHeight(), 150);
    EXPECT_EQ(Find<JEX_View>("below")->getY(), 300);
    EXPECT_EQ(mRoot.getHeight(), 400);
}

TEST_F(LayoutTest, AHostThatRefusesPutsEverythingBack)
{
    Read(Reveals());
    mContext.mResizeAnswer = false;
    Click(*Find<JEX_Button>("aButton"));
    ExpectRevealsAsLaidOut();
}

namespace
{
/** Panel a switches to `closedHeight` (taller than open here, or negative), panel b as Reveals() has it. */
juce::String RevealsClosingTo(int closedHeight)
{
    return Reveals().replace("<reveal id=\"aButton\" width=\"200\" height=\"50\"/>",
                             "<reveal id=\"aButton\" width=\"200\" height=\"" + juce::String(closedHeight) +
                                 "\"/>");
}
} // namespace

// The editor's root is held to the sizes its layout may have at run time too: a switch that would take it
// past 8192 pixels a side, or below a pixel, puts everything back without asking the host, and is traced
// once.
TEST_F(LayoutTest, APanelThatWouldTakeTheEditorPastItsLimitsStaysAsItIs)
{
    QVRHost::HostObject* host = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(host->Unknown());
    const struct
    {
        int closedHeight;
        std::string trace;
    } cases[] = {
        {9000, "editor reveal \"a\" stays as it is: the editor's size 400 x 9250 is larger than 8192 x "
               "8192 pixels"},
        {-300, "editor reveal \"a\" stays as it is: the editor's size 400 x -50 is smaller than 1 x 1 "
               "pixel"},
        // The largest closed size a layout can give: no size on the way may overflow.
        {2147483647, "editor reveal \"a\" stays as it is: the editor's size 400 x 2147483897 is larger than "
                     "8192 x 8192 pixels"}};
    for (const auto& c : cases)
    {
        JEX_Utils::deleteSubtree(&mRoot);
        mRoot.setBounds(0, 0, 400, 400);
        Read(RevealsClosingTo(c.closedHeight));
        const size_t traced = host->Log().TraceLines().size();
        for (int click = 0; click < 2; ++click)
        {
            Click(*Find<JEX_Button>("aButton"));
            ExpectRevealsAsLaidOut();
        }
        EXPECT_TRUE(mContext.mCalls.empty());
        std::vector<std::string> lines;
        for (size_t i = traced; i < host->Log().TraceLines().size(); ++i)
            lines.push_back(host->Log().TraceLines()[i].text);
        EXPECT_EQ(lines, std::vector<std::string>{c.trace});
    }
    QVR_CHostServices::Set(nullptr);
    host->Release();
}

namespace
{
/** A face `width` x (`height` + 100): a panel `width` x `height` at y 50 that switches to `switched` high,
    holding a button and `layers` views of `width` x 8000 (clipped to the panel while it is smaller), and a
    view `width` x 50 below it. By default 4096 x 200, the panel 100 high switching to 8000. */
juce::String Layers(int layers, int width = 4096, int height = 100, int switched = 8000)
{
    const juce::String w(width);
    juce::String xml = "<root><bounds width=\"" + w + "\" height=\"" + juce::String(height + 100) +
                       "\"/><view type=\"Reveal\" id=\"r\"><bounds x=\"0\" y=\"50\" width=\"" + w +
                       "\" height=\"" + juce::String(height) + "\"/><reveal id=\"rButton\" width=\"" + w +
                       "\" height=\"" + juce::String(switched) +
                       "\"/><view type=\"Button\" id=\"rButton\"><bounds width=\"20\" height=\"10\"/>"
                       "<toggles value=\"1\"/></view>";
    for (int i = 0; i < layers; ++i)
        xml << "<view type=\"View\" id=\"l" << i << "\"><bounds width=\"" << w
            << "\" height=\"8000\"/></view>";
    return xml + "</view><view type=\"View\" id=\"below\"><bounds x=\"0\" y=\"" + juce::String(height + 50) +
           "\" width=\"" + w + "\" height=\"50\"/></view></root>";
}

/** The trace lines from `from` on, each at error priority. */
std::vector<std::string> ErrorsSince(QVRHost::HostObject* host, size_t from)
{
    std::vector<std::string> lines;
    for (size_t i = from; i < host->Log().TraceLines().size(); ++i)
    {
        EXPECT_EQ(host->Log().TraceLines()[i].priority, QVR_CHostServices::cTracePriorityError);
        lines.push_back(host->Log().TraceLines()[i].text);
    }
    return lines;
}
} // namespace

// The views, each clipped to the one it lies in, cover at most 4 x 8192 x 8192 = 268435456 pixels whenever
// they change size or place. Switched to 8000 high, the panel makes the face 4096 x 8100 (33177600 pixels),
// the panel and each layer 4096 x 8000 (32768000), the button 200 and the view below 204800: 262758600 with
// 6 layers, within; 295526600 with 7, past. A switch past it is refused before the host is asked, as the
// host's refusal is, and traced once however often it is tried; the panel stays as it is and usable.
TEST_F(LayoutTest, APanelThatWouldMakeTheViewsCoverTooMuchStaysAsItIs)
{
    QVRHost::HostObject* host = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(host->Unknown());
    for (const int layers : {6, 7})
    {
        SCOPED_TRACE(layers);
        JEX_Utils::deleteSubtree(&mRoot);
        Read(Layers(layers));
        const size_t traced = host->Log().TraceLines().size();
        const bool within = layers == 6;
        for (int click = 0; click < 2; ++click)
        {
            Click(*Find<JEX_Button>("rButton"));
            const bool switched = within && click == 0;
            EXPECT_EQ(Find<JEX_Reveal>("r")->getHeight(), switched ? 8000 : 100);
            EXPECT_EQ(Find<JEX_View>("below")->getY(), switched ? 8050 : 150);
            EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 4096, switched ? 8100 : 200));
            EXPECT_EQ(Find<JEX_Button>("rButton")->getToggleState(), switched);
            EXPECT_EQ(Find<JEX_View>("l0")->getBounds(), juce::Rectangle<int>(0, 0, 4096, 8000));
        }
        std::vector<std::string> lines;
        for (size_t i = traced; i < host->Log().TraceLines().size(); ++i)
        {
            EXPECT_EQ(host->Log().TraceLines()[i].priority, QVR_CHostServices::cTracePriorityError);
            lines.push_back(host->Log().TraceLines()[i].text);
        }
        if (within)
        {
            EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"resize 4096x8100", "resize 4096x200"}));
            EXPECT_TRUE(lines.empty());
        }
        else
        {
            EXPECT_TRUE(mContext.mCalls.empty());
            EXPECT_EQ(lines,
                      std::vector<std::string>{"editor reveal \"r\" stays as it is: the editor's views "
                                               "would cover more than 268435456 pixels (four times "
                                               "8192 x 8192)"});
        }
    }
    QVR_CHostServices::Set(nullptr);
    host->Release();
}

namespace
{
/** A panel `id` 10 x 10 at (x, 0) that switches to 10 + `grows` high, with its button `id`Button. */
juce::String Grower(const char* id, int x, int grows)
{
    return juce::String("<view type=\"Reveal\" id=\"") + id + "\"><bounds x=\"" + juce::String(x) +
           "\" y=\"0\" width=\"10\" height=\"10\"/><reveal id=\"" + id + "Button\" width=\"10\" height=\"" +
           juce::String(10 + grows) + "\"/><view type=\"Button\" id=\"" + id +
           "Button\"><bounds width=\"10\" height=\"10\"/><toggles value=\"1\"/></view></view>";
}
} // namespace

// Each fault is told once for the panel, and another fault all the same. Panel r of 7 layers is refused for
// its views' coverage (see above). Two other panels then grow the editor from 200 to 292 and 293 pixels high:
// r's switch would make it 292 - 100 + 8000 = 8192 high, a size it may have, and is refused for the coverage
// again, not told again; then 8193 high, past its size, refused for that, and told.
TEST_F(LayoutTest, APanelRefusedForAnotherFaultTellsThatOneToo)
{
    QVRHost::HostObject* host = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(host->Unknown());
    Read(Layers(7).replace("</root>", Grower("s", 1000, 92) + Grower("t", 2000, 1) + "</root>"));
    const size_t traced = host->Log().TraceLines().size();
    const auto expectRStaysAsItIs = [&](int rootHeight)
    {
        EXPECT_EQ(Find<JEX_Reveal>("r")->getHeight(), 100);
        EXPECT_FALSE(Find<JEX_Button>("rButton")->getToggleState());
        EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 4096, rootHeight));
    };
    Click(*Find<JEX_Button>("rButton"));
    expectRStaysAsItIs(200);
    Click(*Find<JEX_Button>("sButton"));
    Click(*Find<JEX_Button>("rButton"));
    expectRStaysAsItIs(292);
    Click(*Find<JEX_Button>("tButton"));
    for (int click = 0; click < 2; ++click)
    {
        Click(*Find<JEX_Button>("rButton"));
        expectRStaysAsItIs(293);
    }
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"resize 4096x292", "resize 4096x293"}));
    EXPECT_EQ(
        ErrorsSince(host, traced),
        (std::vector<std::string>{"editor reveal \"r\" stays as it is: the editor's views would cover "
                                  "more than 268435456 pixels (four times 8192 x 8192)",
                                  "editor reveal \"r\" stays as it is: the editor's size 4096 x 8193 is "
                                  "larger than 8192 x 8192 pixels"}));
    QVR_CHostServices::Set(nullptr);
    host->Release();
}

// The window paints into an image of 4 bytes a pixel, held with the pictures the loader keeps: the two at
// most 512 MiB = 536870912 bytes. Kept here: 8192 x 8192 and twice 8192 x 1, 268435456 + 2 x 32768 =
// 268500992 bytes, which leave the window 268369920 = 8192 x 8190 x 4. A panel switching a face 8192 x 200 to
// 8192 x 8190 switches; one switching it to 8192 x 8191 stays as it is, before the host is asked, traced once
// however often it is tried. A switch that does not grow the window goes whatever the pictures hold: a face
// laid out 8192 x 8192, past the sum with them, shrinks to 8192 x 8191, still past it, and cannot switch
// back.
TEST_F(LayoutTest, APanelThatWouldTakeTheWindowAndTheKeptPicturesPastTheirSumStaysAsItIs)
{
    QVRHost::HostObject* host = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(host->Unknown());
    mTree.WriteBytes("Images/big.png", BlackPng(8192, 8192));
    mTree.WriteBytes("Images/row1.png", BlackPng(8192, 1));
    mTree.WriteBytes("Images/row2.png", BlackPng(8192, 1));
    for (const char* name : {"big.png", "row1.png", "row2.png"})
        ASSERT_NE(JEX_Image_Loader::LoadImage(name), nullptr) << name;
    const std::string refused = "editor reveal \"r\" stays as it is: the editor's window would take what the "
                                "pictures and the window hold past 512 MiB";
    const struct
    {
        int height, switched;
        int rootAfterClick[2];
        std::vector<std::string> calls, trace;
    } cases[] = {{100, 8090, {8190, 200}, {"resize 8192x8190", "resize 8192x200"}, {}},
                 {100, 8091, {200, 200}, {}, {refused}},
                 {8092, 8091, {8191, 8191}, {"resize 8192x8191"}, {refused}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.height) + " to " + std::to_string(c.switched));
        JEX_Utils::deleteSubtree(&mRoot);
        Read(Layers(0, 8192, c.height, c.switched));
        const size_t traced = host->Log().TraceLines().size();
        for (int click = 0; click < 2; ++click)
        {
            Click(*Find<JEX_Button>("rButton"));
            EXPECT_EQ(mRoot.getBounds(), juce::Rectangle<int>(0, 0, 8192, c.rootAfterClick[click])) << click;
        }
        EXPECT_EQ(mContext.mCalls, c.calls);
        EXPECT_EQ(ErrorsSince(host, traced), c.trace);
    }
    QVR_CHostServices::Set(nullptr);
    host->Release();
}

TEST_F(LayoutTest, OptionClickSwitchesEverySiblingPanel)
{
    Read(Reveals());
    Click(*Find<JEX_Button>("aButton"), juce::ModifierKeys(juce::ModifierKeys::altModifier));
    EXPECT_EQ(Find<JEX_Reveal>("a")->getHeight(), 50);
    EXPECT_EQ(Find<JEX_Reveal>("b")->getHeight(), 50);
    EXPECT_TRUE(Find<JEX_Button>("bButton")->getToggleState());
    EXPECT_EQ(Find<JEX_View>("below")->getY(), 100);
    EXPECT_EQ(mRoot.getHeight(), 200);
}

TEST_F(LayoutTest, ATabInsideAClosedPanelOpensIt)
{
    Read(Reveals("<view type=\"View\" id=\"content\"><bounds x=\"0\" y=\"100\" width=\"50\" height=\"20\"/>"
                 "</view>") +
         "");
    // A tab elsewhere whose display view lies inside panel a.
    auto* tab = new JEX_Tab;
    tab->setName("t");
    tab->setBounds(300, 0, 20, 10);
    tab->setContext(&mContext);
    const auto e = juce::parseXML("<view><tab_view id=\"content\" type=\"toggle\"/></view>");
    tab->readAttributes(e.get());
    mRoot.addAndMakeVisible(tab);
    tab->postCreate();
    Click(*Find<JEX_Button>("aButton"));
    ASSERT_EQ(Find<JEX_Reveal>("a")->getHeight(), 50);
    Click(*tab);
    EXPECT_TRUE(Shown("content"));
    EXPECT_EQ(Find<JEX_Reveal>("a")->getHeight(), 150);
    EXPECT_FALSE(Find<JEX_Button>("aButton")->getToggleState());
}

TEST_F(LayoutTest, APanelAtItsTargetSizeOnlyUpdatesItsButton)
{
    Read(Reveals());
    auto* a = Find<JEX_Reveal>("a");
    EXPECT_TRUE(a->reveal(true));
    EXPECT_FALSE(Find<JEX_Button>("aButton")->getToggleState());
    EXPECT_TRUE(mContext.mCalls.empty());
}

namespace
{
/** Text editors take the keyboard focus: the root view is put on the desktop (an X window). */
class EditTextInWindow : public LayoutTest
{
  protected:
    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        LayoutTest::SetUp();
        mRoot.setVisible(true);
        mRoot.addToDesktop(0);
    }
    void TearDown() override
    {
        LayoutTest::TearDown();
        if (mRoot.isOnDesktop())
            mRoot.removeFromDesktop();
    }
    JEX_EditText* Field()
    {
        Read("<root><view type=\"EditText\" id=\"f\"><bounds x=\"0\" y=\"0\" width=\"60\" height=\"16\"/>"
             "<inset top=\"1\" left=\"2\" bottom=\"3\" right=\"4\"/><parameter id=\"P\"/><text "
             "string=\"0.50\"/>"
             "</view></root>");
        return Find<JEX_EditText>("f");
    }
};
} // namespace

TEST_F(EditTextInWindow, AClickOpensTheEditorAndADragInBetweenDoesNot)
{
    JEX_EditText* field = Field();
    ASSERT_NE(field, nullptr);
    field->mouseDown(At(*field, {10, 5}, {10, 5}));
    field->mouseDrag(At(*field, {10, 1}, {10, 5}));
    field->mouseUp(At(*field, {10, 1}, {10, 5}));
    EXPECT_FALSE(field->isBeingEdited());
    EXPECT_EQ(mContext.mCalls.front(), "touchP P");
    EXPECT_NE(std::find(mContext.mCalls.begin(), mContext.mCalls.end(), "releaseP P"), mContext.mCalls.end());
    field->mouseDown(At(*field, {10, 5}, {10, 5}));
    field->mouseUp(At(*field, {10, 5}, {10, 5}));
    ASSERT_TRUE(field->isBeingEdited());
    EXPECT_EQ(field->getCurrentTextEditor()->getBounds(), juce::Rectangle<int>(2, 1, 54, 12));
}

TEST_F(EditTextInWindow, ArrowKeysInTheEditorStepTheParameter)
{
    JEX_EditText* field = Field();
    field->showEditor();
    ASSERT_NE(field->getCurrentTextEditor(), nullptr);
    EXPECT_TRUE(field->getCurrentTextEditor()->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_TRUE(field->getCurrentTextEditor()->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    field->getCurrentTextEditor()->keyPressed(juce::KeyPress('7'));
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"inc P", "dec P"}));
}

TEST_F(EditTextInWindow, ReturnCommitsTheTypedTextToTheContext)
{
    JEX_EditText* field = Field();
    field->showEditor();
    juce::TextEditor* editor = field->getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("0.3", juce::dontSendNotification);
    EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
    // The text editor reports Return through a message.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(field->isBeingEdited());
    EXPECT_EQ(mContext.mCalls.back(), "text 0.3");
}

TEST_F(EditTextInWindow, WheelEventsTouchOnceAndReleaseWhenThePointerLeaves)
{
    JEX_EditText* field = Field();
    mContext.mNormalized = 0.9;
    juce::MouseWheelDetails up{};
    up.deltaY = 0.5f;
    for (int i = 0; i < 3; ++i)
        field->mouseWheelMove(At(*field, {5, 5}, {5, 5}), up);
    field->mouseExit(At(*field, {100, 5}, {5, 5}));
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"touchP P", "set P 1.000000", "set P 1.000000",
                                                         "set P 1.000000", "releaseP P"}));
}

TEST_F(EditTextInWindow, APopupTabOpensItsViewWithItsFirstEditTextEditingAndClosesOnTheNextClick)
{
    Read("<root>" + Tab("t", "pop", "popup") +
         Panel("pop", "<view type=\"EditText\" id=\"field\"><bounds x=\"0\" y=\"0\" width=\"50\" "
                      "height=\"16\"/></view>") +
         "</root>");
    auto* tab = Find<JEX_Tab>("t");
    auto* field = Find<JEX_EditText>("field");
    ASSERT_TRUE(tab && field);
    EXPECT_FALSE(Shown("pop"));
    Click(*tab);
    EXPECT_TRUE(Shown("pop"));
    EXPECT_TRUE(field->isBeingEdited());
    Click(*tab);
    EXPECT_FALSE(Shown("pop"));
}

// JUCE reports natural scrolling as reversed deltas: the value follows the physical wheel either way.
TEST_F(EditTextInWindow, AReversedWheelMovesTheValueTheSameWay)
{
    JEX_EditText* field = Field();
    mContext.mNormalized = 0.5;
    juce::MouseWheelDetails normal{};
    normal.deltaY = 0.2f;
    juce::MouseWheelDetails reversed{};
    reversed.deltaY = -0.2f;
    reversed.isReversed = true;
    field->mouseWheelMove(At(*field, {5, 5}, {5, 5}), normal);
    field->mouseWheelMove(At(*field, {5, 5}, {5, 5}), reversed);
    ASSERT_EQ(mContext.mCalls.size(), 3u);
    EXPECT_EQ(mContext.mCalls[1], mContext.mCalls[2]);
    EXPECT_EQ(mContext.mCalls[1].rfind("set P 0.57", 0), 0u);
}

// The field wants the keyboard again (the control base turned that off), and its text editor draws no
// outline, focused or not: its edge shows the editor's own background.
TEST_F(EditTextInWindow, TheFieldTakesTheKeyboardAndItsEditorDrawsNoOutline)
{
    JEX_EditText* field = Field();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->getWantsKeyboardFocus());
    field->showEditor();
    juce::TextEditor* editor = field->getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->findColour(juce::TextEditor::outlineColourId).isTransparent());
    EXPECT_TRUE(editor->findColour(juce::TextEditor::focusedOutlineColourId).isTransparent());
    juce::Image image(juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g(image);
        editor->paintEntireComponent(g, true);
    }
    const int w = image.getWidth(), h = image.getHeight();
    const juce::Colour inside = image.getPixelAt(w - 4, h / 2);
    for (int y = 0; y < h; ++y)
    {
        EXPECT_EQ(image.getPixelAt(0, y), inside) << y;
        EXPECT_EQ(image.getPixelAt(w - 1, y), inside) << y;
    }
    EXPECT_EQ(image.getPixelAt(w - 4, 0), inside);
    EXPECT_EQ(image.getPixelAt(w - 4, h - 1), inside);
}
