#include "JEX_XML.h"

#include "JEX_Base.h"
#include "JEX_ContentView.h"
#include "JEX_Context.h"
#include "JEX_Element_Cache.h"
#include "JEX_Face_Limits.h"
#include "JEX_Global.h"
#include "JEX_Image_Loader.h"
#include "JEX_Reading_Budget.h"
#include "JEX_Resources.h"
#include "JEX_Utils.h"
#include "JEX_XML_Base.h"
#include "JEX_XML_ObjectList.h"
#include "JEX_Xml.h"
#include "QVR_CHostServices.h"
#include "StCurrentFile.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace
{
JEX_Global<JEX_Element_Cache>* gElementCache = nullptr;

/** The component a root layout is being read into, while it is. A fault found where no attached component is
    at hand (a taper file named by a control that is still reading its attributes) marks its view. */
juce::Component* gReadingInto = nullptr;

/** The control a layout is being applied to outside a reading (a display condition's, after opening), while
    it is: its warnings and faults go to its content view. */
juce::Component* gApplyingTo = nullptr;

/** The property of a control that names the layout file it was made from. */
const juce::Identifier cLayoutFileProperty("jexLayoutFile");

/** A resource file that cannot be read or a layout that cannot be shown leaves its editor without its face or
    a part of it: the host hears why through its trace (once for each view), and the content view remembers it
    (its editor then answers the host's size request, and a request to attach the view, with an error). A
    fault found where no component is at hand goes to the view being read or the one a layout is applied to.
 */
void ReportFault(juce::Component* component, const juce::String& fault)
{
    JEX_ContentView* view = JEX_ContentView::of(component);
    if (view == nullptr)
        view = JEX_ContentView::of(gReadingInto);
    if (view == nullptr)
        view = JEX_ContentView::of(gApplyingTo);
    if (view != nullptr && !view->noteLayoutFault(fault))
        return;
    // A layout of many faults (views naming taper files that are all missing, say) tells the first ones, as
    // it does its warnings; every fault is noted all the same.
    if (view != nullptr && view->layoutFaults().size() > JEX_XML::csMaxLayoutFaults)
    {
        if (view->layoutFaults().size() == JEX_XML::csMaxLayoutFaults + 1)
            QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError,
                                     "editor layout: more than %d faults; the rest are not traced",
                                     JEX_XML::csMaxLayoutFaults);
        return;
    }
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, "%s", fault.toRawUTF8());
}

/** "<what> "file" (<relation> "innermost file being read") cannot be read: reason". */
juce::String Unreadable(const char* what, const juce::String& file, const char* relation,
                        const juce::String& reason)
{
    const juce::String by = StCurrentFile::innermost();
    return juce::String(what) + " \"" + file + "\"" +
           (by.isEmpty() ? juce::String() : " (" + juce::String(relation) + " \"" + by + "\")") +
           " cannot be read: " + reason;
}

/** The budget being spent, if any. */
JEX_Reading_Budget* Budget()
{
    return JEX_Reading_Budget::current();
}

/** The budget being spent is spent: its own line has told why. */
bool PastBudget()
{
    return Budget() != nullptr && Budget()->isSpent();
}

/** Adds bytes of text read to the budget being spent, if any; false (reported once) past its limit. */
bool SpendBytes(juce::int64 bytes)
{
    return Budget() == nullptr || Budget()->spendBytes(bytes);
}

/** Counts one more file read against the budget being spent, if any; false (reported once) past its limit. */
bool SpendFile()
{
    return Budget() == nullptr || Budget()->spendFile();
}

/** The resource file of a translated name, as its real path; false, with the reason, when there is none. */
bool FindFile(const juce::String& translated, juce::File& file, juce::String& reason)
{
    const JEX_Resources::Lookup why =
        JEX_Resources::lookUpResourceFile(JEX_Resources::getResourceFolder(), translated, file);
    if (why == JEX_Resources::Lookup::found)
        return true;
    reason = JEX_Resources::describe(why);
    return false;
}

