#pragma once
/**
 * Ferrow::Skin: what a bundle's layouts ask to be painted. The layouts are read as the editors read them
 * (includes, "./" names, nested views), and every image they reference becomes one job: its file name, its
 * size (the image's own width and height, else its list's, else its control's bounds; the root's bounds for
 * the background) and the painter that draws it. Painting hints come from <skin .../> elements, which the
 * editors ignore: on the root the product's title, subtitle, panel colour and icon name; on a control its
 * caption, style and scale labels (a static text of style "readout" gets a recessed window beneath it; a
 * caption of style "group", on a view that draws nothing, names the controls below or above it, with a rule
 * to each side).
 */
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>
#include <vector>

namespace Ferrow::Skin
{
/** The painting hints of one <skin/> element (all empty when there is none). */
struct Hints
{
    juce::String caption;
    juce::String style;
    juce::String labels; ///< comma-separated scale or state labels
};

/** A control with its painting hints and its place on the panel: printed into the background beneath it. */
struct Control
{
    juce::String type; ///< the view type
    juce::String id;
    juce::Rectangle<int> bounds; ///< in root coordinates
    Hints hints;
    juce::String meterType; ///< a meter's kind ("full_on", "clip_only", ...)
};

/** The painters of the family look. */
enum class Painter
{
    Panel, ///< the root's background: panel, texture, screws, title plate, captions and scales
    Knob,  ///< one frame of a knob strip
    SliderCap,
    SliderFill,
    Switch, ///< a two-state toggle switch, frame 0 off and 1 on (lever up when on; down for style "down_on")
    Led,    ///< a two-state lamp
    SyncFace,   ///< a Sync value on the popup's face
    SyncItem,   ///< a Sync value in its menu, not current
    SyncChosen, ///< the current Sync value in its menu
    MeterBar,   ///< a meter's fully lit LED bar (style "reduction": a gain-reduction bar, amber)
    MeterClip,  ///< a clip light, frame 0 clipped earlier, 1 clipping now
    Icon,       ///< the host's picture of the effect: a reduced face
    IconSelected,
};

/** One root layout's face: what its background and its icons show. */
struct Face
{
    juce::String title, subtitle;
    juce::Colour panel{0xff4a3a30};
    juce::Rectangle<int> size;     ///< the root's bounds
    std::vector<Control> controls; ///< in document order
};

struct Job
{
    juce::String file; ///< below the Images folder
    int width = 0;
    int height = 0;
    Painter painter = Painter::Panel;
    int frame = 0;                    ///< frame of a strip
    int frames = 1;                   ///< frames in the strip
    juce::String text;                ///< the value a Sync picture shows
    Hints hints;                      ///< of the control that owns the image
    std::shared_ptr<const Face> face; ///< of the layout that asked first
};

/** Everything one bundle's layouts ask for: one job per image file, sorted by file name. */
struct Plan
{
    std::vector<Job> jobs;
};

/**
 * Reads the root layouts named in `layouts` (files below `resources`) and returns the plan. Returns false
 * with `error` for a missing or malformed file, an image with no painter, an image referenced at two sizes, a
 * strip of the wrong length, or a name that leaves the resource folder.
 */
bool ReadPlan(const juce::File& resources, const juce::StringArray& layouts, Plan& plan, juce::String& error);

/**
 * A root layout with every include replaced by the view its file holds, as the editors read it ("./" names
 * are relative to the including file). Null with `error` for a missing or malformed file, an include cycle or
 * nesting deeper than the editors follow, an included file whose root is not a view, or a name that leaves
 * the folder.
 */
std::unique_ptr<juce::XmlElement> ExpandLayout(const juce::File& resources, const juce::String& name,
                                               juce::String& error);

/** The label a Sync division text is shown with ("Quarter Note" is "1/4"); empty for an unknown text. */
juce::String SyncLabel(const juce::String& division);
} // namespace Ferrow::Skin
