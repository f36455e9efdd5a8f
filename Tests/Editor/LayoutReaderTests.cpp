// The layout reader: the walk of view and include elements, the view-type registry, channel-format
// pruning and postCreate, include cycles, included files that cannot be read, names that leave the resource
// folder, and the shared readers.
#include "EditorTestSupport.h"
#include "JEX_CEffectGUI.h"
#include "JEX_ContentView.h"
#include "JEX_Element_Cache.h"
#include "JEX_Image_Loader.h"
#include "JEX_Utils.h"
#include "JEX_XML.h"
#include "JEX_XML_Base.h"
#include "QVRHost_EditorHostObject.h"
#include "QVRHost_HostObject.h"
#include "QVRHost_InstanceHost.h"
#include "QVR_CHostServices.h"
#include "QVR_Results.h"
#include "SkinEditor.h"

#include <filesystem>
#include <functional>
#include <pthread.h>
#include <sys/stat.h>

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

// Names that would leave the resource folder read nothing (the damaged-resource table has their reasons).
TEST_F(LayoutReader, NamesThatLeaveTheResourceFolderReadNothing)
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

// A layout with a DOCTYPE is refused before any entity is declared, so the external entity it names is never
// fetched: nothing of that file, and nothing of the layout, is read (the damaged-resource table has the
// trace).
TEST_F(LayoutReader, ADoctypeCannotPullInOtherFiles)
{
    mTree.Write("secret.xml", "<view type=\"TestControl\" id=\"secret\"/>");
    const juce::String text =
        "<!DOCTYPE root [<!ENTITY e SYSTEM \"secret.xml\">]><root>&e;" + View("kept") + "</root>";
    mTree.Write("a.xml", text);
    EXPECT_FALSE(Read("a.xml"));
    EXPECT_EQ(Names(mRoot), std::vector<std::string>{});
    juce::String reason;
    EXPECT_EQ(JEX_XML::parse(text, reason), nullptr);
    EXPECT_EQ(reason, "the file has a DOCTYPE, which a layout file may not (line 1, column 16)");
}

namespace
{
/** Runs `work` on a thread of a 256 KiB stack (a host's editor thread may have no more) and waits for it. */
void OnASmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 256 * 1024), 0);
    pthread_t thread;
    auto run = [](void* data) -> void*
    {
        (*static_cast<const std::function<void()>*>(data))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

std::string NestedText(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}
} // namespace

// The parser keeps its own stack of open elements: a file nested to the limit reads, and one nested 100000
// deep is refused, on a small stack.
TEST_F(LayoutReader, NestingCostsNoStack)
{
    const juce::String deep = NestedText(100000);
    const juce::String limit = NestedText(64);
    std::unique_ptr<juce::XmlElement> limitTree, deepTree;
    juce::String deepReason;
    OnASmallStack(
        [&]
        {
            juce::String reason;
            limitTree = JEX_XML::parse(limit, reason);
            deepTree = JEX_XML::parse(deep, deepReason);
        });
    ASSERT_NE(limitTree, nullptr);
    int depth = 0;
    for (const juce::XmlElement* e = limitTree.get(); e != nullptr; e = e->getFirstChildElement())
        ++depth;
    EXPECT_EQ(depth, 64);
    EXPECT_EQ(deepTree, nullptr);
    EXPECT_EQ(deepReason, "the file nests its elements more than 64 deep (line 1, column 193)");
}

// A start tag is refused once it runs past 1114112 bytes, before expat collects its attributes: tags of 4 MiB
// and of 15 MiB cost the parser the same bytes, less than twice the longest tag allowed.
TEST_F(LayoutReader, ALongTagCostsNoMoreThanTheLongestAllowed)
{
    std::vector<juce::int64> scanned;
    for (const size_t bytes : {size_t{4} << 20, size_t{15} << 20})
    {
        std::string text = "<a";
        for (int n = 0; text.size() < bytes; ++n)
            text += " a" + std::to_string(n) + "=\"\"";
        text += "/>";
        juce::String reason;
        EXPECT_EQ(JEX_XML::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), reason),
                  nullptr);
        EXPECT_EQ(reason, "a tag is longer than 1114112 bytes (line 1, column 1)");
        scanned.push_back(JEX_XML::bytesScannedByLastParse());
    }
    EXPECT_EQ(scanned[0], scanned[1]);
    EXPECT_LT(scanned[1], 2 * 1114113);
}

// The text is handed to the parser in pieces of 64 KiB. A comment, a processing instruction or an end tag
// that a piece ends inside is handed over again from its start, once, to its end: a text of 1 MiB such a
// token spans costs the parser its bytes and one piece more, not a pass from the token's start at every
// piece.
TEST_F(LayoutReader, ALongCommentInstructionOrEndTagIsReadOnce)
{
    const std::string long1MiB(1024 * 1024, 'x');
    for (const std::string& text : {"<a><!--" + long1MiB + "--></a>", "<a><?pi " + long1MiB + "?></a>",
                                    "<a></a" + std::string(1024 * 1024, ' ') + ">"})
    {
        juce::String reason;
        EXPECT_NE(JEX_XML::parse(juce::String::fromUTF8(text.data(), static_cast<int>(text.size())), reason),
                  nullptr)
            << reason;
        const auto bytes = static_cast<juce::int64>(text.size());
        EXPECT_GE(JEX_XML::bytesScannedByLastParse(), bytes) << text.substr(0, 8);
        EXPECT_LE(JEX_XML::bytesScannedByLastParse(), bytes + 64 * 1024) << text.substr(0, 8);
    }
}

// Every layout and taper file the bundles ship reads into the tree JUCE's own XML reader makes of it.
TEST_F(LayoutReader, ReadsEveryShippedFileAsJuceDoes)
{
    const juce::File ferrow = juce::File(QVR_SOURCE_DIR).getChildFile("PlugIns/NonCore/Ferrow");
    int files = 0;
    for (const auto& entry : juce::RangedDirectoryIterator(ferrow, true, "*.xml"))
    {
        const juce::File file = entry.getFile();
        if (!file.getFullPathName().contains("/Resources/"))
            continue;
        ++files;
        const juce::String text = file.loadFileAsString();
        juce::String reason;
        const std::unique_ptr<juce::XmlElement> ours = JEX_XML::parse(text, reason);
        const std::unique_ptr<juce::XmlElement> juces = juce::XmlDocument(text).getDocumentElement();
        ASSERT_NE(juces, nullptr) << file.getFullPathName();
        ASSERT_NE(ours, nullptr) << file.getFullPathName() << ": " << reason;
        EXPECT_TRUE(ours->isEquivalentTo(juces.get(), false)) << file.getFullPathName();
        EXPECT_EQ(ours->toString(), juces->toString()) << file.getFullPathName();
    }
    // The fifteen bundles' layouts, their shared includes and the level taper.
    EXPECT_GE(files, 41);
}

