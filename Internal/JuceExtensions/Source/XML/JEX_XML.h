#pragma once
/** JEX_XML: the layout reader. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_Context;
class JEX_XML_Base;

/**
 * Reads layout files from the bundle's resource folder into a component tree: "view" elements become controls
 * through the view-type registry, "include" elements read another file in their place. After a root file is
 * read, controls whose channel formats do not fit the host's are deleted, and then every remaining control's
 * postCreate runs (children first). A layout file that cannot be read (missing, refused for its name or kind,
 * empty, not UTF-8 text, not well-formed XML, refused by the parser for a DOCTYPE or a limit below, or a link
 * out of the resources), the root, an included one or a taper file a control names, a root layout larger than
 * the largest picture or smaller than a pixel, and a reading past its budget (each reading of a root layout
 * spends a JEX_Reading_Budget of its own), are traced to the host at error priority and mark the content view
 * being read (its editor then refuses to show itself); the rest is read all the same (within the budget).
 * Includes skipped for a cycle (a file being read, known by its device and inode, whatever name or link leads
 * to it) and missing attributes are skipped silently. What a layout asks that cannot be done as it says (a
 * view type no registry knows, a parameter the effect does not have, a font height that is not a finite
 * positive number, an include nested too deep) is traced as a warning (see warn); the editor opens all the
 * same. [message thread] only.
 */
class JEX_XML
{
  public:
    /** Includes nested deeper than this many files (the root layout being the first) are skipped with a
        warning (see warn); the rest of the layout is still read. */
    static constexpr int csMaxIncludeDepth = 16;
    /** What one file may hold, as the parser counts it (markup inside comments, CDATA sections, processing
        instructions and attribute values is no markup): elements nested no deeper than csMaxElementDepth (the
        faces shipped nest 5 deep); no more than csMaxFileElements elements, each run of text between tags and
        each CDATA section counting as one, as each becomes an element of the tree (the largest file shipped
       has 137); no more than csMaxFileAttributes attributes in all (the most in one shipped file is 303) and
        csMaxElementAttributes on one element (the most shipped is 5): an element stores its attributes in a
        list that every new one is compared along, and each name is kept in JUCE's process-wide pool of names.
        These bound the tree a file makes and the work of making it; the parser keeps its own stack of open
        elements, so a file's nesting costs the parser no call depth (the views it makes are bounded by
        csMaxViewDepth). */
    static constexpr int csMaxElementDepth = 64;
    static constexpr int csMaxFileElements = 4096;
    static constexpr int csMaxFileAttributes = 16384;
    static constexpr int csMaxElementAttributes = 256;
    /** No attribute value may be longer than this many characters (the longest shipped has 33). The longest
        allowed is up to 16 KiB of UTF-8 in the tree; shown as a label's text it costs about 150 bytes a
        character (its glyphs and layout), some 600 KiB, and the view budget bounds how many there are. */
    static constexpr int csMaxAttributeChars = 4096;
    /** No start tag may be longer than this many bytes, from its "<" to its ">": room for the most attributes
        an element may have, each a value of the most characters allowed (of one byte) and 256 bytes of name,
        quotes and spacing. Expat collects a tag's attributes only once it has read the whole tag, so the text
        is handed to it in pieces and a tag still unfinished past this length is refused before then. The
        worst case is a tag of this length of short attributes (some 110000 of them), which expat collects
        before the element is refused for them: about 45 ms with reading its file (Release build). A file is
        refused at its first such tag, and the budget's bytes admit about 30 such files to one reading, some
        1.3 s. */
    static constexpr int csMaxTagBytes = csMaxElementAttributes * (csMaxAttributeChars + 256);
    /** Views nest no deeper than this in the tree a reading builds, whatever files their ancestors came from
        (the faces shipped nest 5 deep); a view past it is not made and the reading is refused. Everything
       that walks the tree by recursion (reading it, postCreate, channel-format pruning, findChild, the
       content view's highlight walks, JUCE's painting and parent walks, deletion) goes no deeper than this
       and the few components a widget holds inside: a tree of this depth built through the deepest includes
       is read, painted and deleted on a thread of a 256 KiB stack in a build with AddressSanitizer (it needs
       less than half of that). */
    static constexpr int csMaxViewDepth = 64;