/** The bytes the latest parse handed expat, a token cut by the end of a piece counting again. */
juce::int64 gBytesScanned = 0;

/** The size of the pieces the text is handed to expat in. */
constexpr size_t cPieceBytes = 64 * 1024;

/** What parsing a text gave: its root element, or why there is none. */
struct Parsed
{
    std::unique_ptr<juce::XmlElement> root;
    juce::String reason;
    int elements = 0;   ///< elements and text elements made (or started) before the parser stopped
    int attributes = 0; ///< attributes read before the parser stopped
    /** The bytes of markup in the tree: its tag names, attribute names and values (UTF-8), and one for each
        element and text element. A walk over the tree's elements and attributes reads no more. */
    juce::int64 markupBytes = 0;
};

/**
 * Builds the tree JUCE's own XML reader would build, from expat's events and without recursion: elements with
 * their attributes in document order, and a text element for each run of character data between two tags
 * that holds more than white space (comments do not break a run), and for each CDATA section. It differs in
 * attribute values only: XML's rules hold there, so a literal tab, line feed or carriage return (a CR LF pair
 * as one) is a space, where JUCE's reader kept them; a value breaks its line with "&#10;". The parser
 * stops at a DOCTYPE (so no entity can be declared and nothing outside the text is named), at an element
 * nested deeper than csMaxElementDepth, at more elements or attributes than the file or the allowance of the
 * reading may have, at an attribute value longer than csMaxAttributeChars, and at a start tag longer than
 * csMaxTagBytes (see feed).
 */