// Text between elements becomes what JUCE makes of it: a text element for a run holding more than white
// space (across comments, with its white space), one for every CDATA section, none for white space alone.
// Character references in attribute values give their characters, as in JUCE's; a literal tab, line feed or
// carriage return in one is a space, as XML requires (JUCE's reader kept them).
TEST_F(LayoutReader, MakesTextElementsAsJuceDoes)
{
    for (const char* text : {"<a> <b/>\n\t<c/> </a>", "<a> x <!-- c --> y &amp; <b/>z</a>",
                             "<a><![CDATA[ <x> ]]><![CDATA[]]> t <b x='1' y=\"2\"/></a>",
                             "<?xml version=\"1.0\"?>\r\n<a>\r\n <b>line\r\nnext</b>\r\n</a>",
                             "<a t=\"one&#10;two&#13;&#10;three&#9;four\"/>"})
    {
        juce::String reason;
        const std::unique_ptr<juce::XmlElement> ours = JEX_XML::parse(text, reason);
        const std::unique_ptr<juce::XmlElement> juces = juce::parseXML(text);
        ASSERT_NE(ours, nullptr) << text << ": " << reason;
        ASSERT_NE(juces, nullptr) << text;
        EXPECT_TRUE(ours->isEquivalentTo(juces.get(), false)) << text;
    }
    // A text of some 400 KB, handed to the parser in pieces: tags, text, references, CDATA sections and
    // comments of many lengths lie across the ends of the pieces.
    std::string pieces = "<a>";
    for (int i = 0; i < 1300; ++i)
        pieces += "<b c='" + std::string(static_cast<size_t>(i % 500), 'v') + "'>" +
                  std::string(static_cast<size_t>(i % 89), 't') + " &amp; <![CDATA[" +
                  std::string(static_cast<size_t>(i % 13), '<') + "]]><!--" +
                  std::string(static_cast<size_t>(i % 71), 'c') + "--></b>\r\n";
    pieces += "</a>";
    const juce::String text(pieces);
    juce::String reason;
    const std::unique_ptr<juce::XmlElement> ours = JEX_XML::parse(text, reason);
    const std::unique_ptr<juce::XmlElement> juces = juce::parseXML(text);
    ASSERT_NE(ours, nullptr) << reason;
    ASSERT_NE(juces, nullptr);
    EXPECT_EQ(ours->getNumChildElements(), 1300);
    EXPECT_TRUE(ours->isEquivalentTo(juces.get(), false));
    const std::unique_ptr<juce::XmlElement> spaced =
        JEX_XML::parse("<a t=\"one\ntwo\r\nthree\tfour\rfive\" u='  x\n\n '/>");
    ASSERT_NE(spaced, nullptr);
    EXPECT_EQ(spaced->getStringAttribute("t"), "one two three four five");
    EXPECT_EQ(spaced->getStringAttribute("u"), "  x   ");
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
/** n files c1.xml ... cn.xml, each a view "vK" around an include of the next, into `files`; the paths of the
    views read down to `readDepth` into `views`. */
void AddChain(int n, int readDepth, std::vector<std::pair<std::string, std::string>>& files,
              std::vector<std::string>& views)
{
    for (int i = 1; i <= n; ++i)
        files.emplace_back("c" + std::to_string(i) + ".xml", "<view type=\"TestControl\" id=\"v" +
                                                                 std::to_string(i) + "\"><include src=\"c" +
                                                                 std::to_string(i + 1) + ".xml\"/></view>");
    std::string path;
    for (int i = 1; i <= readDepth; ++i)
        views.push_back(path += (i > 1 ? "/v" : "v") + std::to_string(i));
}

/** a.xml includes a chain of n files, then a view "rest". */
CycleCase Chain(int n, int readDepth)
{
    CycleCase c{"Chain20", {}, {}};
    c.files.emplace_back("a.xml",
                         "<root><include src=\"c1.xml\"/><view type=\"TestControl\" id=\"rest\"/></root>");
    AddChain(n, readDepth, c.files, c.expected);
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

/** An editor on the test bundle's parameter object (it has "Gain", say), open on a layout file; both are
    closed and released with it. */
struct EditorOnTestParameters
{
    explicit EditorOnTestParameters(const juce::String& file)
    {
        parameters->AddRef();
        EXPECT_EQ(parameters->Initialize(&instanceHost), QVR_SUCCESS);
        editor->AddRef();
        EXPECT_EQ(editor->Initialize(&editorHost), QVR_SUCCESS);
        editor->Open(file);
    }
    ~EditorOnTestParameters()
    {
        editor->Uninitialize();
        editor->Release();
        parameters->Uninitialize();
        parameters->Release();
    }
    EditorOnTestParameters(const EditorOnTestParameters&) = delete;
    EditorOnTestParameters& operator=(const EditorOnTestParameters&) = delete;

    QVRHost::InstanceHost instanceHost;
    SkinEditor::CSkinParameters* parameters = new SkinEditor::CSkinParameters;
    QVRHost::EditorHostObject editorHost{static_cast<QVR_IYCBEffectParameters_V4*>(parameters),
                                         &instanceHost};
    LayoutEditor* editor = new LayoutEditor;
};

/** How a case damages one file of the layout below. */
enum class Damage
{
    rewritten, ///< the file holds the case's text (a well-formed file that reads in its own way)
    missing,
    empty,
    truncated,  ///< the first half of its text
    notText,    ///< bytes that are not UTF-8
    nulInside,  ///< its whole text, then a NUL and bytes that are no XML
    onlyABom,   ///< a UTF-8 byte-order mark and nothing else
    linkOut,    ///< a link to a file of the same text outside the resource folder
    linkInside, ///< a link to a file of the same text elsewhere inside the resource folder (not a damage)
    utf16,      ///< its whole text as UTF-16 with a byte-order mark
    folder,     ///< a folder of that name
    pipe,       ///< a named pipe (nothing ever writes to it: opening it to read would block)
    sparse      ///< a sparse file of 17 MiB that holds no data
};

/** Stands in a row's file text for a comment body of 12 MiB, made only when the file is written: the rows
    are made for every test of this program, each run in a process of its own. */
const std::string cBulk = "@12 MiB@";
/** Stands, likewise, for 2000 taper points whose inputs and outputs are numbers of 4096 characters
   ("7.000..."), about 16 MiB. */
const std::string cLongPoints = "@2000 long points@";

std::string LongPoints()
{
    std::string points;
    for (int i = 0; i < 2000; ++i)
    {
        std::string number = std::to_string(i) + ".";
        number.resize(4096, '0');
        points += "<taper input=\"" + number + "\" output=\"" + number + "\"/>";
    }
    return points;
}

std::string WithBulk(const std::string& text)
{
    for (const auto& [marker, bulk] : {std::pair<const std::string&, std::string (*)()>{
                                           cBulk, [] { return std::string(12 * 1024 * 1024, 'x'); }},
                                       {cLongPoints, &LongPoints}})
        if (const size_t at = text.find(marker); at != std::string::npos)
            return text.substr(0, at) + bulk() + text.substr(at + marker.size());
    return text;
}

struct DamagedResourceCase
{
    const char* name;
    std::string file; ///< below Resources
    Damage damage;
    std::string trace; ///< the one error line expected; empty: none, and the editor shows itself
    std::vector<std::string> views;
    std::vector<std::pair<std::string, std::string>> rewrites = {}; ///< name, text: files written as well
    std::vector<std::pair<std::string, std::string>> links = {};    ///< name, target: links made as well
    std::pair<int, int> shownSize = {0, 0}; ///< when not 0: the size the editor answers
    std::vector<std::pair<std::string, std::string>> hardLinks = {}; ///< name, target: hard links made
    std::vector<std::string> laterTraces = {};                       ///< error lines expected after `trace`
    std::vector<std::string> warnings = {}; ///< the layout's warning lines expected, in order
    friend void PrintTo(const DamagedResourceCase& c, std::ostream* out) { *out << c.name; }
};

/** The root layout: its size, a view, an include of panel/face.xml, a level meter reading level.xml, a view.
 */
const std::string cMainText = "<layout><bounds width=\"300\" height=\"200\"/>"
                              "<view type=\"TestControl\" id=\"before\"/><include src=\"panel/face.xml\"/>"
                              "<view type=\"Meter\" id=\"level\"><meter id=\"mtLI\" type=\"full_on\"/>"
                              "<taper_delegate id=\"meter\" src=\"level.xml\"/></view>"
                              "<view type=\"TestControl\" id=\"after\"/></layout>";
const std::map<std::string, std::string> cLayout{
    {"main.xml", cMainText},
    {"panel/face.xml", "<view type=\"TestControl\" id=\"face\"/>"},
    {"level.xml", "<taper><taper input=\"-60\" output=\"0\"/><taper input=\"0\" output=\"25\"/></taper>"}};

const std::vector<std::string> cWhole{"before", "face", "level", "after"};
const std::vector<std::string> cWithoutFace{"before", "level", "after"};

/** The root layout with `views` in place of its include of panel/face.xml. */
std::string MainWith(const std::string& views)
{
    std::string text = cMainText;
    const std::string include = "<include src=\"panel/face.xml\"/>";
    return text.replace(text.find(include), include.size(), views);
}

/** The root layout with its meter's taper element in place of the one that names level.xml. */
std::string MainWithTaper(const std::string& taper)
{
    std::string text = cMainText;
    const std::string element = "<taper_delegate id=\"meter\" src=\"level.xml\"/>";
    return text.replace(text.find(element), element.size(), taper);
}

/** The root layout with bounds of the given size (the first bounds count) and `extra` elements. */
std::string MainSized(int width, int height, const std::string& extra = "")
{
    return "<layout><bounds width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\"/>" + extra + cMainText.substr(std::string("<layout>").size());
}

/** panel/face.xml including itself by `name`. */
std::pair<std::string, std::string> FaceIncluding(const std::string& name)
{
    return {"panel/face.xml",
            "<view type=\"TestControl\" id=\"face\"><include src=\"" + name + "\"/></view>"};
}

/** panel/face.xml: the face view holding `inner`. */
std::pair<std::string, std::string> FaceHolding(const std::string& inner)
{
    return {"panel/face.xml", "<view type=\"TestControl\" id=\"face\">" + inner + "</view>"};
}

/** Ten files D1.xml ... D10.xml in place of panel/face.xml, each a view including the next twice, the last
    including the face twice: 2047 file readings, of which a budget of 256 reads the first 256 (main.xml is
    the first), depth first. */
DamagedResourceCase FanOut()
{
    DamagedResourceCase c{"FanOutPastTheFileBudget",
                          "main.xml",
                          Damage::rewritten,
                          "editor layout \"main.xml\" cannot be read: it reads more than 256 layout files",
                          {"before"}};
    c.rewrites.emplace_back("main.xml", MainWith("<include src=\"D1.xml\"/>"));
    for (int i = 1; i <= 10; ++i)
    {
        const std::string next = i < 10 ? "D" + std::to_string(i + 1) + ".xml" : "panel/face.xml";
        const std::string include = "<include src=\"" + next + "\"/>";
        c.rewrites.emplace_back("D" + std::to_string(i) + ".xml", "<view type=\"TestControl\" id=\"d" +
                                                                      std::to_string(i) + "\">" + include +
                                                                      include + "</view>");
    }
    int files = 1;
    const std::function<void(int, const std::string&)> read = [&](int level, const std::string& parent)
    {
        if (++files > 256)
            return;
        const std::string path = parent + (level <= 10 ? "d" + std::to_string(level) : std::string("face"));
        c.views.push_back(path);
        if (level <= 10)
            for (int twice = 0; twice < 2; ++twice)
                read(level + 1, path + "/");
    };
    read(1, "");
    return c;
}

/** A face of 2100 views: a budget of 2048 views makes the first 2048 ("before" is the first). */
DamagedResourceCase ManyViews()
{
    DamagedResourceCase c{"ViewsPastTheBudget",
                          "panel/face.xml",
                          Damage::rewritten,
                          "editor layout \"main.xml\" cannot be read: it makes more than 2048 views",
                          {"before", "face"}};
    std::string views;
    for (int i = 0; i < 2100; ++i)
        views += "<view type=\"TestControl\" id=\"v\"/>";
    c.rewrites.emplace_back("panel/face.xml", "<view type=\"TestControl\" id=\"face\">" + views + "</view>");
    c.views.insert(c.views.end(), 2046, "face/v");
    return c;
}

/** main.xml with 40 views of a type no registry knows: the first 32 are warned of, then one line says the
   rest are not. */
DamagedResourceCase ManyWarnings()
{
    DamagedResourceCase c{"ManyWarnings", "main.xml", Damage::rewritten, "", {"before", "level", "after"}};
    std::string views;
    for (int i = 0; i < 40; ++i)
    {
        const std::string id = "k" + std::to_string(i);
        views += "<view type=\"knob\" id=\"" + id + "\"/>";
        if (i < 32)
            c.warnings.push_back("editor layout \"main.xml\": view \"" + id +
                                 "\" has the type \"knob\", which no registry knows; it is skipped");
    }
    c.warnings.push_back("editor layout \"main.xml\": more than 32 warnings; the rest are not traced");
    c.rewrites.emplace_back("main.xml", MainWith(views));
    return c;
}

/** 40 meters naming taper files that are all missing: the first 32 faults are traced, then one line says the
    rest are not; the editor is refused. */
DamagedResourceCase ManyFaults()
{
    std::string meters;
    DamagedResourceCase c{"ManyFaults", "main.xml", Damage::rewritten, "", {"before"}};
    for (int i = 0; i < 40; ++i)
    {
        const std::string file = "none" + std::to_string(i) + ".xml";
        meters += "<view type=\"Meter\" id=\"m\"><meter id=\"mtLI\"/><taper_delegate id=\"meter\" src=\"" +
                  file + "\"/></view>";
        const std::string line = "editor taper file \"" + file +
                                 "\" (named by \"main.xml\") cannot be read: no such file in the bundle's "
                                 "resources (searched \"<resources>\")";
        if (i == 0)
            c.trace = line;
        else if (i < 32)
            c.laterTraces.push_back(line);
    }
    c.laterTraces.push_back("editor layout: more than 32 faults; the rest are not traced");
    c.rewrites.emplace_back("main.xml", MainWith(meters));
    c.views.insert(c.views.end(), 40, "m");
    c.views.push_back("level");
    c.views.push_back("after");
    return c;
}

/** panel/face.xml nesting `depth` views (the face and "n" in "n"...), each with a comment holding views and
   an attribute holding the end of an element, which do not count. */
DamagedResourceCase Nested(const char* name, int depth, const std::string& trace)
{
    DamagedResourceCase c{name, "panel/face.xml", Damage::rewritten, trace, {"before"}};
    std::string text;
    std::string path;
    for (int i = 0; i < depth; ++i)
    {
        const std::string id = i == 0 ? "face" : "n";
        text += "<view type=\"TestControl\" id=\"" + id + "\" note=\"/>\"><!-- <view><view> -->";
        path += (i == 0 ? "" : "/") + id;
        if (trace.empty())
            c.views.push_back(path);
    }
    for (int i = 0; i < depth; ++i)
        text += "</view>";
    c.rewrites.emplace_back("panel/face.xml", text);
    c.views.insert(c.views.end(), {"level", "after"});
    return c;
}

/** panel/face.xml with elements nested 300000 deep between `before` and `after`, forms that once hid such
    nesting from a scan of the markup in front of a recursive parser. */
DamagedResourceCase DeepBehind(const char* name, const std::string& before, const std::string& after,
                               const char* reason)
{
    std::string deep;
    for (int i = 0; i < 300000; ++i)
        deep += "<a>";
    DamagedResourceCase c{name, "panel/face.xml", Damage::rewritten,
                          "editor layout \"panel/face.xml\" (included by \"main.xml\") cannot be read: " +
                              std::string(reason),
                          cWithoutFace};
    c.rewrites.emplace_back("panel/face.xml", before + deep + after);
    return c;
}

/** A face of 3999 elements, one of them a view, included five times: the fifth passes a budget of 16384
    elements. */
DamagedResourceCase ManyElements()
{
    DamagedResourceCase c{
        "ElementsPastTheBudget",
        "panel/face.xml",
        Damage::rewritten,
        "editor layout \"main.xml\" cannot be read: it reads more than 16384 elements of layout",
        {"before", "face", "face", "face", "face"}};
    const std::string include = "<include src=\"panel/face.xml\"/>";
    c.rewrites.emplace_back("main.xml", MainWith(include + include + include + include + include));
    std::string tags;
    for (int i = 0; i < 3998; ++i)
        tags += "<x/>";
    c.rewrites.emplace_back("panel/face.xml", "<view type=\"TestControl\" id=\"face\">" + tags + "</view>");
    return c;
}

/** `elements` lines, each an element of `each` attributes. */
std::string AttributeLines(int elements, int each)
{
    std::string lines;
    for (int e = 0; e < elements; ++e)
    {
        lines += "\n<x";
        for (int i = 0; i < each; ++i)
            lines += " a" + std::to_string(i) + "=\"\"";
        lines += "/>";
    }
    return lines;
}

/** A face of `elements` lines, each an element of `each` attributes, inside the face view (two more). */
std::pair<std::string, std::string> FaceOfAttributes(int elements, int each)
{
    return FaceHolding(AttributeLines(elements, each));
}

/** `face` as panel/face.xml, included three times by main.xml: the third reading passes a budget. */
DamagedResourceCase FaceReadThrice(const char* name, const std::string& trace,
                                   std::pair<std::string, std::string> face)
{
    DamagedResourceCase c{name, "panel/face.xml", Damage::rewritten, trace, {"before", "face", "face"}};
    const std::string include = "<include src=\"panel/face.xml\"/>";
    c.rewrites.emplace_back("main.xml", MainWith(include + include + include));
    c.rewrites.push_back(std::move(face));
    return c;
}

/** A face of 12002 attributes: the third reading passes a budget of 32768 attributes. */
DamagedResourceCase ManyAttributes()
{
    return FaceReadThrice(
        "AttributesPastTheBudget",
        "editor layout \"main.xml\" cannot be read: it reads more than 32768 attributes of layout",
        FaceOfAttributes(60, 200));
}

/** A face of 12 MiB (mostly a comment): the third reading passes a budget of 32 MiB of text. */
DamagedResourceCase ManyBytes()
{
    return FaceReadThrice(
        "TextPastTheBudget",
        "editor layout \"main.xml\" cannot be read: it reads more than 32 MiB of layout text",
        {"panel/face.xml", "<view type=\"TestControl\" id=\"face\"><!--" + cBulk + "--></view>"});
}

/** main.xml including panel/face.xml twice, the face a comment sized so that the text read (main.xml, the
   face twice and level.xml) comes to 32 MiB and `over` bytes. */
DamagedResourceCase TextOfTheBudget(const char* name, size_t over, const std::string& trace,
                                    std::vector<std::string> views)
{
    DamagedResourceCase c{name, "panel/face.xml", Damage::rewritten, trace, std::move(views)};
    const std::string include = "<include src=\"panel/face.xml\"/>";
    const std::string main = MainWith(include + include);
    const std::string head = "<view type=\"TestControl\" id=\"face\"><!--";
    const std::string tail = "--></view>";
    const size_t text = size_t{32} * 1024 * 1024 + over - main.size() - cLayout.at("level.xml").size();
    c.rewrites.emplace_back("main.xml", main);
    c.rewrites.emplace_back("panel/face.xml",
                            head + std::string(text / 2 - head.size() - tail.size(), 'x') + tail);
    // An odd total puts its last byte in level.xml's place: a space after its root element.
    if (text % 2 != 0)
        c.rewrites.emplace_back("level.xml", cLayout.at("level.xml") + " ");
    return c;
}

/** main.xml including panel/face.xml `includes` times, with one element (`<x/>`) or attribute more when
   `over`: main.xml (7 elements, 12 attributes and one of each include), the faces and level.xml (3 elements,
   4 attributes) read 16384 elements or 32768 attributes in all, or one more. */
DamagedResourceCase CountsOfTheBudget(const char* name, int includes, const std::string& face, bool attribute,
                                      bool over)
{
    std::string views;
    for (int i = 0; i < includes; ++i)
        views += "<include src=\"panel/face.xml\"/>";
    std::string main = MainWith(views + (over && !attribute ? "<x/>" : ""));
    if (over && attribute)
        main.replace(0, 8, "<layout x=\"\">");
    DamagedResourceCase c{
        name,
        "panel/face.xml",
        Damage::rewritten,
        !over       ? ""
        : attribute ? "editor layout \"main.xml\" cannot be read: it reads more than 32768 attributes "
                      "of layout"
                    : "editor layout \"main.xml\" cannot be read: it reads more than 16384 elements of "
                      "layout",
        {"before"}};
    c.views.insert(c.views.end(), includes, "face");
    c.views.push_back("level");
    if (!over)
        c.views.push_back("after");
    c.rewrites.emplace_back("main.xml", main);
    c.rewrites.push_back(FaceHolding(face));
    return c;
}

/** A face of 2728 elements: six of them and main.xml and level.xml make 16384. */
DamagedResourceCase ElementsOfTheBudget(const char* name, bool over)
{
    std::string inner;
    for (int i = 1; i < 2728; ++i)
        inner += "<x/>";
    return CountsOfTheBudget(name, 6, inner, false, over);
}

/** A face of 16375 attributes (the face view's 2, 63 elements of 256 and one of 245): two of them and
   main.xml and level.xml make 32768. */
DamagedResourceCase AttributesOfTheBudget(const char* name, bool over)
{
    return CountsOfTheBudget(name, 2, AttributeLines(63, 256) + AttributeLines(1, 245), true, over);
}

/** main.xml includes a chain of `n` files in place of panel/face.xml, the last including nothing. The root
    file and 15 included files make 16 files open at once: an include past them is skipped with a warning. */
DamagedResourceCase DepthChain(const char* name, int n)
{
    DamagedResourceCase c{name, "main.xml", Damage::rewritten, "", {"before"}};
    c.rewrites.emplace_back("main.xml", MainWith("<include src=\"c1.xml\"/>"));
    AddChain(n, std::min(n, 15), c.rewrites, c.views);
    c.rewrites.back().second = "<view type=\"TestControl\" id=\"v" + std::to_string(n) + "\"/>";
    if (n > 15)
        c.warnings.push_back("editor layout \"c15.xml\": include \"c16.xml\" would nest files more than 16 "
                             "deep; it is skipped");
    c.views.insert(c.views.end(), {"level", "after"});
    return c;
}

/** A face of `elements` elements: the face view and empty elements in it. */
DamagedResourceCase FaceOfElements(const char* name, int elements, const std::string& trace)
{
    std::string inner;
    for (int i = 1; i < elements; ++i)
        inner += "<x/>";
    return {name,
            "panel/face.xml",
            Damage::rewritten,
            trace,
            trace.empty() ? cWhole : cWithoutFace,
            {FaceHolding(inner)}};
}

/** The face with an attribute value of `count` copies of `character`. */
DamagedResourceCase FaceWithText(const char* name, int count, const std::string& character,
                                 const std::string& trace)
{
    std::string value;
    for (int i = 0; i < count; ++i)
        value += character;
    return {name,
            "panel/face.xml",
            Damage::rewritten,
            trace,
            trace.empty() ? cWhole : cWithoutFace,
            {{"panel/face.xml",
              "<view type=\"TestControl\" id=\"face\">\n<tooltip string=\"" + value + "\"/></view>"}}};
}

/** The face holding, on its second line, a start tag of exactly `bytes` bytes: 256 attributes of 4096
    characters, then spaces. */
DamagedResourceCase FaceWithATag(const char* name, size_t bytes, const std::string& trace)
{
    std::string tag = "<x";
    for (int i = 0; i < 256; ++i)
        tag += " a" + std::to_string(i) + "=\"" + std::string(4096, 'v') + "\"";
    tag += std::string(bytes - tag.size() - 2, ' ') + "/>";
    return {name,
            "panel/face.xml",
            Damage::rewritten,
            trace,
            trace.empty() ? cWhole : cWithoutFace,
            {FaceHolding("\n" + tag)}};
}

/** panel/face.xml: the face and views "n" nested `depth` deep in all, through a chain of includes as deep
    as they go (main.xml, the face's file and 14 more make 16 files open); each file holds `each` views, the
    face's file the rest. */
std::vector<std::pair<std::string, std::string>> DeepViewFiles(int depth, const std::string& type,
                                                               const std::string& bounds = "", int each = 4)
{
    std::vector<std::pair<std::string, std::string>> files;
    int left = depth;
    for (int file = 14; file >= 0; --file)
    {
        const int here = file == 0 ? left : each;
        left -= here;
        const std::string name = file == 0 ? "panel/face.xml" : "d" + std::to_string(file) + ".xml";
        std::string text;
        for (int i = 0; i < here; ++i)
            text +=
                "<view type=\"" + type + "\" id=\"" + (file == 0 && i == 0 ? "face" : "n") + "\">" + bounds;
        if (file < 14)
            text += "<include src=\"d" + std::to_string(file + 1) + ".xml\"/>";
        for (int i = 0; i < here; ++i)
            text += "</view>";
        files.emplace_back(name, text);
    }
    return files;
}

/** The face nesting views `depth` deep through includes (see DeepViewFiles). */
DamagedResourceCase DeepViews(const char* name, int depth, const std::string& trace)
{
    DamagedResourceCase c{name, "panel/face.xml", Damage::rewritten, trace, {"before"}};
    c.rewrites = DeepViewFiles(depth, "TestControl");
    std::string path = "face";
    for (int i = 0; i < std::min(depth, 64); ++i, path += "/n")
        c.views.push_back(path);
    if (trace.empty())
        c.views.insert(c.views.end(), {"level", "after"});
    return c;
}

/** The root layout with `count` meters "m", each naming a taper file of its own (a copy of level.xml), in
    place of its include. */
DamagedResourceCase MetersOfTheirOwnTapers(const char* name, int count, const std::string& trace)
{
    std::string meters;
    DamagedResourceCase c{name, "main.xml", Damage::rewritten, trace, {"before"}};
    for (int i = 0; i < count; ++i)
    {
        const std::string file = "t" + std::to_string(i) + ".xml";
        meters += "<view type=\"Meter\" id=\"m\"><meter id=\"mtLI\"/><taper_delegate id=\"meter\" src=\"" +
                  file + "\"/></view>";
        c.rewrites.emplace_back(file, cLayout.at("level.xml"));
    }
    c.rewrites.emplace_back("main.xml", MainWith(meters));
    c.views.insert(c.views.end(), count, "m");
    c.views.push_back("level");
    if (trace.empty())
        c.views.push_back("after");
    return c;
}

/** The root layout with `count` meter views "m" in place of its include, the i-th reading the taper file
    `names(i)`; big.xml holds `head`, a comment of 12 MiB and `tail`. */
DamagedResourceCase MetersNaming(const char* name, int count, const std::function<std::string(int)>& names,
                                 const std::string& head, const std::string& tail, const std::string& trace,
                                 std::vector<std::string> views)
{
    std::string meters;
    for (int i = 0; i < count; ++i)
        meters += "<view type=\"Meter\" id=\"m\"><meter id=\"mtLI\"/><taper_delegate id=\"meter\" src=\"" +
                  names(i) + "\"/></view>";
    DamagedResourceCase c{name, "main.xml", Damage::rewritten, trace, std::move(views)};
    c.rewrites.emplace_back("main.xml", MainWith(meters));
    c.rewrites.emplace_back("big.xml", head + "<!--" + cBulk + "-->" + tail);
    return c;
}

/** main.xml with a view "l" for each of `srcs` in place of its include, each with a background list of that
    src; `files` are written below Images. */
DamagedResourceCase ViewsOfLists(const char* name, const std::vector<std::string>& srcs,
                                 const std::vector<std::string>& files, const std::string& trace)
{
    std::string views;
    for (const std::string& src : srcs)
        views +=
            "<view type=\"TestControl\" id=\"l\"><image_list id=\"background\" src=\"" + src + "\"/></view>";
    DamagedResourceCase c{name, "main.xml", Damage::rewritten, trace, {"before"}};
    c.views.insert(c.views.end(), srcs.size(), "l");
    if (trace.empty())
        c.views.insert(c.views.end(), {"level", "after"});
    c.rewrites.emplace_back("main.xml", MainWith(views));
    for (const std::string& file : files)
        c.rewrites.emplace_back("Images/" + file, "x");
    return c;
}

/** Frames 0 to `last` of the pattern prefix_%d.png. */
std::vector<std::string> Frames(const std::string& prefix, int first, int last)
{
    std::vector<std::string> files;
    for (int i = first; i <= last; ++i)
        files.push_back(prefix + "_" + std::to_string(i) + ".png");
    return files;
}

/** 64 lists of 1024 frames (a_0.png ... a_1023.png) make 65536 frames, the budget; with the last of them
    1025 frames (b_0.png ... b_1024.png) instead, the reading passes it at that list. */
DamagedResourceCase ManyFrames(const char* name, bool oneMore)
{
    std::vector<std::string> srcs(64, "a_%d.png");
    if (oneMore)
        srcs.back() = "b_%d.png";
    std::vector<std::string> files = Frames("a", 0, 1023);
    const std::vector<std::string> more = Frames("b", 0, 1024);
    files.insert(files.end(), more.begin(), more.end());
    return ViewsOfLists(name, srcs, files,
                        oneMore
                            ? "editor layout \"main.xml\" cannot be read: it makes more than 65536 picture "
                              "frames"
                            : "");
}

/** Lists that look up 16384 picture names, the budget, each named twice (a name is looked up once): 14
    patterns whose only frames are 1023 and 1024 look up 1034 names each (11 to find the last frame, frames 0
    to 1022 for the first), 159 whose frames are 0 and 1 look up 12 each (11, then frame 0); a list of one
    missing file after them looks up one name more, past the budget. */
DamagedResourceCase ManyLookups(const char* name, bool oneMore)
{
    std::vector<std::string> srcs;
    std::vector<std::string> files;
    for (int i = 0; i < 14; ++i)
    {
        srcs.push_back("p" + std::to_string(i) + "_%d.png");
        const std::vector<std::string> frames = Frames("p" + std::to_string(i), 1023, 1024);
        files.insert(files.end(), frames.begin(), frames.end());
    }
    for (int i = 0; i < 159; ++i)
    {
        srcs.push_back("q" + std::to_string(i) + "_%d.png");
        const std::vector<std::string> frames = Frames("q" + std::to_string(i), 0, 1);
        files.insert(files.end(), frames.begin(), frames.end());
    }
    const std::vector<std::string> once = srcs;
    srcs.insert(srcs.end(), once.begin(), once.end());
    if (oneMore)
        srcs.push_back("none.png");
    return ViewsOfLists(name, srcs, files,
                        oneMore ? "editor layout \"main.xml\" cannot be read: it looks up more than 16384 "
                                  "picture names"
                                : "");
}

/** 200 meters naming one taper file of 12 MiB that is not well-formed: each reading counts, and the third
    passes the budget of 32 MiB, so the reading stops there instead of parsing it 200 times. */
DamagedResourceCase RefusedTaperNamedByManyViews()
{
    DamagedResourceCase c = MetersNaming(
        "RefusedTaperNamedByManyViews", 200, [](int) { return std::string("big.xml"); },
        "<taper>\n<taper input=-60/>", "</taper>",
        "editor taper file \"big.xml\" (named by \"main.xml\") cannot be read: the file is not well-formed "
        "XML: not well-formed (invalid token) (line 2, column 14)",
        {"before", "m", "m", "m"});
    c.laterTraces.emplace_back(
        "editor layout \"main.xml\" cannot be read: it reads more than 32 MiB of layout text");
    return c;
}

/** 30 meters naming one taper file of 12 MiB by 30 names: symbolic links, hard links and "./" spellings. It
    is read once (twice would pass no limit, three times the budget of 32 MiB). */
DamagedResourceCase AcceptedTaperNamedByManyNames()
{
    std::vector<std::string> views{"before"};
    views.insert(views.end(), 30, "m");
    views.insert(views.end(), {"level", "after"});
    DamagedResourceCase c = MetersNaming(
        "AcceptedTaperNamedByManyNames", 30,
        [](int i) {
            return i % 3 == 2 ? "./././big" + std::to_string(i) + ".xml" : "big" + std::to_string(i) + ".xml";
        },
        "<taper>", "<taper input=\"-60\" output=\"0\"/><taper input=\"0\" output=\"25\"/></taper>", "",
        views);
    for (int i = 0; i < 30; ++i)
    {
        const std::string link = "big" + std::to_string(i) + ".xml";
        if (i % 3 == 0)
            c.links.emplace_back(link, "big.xml");
        else if (i % 3 == 1)
            c.hardLinks.emplace_back(link, "big.xml");
        else
            c.links.emplace_back(link, "big.xml");
    }
    return c;
}

/** 1000 meters naming one valid taper file of 16 MiB whose 2000 points hold numbers of 4096 digits: it is
    parsed once, but every further use of it spends its markup; the second use passes the budget of 32 MiB,
    so the reading stops there. */
DamagedResourceCase AcceptedTaperOfLongNumbersNamedByManyViews()
{
    DamagedResourceCase c = MetersNaming(
        "AcceptedTaperOfLongNumbersNamedByManyViews", 1000, [](int) { return std::string("big.xml"); }, "",
        "", "editor layout \"main.xml\" cannot be read: it reads more than 32 MiB of layout text",
        {"before", "m", "m", "m"});
    c.rewrites.back().second = "<taper>" + cLongPoints + "</taper>";
    return c;
}
} // namespace

class LayoutDamagedResources : public EditorTest, public ::testing::WithParamInterface<DamagedResourceCase>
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
    /** The file's text in `folder`, and the file itself a link to it. */
    void Link(const std::string& name, const std::string& text, const juce::File& folder) const
    {
        const juce::File target = folder.getChildFile(name);
        target.getParentDirectory().createDirectory();
        ASSERT_TRUE(target.replaceWithText(text));
        const juce::File link = mTree.Resources().getChildFile(name);
        link.getParentDirectory().createDirectory();
        ASSERT_TRUE(target.createSymbolicLink(link, true));
    }
    QVRHost::HostObject* mHost = QVRHost::HostObject::Create();
};

