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

namespace
{
JEX_Global<JEX_Element_Cache>* gElementCache = nullptr;

/** The component a root layout is being read into, while it is. A fault found where no attached component is
    at hand (a taper file named by a control that is still reading its attributes) marks its view. */
juce::Component* gReadingInto = nullptr;

const char* const cTooLarge = "the file is larger than the 16 MiB a resource file may have";
static_assert(JEX_Resources::csMaxFileBytes == 16 * 1024 * 1024, "the reason names the limit");

/** The root element of a resource file; null when the file cannot be read, with `reason` set by the case that
    refused it (each return below sets its own). */
std::unique_ptr<juce::XmlElement> ParseResourceFile(const juce::String& translated, const char*& reason)
{
    juce::File file;
    if (!JEX_Resources::findResourceFile(JEX_Resources::getResourceFolder(), translated, file))
    {
        reason = "no such file in the bundle's resources";
        return nullptr;
    }
    juce::String text;
    switch (JEX_Resources::readText(file, text))
    {
    case JEX_Resources::TextRead::ok:
        break;
    case JEX_Resources::TextRead::empty:
        reason = "the file is empty";
        return nullptr;
    case JEX_Resources::TextRead::notText:
        reason = "the file is not well-formed XML";
        return nullptr;
    case JEX_Resources::TextRead::tooLarge:
        reason = cTooLarge;
        return nullptr;
    case JEX_Resources::TextRead::unreadable:
        reason = "the file cannot be read";
        return nullptr;
    }
    std::unique_ptr<juce::XmlElement> element = JEX_XML::parse(text);
    if (!element)
        reason = "the file is not well-formed XML";
    return element;
}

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
juce::String Unreadable(const char* what, const juce::String& file, const char* relation, const char* reason)
{
    const juce::String by = StCurrentFile::innermost();
    return juce::String(what) + " \"" + file + "\"" +
           (by.isEmpty() ? juce::String() : " (" + juce::String(relation) + " \"" + by + "\")") +
           " cannot be read: " + reason;
}

/** A root layout larger than the largest picture could never be painted whole: its window is refused. */
void CheckViewSize(juce::Component* component, const juce::String& file)
{
    const int side = JEX_Resources::csMaxSide;
    if (component->getWidth() <= side && component->getHeight() <= side)
        return;
    ReportFault(component, "editor layout \"" + file + "\" cannot be shown: its size " +
                               juce::String(component->getWidth()) + " x " +
                               juce::String(component->getHeight()) + " is larger than " +
                               juce::String(side) + " x " + juce::String(side) + " pixels");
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

std::unique_ptr<juce::XmlElement> JEX_XML::parse(const juce::String& text)
{
    if (text.isEmpty())
        return nullptr;
    // A document made from text has no input source, so a DOCTYPE cannot pull in other files.
    juce::XmlDocument document(text);
    return document.getDocumentElement();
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
    // An include of a file that is being read (itself, or a cycle) or nested too deep is skipped.
    if (StCurrentFile::isOnStack(translated) || StCurrentFile::depth() >= csMaxIncludeDepth)
        return false;
    if (component == nullptr)
        return false;
    const char* reason = root ? "no file is named" : "the include names no file";
    const std::unique_ptr<juce::XmlElement> element =
        translated.isEmpty() ? nullptr : ParseResourceFile(translated, reason);
    if (!element)
    {
        // A root layout is named by the product, not by a file being read.
        ReportFault(component, root ? "editor layout \"" + translated + "\" cannot be read: " + reason
                                    : Unreadable("editor layout", translated, "included by", reason));
        return false;
    }

    StCurrentFile current(translated);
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

juce::XmlElement* JEX_XML::readElementFromXML(juce::String file, const char* what)
{
    const juce::String translated = StCurrentFile::translatePath(file);
    JEX_Element_Cache& cache = JEX_Global<JEX_Element_Cache>::get(gElementCache);
    if (juce::XmlElement* cached = cache.find(translated))
        return cached;
    const char* reason = "";
    std::unique_ptr<juce::XmlElement> element = ParseResourceFile(translated, reason);
    if (!element)
    {
        ReportFault(nullptr, Unreadable(what, translated, "named by", reason));
        return nullptr;
    }
    return cache.add(translated, std::move(element));
}