    /** False when the file cannot be read (reported as above), is an include skipped for a cycle or for
        depth, or the reading is past its budget. */
    static bool readFromXML(juce::Component* component, juce::String file, JEX_Context* context, bool root);
    static bool readFromXML(juce::Component* component, JEX_XML_Base* rootReader, juce::String file,
                            JEX_Context* context, bool root);
    /** Creates and configures one control and its subtree below `parent`. */
    static void readComponent(juce::Component* parent, juce::XmlElement* view, JEX_Context* context);
    static void readInclude(juce::Component* parent, juce::XmlElement* include, JEX_Context* context);
    /** Re-applies an element to an existing control (the layouts of display conditions). Outside a reading,
        each call spends a budget of its own with the limits of a reading's, except picture lookups and
        frames: all the layouts applied to one content view spend the view's quota of them for its life
        (JEX_ContentView::appliedLayoutQuota: each name looked up once; the frames its lists hold), so however
        often layouts are applied, the view looks up at most JEX_Reading_Budget::csMaxLookups names and holds
        at most JEX_Reading_Budget::csMaxFrames frames more than its reading did. Its warnings name the file
       the control was read from; they and its faults (a taper file that cannot be read, its budget passed) go
       to the control's content view, each traced once, a fault noted as a reading's is. */
    static void readBaseXML(juce::Component* component, juce::XmlElement* element, JEX_Context* context);
    /** postCreate on every child (recursively), then on the component itself. */
    static void postCreate(juce::Component* component);
    /** Null when a file's root element is usable, else the reason it is not. */
    using Check = const char* (*)(const juce::XmlElement&);
    /** A file's root element from the process-wide cache (owned by it); null when the file cannot be read
        (then nothing is cached) or `usable` refuses its element, and then the file is reported as `what`
        named by the file being read. Within a reading a file parsed spends its text, and a file found in the
        cache the bytes of its tree's markup, against the budget; past it, null. */
    static juce::XmlElement* readElementFromXML(juce::String file, const char* what = "editor file",
                                                Check usable = nullptr);

    /** Traces a warning, at the priority of a picture that cannot be used, about `element` (`view "id"`, say)
        of the layout being read: `editor layout "<file>": <element> <what>`. Each line is traced once for
        the content view `near` belongs to (or the one a root layout is being read into), so once for each
        reading of a root layout; outside a reading, with no content view at hand, nothing is traced. The
       editor still opens. */
    static void warn(juce::Component* near, const juce::String& element, const juce::String& what);
    /** The warnings traced for one content view; past them one line says the rest are not. */
    static constexpr int csMaxLayoutWarnings = 32;
    /** The faults traced for one content view (each still refuses its editor); past them one line says the
        rest are not. */
    static constexpr int csMaxLayoutFaults = 32;
    /** `<tag> "id"` of a layout element, as warn names it. */
    static juce::String describe(const juce::XmlElement& element);

    /** Parses a layout or taper text (expat, without recursion) without fetching anything outside it; null
        for a text that is not well-formed XML, has a DOCTYPE, or passes a limit above; `reason` then says
       why, with the line and column (from 1) where the parser stopped. */
    static std::unique_ptr<juce::XmlElement> parse(const juce::String& text);
    static std::unique_ptr<juce::XmlElement> parse(const juce::String& text, juce::String& reason);
    /** The bytes the latest parse handed the parser, a token cut between two pieces counting again (tests: a
        long tag costs no more than the bound lets it). */
    static juce::int64 bytesScannedByLastParse();
};