// A resource file the layout reads that cannot be read (the root layout, an included file, a taper file a
// meter names; missing, empty, cut short, not text, a link out of the resources, an include without a name)
// is traced at error priority with its name, the file that names it and the reason, once, and the editor
// refuses to show itself; the rest of the layout is read all the same. So is a root layout larger than the
// largest picture. A well-formed include whose root is not a view, and includes skipped for a cycle or for
// depth, read nothing of theirs silently and keep the editor.
TEST_P(LayoutDamagedResources, AreTracedWithTheirNamesAndRefuseTheEditor)
{
    const DamagedResourceCase& c = GetParam();
    for (const auto& [name, text] : cLayout)
        if (name != c.file)
            mTree.Write(name, text);
    mTree.WritePng("Images/wide.png", ResourceTree::Solid(120, 90, juce::Colours::blue));
    const std::string text = cLayout.count(c.file) != 0 ? cLayout.at(c.file) : std::string();
    switch (c.damage)
    {
    case Damage::rewritten:
    case Damage::missing:
        break;
    case Damage::empty:
        mTree.WriteBytes(c.file, "");
        break;
    case Damage::truncated:
        mTree.WriteBytes(c.file, text.substr(0, text.size() / 2));
        break;
    case Damage::notText:
        mTree.WriteBytes(c.file, "<view \xC3\x28\xA0\xA1\xFF\xFE\x80 type=\"\xF0\x90\x28\xBC\">\x8F\xE2\x82");
        break;
    case Damage::nulInside:
        mTree.WriteBytes(c.file, text + std::string("\0<view type=\"TestControl\" id=\"hidden\"/>\xFF", 40));
        break;
    case Damage::onlyABom:
        mTree.WriteBytes(c.file, "\xEF\xBB\xBF");
        break;
    case Damage::linkOut:
        Link(c.file, text, mTree.Resources().getSiblingFile("Outside"));
        break;
    case Damage::linkInside:
        Link(c.file, text, mTree.Resources().getChildFile("Elsewhere"));
        break;
    case Damage::utf16:
    {
        const juce::String wide(text);
        std::string bytes = "\xFF\xFE";
        for (auto* p = wide.toUTF16().getAddress(); *p != 0; ++p)
            bytes += {static_cast<char>(*p & 0xFF), static_cast<char>(*p >> 8)};
        mTree.WriteBytes(c.file, bytes);
        break;
    }
    case Damage::folder:
        ASSERT_TRUE(mTree.Resources().getChildFile(c.file).getChildFile("inside.xml").create().wasOk());
        break;
    case Damage::pipe:
        ASSERT_EQ(mkfifo(mTree.Resources().getChildFile(c.file).getFullPathName().toRawUTF8(), 0600), 0);
        break;
    case Damage::sparse:
    {
        const juce::File file = mTree.Resources().getChildFile(c.file);
        ASSERT_TRUE(file.create().wasOk());
        std::filesystem::resize_file(file.getFullPathName().toStdString(), 17 * 1024 * 1024);
        break;
    }
    }
    for (const auto& [name, rewritten] : c.rewrites)
        mTree.Write(name, mTree.InResources(WithBulk(rewritten)));
    for (const auto& [name, target] : c.links)
        ASSERT_TRUE(mTree.Resources().getChildFile(target).createSymbolicLink(
            mTree.Resources().getChildFile(name), true));
    for (const auto& [name, target] : c.hardLinks)
        std::filesystem::create_hard_link(
            mTree.Resources().getChildFile(target).getFullPathName().toStdString(),
            mTree.Resources().getChildFile(name).getFullPathName().toStdString());

    EditorOnTestParameters opened("main.xml");
    LayoutEditor* editor = opened.editor;
    // The host asks the size before it opens a window: the editor measures its face then.
    QVR_Point size{0.0f, 0.0f};
    const int32_t sized = editor->GetViewSize(&size);
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    for (const QVRHost::TraceLine& line : mHost->Log().TraceLines())
        if (line.priority == 0x08000000)
            errors.push_back(line.text);
        else if (line.priority == 0x02000000 && line.text.rfind("editor layout", 0) == 0)
            warnings.push_back(line.text);
    std::vector<std::string> expected;
    if (!c.trace.empty())
        expected.push_back(mTree.InResources(c.trace));
    for (const std::string& later : c.laterTraces)
        expected.push_back(mTree.InResources(later));
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(sized, c.trace.empty() ? QVR_SUCCESS : QVR_ERROR_INVALID_PATH);
    EXPECT_EQ(editor->GetViewSize(&size), c.trace.empty() ? QVR_SUCCESS : QVR_ERROR_INVALID_PATH);
    if (c.shownSize.first != 0)
    {
        EXPECT_EQ(size.h, c.shownSize.first);
        EXPECT_EQ(size.v, c.shownSize.second);
    }
    EXPECT_EQ(Names(*editor->GetRootView()), c.views);
    // A host that opens a window all the same is refused the view (a silent case attaches in the window
    // tests).
    if (!c.trace.empty())
    {
        EXPECT_EQ(editor->SetViewContainer(mHost->Unknown()), QVR_ERROR_INVALID_PATH);
    }
}

