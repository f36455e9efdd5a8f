// The layout reader: the walk of view and include elements, the view-type registry, channel-format
// pruning and postCreate, include cycles, included files that cannot be read, names that leave the resource
// folder, and the shared readers.
#include "EditorTestSupport.h"
#include "JEX_CEffectGUI.h"
#include "JEX_ContentView.h"
#include "JEX_Element_Cache.h"
#include "JEX_Utils.h"
#include "JEX_XML.h"
#include "JEX_XML_Base.h"
#include "QVRHost_HostObject.h"
#include "QVR_CHostServices.h"
#include "QVR_Results.h"

using namespace JEXTest;

namespace
{
/** A root component that reads the layout's root element as a control does. */
class RootControl final : public TestControl
{
};

/** The names of the components below c, depth first, as "parent/child" paths. */
void CollectNames(juce::Component* c, const std::string& prefix, std::vector<std::string>& out)
{
    for (auto* child : c->getChildren())
    {
        const std::string path = prefix + child->getName().toStdString();
        out.push_back(path);
        CollectNames(child, path + "/", out);
    }
}

std::vector<std::string> Names(juce::Component& c)
{
    std::vector<std::string> out;
    CollectNames(&c, "", out);
    return out;
}

juce::String View(const juce::String& id, const juce::String& inner = {},
                  const juce::String& type = "TestControl")
{
    return "<view type=\"" + type + "\" id=\"" + id + "\">" + inner + "</view>";
}

class LayoutReader : public EditorTest
{
  protected:
    void SetUp() override
    {
        RegisterTestTypes();
        ControlLog().clear();
    }
    void TearDown() override { JEX_Utils::deleteSubtree(&mRoot); }

    bool Read(const juce::String& file) { return JEX_XML::readFromXML(&mRoot, file, &mContext, true); }

    RootControl mRoot;
    RecordingContext mContext;
};
} // namespace

