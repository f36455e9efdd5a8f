#pragma once
/** JEX_XML: the layout reader. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_Context;
class JEX_XML_Base;

/**
 * Reads layout files from the bundle's resource folder into a component tree: "view" elements become
 * controls through the view-type registry, "include" elements read another file in their place. After
 * a root file is read, controls whose channel formats do not fit the host's are deleted, and then every
 * remaining control's postCreate runs (children first). A layout file that cannot be read (missing, empty,
 * not XML, or a link out of the resources), the root, an included one or a taper file a control names, and a
 * root layout larger than the largest picture, are traced to the host at error priority and mark the content
 * view being read (its editor then refuses to show itself); the rest is read all the same. Includes skipped
 * for a cycle or for depth, unknown view types and missing attributes are skipped silently.
 * [message thread] only.
 */
class JEX_XML
{
  public:
    /** Includes nested deeper than this are skipped (the rest of the layout is still read). */
    static constexpr int csMaxIncludeDepth = 16;

    /** False when the file does not exist or holds no parseable root element (reported as above), or is an
        include skipped for a cycle or for depth. */
    static bool readFromXML(juce::Component* component, juce::String file, JEX_Context* context, bool root);
    static bool readFromXML(juce::Component* component, JEX_XML_Base* rootReader, juce::String file,
                            JEX_Context* context, bool root);
    /** Creates and configures one control and its subtree below `parent`. */
    static void readComponent(juce::Component* parent, juce::XmlElement* view, JEX_Context* context);
    static void readInclude(juce::Component* parent, juce::XmlElement* include, JEX_Context* context);
    /** Re-applies an element to an existing control (the layouts of display conditions). */
    static void readBaseXML(juce::Component* component, juce::XmlElement* element, JEX_Context* context);
    /** postCreate on every child (recursively), then on the component itself. */
    static void postCreate(juce::Component* component);
    /** A file's root element from the process-wide cache (owned by it); null when the file cannot be read,
        whatever the reason (among them: no such file in the resources, an empty file, one over 16 MiB, one
        the system refuses to read, one that is not well-formed XML). Then nothing is cached and the file is
        reported, with its reason, as `what` named by the file being read. */
    static juce::XmlElement* readElementFromXML(juce::String file, const char* what = "editor file");

    /** Parses a layout text without fetching anything outside it (no external entities). */
    static std::unique_ptr<juce::XmlElement> parse(const juce::String& text);
};
