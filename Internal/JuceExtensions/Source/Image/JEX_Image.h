#pragma once
/** JEX_Image_Loc and JEX_Image: an image of the layout and its placement in a control. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class JEX_Decode_Account;

/** Placement of an image within a control. */
class JEX_Image_Loc
{
  public:
    virtual ~JEX_Image_Loc() = default;

    /** x, y, width, height (default 0) and stretch (default false) from e's own attributes. */
    void readAttributes(juce::XmlElement* e);
    /** Without stretch the picture at x, y at its own size; with stretch nine-part stretched into
        (x, y, width, height), where a width or height of 0 reaches the component's right or bottom
        edge. Nothing for a null picture. */
    void paintAtLoc(juce::Graphics& g, juce::Component* c, juce::Image* picture) const;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool stretch = false;
};

/** One named image file; its picture belongs to the loader's cache. Copies share the picture and the account
    its decodes charge. */
class JEX_Image : public JEX_Image_Loc
{
  public:
    virtual const char* getTagName() const { return "image"; }

    /** e itself when it is an "image" element; otherwise, for a non-null id, the first "image" child of e
        whose non-empty "id" equals id. */
    static juce::XmlElement* findImageElement(juce::XmlElement* e, const char* id);
    /** Reads the found element (id, src, placement) and loads the picture; nothing when none is found. The
        layout file being read is kept as the one that names the picture, and the current decode account as
        the one its decodes charge (when none is current, the one it had). */
    void readAttributes(juce::XmlElement* e, const char* id);
    /** The picture, loaded on first use; a failed load is asked for again on every call (the loader decodes
        a file that gave no picture again only once it changed). */
    juce::Image* getImage();
    /** A new file name, named by the layout file being read (if any); loaded on the next use, charged to
        the current decode account (when none is current, to the one it had). */
    void setImageName(const juce::String& name);
    /** The picture at x, y, or with stretch nine-part stretched into the component less x, y on each
        side. */
    void paint(juce::Graphics& g, juce::Component* c);

    juce::String id;
    juce::String src;
    /** The layout file that names the picture (for the trace when it cannot be used); empty when the picture
        was not named while a layout was read. */
    juce::String namedBy;
    juce::Image* picture = nullptr;
    /** What the picture's decodes charge; null: the account current when it is loaded, else the loader's
        own. */
    std::shared_ptr<JEX_Decode_Account> account;
};