class TreeBuilder
{
  public:
    TreeBuilder(int elementAllowance, int attributeAllowance)
        : mParser(XML_ParserCreate("UTF-8")), mElementAllowance(elementAllowance),
          mAttributeAllowance(attributeAllowance)
    {
    }
    ~TreeBuilder()
    {
        if (mParser != nullptr)
            XML_ParserFree(mParser);
    }
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    Parsed parse(const char* utf8, size_t size)
    {
        Parsed out;
        if (mParser == nullptr || size > static_cast<size_t>(std::numeric_limits<int>::max()))
        {
            out.reason = JEX_Resources::describeUnreadable();
            return out;
        }
        XML_SetUserData(mParser, this);
        XML_SetElementHandler(mParser, &TreeBuilder::onStart, &TreeBuilder::onEnd);
        XML_SetCharacterDataHandler(mParser, &TreeBuilder::onText);
        XML_SetCdataSectionHandler(mParser, &TreeBuilder::onCdataStart, &TreeBuilder::onCdataEnd);
        XML_SetStartDoctypeDeclHandler(mParser, &TreeBuilder::onDoctype);
        XML_SetParamEntityParsing(mParser, XML_PARAM_ENTITY_PARSING_NEVER);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 6)
        // The bound on a tag counts on expat reading each piece as it comes, not deferring a long token.
        XML_SetReparseDeferralEnabled(mParser, XML_FALSE);
#endif
        const XML_Status status = feed(utf8, size);
        out.elements = mElements;
        out.attributes = mAttributes;
        out.markupBytes = mMarkupBytes;
        if (status != XML_STATUS_OK || mRoot == nullptr)
        {
            out.reason = mReason.isNotEmpty()
                             ? mReason
                             : "the file is not well-formed XML: " +
                                   juce::String(XML_ErrorString(XML_GetErrorCode(mParser))) + Where();
            return out;
        }
        out.root = std::move(mRoot);
        return out;
    }

  private:
    /** The text is handed to expat in pieces of cPieceBytes. Expat keeps a token that a piece ends inside
        and reads it again from its start with the next piece, so the next piece runs to that token's end (or,
        for a start tag, to one byte past the longest tag allowed): each token is read again once at most. A
        start tag still unfinished after csMaxTagBytes is refused before expat collects its attributes, and a
        start tag finished within a piece is no longer than a piece or than that bound plus one byte (onStart
        refuses it past the bound). */
    XML_Status feed(const char* utf8, size_t size)
    {
        size_t fed = 0;
        XML_Status status = XML_STATUS_OK;
        gBytesScanned = 0;
        do
        {
            // Where the token expat holds unfinished begins (fed when none is).
            size_t tokenStart = fed;
            if (const XML_Index at = fed > 0 ? XML_GetCurrentByteIndex(mParser) : -1;
                at >= 0 && static_cast<size_t>(at) < fed)
                tokenStart = static_cast<size_t>(at);
            size_t end = std::min(size, fed + cPieceBytes);
            if (tokenStart < fed)
            {
                if (IsStartTag(utf8 + tokenStart, size - tokenStart))
                {
                    if (fed - tokenStart > static_cast<size_t>(JEX_XML::csMaxTagBytes))
                    {
                        refuse(TagTooLong());
                        return XML_STATUS_ERROR;
                    }
                    end = std::min(size, tokenStart + JEX_XML::csMaxTagBytes + 1);
                }
                else if (const size_t tokenEnd = TokenEnd(utf8, tokenStart, size);
                         tokenEnd != std::string_view::npos)
                    end = std::max(end, tokenEnd);
                // A token of a kind not told here gets twice its length, so it is read again a few times.
                else
                    end = std::min(size, std::max(end, tokenStart + 2 * (fed - tokenStart)));
            }
            gBytesScanned += static_cast<juce::int64>(end - tokenStart);
            status = XML_Parse(mParser, utf8 + fed, static_cast<int>(end - fed),
                               end == size ? XML_TRUE : XML_FALSE);
            fed = end;
        } while (status == XML_STATUS_OK && fed < size);
        return status;
    }

    static juce::String TagTooLong()
    {
        return "a tag is longer than " + juce::String(JEX_XML::csMaxTagBytes) + " bytes";
    }

    /** A start or empty-element tag (or the "<" of a tag not yet told). */
    static bool IsStartTag(const char* token, size_t available)
    {
        return token[0] == '<' && (available < 2 || std::strchr("/!?", token[1]) == nullptr);
    }

    /** Just past the end of the token (not a start tag) that begins at `start`: a comment, a processing
        instruction, an end tag, a declaration or a reference; `size` when the text ends first, npos for
        another kind (text cut inside a character, say). */
    static size_t TokenEnd(const char* utf8, size_t start, size_t size)
    {
        const std::string_view text(utf8, size);
        const auto past = [&](std::string_view close, size_t from)
        {
            const size_t at = text.find(close, std::min(size, from));
            return at == std::string_view::npos ? size : at + close.size();
        };
        const std::string_view token = text.substr(start);
        if (token.substr(0, 4) == "<!--")
            return past("-->", start + 4);
        if (token.substr(0, 2) == "<?")
            return past("?>", start + 2);
        if (token.substr(0, 2) == "</" || token.substr(0, 2) == "<!")
            return past(">", start + 2);
        if (token.substr(0, 1) == "&")
            return past(";", start + 1);
        return std::string_view::npos;
    }

    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    /** " (line L, column C)" of the event being handled or of the fault expat found; columns count from 1. */
    juce::String Where() const
    {
        return " (line " + juce::String(static_cast<juce::int64>(XML_GetCurrentLineNumber(mParser))) +
               ", column " + juce::String(static_cast<juce::int64>(XML_GetCurrentColumnNumber(mParser)) + 1) +
               ")";
    }

    /** Stops the parser; the reason of a file's own limit says where. Past the allowance of the reading, the
        budget's own report tells why. */
    void refuse(const juce::String& reason, bool pastBudget = false)
    {
        if (mReason.isEmpty())
            mReason = pastBudget ? reason : reason + Where();
        XML_StopParser(mParser, XML_FALSE);
    }

    /** Counts one more element (or text element); false, and the parser stopped, past a limit. */
    bool countElement()
    {
        ++mMarkupBytes;
        if (++mElements > JEX_XML::csMaxFileElements)
            refuse("the file has more than " + juce::String(JEX_XML::csMaxFileElements) + " elements");
        else if (mElements > mElementAllowance)
            refuse("past the reading's elements", true);
        return mReason.isEmpty();
    }

    void addChild(std::unique_ptr<juce::XmlElement> child)
    {
        if (!mOpen.empty())
            mOpen.back().children.push_back(std::move(child));
    }

    /** The run of character data since the last tag becomes a text element when it holds more than white
        space. */
    void flushText()
    {
        if (mText.empty())
            return;
        const juce::String text = juce::String::fromUTF8(mText.data(), static_cast<int>(mText.size()));
        mText.clear();
        if (text.containsNonWhitespaceChars() && countElement())
            addChild(std::unique_ptr<juce::XmlElement>(juce::XmlElement::createTextElement(text)));
    }

    static size_t Characters(const char* utf8)
    {
        size_t count = 0;
        for (; *utf8 != '\0'; ++utf8)
            count += (static_cast<unsigned char>(*utf8) & 0xC0) != 0x80 ? 1 : 0;
        return count;
    }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        self.flushText();
        if (!self.mReason.isEmpty())
            return;
        if (static_cast<int>(self.mOpen.size()) >= JEX_XML::csMaxElementDepth)
            return self.refuse("the file nests its elements more than " +
                               juce::String(JEX_XML::csMaxElementDepth) + " deep");
        if (XML_GetCurrentByteCount(self.mParser) > JEX_XML::csMaxTagBytes)
            return self.refuse(TagTooLong());
        if (!self.countElement())
            return;
        auto element = std::make_unique<juce::XmlElement>(juce::String::fromUTF8(name));
        self.mMarkupBytes += static_cast<juce::int64>(std::strlen(name));
        int count = 0;
        for (const XML_Char** a = attributes; a[0] != nullptr; a += 2)
        {
            if (++count > JEX_XML::csMaxElementAttributes)
                return self.refuse("an element has more than " +
                                   juce::String(JEX_XML::csMaxElementAttributes) + " attributes");
            if (Characters(a[1]) > static_cast<size_t>(JEX_XML::csMaxAttributeChars))
                return self.refuse("an attribute value is longer than " +
                                   juce::String(JEX_XML::csMaxAttributeChars) + " characters");
            if (++self.mAttributes > JEX_XML::csMaxFileAttributes)
                return self.refuse("the file has more than " + juce::String(JEX_XML::csMaxFileAttributes) +
                                   " attributes");
            if (self.mAttributes > self.mAttributeAllowance)
                return self.refuse("past the reading's attributes", true);
            self.mMarkupBytes += static_cast<juce::int64>(std::strlen(a[0]) + std::strlen(a[1]));
            // expat refuses a name given twice, so each attribute is appended in document order.
            element->setAttribute(juce::Identifier(juce::String::fromUTF8(a[0])),
                                  juce::String::fromUTF8(a[1]));
        }
        self.mOpen.push_back({std::move(element), {}});
    }

    static void XMLCALL onEnd(void* data, const XML_Char*)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        self.flushText();
        if (!self.mReason.isEmpty() || self.mOpen.empty())
            return;
        Open done = std::move(self.mOpen.back());
        self.mOpen.pop_back();
        // Prepending costs nothing, where appending walks the list of children.
        for (auto child = done.children.rbegin(); child != done.children.rend(); ++child)
            done.element->prependChildElement(child->release());
        if (self.mOpen.empty())
            self.mRoot = std::move(done.element);
        else
            self.addChild(std::move(done.element));
    }

    static void XMLCALL onText(void* data, const XML_Char* text, int length)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        if (!self.mOpen.empty() && self.mReason.isEmpty())
            (self.mInCdata ? self.mCdata : self.mText).append(text, static_cast<size_t>(length));
    }

    static void XMLCALL onCdataStart(void* data)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        self.flushText();
        self.mInCdata = true;
        self.mCdata.clear();
    }

    /** A CDATA section is a text element of its own, whatever it holds. */
    static void XMLCALL onCdataEnd(void* data)
    {
        auto& self = *static_cast<TreeBuilder*>(data);
        self.mInCdata = false;
        if (self.mReason.isEmpty() && self.countElement())
            self.addChild(std::unique_ptr<juce::XmlElement>(juce::XmlElement::createTextElement(
                juce::String::fromUTF8(self.mCdata.data(), static_cast<int>(self.mCdata.size())))));
        self.mCdata.clear();
    }

    /** Entities a DOCTYPE declares may expand to markup, into themselves without end, or name other files:
        the parser stops before any is declared. */
    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*>(data)->refuse("the file has a DOCTYPE, which a layout file may not");
    }

    XML_Parser mParser;
    const int mElementAllowance;
    const int mAttributeAllowance;
    std::vector<Open> mOpen;
    std::unique_ptr<juce::XmlElement> mRoot;
    std::string mText;
    std::string mCdata;
    bool mInCdata = false;
    int mElements = 0;
    int mAttributes = 0;
    juce::int64 mMarkupBytes = 0;
    juce::String mReason;
};