// A layout a display condition applies after opening warns as a reading does: with the file its view came
// from, once for its editor however often the condition switches it. A taper file it names that cannot be
// read is traced once too, and refuses the editor as a reading's does.
TEST_F(LayoutDamagedResources, ALayoutAppliedAfterOpeningWarnsOnceWithItsFile)
{
    for (const auto& [name, text] : cLayout)
        mTree.Write(name, text);
    mTree.Write("panel/face.xml",
                "<view type=\"StaticText\" id=\"face\"><font height=\"9\"/>"
                "<layout_if parameter=\"Gain\" operator=\"&gt;\" value=\"0.7\">"
                "<font height=\"0\"/></layout_if>"
                "<view type=\"Meter\" id=\"m\"><meter id=\"mtLI\"/>"
                "<layout_if parameter=\"Gain\" operator=\"&gt;\" value=\"0.7\">"
                "<taper_delegate id=\"meter\" src=\"none.xml\"/></layout_if></view></view>");
    EditorOnTestParameters opened("main.xml");
    LayoutEditor* editor = opened.editor;
    SkinEditor::CSkinParameters* parameters = opened.parameters;
    auto* view = dynamic_cast<JEX_ContentView*>(editor->GetRootView());
    ASSERT_NE(view, nullptr);
    for (const double gain : {0.9, 0.1, 0.9})
    {
        // As the host delivers a value, then tells the editor.
        ASSERT_EQ(parameters->UpdateParameterNormalizedValue("Gain", gain, QVR_eUpdateSource_Host),
                  QVR_SUCCESS);
        editor->ParameterUpdated("Gain");
    }
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    for (const QVRHost::TraceLine& line : mHost->Log().TraceLines())
        if (line.priority == 0x02000000)
            warnings.push_back(line.text);
        else if (line.priority == 0x08000000)
            errors.push_back(line.text);
    EXPECT_EQ(warnings,
              std::vector<std::string>{"editor layout \"panel/face.xml\": view \"face\" has the font "
                                       "height \"0\", which is not a finite positive number; its text "
                                       "does not show"});
    EXPECT_EQ(errors, std::vector<std::string>{mTree.InResources(
                          "editor taper file \"none.xml\" (named by \"panel/face.xml\") cannot be read: no "
                          "such file in the bundle's resources (searched \"<resources>\")")});
    QVR_Point size{0.0f, 0.0f};
    EXPECT_EQ(editor->GetViewSize(&size), QVR_ERROR_INVALID_PATH);
}

