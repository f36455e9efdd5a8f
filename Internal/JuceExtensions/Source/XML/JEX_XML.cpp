#include "JEX_XML.h"

#include "JEX_Base.h"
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
#include "JEX_ContentView.h"

namespace
{
JEX_Global<JEX_Element_Cache>* gElementCache = nullptr;

/** The layout file of a translated name, when it exists inside the resource folder. */
bool FindLayoutFile(const juce::String& translated, juce::File& file)
{
    return JEX_Resources::resolveInside(JEX_Resources::getResourceFolder(), translated, file) &&
           file.existsAsFile();
}

/** The root element of a layout file; null, with the reason, when the file is missing, empty or not XML. */
std::unique_ptr<juce::XmlElement> ParseLayoutFile(const juce::String& translated, const char*& reason)
{
    juce::File file;
    if (!FindLayoutFile(translated, file))
    {
        reason = "no such file in the bundle's resources";
        return nullptr;
    }
    const juce::String text = JEX_Resources::readText(file);
    std::unique_ptr<juce::XmlElement> element = JEX_XML::parse(text);
    if (!element)
        reason = text.isEmpty() ? "the file is empty (or unreadable)" : "the file is not well-formed XML";
    return element;
}

/** A layout file that cannot be read, the root or an included one, leaves its editor without its face or a
    part of it: the host hears why through its trace, and the content view the file was read into remembers it
    (its editor then answers the host's size request with an error). */
void ReportUnreadableLayout(juce::Component* component, const juce::String& file,
                            const juce::String& includedBy, const char* reason)
{
    const juce::String named =
        "\"" + file + "\"" +
        (includedBy.isEmpty() ? juce::String() : " (included by \"" + includedBy + "\")");
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, "editor layout %s cannot be read: %s",
                             named.toRawUTF8(), reason);
    auto* view = dynamic_cast<JEX_ContentView*>(component);
    if (view == nullptr)
        view = component->findParentComponentOfClass<JEX_ContentView>();
    if (view != nullptr)
        view->setUnreadableLayout(file);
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
    const char* reason = "";
    const std::unique_ptr<juce::XmlElement> element = ParseLayoutFile(translated, reason);
    if (!element)
    {
        ReportUnreadableLayout(component, translated, root ? juce::String() : StCurrentFile::innermost(),
                               reason);
        return false;
    }

    StCurrentFile current(translated);
    if (!root)
    {
        readComponent(component, element.get(), context);
        return true;
    }
    if (rootReader != nullptr)
    {
        JEX_XML_Base::readComponentAttributes(component, element.get());
        rootReader->readAttributes(element.get());
    }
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

juce::XmlElement* JEX_XML::readElementFromXML(juce::String file)
{
    const juce::String translated = StCurrentFile::translatePath(file);
    JEX_Element_Cache& cache = JEX_Global<JEX_Element_Cache>::get(gElementCache);
    if (juce::XmlElement* cached = cache.find(translated))
        return cached;
    const char* reason = "";
    std::unique_ptr<juce::XmlElement> element = ParseLayoutFile(translated, reason);
    return element ? cache.add(translated, std::move(element)) : nullptr;
}