Parsed Parse(const juce::String& text, int elementAllowance, int attributeAllowance)
{
    TreeBuilder builder(elementAllowance, attributeAllowance);
    return builder.parse(text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** The root element of a resource file, and the bytes of markup in it (see Parsed); null, with the reason,
    when the file is empty, not text or not XML. Its bytes, elements and attributes count against the budget
    of the reading, when one is being read. */
std::unique_ptr<juce::XmlElement> ParseFile(const juce::File& file, juce::String& reason,
                                            juce::int64* markupBytes = nullptr)
{
    juce::String text;
    if (const JEX_Resources::TextRead read = JEX_Resources::readText(file, text);
        read != JEX_Resources::TextRead::ok)
    {
        reason = JEX_Resources::describe(read);
        return nullptr;
    }
    if (!SpendBytes(static_cast<juce::int64>(text.getNumBytesAsUTF8())))
        return nullptr;
    // While no reading is being read, only the file's own limits hold.
    JEX_Reading_Budget* budget = Budget();
    Parsed parsed = Parse(text, budget != nullptr ? budget->elementsLeft() : std::numeric_limits<int>::max(),
                          budget != nullptr ? budget->attributesLeft() : std::numeric_limits<int>::max());
    if (budget != nullptr &&
        (!budget->spendElements(parsed.elements) || !budget->spendAttributes(parsed.attributes)))
        return nullptr;
    reason = parsed.reason;
    if (markupBytes != nullptr)
        *markupBytes = parsed.markupBytes;
    return std::move(parsed.root);
}

/** A root layout larger than the largest picture could never be painted whole, and one without an area shows
    nothing: its window is refused. */
void CheckViewSize(juce::Component* component, const juce::String& file)
{
    const juce::String fault = JEX_Face_Limits::checkSize(component->getWidth(), component->getHeight());
    if (fault.isNotEmpty())
        ReportFault(component, "editor layout \"" + file + "\" cannot be shown: its " + fault);
}

/** The depth in the tree being built of the view being read (1 for a child of the root), through includes. */
int gViewDepth = 0;

/** A view one deeper than the one being read is within csMaxViewDepth; past it the reading is refused
    (reported once). */
bool WithinViewDepth()
{
    if (gViewDepth < JEX_XML::csMaxViewDepth)
        return true;
    if (Budget() != nullptr)
        Budget()->overspend("nests views more than " + juce::String(JEX_XML::csMaxViewDepth) + " deep");
    return false;
}

void ReadChildren(juce::Component* parent, juce::XmlElement* element, JEX_Context* context)
{
    for (auto* child : element->getChildIterator())
    {
        // The walk's element names match exactly.
        if (child->getTagName() == "view")
            JEX_XML::readComponent(parent, child, context);
        else if (child->getTagName() == "include")
            JEX_XML::readInclude(parent, child, context);
    }
}
} // namespace

juce::int64 JEX_XML::bytesScannedByLastParse()
{
    return gBytesScanned;
}

std::unique_ptr<juce::XmlElement> JEX_XML::parse(const juce::String& text)
{
    juce::String reason;
    return parse(text, reason);
}

std::unique_ptr<juce::XmlElement> JEX_XML::parse(const juce::String& text, juce::String& reason)
{
    Parsed parsed = Parse(text, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    reason = parsed.reason;
    return std::move(parsed.root);
}

bool JEX_XML::readFromXML(juce::Component* component, juce::String file, JEX_Context* context, bool root)
{
    return readFromXML(component, dynamic_cast<JEX_XML_Base*>(component), file, context, root);
}

bool JEX_XML::readFromXML(juce::Component* component, JEX_XML_Base* rootReader, juce::String file,
                          JEX_Context* context, bool root)
{
    const juce::String translated = StCurrentFile::translatePath(file);
    JEX_XML_Register_Init();
    if (component == nullptr)
        return false;
    // An include nested too deep is skipped.
    if (StCurrentFile::depth() >= csMaxIncludeDepth)
    {
        warn(component, "include \"" + file + "\"",
             "would nest files more than " + juce::String(csMaxIncludeDepth) + " deep; it is skipped");
        return false;
    }
    // A root layout's reading spends a budget of its own; an include spends the one of the reading it is in.
    std::optional<JEX_Reading_Budget> budget;
    if (root)
        budget.emplace(
            [component, translated](const juce::String& what)
            { ReportFault(component, "editor layout \"" + translated + "\" cannot be read: it " + what); });
    const JEX_Reading_Budget::Spending spending(root ? &*budget : Budget());
    const juce::ScopedValueSetter<int> viewDepth(gViewDepth, root ? 0 : gViewDepth);
    if (!SpendFile())
        return false;
    juce::String reason = root ? "no file is named" : "the include names no file";
    juce::File found;
    JEX_Resources::FileIdentity identity;
    std::unique_ptr<juce::XmlElement> element;
    if (translated.isNotEmpty() && FindFile(translated, found, reason))
    {
        if (!JEX_Resources::identify(found, identity))
            reason = JEX_Resources::describeUnreadable();
        // A file that is being read, however it is named or linked (itself, or a cycle), is skipped.
        else if (StCurrentFile::isOnStack(identity))
            return false;
        else
            element = ParseFile(found, reason);
    }
    if (!element)
    {
        // Past the budget its own line has told why.
        if (PastBudget())
            return false;
        // A root layout is named by the product, not by a file being read.
        ReportFault(component, root ? "editor layout \"" + translated + "\" cannot be read: " + reason
                                    : Unreadable("editor layout", translated, "included by", reason));
        return false;
    }

    StCurrentFile current(translated, identity);
    if (!root)
    {
        readComponent(component, element.get(), context);
        return true;
    }
    const juce::ScopedValueSetter<juce::Component*> readingInto(gReadingInto, component);
    const JEX_Decode_Account::Charging charging(JEX_ContentView::decodeAccountOf(component));
    if (rootReader != nullptr)
    {
        JEX_XML_Base::readComponentAttributes(component, element.get());
        rootReader->readAttributes(element.get());
    }
    CheckViewSize(component, translated);
    ReadChildren(component, element.get(), context);
    // Misfits are deleted before postCreate, so no postCreate keeps a pointer to a deleted control.
    JEX_EStemFormat input = eStemFormat_None;
    JEX_EStemFormat output = eStemFormat_None;
    if (context != nullptr && context->getStemFormats(&input, &output))
        JEX_Utils::updateStemFormats(component, input, output);
    postCreate(component);
    return true;
}

void JEX_XML::readComponent(juce::Component* parent, juce::XmlElement* view, JEX_Context* context)
{
    if (parent == nullptr || view == nullptr || view->getTagName() != "view")
        return;
    const juce::String type = JEX_Xml::getString(view, "type");
    const juce::String id = JEX_Xml::getString(view, "id");
    juce::String version = JEX_Xml::getString(view, "version");
    JEX_XML_Object* entry = JEX_XML_ObjectList::findObjectByName(type);
    if (entry == nullptr)
    {
        warn(parent, describe(*view),
             "has the type \"" + type + "\", which no registry knows; it is skipped");
        return;
    }
    if (!WithinViewDepth() || (Budget() != nullptr && !Budget()->spendView()))
        return;
    juce::Component* control = entry->create(version);
    if (control == nullptr)
        return;
    control->setName(id);
    if (auto* reader = dynamic_cast<JEX_XML_Base*>(control))
    {
        control->getProperties().set(cLayoutFileProperty, StCurrentFile::innermost());
        if (context != nullptr)
            reader->setContext(context);
        JEX_XML_Base::readComponentAttributes(control, view);
        reader->readBaseAttributes(view);
        reader->readAttributes(view);
        reader->readLayoutAttributes(view);
    }
    parent->addAndMakeVisible(control);
    const juce::ScopedValueSetter<int> deeper(gViewDepth, gViewDepth + 1);
    ReadChildren(control, view, context);
}

void JEX_XML::warn(juce::Component* near, const juce::String& element, const juce::String& what)
{
    const juce::String file = StCurrentFile::innermost();
    const juce::String line = "editor layout" + (file.isEmpty() ? juce::String() : " \"" + file + "\"") +
                              ": " + element + " " + what;
    JEX_ContentView* view = JEX_ContentView::of(near);
    if (view == nullptr)
        view = JEX_ContentView::of(gReadingInto);
    if (view == nullptr)
        view = JEX_ContentView::of(gApplyingTo);
    // A layout of many such faults tells the first ones: the rest would only flood the host's trace (and are
    // not even noted).
    if (view != nullptr && view->layoutWarnings() > csMaxLayoutWarnings)
        return;
    // Outside a reading (a layout a display condition applies) with no view to remember it, the line would
    // come again on every switch.
    if (view == nullptr ? file.isEmpty() : !view->noteLayoutWarning(line))
        return;
    if (view != nullptr && view->layoutWarnings() > csMaxLayoutWarnings)
    {
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityWarning,
                                 "editor layout \"%s\": more than %d warnings; the rest are not traced",
                                 file.toRawUTF8(), csMaxLayoutWarnings);
        return;
    }
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityWarning, "%s", line.toRawUTF8());
}