// An update of a parameter applies each layout whose list holds once, however many conditions of its control
// test the parameter: three lists of two conditions each on "Gain" apply three layouts a push.
TEST_F(LayoutDamagedResources, AnUpdateAppliesEachLayoutOnce)
{
    for (const auto& [name, text] : cLayout)
        mTree.Write(name, text);
    std::string lists;
    for (int i = 0; i < 3; ++i)
        lists += "<layout_if parameter=\"Gain\" operator=\"&gt;\" value=\"0.1\">"
                 "<layout_if parameter=\"Gain\" operator=\"&lt;\" value=\"0.95\"/>"
                 "<bounds x=\"" +
                 std::to_string(i) + "\" y=\"0\" width=\"5\" height=\"5\"/></layout_if>";
    mTree.Write("panel/face.xml", "<view type=\"TestControl\" id=\"face\">" + lists + "</view>");
    EditorOnTestParameters opened("main.xml");
    LayoutEditor* editor = opened.editor;
    SkinEditor::CSkinParameters* parameters = opened.parameters;
    for (const double gain : {0.5, 0.6})
    {
        ControlLog().clear();
        ASSERT_EQ(parameters->UpdateParameterNormalizedValue("Gain", gain, QVR_eUpdateSource_Host),
                  QVR_SUCCESS);
        editor->ParameterUpdated("Gain");
        EXPECT_EQ(ControlLog(), std::vector<std::string>(3, "read face")) << gain;
    }
}

// A bundle reached through a link (installed as a link to where it lies) finds its layouts, taper files and
// pictures: the resource folder is compared by its own real path.
TEST_F(LayoutDamagedResources, ABundleReachedThroughALinkReadsEveryFile)
{
    for (const auto& [name, text] : cLayout)
        mTree.Write(name, text);
    mTree.WritePng("Images/back.png", ResourceTree::Solid(40, 30, juce::Colours::red));
    const juce::File bundle = mTree.Resources().getParentDirectory().getParentDirectory();
    const juce::File linked = bundle.getSiblingFile(bundle.getFileName() + "_linked");
    ASSERT_TRUE(bundle.createSymbolicLink(linked, true));
    JEX_Resources::setModuleFileForTests(linked.getChildFile("Contents/x86_64-linux/Test.so"));

    auto* editor = new LayoutEditor;
    editor->AddRef();
    editor->Open("main.xml");
    EXPECT_EQ(Names(*editor->GetRootView()), cWhole);
    QVR_Point size{0.0f, 0.0f};
    EXPECT_EQ(editor->GetViewSize(&size), QVR_SUCCESS);
    juce::File picture;
    EXPECT_TRUE(JEX_Image_Loader::GetImageFile("back.png", picture));
    editor->Release();
    linked.deleteFile();
}

