#include "JEX_XML.h"

#include "JEX_Base.h"
#include "JEX_ContentView.h"
#include "JEX_Context.h"
#include "JEX_Element_Cache.h"
#include "JEX_Global.h"
#include "JEX_Resources.h"
#include "JEX_Utils.h"
#include "JEX_XML_Base.h"
#include "JEX_XML_ObjectList.h"
#include "JEX_Xml.h"
#include "QVR_CHostServices.h"
#include "StCurrentFile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace
{
JEX_Global<JEX_Element_Cache>* gElementCache = nullptr;

/** The component a root layout is being read into, while it is. A fault found where no attached component is
    at hand (a taper file named by a control that is still reading its attributes) marks its view. */
juce::Component* gReadingInto = nullptr;

const char* const cTooLarge = "the file is larger than the 16 MiB a resource file may have";
static_assert(JEX_Resources::csMaxFileBytes == 16 * 1024 * 1024, "the reason names the limit");
static_assert(JEX_XML::csMaxLayoutBytes == 2 * JEX_Resources::csMaxFileBytes,
              "two files of the largest size");

JEX_ContentView* ViewOf(juce::Component* component)
{
    if (component == nullptr)
        return nullptr;
    if (auto* view = dynamic_cast<JEX_ContentView*>(component))
        return view;
    return component->findParentComponentOfClass<JEX_ContentView>();
}

/** A resource file that cannot be read or a layout that cannot be shown leaves its editor without its face or
    a part of it: the host hears why through its trace (once for each view), and the content view remembers it
    (its editor then answers the host's size request, and a request to attach the view, with an error). */
void ReportFault(juce::Component* component, const juce::String& fault)
{
    JEX_ContentView* view = ViewOf(component);
    if (view == nullptr)
        view = ViewOf(gReadingInto);
    if (view != nullptr && !view->noteLayoutFault(fault))
        return;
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

/** Whether the elements of an XML text nest deeper than `limit`: the parser reads nested elements by
    recursion, so a deep enough file would overflow the stack. Markup in comments, CDATA sections, processing
    instructions, the DOCTYPE and attribute values does not count; a malformed text is left to the parser. */
bool NestsDeeperThan(const juce::String& text, int limit)
{
    const char* p = text.toRawUTF8();
    const char* const end = p + text.getNumBytesAsUTF8();
    const auto skipPast = [&](const char* from, const char* closing)
    {
        const size_t length = std::strlen(closing);
        const char* at = std::search(from, end, closing, closing + length);
        return at == end ? end : at + length;
    };
    int depth = 0;
    while ((p = std::find(p, end, '<')) != end)
    {
        const std::string_view rest(p, static_cast<size_t>(end - p));
        if (rest.substr(0, 4) == "<!--")
            p = skipPast(p + 4, "-->");
        else if (rest.substr(0, 9) == "<![CDATA[")
            p = skipPast(p + 9, "]]>");
        else if (rest.substr(0, 2) == "<?")
            p = skipPast(p + 2, "?>");
        else if (rest.substr(0, 2) == "<!")
        {
            // A DOCTYPE, with its internal subset in brackets.
            int brackets = 0;
            for (++p; p != end && (*p != '>' || brackets > 0); ++p)
                brackets += *p == '[' ? 1 : *p == ']' ? -1 : 0;
        }
        else if (rest.substr(0, 2) == "</")
        {
            // A closing tag ends at its first '>', quotes or not, as the parser reads it.
            p = std::find(p, end, '>');
            --depth;
        }
        else
        {
            char quote = 0;
            char last = 0;
            for (++p; p != end && (quote != 0 || *p != '>'); ++p)
            {
                if (quote == 0 && (*p == '"' || *p == '\''))
                    quote = *p;
                else if (*p == quote)
                    quote = 0;
                last = *p;
            }
            if (last != '/' && ++depth > limit)
                return true;
        }
    }
    return false;
}

/** What one reading of a root layout has spent so far; past a limit it reads nothing more. */
struct Budget
{
    juce::Component* root;
    juce::String file; ///< the root layout
    juce::int64 files = 0;
    juce::int64 views = 0;
    juce::int64 bytes = 0;
    juce::int64 tags = 0;
    bool spent = false;
};

/** The budget of the root layout being read; null while none is. */
Budget* gBudget = nullptr;

/** Adds `amount` to one of the counts of the budget being spent; false (reported once) when that passes its
    limit, and from then on for anything. */
bool Spend(juce::int64& count, juce::int64 amount, juce::int64 limit, const juce::String& what)
{
    if (gBudget->spent)
        return false;
    count += amount;
    if (count <= limit)
        return true;
    gBudget->spent = true;
    ReportFault(gBudget->root, "editor layout \"" + gBudget->file + "\" cannot be read: it " + what);
    return false;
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

/** Why a text is not handed to the parser (see JEX_XML::parse); empty when it may be. */
juce::String WhyNotParsed(const juce::String& text, int tags)
{
    // Entities a DOCTYPE declares may expand to markup, or into themselves without end.
    if (text.contains("<!DOCTYPE"))
        return "the file has a DOCTYPE, which a layout file may not";
    if (tags > JEX_XML::csMaxFileTags)
        return "the file has more than " + juce::String(JEX_XML::csMaxFileTags) + " tags";
    if (NestsDeeperThan(text, JEX_XML::csMaxElementDepth))
        return "the file nests its elements more than " + juce::String(JEX_XML::csMaxElementDepth) + " deep";
    return {};
}

int CountTags(const juce::String& text)
{
    const char* const utf8 = text.toRawUTF8();
    return static_cast<int>(std::count(utf8, utf8 + text.getNumBytesAsUTF8(), '<'));
}

std::unique_ptr<juce::XmlElement> ParseChecked(const juce::String& text)
{
    // A document made from text has no input source, so nothing outside the text is fetched.
    juce::XmlDocument document(text);
    return document.getDocumentElement();
}

/** The root element of a resource file; null, with the reason, when the file is empty, not text or not XML.
    A layout file's text counts against the budget of the reading (`layout`). */
std::unique_ptr<juce::XmlElement> ParseFile(const juce::File& file, bool layout, juce::String& reason)
{
    juce::String text;
    switch (JEX_Resources::readText(file, text))
    {
    case JEX_Resources::TextRead::ok:
        break;
    case JEX_Resources::TextRead::empty:
        reason = "the file is empty";
        return nullptr;
    case JEX_Resources::TextRead::notText:
        reason = "the file is not UTF-8 text";
        return nullptr;
    case JEX_Resources::TextRead::tooLarge:
        reason = cTooLarge;
        return nullptr;
    case JEX_Resources::TextRead::unreadable:
        reason = "the file cannot be read";
        return nullptr;
    }
    if (layout && gBudget != nullptr &&
        !Spend(gBudget->bytes, text.getNumBytesAsUTF8(), JEX_XML::csMaxLayoutBytes,
               "reads more than " + juce::String(JEX_XML::csMaxLayoutBytes / (1024 * 1024)) +
                   " MiB of layout text"))
        return nullptr;
    const int tags = CountTags(text);
    if (const juce::String why = WhyNotParsed(text, tags); why.isNotEmpty())
    {
        reason = why;
        return nullptr;
    }
    if (layout && gBudget != nullptr &&
        !Spend(gBudget->tags, tags, JEX_XML::csMaxLayoutTags,
               "reads more than " + juce::String(JEX_XML::csMaxLayoutTags) + " tags of layout"))
        return nullptr;
    std::unique_ptr<juce::XmlElement> element = ParseChecked(text);
    if (!element)
        reason = "the file is not well-formed XML";
    return element;
}

/** A root layout larger than the largest picture could never be painted whole, and one without an area shows
    nothing: its window is refused. */
void CheckViewSize(juce::Component* component, const juce::String& file)
{
    const juce::String fault = JEX_XML::checkViewSize(component->getWidth(), component->getHeight());
    if (fault.isNotEmpty())
        ReportFault(component, "editor layout \"" + file + "\" cannot be shown: its " + fault);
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

juce::String JEX_XML::checkViewSize(juce::int64 width, juce::int64 height)
{
    const int side = JEX_Resources::csMaxSide;
    const juce::String size = "size " + juce::String(width) + " x " + juce::String(height);
    if (width > side || height > side)
        return size + " is larger than " + juce::String(side) + " x " + juce::String(side) + " pixels";
    if (width < 1 || height < 1)
        return size + " is smaller than 1 x 1 pixel";
    return {};
}

std::unique_ptr<juce::XmlElement> JEX_XML::parse(const juce::String& text)
{
    if (text.isEmpty() || WhyNotParsed(text, CountTags(text)).isNotEmpty())
        return nullptr;
    return ParseChecked(text);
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
    // An include nested too deep is skipped.
    if (component == nullptr || StCurrentFile::depth() >= csMaxIncludeDepth)
        return false;
    Budget budget{component, translated};
    const juce::ScopedValueSetter<Budget*> spending(gBudget, root ? &budget : gBudget);
    if (gBudget != nullptr && !Spend(gBudget->files, 1, csMaxLayoutFiles,
                                     "reads more than " + juce::String(csMaxLayoutFiles) + " layout files"))
        return false;
    juce::String reason = root ? "no file is named" : "the include names no file";
    juce::File found;
    std::unique_ptr<juce::XmlElement> element;
    if (translated.isNotEmpty() && FindFile(translated, found, reason))
    {
        // A file that is being read, however it is named (itself, or a cycle), is skipped.
        if (StCurrentFile::isOnStack(found.getFullPathName()))
            return false;
        element = ParseFile(found, true, reason);
    }
    if (!element)
    {
        // Past the budget its own line has told why.
        if (gBudget != nullptr && gBudget->spent)
            return false;
        // A root layout is named by the product, not by a file being read.
        ReportFault(component, root ? "editor layout \"" + translated + "\" cannot be read: " + reason
                                    : Unreadable("editor layout", translated, "included by", reason));
        return false;
    }

    StCurrentFile current(translated, found.getFullPathName());
    if (!root)
    {
        readComponent(component, element.get(), context);
        return true;
    }
    const juce::ScopedValueSetter<juce::Component*> readingInto(gReadingInto, component);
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
    if (gBudget != nullptr && !Spend(gBudget->views, 1, csMaxLayoutViews,
                                     "makes more than " + juce::String(csMaxLayoutViews) + " views"))
        return;
    juce::Component* control = entry->create(version);
    if (control == nullptr)
        return;
    control->setName(id);
    if (auto* reader = dynamic_cast<JEX_XML_Base*>(control))
    {
        if (context != nullptr)
            reader->setContext(context);
        JEX_XML_Base::readComponentAttributes(control, view);
        reader->readBaseAttributes(view);
        reader->readAttributes(view);
        reader->readLayoutAttributes(view);
    }
    parent->addAndMakeVisible(control);
    ReadChildren(control, view, context);
}

void JEX_XML::warn(juce::Component* near, const juce::String& element, const juce::String& what)
{
    const juce::String file = StCurrentFile::innermost();
    const juce::String line = "editor layout" + (file.isEmpty() ? juce::String() : " \"" + file + "\"") +
                              ": " + element + " " + what;
    JEX_ContentView* view = ViewOf(near);
    if (view == nullptr)
        view = ViewOf(gReadingInto);
    // Outside a reading (a layout a display condition applies) with no view to remember it, the line would
    // come again on every switch.
    if (view == nullptr ? file.isEmpty() : !view->noteLayoutWarning(line))
        return;
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityWarning, "%s", line.toRawUTF8());
}

juce::String JEX_XML::describe(const juce::XmlElement& element)
{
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
    if (context != nullptr)
        reader->setContext(context);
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
    juce::XmlElement* element = cache.find(translated);
    juce::String reason;
    if (element == nullptr)
    {
        juce::File found;
        std::unique_ptr<juce::XmlElement> parsed;
        if (FindFile(translated, found, reason))
            parsed = ParseFile(found, false, reason);
        if (parsed)
            element = cache.add(translated, std::move(parsed));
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