juce::String JEX_XML::describe(const juce::XmlElement& element)
{
    // A display condition's layout is told by the view it is applied to.
    if (gApplyingTo != nullptr && element.getTagName() != "view")
        return "view \"" + gApplyingTo->getName() + "\"";
    return element.getTagName() + " \"" + JEX_Xml::getString(&element, "id") + "\"";
}

void JEX_XML::readInclude(juce::Component* parent, juce::XmlElement* include, JEX_Context* context)
{
    if (include == nullptr || include->getTagName() != "include")
        return;
    readFromXML(parent, nullptr, JEX_Xml::getString(include, "src"), context, false);
}

void JEX_XML::readBaseXML(juce::Component* component, juce::XmlElement* element, JEX_Context* context)
{
    auto* reader = dynamic_cast<JEX_XML_Base*>(component);
    if (reader == nullptr || element == nullptr)
        return;
    // Outside a reading (a display condition's layout applied after opening) the files and text of this one
    // element are bounded by a budget of its own, and its picture lookups and frames by the quota of all the
    // layouts applied to its content view: a name is looked up once in the view's life.
    std::optional<JEX_Reading_Budget> budget;
    JEX_Reading_Budget::Pictures unattached; // the quota of a control in no content view: this layout's alone
    if (Budget() == nullptr)
    {
        JEX_ContentView* view = JEX_ContentView::of(component);
        budget.emplace([component, subject = "editor layout applied to view \"" + component->getName() +
                                             "\""](const juce::String& what)
                       { ReportFault(component, subject + " cannot be read: it " + what); },
                       view != nullptr ? &view->appliedLayoutQuota() : &unattached);
    }
    const JEX_Reading_Budget::Spending spending(budget ? &*budget : Budget());
    // Outside a reading the layout warns as if its control's file were being read, to that control's view.
    std::optional<StCurrentFile> applying;
    if (StCurrentFile::depth() == 0)
        applying.emplace(component->getProperties()[cLayoutFileProperty].toString(),
                         JEX_Resources::FileIdentity{});
    const juce::ScopedValueSetter<juce::Component*> applyingTo(gApplyingTo, component);
    if (context != nullptr)
        reader->setContext(context);
    const JEX_Decode_Account::Charging charging(JEX_ContentView::decodeAccountOf(component));
    JEX_XML_Base::readComponentAttributes(component, element);
    reader->readBaseAttributes(element);
    reader->readAttributes(element);
    reader->readLayoutAttributes(element);
}