namespace
{
const char* const cNoSuchFile = "no such file in the bundle's resources (searched \"<resources>\")";
const char* const cLinkOut = "the file is a link that leads out of the bundle's resources";
const char* const cEmpty = "the file is empty";
const char* const cNotXml = "the file is not well-formed XML: ";
const char* const cNotText = "the file is not UTF-8 text";
const char* const cNoTaper = "the file holds no taper";
const char* const cClimbs = "the name is refused: it has a \"..\" element";
const char* const cAbsolute = "the name is refused: it is an absolute path";

std::string RootTrace(const std::string& reason)
{
    return std::string("editor layout \"main.xml\" cannot be read: ") + reason;
}
std::string IncludeTrace(const std::string& reason, const std::string& name = "panel/face.xml")
{
    return "editor layout \"" + name + "\" (included by \"main.xml\") cannot be read: " + reason;
}
std::string TaperTrace(const std::string& reason, const std::string& name = "level.xml")
{
    return "editor taper file \"" + name + "\" (named by \"main.xml\") cannot be read: " + reason;
}
std::string NamelessIncludeTrace()
{
    return "editor layout \"\" (included by \"main.xml\") cannot be read: the include names no file";
}
std::string SizeTrace(int width, int height, const char* limit = "larger than 8192 x 8192 pixels")
{
    return "editor layout \"main.xml\" cannot be shown: its size " + std::to_string(width) + " x " +
           std::to_string(height) + " is " + limit;
}
const char* const cNoArea = "smaller than 1 x 1 pixel";
/** Three views of the largest size over a root of that size: four times 8192 x 8192 pixels covered. */
const std::string cThreeFullViews =
    "<view type=\"TestControl\" id=\"a\"><bounds width=\"8192\" height=\"8192\"/></view>"
    "<view type=\"TestControl\" id=\"b\"><bounds width=\"8192\" height=\"8192\"/></view>"
    "<view type=\"TestControl\" id=\"c\"><bounds width=\"8192\" height=\"8192\"/></view>";
std::string CoverTrace()
{
    return "editor layout \"main.xml\" cannot be shown: its views cover more than 268435456 pixels (four "
           "times "
           "8192 x 8192)";
}
const std::vector<std::string> cFourWhole{"a", "b", "c", "d", "before", "face", "level", "after"};
const std::string cBackground = "<image id=\"background\" src=\"wide.png\"/>";
} // namespace