TEST_F(LayoutReader, ARootOfAnyTagIsReadButAnIncludedRootMustBeAView)
{
    mTree.Write("panel.xml", "<panel>" + View("a", View("a1")) + View("b") + "</panel>");
    mTree.Write("main.xml", "<layout>" + View("c") + "<include src=\"panel.xml\"/></layout>");
    ASSERT_TRUE(Read("panel.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"a", "a/a1", "b"}));
    mRoot.deleteAllChildren();

    ASSERT_TRUE(Read("main.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"c"}));
}

TEST_F(LayoutReader, IncludesReadInPlaceAndDotSlashIsRelativeToTheIncludingFile)
{
    mTree.Write("sub/a.xml", "<root>" + View("x") + "<include src=\"./b.xml\"/>" + View("z") + "</root>");
    mTree.Write("sub/b.xml", View("inSub"));
    mTree.Write("b.xml", View("atTop"));
    mTree.Write("a.xml", "<root><include src=\"./b.xml\"/></root>");
    ASSERT_TRUE(Read("sub/a.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"x", "inSub", "z"}));
    mRoot.deleteAllChildren();
    ASSERT_TRUE(Read("a.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"atTop"}));
}

TEST_F(LayoutReader, SkipsUnknownTypesWithTheirSubtreeAndMatchesWalkNamesExactly)
{
    mTree.Write("a.xml", "<root>" + View("unknown", View("nested"), "NoSuchType") + View("kept") +
                             "<View type=\"TestControl\" id=\"capital\"/>" +
                             "<Include src=\"b.xml\"/></root>");
    mTree.Write("b.xml", View("included"));
    ASSERT_TRUE(Read("a.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"kept"}));
}

TEST_F(LayoutReader, ReadsComponentAttributesWithoutCaseAndHandsTheVersionToInit)
{
    mTree.Write("a.xml", "<root><view type=\"TestControl\" id=\"v\" version=\"dev\">"
                         "<Bounds X=\"5\" y=\"6\" WIDTH=\"70\" height=\"8\"/>"
                         "<INTERCEPTS_MOUSE value=\"yes\"/></view></root>");
    ASSERT_TRUE(Read("a.xml"));
    auto* v = dynamic_cast<TestControl*>(mRoot.getChildComponent(0));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getBounds(), juce::Rectangle<int>(5, 6, 70, 8));
    EXPECT_EQ(v->mVersion, "dev");
    bool self = false, children = false;
    v->getInterceptsMouseClicks(self, children);
    EXPECT_TRUE(self);
    EXPECT_TRUE(v->isVisible());
}

TEST_F(LayoutReader, ATypeRegisteredTwiceCreatesThroughTheFirstRegistration)
{
    const int size = JEX_XML_ObjectList::size();
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<ShadowControl>); // its type name is TestControl's
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<TestControl>);
    JEX_XML_ObjectList::addObject(nullptr);
    EXPECT_EQ(JEX_XML_ObjectList::size(), size);

    mTree.Write("a.xml", "<root>" + View("v") + "</root>");
    ASSERT_TRUE(Read("a.xml"));
    ASSERT_EQ(mRoot.getNumChildComponents(), 1);
    EXPECT_EQ(dynamic_cast<ShadowControl*>(mRoot.getChildComponent(0)), nullptr);
    EXPECT_EQ(std::count(ControlLog().begin(), ControlLog().end(), "shadow"), 0);
    EXPECT_EQ(JEX_XML_ObjectList::findObject(mRoot.getChildComponent(0)),
              JEX_XML_ObjectList::findObjectByName("TestControl"));
}

TEST_F(LayoutReader, RunsPostCreateChildrenFirstAndTheRootLast)
{
    mTree.Write("a.xml", "<root>" + View("p", View("c1") + View("c2")) + View("q") + "</root>");
    mRoot.setName("root");
    ASSERT_TRUE(Read("a.xml"));
    const std::vector<std::string> posts = [&]
    {
        std::vector<std::string> out;
        for (const auto& line : ControlLog())
            if (line.rfind("post ", 0) == 0)
                out.push_back(line.substr(5));
        return out;
    }();
    EXPECT_EQ(posts, (std::vector<std::string>{"c1", "c2", "p", "q", "root"}));
}

TEST_F(LayoutReader, MissingOrUnparseableFilesReadNothing)
{
    mTree.Write("broken.xml", "<root><view type=");
    mTree.Write("empty.xml", "");
    // Malformed UTF-8 (a lead byte without its continuation at the very end) is not read at all.
    const char malformed[] = {'<', 'r', '>', '<', 'v', 'i', 'e', 'w', ' ', 't', 'y', 'p',
                              'e', '=', '"', 'T', '"', '/', '>', '<', '/', 'r', '>', '\xF0'};
    ASSERT_TRUE(mTree.Resources().getChildFile("utf.xml").replaceWithData(malformed, sizeof malformed));
    EXPECT_FALSE(Read("utf.xml"));
    EXPECT_FALSE(Read("missing.xml"));
    EXPECT_FALSE(Read("broken.xml"));
    EXPECT_FALSE(Read("empty.xml"));
    EXPECT_EQ(mRoot.getNumChildComponents(), 0);
}

// Names that would leave the resource folder are treated as missing files.
TEST_F(LayoutReader, NamesThatLeaveTheResourceFolderAreMissingFiles)
{
    mTree.Write("a.xml", "<root>" + View("inside") + "</root>");
    const juce::File outside = mTree.Resources().getParentDirectory().getChildFile("outside.xml");
    ASSERT_TRUE(outside.replaceWithText("<root>" + View("outside") + "</root>"));
    mTree.Write("inc.xml", "<root><include src=\"../outside.xml\"/><include src=\"" +
                               outside.getFullPathName() + "\"/><include src=\"sub/../../outside.xml\"/>" +
                               View("after") + "</root>");
    EXPECT_FALSE(Read("../outside.xml"));
    EXPECT_FALSE(Read(outside.getFullPathName()));
    ASSERT_TRUE(Read("inc.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"after"}));
    EXPECT_EQ(JEX_XML::readElementFromXML("../outside.xml"), nullptr);
}

// An external entity of a layout's DOCTYPE is never fetched.
TEST_F(LayoutReader, ADoctypeCannotPullInOtherFiles)
{
    mTree.Write("secret.txt", "<view type=\"TestControl\" id=\"secret\"/>");
    mTree.Write("a.xml",
                "<!DOCTYPE root [<!ENTITY e SYSTEM \"secret.txt\">]><root>&e;" + View("kept") + "</root>");
    Read("a.xml");
    for (const auto& name : Names(mRoot))
        EXPECT_NE(name, "secret");
}

struct CycleCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name, text
    std::vector<std::string> expected;
    friend void PrintTo(const CycleCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutIncludeCycles : public LayoutReader, public ::testing::WithParamInterface<CycleCase>
{
};

// A self-include or a cycle is skipped; a chain deeper than 16 files stops there; the rest is read.
TEST_P(LayoutIncludeCycles, ReadWithoutRecursingAndKeepTheRest)
{
    for (const auto& [name, text] : GetParam().files)
        mTree.Write(name, text);
    ASSERT_TRUE(Read("a.xml"));
    EXPECT_EQ(Names(mRoot), GetParam().expected);
}

namespace
{
/** A chain of n files: a.xml includes c1.xml, which includes c2.xml, ... each a view "vK". */
CycleCase Chain(int n, int readDepth)
{
    CycleCase c{"Chain20", {}, {}};
    c.files.emplace_back("a.xml",
                         "<root><include src=\"c1.xml\"/><view type=\"TestControl\" id=\"rest\"/></root>");
    for (int i = 1; i <= n; ++i)
        c.files.emplace_back("c" + std::to_string(i) + ".xml", "<view type=\"TestControl\" id=\"v" +
                                                                   std::to_string(i) + "\"><include src=\"c" +
                                                                   std::to_string(i + 1) + ".xml\"/></view>");
    std::string path;
    for (int i = 1; i <= readDepth; ++i)
    {
        path += (i > 1 ? "/" : "") + std::string("v") + std::to_string(i);
        c.expected.push_back(path);
    }
    c.expected.push_back("rest");
    return c;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(
    LayoutReader, LayoutIncludeCycles,
    ::testing::Values(
        CycleCase{
            "SelfInclude",
            {{"a.xml", "<root><include src=\"a.xml\"/><view type=\"TestControl\" id=\"rest\"/></root>"}},
            {"rest"}},
        CycleCase{"TwoFileCycle",
                  {{"a.xml", "<root><include src=\"b.xml\"/><view type=\"TestControl\" id=\"rest\"/></root>"},
                   {"b.xml", "<view type=\"TestControl\" id=\"b\"><include src=\"a.xml\"/>"
                             "<include src=\"b.xml\"/></view>"}},
                  {"b", "rest"}},
        // The root file and 15 included files make 16 files open at once.
        Chain(20, 15)),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
/** The framework's editor object on a content view that reads `file` from the test's resource tree. */
class LayoutEditor final : public JEX_CEffectGUI
{
  public:
    void Open(const juce::String& file)
    {
        auto* view = new JEX_ContentView(this);
        SetRootView(view);
        JEX_XML::readFromXML(view, file, view, true);
    }
};

struct DamagedIncludeCase
{
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name, text; main.xml is the root layout
    std::string trace;                                      // the error line, empty when none is expected
    std::vector<std::string> views;
    friend void PrintTo(const DamagedIncludeCase& c, std::ostream* out) { *out << c.name; }
};

/** The root layout: a view, an include of panel/face.xml, a view. */
const std::pair<std::string, std::string> cMain{
    "main.xml", "<layout><view type=\"TestControl\" id=\"before\"/><include src=\"panel/face.xml\"/>"
                "<view type=\"TestControl\" id=\"after\"/></layout>"};
} // namespace

class LayoutDamagedIncludes : public EditorTest, public ::testing::WithParamInterface<DamagedIncludeCase>
{
  protected:
    void SetUp() override
    {
        RegisterTestTypes();
        QVR_CHostServices::Set(mHost->Unknown());
    }
    void TearDown() override
    {
        QVR_CHostServices::Set(nullptr);
        mHost->Release();
    }
    QVRHost::HostObject* mHost = QVRHost::HostObject::Create();
};

// An included file that cannot be read is traced at error priority with both names and the reason, and the
// editor refuses to show itself, as for its root layout; the rest of the layout is read all the same. A
// well-formed include whose root is not a view gives nothing, silently.
TEST_P(LayoutDamagedIncludes, AreTracedWithBothNamesAndRefuseTheEditor)
{
    const DamagedIncludeCase& c = GetParam();
    for (const auto& [name, text] : c.files)
        mTree.Write(name, text);
    auto* editor = new LayoutEditor;
    editor->AddRef();
    editor->Open("main.xml");

    std::vector<std::string> errors;
    for (const QVRHost::TraceLine& line : mHost->Log().TraceLines())
        if (line.priority == 0x08000000)
            errors.push_back(line.text);
    EXPECT_EQ(errors, c.trace.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.trace});
    QVR_Point size{0.0f, 0.0f};
    EXPECT_EQ(editor->GetViewSize(&size), c.trace.empty() ? QVR_SUCCESS : QVR_ERROR_INVALID_PATH);
    EXPECT_EQ(Names(*editor->GetRootView()), c.views);
    editor->Release();
}

INSTANTIATE_TEST_SUITE_P(
    LayoutReader, LayoutDamagedIncludes,
    ::testing::Values(
        DamagedIncludeCase{
            "Truncated",
            {cMain, {"panel/face.xml", "<view type=\"TestControl\" id=\"face\"><bou"}},
            "editor layout \"panel/face.xml\" (included by \"main.xml\") cannot be read: the file "
            "is not well-formed XML",
            {"before", "after"}},
        DamagedIncludeCase{
            "Missing",
            {cMain},
            "editor layout \"panel/face.xml\" (included by \"main.xml\") cannot be read: no such "
            "file in the bundle's resources",
            {"before", "after"}},
        DamagedIncludeCase{
            "Empty",
            {cMain, {"panel/face.xml", ""}},
            "editor layout \"panel/face.xml\" (included by \"main.xml\") cannot be read: the file "
            "is empty (or unreadable)",
            {"before", "after"}},
        // The including file named is the innermost one, here an included file itself.
        DamagedIncludeCase{
            "MissingInAnInclude",
            {cMain,
             {"panel/face.xml", "<view type=\"TestControl\" id=\"face\">"
                                "<include src=\"./knobs.xml\"/></view>"}},
            "editor layout \"panel/knobs.xml\" (included by \"panel/face.xml\") cannot be read: "
            "no such file in the bundle's resources",
            {"before", "face", "after"}},
        DamagedIncludeCase{
            "MissingRoot",
            {},
            "editor layout \"main.xml\" cannot be read: no such file in the bundle's resources",
            {}},
        DamagedIncludeCase{
            "RootNotAView",
            {cMain, {"panel/face.xml", "<panel><view type=\"TestControl\" id=\"x\"/></panel>"}},
            "",
            {"before", "after"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Controls whose channel formats do not fit the host's are deleted before any postCreate runs, so a
// control that takes a sibling's pointer in postCreate never holds a deleted one.
TEST_F(LayoutReader, PrunesMisfitsBeforePostCreate)
{
    mContext.mInput = eStemFormat_Stereo;
    mContext.mOutput = eStemFormat_Stereo;
    mTree.Write(
        "a.xml",
        "<root>"
        "<view type=\"Grabber\" id=\"grabber\" grab=\"mono\"/>"
        "<view type=\"TestControl\" id=\"mono\"><stem_format input=\"Mono\"/>" +
            View("inMono") +
            "</view>"
            "<view type=\"Grabber\" id=\"grabber2\" grab=\"none\"/>"
            // A misfit that does not own its nested views: they go with it (ASan would see a leak).
            "<view type=\"StaticText\" id=\"monoText\"><stem_format input=\"Mono\"/>"
            "<view type=\"TestControl\" id=\"nestedInText\"/></view>"
            "<view type=\"TestControl\" id=\"none\"><parameter id=\"Gain\"/></view>"
            "<view type=\"TestControl\" id=\"stereo\"><stem_format input=\"Stereo\" output=\"Stereo\"/>"
            "<parameter id=\"Mix\"/></view>"
            "</root>");
    ASSERT_TRUE(Read("a.xml"));
    EXPECT_EQ(Names(mRoot), (std::vector<std::string>{"grabber", "grabber2", "none", "stereo"}));
    EXPECT_EQ(std::count(ControlLog().begin(), ControlLog().end(), "post mono"), 0);
    EXPECT_EQ(std::count(ControlLog().begin(), ControlLog().end(), "post inMono"), 0);
    EXPECT_EQ(static_cast<GrabberControl*>(JEX_Utils::findChild(&mRoot, "grabber"))->GrabbedName(), "none");
    EXPECT_EQ(static_cast<GrabberControl*>(JEX_Utils::findChild(&mRoot, "grabber2"))->GrabbedName(), "none");
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"bind none Gain", "bind stereo Mix"}));
}

struct BindingCase
{
    const char* name;
    JEX_EStemFormat hostInput;
    bool hostAnswers;
    bool bound;
    friend void PrintTo(const BindingCase& c, std::ostream* out) { *out << c.name; }
};

class LayoutBinding : public LayoutReader, public ::testing::WithParamInterface<BindingCase>
{
};

TEST_P(LayoutBinding, BindsAStereoControlOnlyWhereItsFormatFits)
{
    mContext.mInput = GetParam().hostInput;
    mContext.mHasFormats = GetParam().hostAnswers;
    mTree.Write("a.xml", "<root><view type=\"TestControl\" id=\"s\"><stem_format input=\"Stereo\"/>"
                         "<parameter id=\"Mix\"/></view></root>");
    ASSERT_TRUE(Read("a.xml"));
    EXPECT_EQ(mContext.mCalls.size(), GetParam().bound ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(LayoutReader, LayoutBinding,
                         ::testing::Values(BindingCase{"NoneHost", eStemFormat_None, true, true},
                                           BindingCase{"StereoHost", eStemFormat_Stereo, true, true},
                                           BindingCase{"MonoHost", eStemFormat_Mono, true, false},
                                           BindingCase{"HostCannotTell", eStemFormat_None, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutReader, TheElementCacheKeepsFilesUntilGuiShutdownAndRetriesMissingOnes)
{
    EXPECT_EQ(JEX_XML::readElementFromXML("t.xml"), nullptr);
    mTree.Write("t.xml", "<taper type=\"log\"/>");
    juce::XmlElement* first = JEX_XML::readElementFromXML("t.xml");
    ASSERT_NE(first, nullptr);
    mTree.Write("t.xml", "<taper type=\"linear\"/>");
    EXPECT_EQ(JEX_XML::readElementFromXML("t.xml"), first);
    EXPECT_EQ(first->getStringAttribute("type"), "log");

    juce::DeletedAtShutdown::deleteAll();
    juce::XmlElement* fresh = JEX_XML::readElementFromXML("t.xml");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getStringAttribute("type"), "linear");
}

TEST(LayoutUtils, FindChildSearchesDepthFirstBelowTheComponent)
{
    juce::Component root, a, a1, b, deep;
    root.setName("x");
    a.setName("a");
    a1.setName("x");
    b.setName("x");
    root.addChildComponent(a);
    a.addChildComponent(a1);
    root.addChildComponent(b);
    EXPECT_EQ(JEX_Utils::findChild(&root, "x"), &a1);
    EXPECT_EQ(JEX_Utils::findChild(&root, "a"), &a);
    EXPECT_EQ(JEX_Utils::findChild(&root, "missing"), nullptr);
    EXPECT_EQ(JEX_Utils::findChild(nullptr, "x"), nullptr);
}

TEST(LayoutUtils, GainAndDecibels)
{
    EXPECT_EQ(JEX_Utils::gainToDB(0.0), -144.0);
    EXPECT_EQ(JEX_Utils::gainToDB(1e-9), -144.0);
    EXPECT_EQ(JEX_Utils::gainToDB(1.0), 0.0);
    EXPECT_NEAR(JEX_Utils::gainToDB(10.0), 20.0, 1e-12);
    EXPECT_NEAR(JEX_Utils::dBToGain(-20.0), 0.1, 1e-12);
}

TEST(LayoutUtils, ToIntMapsNaNToZeroAndClampsToTheIntRange)
{
    EXPECT_EQ(JEX_Utils::toInt(std::nan("")), 0);
    EXPECT_EQ(JEX_Utils::toInt(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(JEX_Utils::toInt(-1e300), std::numeric_limits<int>::min());
    EXPECT_EQ(JEX_Utils::toInt(-2.7), -2);
    EXPECT_EQ(JEX_Utils::toInt(7.57), 7);
}

struct JustificationCase
{
    const char* xml;
    bool found;
    int flags;
};

class LayoutJustification : public ::testing::TestWithParam<JustificationCase>
{
};

TEST_P(LayoutJustification, CombinesTheFlagsOfBothAxes)
{
    const auto element = juce::parseXML(GetParam().xml);
    juce::Justification j(juce::Justification::centred);
    EXPECT_EQ(JEX_XML_Base::readJustificationAttributes(j, element.get()), GetParam().found);
    EXPECT_EQ(j.getFlags(), GetParam().flags);
}

INSTANTIATE_TEST_SUITE_P(
    LayoutReader, LayoutJustification,
    ::testing::Values(
        JustificationCase{"<v><justification horizontal=\"middle\" vertical=\"top\"/></v>", true, 8},
        JustificationCase{"<v><Justification Horizontal=\"left\" vertical=\"bottom\"/></v>", true, 17},
        JustificationCase{"<v><justification horizontal=\"center\" vertical=\"center\"/></v>", true, 36},
        JustificationCase{"<v/>", false, juce::Justification::centred}));

TEST(LayoutFont, ChangesTheFontOnlyWithAFontElement)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    juce::Font font("DejaVu Sans", 10.0f, juce::Font::plain);
    const auto none = juce::parseXML("<v/>");
    JEX_XML_Base::readFontAttributes(font, none.get());
    EXPECT_EQ(font.getHeight(), 10.0f);
    const auto element =
        juce::parseXML("<v><FONT typeface=\"Serif\" height=\"14\" bold=\"true\" hscale=\"0.5\"/></v>");
    JEX_XML_Base::readFontAttributes(font, element.get());
    EXPECT_EQ(font.getTypefaceName(), "Serif");
    EXPECT_EQ(font.getHeight(), 14.0f);
    EXPECT_TRUE(font.isBold());
    EXPECT_FALSE(font.isItalic());
    EXPECT_EQ(font.getHorizontalScale(), 0.5f);
}