void JEX_XML::postCreate(juce::Component* component)
{
    if (component == nullptr)
        return;
    for (int i = 0; i < component->getNumChildComponents(); ++i)
        postCreate(component->getChildComponent(i));
    if (auto* base = dynamic_cast<JEX_Base*>(component))
        base->postCreate();
}

juce::XmlElement* JEX_XML::readElementFromXML(juce::String file, const char* what, Check usable)
{
    const juce::String translated = StCurrentFile::translatePath(file);
    JEX_Element_Cache& cache = JEX_Global<JEX_Element_Cache>::get(gElementCache);
    const JEX_Element_Cache::Entry* entry = cache.find(translated);
    juce::XmlElement* element = nullptr;
    juce::String reason;
    if (entry == nullptr)
    {
        juce::File found;
        JEX_Resources::FileIdentity identity;
        if (FindFile(translated, found, reason))
        {
            juce::int64 markupBytes = 0;
            if (!JEX_Resources::identify(found, identity))
                reason = JEX_Resources::describeUnreadable();
            // Another name of a file already read leads to its tree.
            else if ((entry = cache.find(identity)) != nullptr)
                cache.addName(translated, entry);
            // Each reading of a file counts against the budget of the layout being read.
            else if (!SpendFile())
                return nullptr;
            else if (std::unique_ptr<juce::XmlElement> parsed = ParseFile(found, reason, &markupBytes))
                element = cache.add(translated, identity, std::move(parsed), markupBytes)->element.get();
            // Past the budget its own line has told why.
            else if (PastBudget())
                return nullptr;
        }
    }
    if (entry != nullptr)
    {
        // A tree read before is not parsed again, but each use spends its markup against the reading's bytes
        // (the bytes a user walking it again would read), so the uses of one reading cost no more than the
        // budget lets it parse, however many views name the file.
        if (!SpendBytes(entry->markupBytes))
            return nullptr;
        element = entry->element.get();
    }
    if (element != nullptr && usable != nullptr)
        if (const char* unusable = usable(*element))
        {
            reason = unusable;
            element = nullptr;
        }
    if (element == nullptr)
        ReportFault(nullptr, Unreadable(what, translated, "named by", reason));
    return element;
}