INSTANTIATE_TEST_SUITE_P(
    LayoutReader, LayoutDamagedResources,
    ::testing::Values(
        DamagedResourceCase{"Whole", "", Damage::rewritten, "", cWhole},
        DamagedResourceCase{"RootMissing", "main.xml", Damage::missing, RootTrace(cNoSuchFile), {}},
        DamagedResourceCase{"RootEmpty", "main.xml", Damage::empty, RootTrace(cEmpty), {}},
        DamagedResourceCase{"RootTruncated",
                            "main.xml",
                            Damage::truncated,
                            RootTrace(cNotXml + std::string("unclosed token (line 1, column 112)")),
                            {}},
        DamagedResourceCase{"RootNotText", "main.xml", Damage::notText, RootTrace(cNotText), {}},
        DamagedResourceCase{"RootLinkedOut", "main.xml", Damage::linkOut, RootTrace(cLinkOut), {}},
        DamagedResourceCase{"IncludeMissing", "panel/face.xml", Damage::missing, IncludeTrace(cNoSuchFile),
                            cWithoutFace},
        DamagedResourceCase{"IncludeEmpty", "panel/face.xml", Damage::empty, IncludeTrace(cEmpty),
                            cWithoutFace},
        DamagedResourceCase{"IncludeTruncated", "panel/face.xml", Damage::truncated,
                            IncludeTrace(cNotXml + std::string("unclosed token (line 1, column 1)")),
                            cWithoutFace},
        DamagedResourceCase{"IncludeNotText", "panel/face.xml", Damage::notText, IncludeTrace(cNotText),
                            cWithoutFace},
        // A whole view, then a NUL: the bytes after it count too.
        DamagedResourceCase{"IncludeNulAfterItsView", "panel/face.xml", Damage::nulInside,
                            IncludeTrace(cNotText), cWithoutFace},
        DamagedResourceCase{"IncludeLinkedOut", "panel/face.xml", Damage::linkOut, IncludeTrace(cLinkOut),
                            cWithoutFace},
        DamagedResourceCase{"IncludeWithoutSrc",
                            "main.xml",
                            Damage::rewritten,
                            NamelessIncludeTrace(),
                            cWithoutFace,
                            {{"main.xml", MainWith("<include/>")}}},
        DamagedResourceCase{"IncludeWithEmptySrc",
                            "main.xml",
                            Damage::rewritten,
                            NamelessIncludeTrace(),
                            cWithoutFace,
                            {{"main.xml", MainWith("<include src=\"\"/>")}}},
        // The including file named is the innermost one, here an included file itself.
        DamagedResourceCase{
            "MissingInAnInclude",
            "panel/face.xml",
            Damage::rewritten,
            "editor layout \"panel/knobs.xml\" (included by \"panel/face.xml\") cannot be read: "
            "no such file in the bundle's resources (searched \"<resources>\")",
            cWhole,
            {{"panel/face.xml", "<view type=\"TestControl\" id=\"face\">"
                                "<include src=\"./knobs.xml\"/></view>"}}},
        DamagedResourceCase{"TaperMissing", "level.xml", Damage::missing, TaperTrace(cNoSuchFile), cWhole},
        DamagedResourceCase{"TaperEmpty", "level.xml", Damage::empty, TaperTrace(cEmpty), cWhole},
        // A byte-order mark alone is UTF-8 text, but no XML document.
        DamagedResourceCase{"TaperOnlyAByteOrderMark", "level.xml", Damage::onlyABom,
                            TaperTrace(cNotXml + std::string("no element found (line 1, column 1)")), cWhole},
        DamagedResourceCase{"TaperTruncated", "level.xml", Damage::truncated,
                            TaperTrace(cNotXml + std::string("no element found (line 1, column 39)")),
                            cWhole},
        DamagedResourceCase{"TaperNotText", "level.xml", Damage::notText, TaperTrace(cNotText), cWhole},
        DamagedResourceCase{"TaperLinkedOut", "level.xml", Damage::linkOut, TaperTrace(cLinkOut), cWhole},
        // Two meters naming one missing file: one line.
        DamagedResourceCase{
            "TaperMissingNamedTwice",
            "level.xml",
            Damage::missing,
            TaperTrace(cNoSuchFile),
            {"before", "second", "level", "after"},
            {{"main.xml", MainWith("<view type=\"Meter\" id=\"second\"><meter id=\"mtLO\"/>"
                                   "<taper_delegate id=\"meter\" src=\"level.xml\"/></view>")}}},
        DamagedResourceCase{"RootTooLarge",
                            "main.xml",
                            Damage::rewritten,
                            SizeTrace(25000, 25000),
                            cWhole,
                            {{"main.xml", MainSized(25000, 25000)}}},
        DamagedResourceCase{"RootTooWide",
                            "main.xml",
                            Damage::rewritten,
                            SizeTrace(8193, 250),
                            cWhole,
                            {{"main.xml", MainSized(8193, 250)}}},
        DamagedResourceCase{"RootTooHigh",
                            "main.xml",
                            Damage::rewritten,
                            SizeTrace(700, 8193),
                            cWhole,
                            {{"main.xml", MainSized(700, 8193)}}},
        DamagedResourceCase{"RootAsLargeAsAPicture",
                            "main.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {{"main.xml", MainSized(8192, 8192)}}},
        DamagedResourceCase{"LinkInsideTheResources", "panel/face.xml", Damage::linkInside, "", cWhole},
        // The views, each clipped to the one it lies in, cover at most four times the largest view's area.
        DamagedResourceCase{
            "ViewsCoverFourLargestViews",
            "main.xml",
            Damage::rewritten,
            "",
            cFourWhole,
            {{"main.xml", MainSized(8192, 8192, cThreeFullViews + "<view type=\"TestControl\" id=\"d\"/>")}}},
        DamagedResourceCase{
            "ViewsCoverOnePixelMore",
            "main.xml",
            Damage::rewritten,
            CoverTrace(),
            cFourWhole,
            {{"main.xml", MainSized(8192, 8192,
                                    cThreeFullViews + "<view type=\"TestControl\" id=\"d\">"
                                                      "<bounds x=\"8191\" y=\"8191\" width=\"9\" "
                                                      "height=\"9\"/></view>")}}},
        DamagedResourceCase{
            "ViewsCoverOnlyWhatLiesInTheirParents",
            "main.xml",
            Damage::rewritten,
            "",
            cFourWhole,
            {{"main.xml", MainSized(8192, 8192,
                                    cThreeFullViews + "<view type=\"TestControl\" id=\"d\">"
                                                      "<bounds x=\"8192\" y=\"-8192\" width=\"8192\" "
                                                      "height=\"16384\"/></view>")}}},
        // What the layout asks that cannot be done as it says is a warning, once for each reading (the editor
        // shows itself): a view type no registry knows (skipped with its nested views), a parameter the
        // effect does not have (bound all the same), a font height that is not a finite positive number.
        DamagedResourceCase{
            "AViewTypeNoRegistryKnows",
            "main.xml",
            Damage::rewritten,
            "",
            {"before", "level", "after"},
            {{"main.xml", MainWith("<view type=\"knob\" id=\"gain\"><view type=\"TestControl\" id=\"in\"/>"
                                   "</view><view type=\"knob\" id=\"gain\"/>")}},
            {},
            {0, 0},
            {},
            {},
            {"editor layout \"main.xml\": view \"gain\" has the type \"knob\", which no registry "
             "knows; it is skipped"}},
        DamagedResourceCase{
            "AParameterTheEffectDoesNotHave",
            "panel/face.xml",
            Damage::rewritten,
            "",
            {"before", "face", "face/known", "level", "after"},
            {{"panel/face.xml",
              "<view type=\"TestControl\" id=\"face\"><parameter id=\"Gainz\"/>"
              "<view type=\"TestControl\" id=\"known\"><parameter id=\"Gain\"/></view></view>"}},
            {},
            {0, 0},
            {},
            {},
            {"editor layout \"panel/face.xml\": view \"face\" names the parameter \"Gainz\", "
             "which the effect does not have; it shows and sets nothing"}},
        DamagedResourceCase{
            "FontHeightsThatAreNotFinitePositiveNumbers",
            "main.xml",
            Damage::rewritten,
            "",
            {"before", "zero", "none", "words", "fine", "infinite", "level", "after"},
            {{"main.xml",
              MainWith("<view type=\"StaticText\" id=\"zero\"><font height=\"0\"/></view>"
                       "<view type=\"StaticText\" id=\"none\"><font bold=\"1\"/></view>"
                       "<view type=\"StaticText\" id=\"words\"><font height=\"big\"/></view>"
                       "<view type=\"StaticText\" id=\"fine\"><font height=\"12.5\"/></view>"
                       "<view type=\"StaticText\" id=\"infinite\"><font height=\"inf\"/></view>")}},
            {},
            {0, 0},
            {},
            {},
            {"editor layout \"main.xml\": view \"zero\" has the font height \"0\", which is not a finite "
             "positive number; its text does not show",
             "editor layout \"main.xml\": view \"none\" has a font without a height; its text does not show",
             "editor layout \"main.xml\": view \"words\" has the font height \"big\", which is not a finite "
             "positive number; its text does not show",
             "editor layout \"main.xml\": view \"infinite\" has the font height \"inf\", which is not a "
             "finite "
             "positive number; the font keeps its height"}},
        DamagedResourceCase{"IncludeRootNotAView",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWithoutFace,
                            {{"panel/face.xml", "<panel><view type=\"TestControl\" id=\"x\"/></panel>"}}},
        DamagedResourceCase{"SelfIncludeSkippedSilently",
                            "main.xml",
                            Damage::rewritten,
                            "",
                            cWithoutFace,
                            {{"main.xml", MainWith("<include src=\"main.xml\"/>")}}},
        DepthChain("DepthChainOf16FilesReads", 15), DepthChain("DepthChainOf17FilesWarnsOnce", 16),
        DepthChain("DepthChainOf21FilesWarnsOnce", 20),
        // A file being read is known by its real path, however an include spells it.
        DamagedResourceCase{"SelfIncludeSpelledDotSlash",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {FaceIncluding("././face.xml")}},
        DamagedResourceCase{"SelfIncludeSpelledWithADotFolder",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {FaceIncluding("panel/./face.xml")}},
        DamagedResourceCase{"SelfIncludeThroughALink",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {FaceIncluding("alias.xml")},
                            {{"alias.xml", "panel/face.xml"}}},
        // A file nested deeper than 64 is not read.
        Nested("Nested64Deep", 64, ""),
        Nested(
            "NestedTooDeep", 65,
            "editor layout \"panel/face.xml\" (included by \"main.xml\") cannot be read: the file nests its "
            "elements more than 64 deep (line 1, column 4036)"),
        FanOut(), ManyViews(), ManyBytes(), ManyElements(), ManyAttributes(), ManyWarnings(), ManyFaults(),
        // The reading's elements and attributes, exactly.
        ElementsOfTheBudget("ElementsAtTheBudget", false),
        ElementsOfTheBudget("ElementsPastTheBudgetByOne", true),
        AttributesOfTheBudget("AttributesAtTheBudget", false),
        AttributesOfTheBudget("AttributesPastTheBudgetByOne", true),
        // The reading's text, exactly: 32 MiB read, one byte more refused at the file that passes it.
        TextOfTheBudget("TextAtTheBudget", 0, "", {"before", "face", "face", "level", "after"}),
        TextOfTheBudget("TextOneBytePastTheBudget", 1,
                        "editor layout \"main.xml\" cannot be read: it reads more than 32 MiB of layout text",
                        {"before", "face", "face", "level"}),
        ManyFrames("FramesAtTheBudget", false), ManyFrames("FramesPastTheBudget", true),
        ManyLookups("LookupsAtTheBudget", false), ManyLookups("LookupsPastTheBudget", true),
        // A hard link of a file being read is that file.
        DamagedResourceCase{"SelfIncludeThroughAHardLink",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {FaceIncluding("hard.xml")},
                            {},
                            {0, 0},
                            {{"hard.xml", "panel/face.xml"}}},
        // Markup inside comments, CDATA sections and attribute values is no markup.
        DamagedResourceCase{"DoctypeInAComment",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {{"panel/face.xml", "<!-- <!DOCTYPE x [<!ENTITY a \"&a;\">]> -->\n"
                                                "<view type=\"TestControl\" id=\"face\"/>"}}},
        DamagedResourceCase{"LessThansInACdataSection",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {FaceHolding("<![CDATA[" + std::string(5000, '<') + "]]>")}},
        DamagedResourceCase{
            "EndsOfElementsInQuotedValues",
            "panel/face.xml",
            Damage::rewritten,
            "",
            cWhole,
            {{"panel/face.xml", "<view type='TestControl' id='face' a='/>' b=\"/>\" c='>' d=\">\"></view>"}}},
        // Forms a scan of the markup once misread, hiding deep nesting behind them: not well-formed, where.
        DeepBehind("UnclosedMarkedSection", "<view type=\"TestControl\" id=\"face\">\n<![", "</view>",
                   "the file is not well-formed XML: not well-formed (invalid token) (line 2, column 4)"),
        DeepBehind("QuoteAfterATagName", "<view type=\"TestControl\" id=\"face\">\n<x'", "'/></view>",
                   "the file is not well-formed XML: not well-formed (invalid token) (line 2, column 3)"),
        DamagedResourceCase{"ClosingTagsInEntityNames",
                            "panel/face.xml",
                            Damage::rewritten,
                            IncludeTrace("the file is not well-formed XML: not well-formed (invalid token) "
                                         "(line 2, column 5)"),
                            cWithoutFace,
                            {FaceHolding("\n" +
                                         []
                                         {
                                             std::string deep;
                                             for (int i = 0; i < 2040; ++i)
                                                 deep += "<a>&</a></a>;";
                                             return deep;
                                         }())}},
        // A DOCTYPE is refused where it stands, before any entity of it is declared or fetched.
        DamagedResourceCase{
            "DoctypeAfterAnXmlDeclaration",
            "panel/face.xml",
            Damage::rewritten,
            IncludeTrace("the file has a DOCTYPE, which a layout file may not (line 2, column 15)"),
            cWithoutFace,
            {{"panel/face.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE view>\n"
                                "<view type=\"TestControl\" id=\"face\"/>"}}},
        DamagedResourceCase{
            "DoctypeWithAnExternalEntity",
            "panel/face.xml",
            Damage::rewritten,
            IncludeTrace("the file has a DOCTYPE, which a layout file may not (line 1, column 16)"),
            cWithoutFace,
            {{"panel/secret.xml", "<view type=\"TestControl\" id=\"secret\"/>"},
             {"panel/face.xml", "<!DOCTYPE view [<!ENTITY e SYSTEM \"secret.xml\">]>"
                                "<view type=\"TestControl\" id=\"face\">&e;</view>"}}},
        // The limits of one file, exactly.
        FaceOfElements("Elements4096", 4096, ""),
        FaceOfElements("Elements4097", 4097,
                       IncludeTrace("the file has more than 4096 elements (line 1, column 16416)")),
        []
        {
            DamagedResourceCase c{
                "SixtyFiveSiblings", "panel/face.xml", Damage::rewritten, "", {"before", "face"}};
            std::string siblings;
            for (int i = 0; i < 65; ++i)
                siblings += "<view type=\"TestControl\" id=\"s\"></view>";
            c.rewrites.push_back(FaceHolding(siblings));
            c.views.insert(c.views.end(), 65, "face/s");
            c.views.insert(c.views.end(), {"level", "after"});
            return c;
        }(),
        FaceWithText("TextAtTheLimit", 4096, "\xC3\xA9", ""),
        FaceWithText("TextPastTheLimit", 4097, "a",
                     IncludeTrace("an attribute value is longer than 4096 characters (line 2, column 1)")),
        // Characters, not bytes, count: 4097 two-byte characters are refused as 4097 one-byte ones are.
        FaceWithText("TwoByteTextPastTheLimit", 4097, "\xC3\xA9",
                     IncludeTrace("an attribute value is longer than 4096 characters (line 2, column 1)")),
        // A start tag of 256 attributes of 4096 characters reads up to 1114112 bytes (with spaces).
        FaceWithATag("TagAtTheLimit", 1114112, ""),
        FaceWithATag("TagPastTheLimit", 1114113,
                     IncludeTrace("a tag is longer than 1114112 bytes (line 2, column 1)")),
        // Views nest 64 deep in the tree, whatever files they come from.
        DeepViews("Views64DeepThroughIncludes", 64, ""),
        DeepViews("Views65DeepThroughIncludes", 65,
                  "editor layout \"main.xml\" cannot be read: it nests views more than 64 deep"),
        // Taper files count with the layouts: main.xml, 254 taper files and level.xml make 256 files.
        MetersOfTheirOwnTapers("TapersUpToTheFileBudget", 254, ""),
        MetersOfTheirOwnTapers(
            "TapersPastTheFileBudget", 255,
            "editor layout \"main.xml\" cannot be read: it reads more than 256 layout files"),
        // The face's 2 attributes, 63 elements of 256 and one of 254 make 16384; one more is refused.
        DamagedResourceCase{"Attributes16384InAFile",
                            "panel/face.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {FaceHolding(AttributeLines(63, 256) + AttributeLines(1, 254))}},
        DamagedResourceCase{"Attributes16385InAFile",
                            "panel/face.xml",
                            Damage::rewritten,
                            IncludeTrace("the file has more than 16384 attributes (line 65, column 1)"),
                            cWithoutFace,
                            {FaceHolding(AttributeLines(63, 256) + AttributeLines(1, 255))}},
        // The face's 2 attributes and 63 elements of 256 make 16130; the 64th element, on line 65, passes
        // 16384.
        DamagedResourceCase{"AttributesPastTheFileLimit",
                            "panel/face.xml",
                            Damage::rewritten,
                            IncludeTrace("the file has more than 16384 attributes (line 65, column 1)"),
                            cWithoutFace,
                            {FaceOfAttributes(64, 256)}},
        DamagedResourceCase{"AttributesPastTheElementLimit",
                            "panel/face.xml",
                            Damage::rewritten,
                            IncludeTrace("an element has more than 256 attributes (line 2, column 1)"),
                            cWithoutFace,
                            {FaceOfAttributes(1, 257)}},
        // A taper file counts with the layouts each time it is read, and is read once whatever names it.
        RefusedTaperNamedByManyViews(), AcceptedTaperNamedByManyNames(),
        AcceptedTaperOfLongNumbersNamedByManyViews(),
        DamagedResourceCase{
            "IncludeLinkLoop",
            "main.xml",
            Damage::rewritten,
            IncludeTrace("the name leads into a loop of links", "loop/a.xml"),
            cWithoutFace,
            {{"main.xml", MainWith("<include src=\"loop/a.xml\"/>")}, {"loop/other.xml", "<view/>"}},
            {{"loop/a.xml", "loop/b.xml"}, {"loop/b.xml", "loop/a.xml"}}},
        // A DOCTYPE is refused (its entities may expand to markup, or into themselves without end).
        DeepBehind("DoctypeWithUnbalancedBrackets", "<!DOCTYPE x [>", "",
                   "the file has a DOCTYPE, which a layout file may not (line 1, column 13)"),
        DeepBehind("QuoteInAClosingTag", "<view type=\"TestControl\" id=\"face\"><x></x '>", "'></view>",
                   "the file is not well-formed XML: not well-formed (invalid token) (line 1, column 43)"),
        DamagedResourceCase{
            "EntityThatNamesItself",
            "panel/face.xml",
            Damage::rewritten,
            IncludeTrace("the file has a DOCTYPE, which a layout file may not (line 1, column 13)"),
            cWithoutFace,
            {{"panel/face.xml", "<!DOCTYPE r [<!ENTITY a \"&a;\">]><view type=\"TestControl\" "
                                "id=\"face\">&a;</view>"}}},
        // A taper file must hold a taper; one written in the layout may hold fewer points (its meter then
        // works without it).
        DamagedResourceCase{"TaperWithoutPoints",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper_delegate type=\"linear\"/>"}}},
        DamagedResourceCase{"TaperWithOnePoint",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/></taper>"}}},
        DamagedResourceCase{"TaperWithOneInputTwice",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"-60\" output=\"1\"/></taper>"}}},
        DamagedResourceCase{"TaperLogFromZero",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper type=\"log\"><taper input=\"0\" output=\"0\"/>"
                                           "<taper input=\"10\" output=\"1\"/></taper>"}}},
        // Every input and output a finite number within single precision.
        DamagedResourceCase{"TaperOutputNotANumber",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"0\" output=\"nan\"/></taper>"}}},
        DamagedResourceCase{"TaperInputInfinite",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"inf\" output=\"25\"/></taper>"}}},
        DamagedResourceCase{"TaperOutputPastSinglePrecision",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"0\" output=\"1e308\"/></taper>"}}},
        DamagedResourceCase{"TaperInputNotANumber",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"nan\" output=\"25\"/></taper>"}}},
        DamagedResourceCase{"TaperOutputInfinite",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"0\" output=\"-inf\"/></taper>"}}},
        DamagedResourceCase{"TaperInputBelowSinglePrecision",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-1e39\" output=\"0\"/>"
                                           "<taper input=\"0\" output=\"25\"/></taper>"}}},
        DamagedResourceCase{"TaperInputAtTheLowestSingle",
                            "level.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-3.4028234e38\" output=\"0\"/>"
                                           "<taper input=\"0\" output=\"25\"/></taper>"}}},
        DamagedResourceCase{"TaperInputPastSinglePrecision",
                            "level.xml",
                            Damage::rewritten,
                            TaperTrace(cNoTaper),
                            cWhole,
                            {{"level.xml", "<taper><taper input=\"-60\" output=\"0\"/>"
                                           "<taper input=\"1e308\" output=\"25\"/></taper>"}}},
        DamagedResourceCase{
            "TaperInTheLayoutWithOnePoint",
            "main.xml",
            Damage::rewritten,
            "",
            cWhole,
            {{"main.xml", MainWithTaper("<taper_delegate id=\"meter\">"
                                        "<taper input=\"-60\" output=\"0\"/></taper_delegate>")}}},
        // A root without an area is refused; a background picture gives it the picture's size.
        DamagedResourceCase{"RootWithoutArea",
                            "main.xml",
                            Damage::rewritten,
                            SizeTrace(0, 0, cNoArea),
                            cWhole,
                            {{"main.xml", MainSized(0, 0)}}},
        DamagedResourceCase{"RootOfNegativeWidth",
                            "main.xml",
                            Damage::rewritten,
                            SizeTrace(0, 200, cNoArea),
                            cWhole,
                            {{"main.xml", MainSized(-300, 200)}}},
        DamagedResourceCase{"RootWithoutAreaOverAPicture",
                            "main.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {{"main.xml", MainSized(0, 0, cBackground)}},
                            {},
                            {120, 90}},
        DamagedResourceCase{"RootOfNegativeSizeOverAPicture",
                            "main.xml",
                            Damage::rewritten,
                            "",
                            cWhole,
                            {{"main.xml", MainSized(-5, -5, cBackground)}},
                            {},
                            {120, 90}},
        // Names refused for their form, and files of the wrong kind, say so.
        DamagedResourceCase{"IncludeNameClimbs",
                            "main.xml",
                            Damage::rewritten,
                            IncludeTrace(cClimbs, "panel/../panel/face.xml"),
                            cWithoutFace,
                            {{"main.xml", MainWith("<include src=\"panel/../panel/face.xml\"/>")}}},
        DamagedResourceCase{"IncludeNameAbsolute",
                            "main.xml",
                            Damage::rewritten,
                            IncludeTrace(cAbsolute, "<resources>/panel/face.xml"),
                            cWithoutFace,
                            {{"main.xml", MainWith("<include src=\"<resources>/panel/face.xml\"/>")}}},
        DamagedResourceCase{
            "TaperNameClimbs",
            "main.xml",
            Damage::rewritten,
            TaperTrace(cClimbs, "../Resources/level.xml"),
            cWhole,
            {{"main.xml", MainWithTaper("<taper_delegate id=\"meter\" src=\"../Resources/level.xml\"/>")}}},
        DamagedResourceCase{
            "TaperNameAbsolute",
            "main.xml",
            Damage::rewritten,
            TaperTrace(cAbsolute, "<resources>/level.xml"),
            cWhole,
            {{"main.xml", MainWithTaper("<taper_delegate id=\"meter\" src=\"<resources>/level.xml\"/>")}}},
        DamagedResourceCase{"RootUtf16", "main.xml", Damage::utf16, RootTrace(cNotText), {}},
        DamagedResourceCase{"IncludeUtf16", "panel/face.xml", Damage::utf16, IncludeTrace(cNotText),
                            cWithoutFace},
        DamagedResourceCase{
            "RootAFolder", "main.xml", Damage::folder, RootTrace("the name is a folder, not a file"), {}},
        DamagedResourceCase{"RootAPipe",
                            "main.xml",
                            Damage::pipe,
                            RootTrace("the name is not a regular file (a pipe, a device or a socket)"),
                            {}},
        DamagedResourceCase{"RootSparseAndTooLarge",
                            "main.xml",
                            Damage::sparse,
                            RootTrace("the file is larger than the 16 MiB a resource file may have"),
                            {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The deepest view tree bundle data can build is read, painted, walked and deleted on a thread of a 256 KiB
// stack, the message thread meanwhile: views 64 deep with the deepest of them 16 files deep, and 945 views
// nested through 16 files, of which the first 64 are made.
TEST_F(LayoutReader, TheDeepestViewTreeNeedsNoMoreThanASmallStack)
{
    const std::string bounds = "<bounds width=\"64\" height=\"64\"/>";
    mTree.Write("deep.xml", "<layout>" + bounds + "<include src=\"panel/face.xml\"/></layout>");
    for (const auto& [depth, each] : {std::pair{64, 4}, std::pair{945, 63}})
    {
        for (const auto& [name, text] : DeepViewFiles(depth, "View", bounds, each))
            mTree.Write(name, text);
        int built = 0;
        juce::Component* found = &mRoot;
        // JUCE's desktop, made again after the last editor closes, loads its X11 functions through a deep
        // recursion of its own.
        juce::Desktop::getInstance();
        OnASmallStack(
            [&]
            {
                juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
                auto* editor = new LayoutEditor;
                editor->AddRef();
                editor->Open("deep.xml");
                auto* view = dynamic_cast<JEX_ContentView*>(editor->GetRootView());
                for (juce::Component* c = view; c->getNumChildComponents() > 0 &&
                                                dynamic_cast<JEX_Base*>(c->getChildComponent(0)) != nullptr;
                     c = c->getChildComponent(0))
                    ++built;
                juce::Image image(juce::Image::ARGB, 64, 64, true);
                {
                    juce::Graphics g(image);
                    view->paintEntireComponent(g, false);
                }
                found = JEX_Utils::findChild(view, "none");
                view->setControlHighlightInfo("Gain", true, static_cast<QVR_EHighlightColor>(1));
                view->clearControlHighlightInfo();
                JEX_Utils::updateStemFormats(view, eStemFormat_Stereo, eStemFormat_Stereo);
                editor->Release();
            });
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        EXPECT_EQ(built, 64) << depth;
        EXPECT_EQ(found, nullptr);
    }
}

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
    // Another name of the file, a link or a hard link, leads to the same tree.
    ASSERT_TRUE(mTree.Resources().getChildFile("t.xml").createSymbolicLink(
        mTree.Resources().getChildFile("alias.xml"), true));
    std::filesystem::create_hard_link(
        mTree.Resources().getChildFile("t.xml").getFullPathName().toStdString(),
        mTree.Resources().getChildFile("hard.xml").getFullPathName().toStdString());
    EXPECT_EQ(JEX_XML::readElementFromXML("alias.xml"), first);
    EXPECT_EQ(JEX_XML::readElementFromXML("./hard.xml"), first);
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
