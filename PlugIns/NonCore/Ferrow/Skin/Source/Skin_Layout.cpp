/*
 * Turns a bundle's root layouts into a painting plan. ExpandLayout parses a layout and splices in
 * the view held by each include. While it does, it keeps the chain of including files so that "./"
 * names resolve and cycles are caught. Reader then walks each expanded root once, recording a Face
 * whose controls carry bounds offset into root coordinates. Every image or image list goes through
 * Choose, which picks a painter and frame count, and then Add, which keeps one job per file name.
 * ReadPlan runs the roots against one shared plan, so a name reused across layouts must match too,
 * then sorts the jobs by file.
 */
#include "Skin_Layout.h"

#include "JEX_NumberedFiles.h"
#include "JEX_Xml.h"

#include <algorithm>

namespace Ferrow::Skin
{
namespace
{
/** Includes nest no deeper than the editors follow them. */
constexpr int cMaxDepth = 16;
/** Frames of a knob strip: frame = round(p * 100). */
constexpr int cKnobFrames = 101;

// clang-format off
const char* const cDivisions[][2] = {
    {"Off", "OFF"},           {"Whole Note", "1"},        {"Dotted Half", "1/2."}, {"Half Note", "1/2"},
    {"Half Triplet", "1/2T"}, {"Dotted Quarter", "1/4."}, {"Quarter Note", "1/4"}, {"Quarter Triplet", "1/4T"},
    {"Dotted 8th", "1/8."},   {"8th Note", "1/8"},        {"8th Triplet", "1/8T"}, {"Dotted 16th", "1/16."},
    {"16th Note", "1/16"},    {"16th Triplet", "1/16T"},
};
// clang-format on

Hints ReadHints(const juce::XmlElement* element)
{
    // All three hints stay empty when the view has no <skin> child.
    Hints hints;
    if (const juce::XmlElement* skin = JEX_Xml::findChild(element, "skin"))
    {
        hints.caption = JEX_Xml::getString(skin, "caption");
        hints.style = JEX_Xml::getString(skin, "style");
        hints.labels = JEX_Xml::getString(skin, "labels");
    }
    return hints;
}

// A view without <bounds> gets an empty rectangle at (0,0); ReadRoot rejects that for the root,
// and Add rejects an image that takes its size from it.
juce::Rectangle<int> ReadBounds(const juce::XmlElement* element)
{
    const juce::XmlElement* bounds = JEX_Xml::findChild(element, "bounds");
    if (bounds == nullptr)
        return {};
    return {JEX_Xml::getInt(bounds, "x"), JEX_Xml::getInt(bounds, "y"), JEX_Xml::getInt(bounds, "width"),
            JEX_Xml::getInt(bounds, "height")};
}

/** A name inside the resource folder, or false: absolute names and ".." leave it. */
bool Inside(const juce::String& name)
{
    // For example, "a/../b" splits into "a", "..", "b" and is refused, while "./knob.xml" splits
    // into "." and "knob.xml" and passes.
    return name.isNotEmpty() && !juce::File::isAbsolutePath(name) && !name.startsWithChar('/') &&
           !juce::StringArray::fromTokens(name, "/", "").contains("..");
}

/** The file's name relative to the resource folder: "./" is the folder of the file that names it. */
juce::String Translate(const juce::String& name, const std::vector<juce::String>& files)
{
    // For example, "./knob.xml" named from "Layouts/Main.xml" becomes "Layouts/knob.xml"; from a
    // file with no '/' in its name, or with an empty chain, the name is returned unchanged.
    if (name.startsWith("./") && !files.empty() && files.back().containsChar('/'))
        return files.back().upToLastOccurrenceOf("/", true, false) + name.substring(2);
    return name;
}

std::unique_ptr<juce::XmlElement> Parse(const juce::File& resources, const juce::String& name,
                                        juce::String& error)
{
    // The comma expression stores the message in error and then returns null.
    if (!Inside(name))
        return error = name + ": outside the resource folder", nullptr;
    const juce::File file = resources.getChildFile(name);
    if (!file.existsAsFile())
        return error = file.getFullPathName() + ": no such layout", nullptr;
    juce::XmlDocument document(file);
    std::unique_ptr<juce::XmlElement> root = document.getDocumentElement();
    // A parse failure still returns the null root, with the parser's message in error.
    if (root == nullptr)
        error = name + ": " + document.getLastParseError();
    return root;
}

/** Replaces the includes below `element` (read from files.back()) by their views. */
bool ExpandIncludes(const juce::File& resources, juce::XmlElement* element, std::vector<juce::String>& files,
                    juce::String& error)
{
    for (auto* child = element->getFirstChildElement(); child != nullptr;)
    {
        // The next sibling is taken before any replacement, because replaceChildElement deletes
        // the include element this loop stands on.
        juce::XmlElement* next = child->getNextElement();
        if (child->hasTagName("include"))
        {
            const juce::String name = Translate(JEX_Xml::getString(child, "src"), files);
            // The chain holds the root plus one name per open include, so up to 16 nested includes
            // are followed and the 17th fails; a name already on the chain (A includes B includes
            // A) is a cycle.
            if (static_cast<int>(files.size()) > cMaxDepth ||
                std::find(files.begin(), files.end(), name) != files.end())
                return error = name + ": included within itself or nested too deep", false;
            std::unique_ptr<juce::XmlElement> view = Parse(resources, name, error);
            if (view == nullptr)
                return false;
            if (!view->hasTagName("view"))
                return error = name + ": an included file's root must be a view", false;
            // The included file goes on the chain while its own children expand, so their "./"
            // names resolve against it and it cannot include itself; it is popped on every path
            // before returning.
            files.push_back(name);
            const bool ok = ExpandIncludes(resources, view.get(), files, error);
            files.pop_back();
            if (!ok)
                return false;
            // The fully expanded view takes the include's place, and the element now owns it.
            element->replaceChildElement(child, view.release());
        }
        else if (child->hasTagName("view") && !ExpandIncludes(resources, child, files, error))
            return false;
        child = next;
    }
    return true;
}

// Reads one root at a time into the plan it shares with ReadPlan; mCurrent and mFile describe the
// root in progress.
class Reader
{
  public:
    Reader(const juce::File& resources, Plan& plan) : mResources(resources), mPlan(plan) {}

    bool ReadRoot(const juce::String& name)
    {
        // ExpandLayout writes its failure straight into error, bypassing Fail.
        std::unique_ptr<juce::XmlElement> root = ExpandLayout(mResources, name, error);
        if (root == nullptr)
            return false;
        auto face = std::make_shared<Face>();
        mCurrent = face;
        face->size = ReadBounds(root.get());
        if (face->size.isEmpty())
            return Fail(name + ": the root has no bounds (its background sets the editor's size)");
        if (const juce::XmlElement* skin = JEX_Xml::findChild(root.get(), "skin"))
        {
            face->title = JEX_Xml::getString(skin, "title");
            face->subtitle = JEX_Xml::getString(skin, "subtitle");
            // A "#4a3a30"-style value loses its '#' and gains an "ff" alpha, so the panel is
            // always opaque; without the attribute the Face default stays.
            if (JEX_Xml::hasAttribute(skin, "panel"))
                face->panel = juce::Colour::fromString(
                    "ff" + JEX_Xml::getString(skin, "panel").trimCharactersAtStart("#"));
            mIcon = JEX_Xml::getString(skin, "icon");
        }
        mFile = name;
        bool ok = true;
        Control rootControl{"root", {}, face->size, {}, {}};
        // The && short-circuits, so after the first failure no further images are added and Fail's
        // first message survives.
        for (auto* child : root->getChildIterator())
            if (!JEX_Xml::isNamed(child, "view") && !JEX_Xml::isNamed(child, "include") &&
                !JEX_Xml::isNamed(child, "skin"))
                ok = ok && AddImages(child, rootControl, face->size.getWidth(), face->size.getHeight());
        ok = ok && Walk(root.get(), {0, 0});
        if (ok && mIcon.isNotEmpty())
        {
            // Icon "ferrow", for example, adds "ferrow.png" and "ferrow_sel.png" at 128x64, both
            // carrying the face.
            ok = Add({mIcon + ".png", cIconWidth, cIconHeight, Painter::Icon, 0, 1, {}, {}, face}, name) &&
                 Add({mIcon + "_sel.png", cIconWidth, cIconHeight, Painter::IconSelected, 0, 1, {}, {}, face},
                     name);
        }
        return ok;
    }

    juce::String error;

  private:
    static constexpr int cIconWidth = 128;
    static constexpr int cIconHeight = 64;

    // Only the first failure is kept; later Fail calls along the unwinding path leave it
    // unchanged.
    bool Fail(const juce::String& message)
    {
        if (error.isEmpty())
            error = message;
        return false;
    }

    /** The views below `element`, whose top left corner is at `origin`. */
    bool Walk(const juce::XmlElement* element, juce::Point<int> origin)
    {
        for (auto* child : element->getChildIterator())
        {
            if (!child->hasTagName("view"))
                continue;
            Control control;
            control.type = JEX_Xml::getString(child, "type");
            control.id = JEX_Xml::getString(child, "id");
            // Bounds are relative to the parent view: x=10 inside a parent at (100,50) becomes
            // x=110.
            control.bounds = ReadBounds(child) + origin;
            control.hints = ReadHints(child);
            if (const juce::XmlElement* meter = JEX_Xml::findChild(child, "meter"))
                control.meterType = JEX_Xml::getString(meter, "type");
            // Parents are recorded before their children, which gives the document order the Face
            // promises.
            mCurrent->controls.push_back(control);
            for (auto* part : child->getChildIterator())
                if (!part->hasTagName("view") &&
                    !AddImages(part, control, control.bounds.getWidth(), control.bounds.getHeight()))
                    return false;
            if (!Walk(child, control.bounds.getPosition()))
                return false;
        }
        return true;
    }

    /** The images of one element of a control (an image, an image list, or neither). */
    bool AddImages(const juce::XmlElement* part, const Control& control, int width, int height)
    {
        const bool isList = JEX_Xml::isNamed(part, "image_list");
        if (!isList && !JEX_Xml::isNamed(part, "image"))
            return true;
        const juce::String id = JEX_Xml::getString(part, "id");
        const int partWidth = JEX_Xml::getInt(part, "width");
        const int partHeight = JEX_Xml::getInt(part, "height");
        // An image's own width and height win only when both are positive; otherwise the caller's
        // size (list, control or root) is used.
        if (partWidth > 0 && partHeight > 0)
            width = partWidth, height = partHeight;
        const juce::String src = JEX_Xml::getString(part, "src");
        const juce::String where =
            mFile + ": " + control.type + " \"" + control.id + "\", image \"" + id + "\"";
        if (src.isNotEmpty())
        {
            // The job text is empty here, so popup types find no painter for a list's own src;
            // only their list children can carry Sync values.
            Job job{src, width, height, Painter::Panel, 0, 1, {}, control.hints, nullptr};
            int frames = 1;
            if (!Choose(control, id, job, frames))
                return Fail(where + ": no painter for it");
            const JEX_NumberedFiles numbered(src);
            // For example, a Knob strip of 101 frames needs a numbered name, and each frame
            // expands it with its index.
            if (frames > 1 && !numbered.isPattern())
                return Fail(where + ": a strip of " + juce::String(frames) + " frames needs a numbered name");
            if (frames == 1 && numbered.isPattern())
                return Fail(where + ": a single picture under a numbered name");
            for (int frame = 0; frame < frames; ++frame)
            {
                job.file = numbered.expand(frame);
                job.frame = frame;
                job.frames = frames;
                if (!Add(job, where))
                    return false;
            }
        }
        // Images inside a list, each under its own state ID (the Sync pictures are named by value text).
        if (isList)
            for (auto* image : part->getChildIterator())
                if (JEX_Xml::isNamed(image, "image"))
                {
                    const juce::String state = JEX_Xml::getString(image, "id");
                    const juce::String file = JEX_Xml::getString(image, "src");
                    // A list child sizes from its own width and height, else from the list's size
                    // or the control's size.
                    int w = JEX_Xml::getInt(image, "width"), h = JEX_Xml::getInt(image, "height");
                    if (w <= 0 || h <= 0)
                        w = width, h = height;
                    Job job{file, w, h, Painter::Panel, 0, 1, state, control.hints, nullptr};
                    int frames = 1;
                    // List children must be single pictures: a Button "state" list gives two
                    // frames from Choose and is refused here.
                    if (file.isEmpty() || !Choose(control, id, job, frames) || frames != 1)
                        return Fail(where + ", \"" + state + "\": no painter for it");
                    // State "Quarter Note" passes; a state such as "Quarter" has no Sync label and
                    // fails.
                    if ((job.painter == Painter::SyncFace || job.painter == Painter::SyncItem ||
                         job.painter == Painter::SyncChosen) &&
                        SyncLabel(state).isEmpty())
                        return Fail(where + ", \"" + state + "\": not a Sync division");
                    if (!Add(job, where))
                        return false;
                }
        return true;
    }

    /** The painter of image list `id` of the control, and the frames it paints. */
    bool Choose(const Control& control, const juce::String& id, Job& job, int& frames) const
    {
        const juce::String& type = control.type;
        const juce::String& style = control.hints.style;
        // frames is reset first so that every branch not naming a count paints one frame.
        frames = 1;
        if (type == "root" && id == "background")
            job.painter = Painter::Panel, job.face = mCurrent;
        else if (type == "Knob" && id == "knob")
            job.painter = Painter::Knob, frames = cKnobFrames;
        else if (type == "Slider" && id == "cap")
            job.painter = Painter::SliderCap;
        else if (type == "Slider" && id == "fill")
            job.painter = Painter::SliderFill;
        else if (type == "Button" && id == "state")
            job.painter = style == "led" ? Painter::Led : Painter::Switch, frames = 2;
        else if ((type == "Delay_Popup" || type == "Modulation_Popup") && job.text.isNotEmpty())
        {
            // Popup ids are checked only when the job carries a state text, which only list
            // children do.
            if (id == "activeItems")
                job.painter = Painter::SyncFace;
            else if (id == "inactiveItems")
                job.painter = Painter::SyncItem;
            else if (id == "selectedItems")
                job.painter = Painter::SyncChosen;
            else
                return false;
        }
        else if (type == "Meter" && id == "meter")
            job.painter = Painter::MeterBar;
        else if (type == "Meter" && id == "clip_meter")
            job.painter = Painter::MeterClip, frames = 2;
        else
            return false;
        return true;
    }

    /** Adds a job; a file asked for twice must be asked for alike. */
    bool Add(const Job& job, const juce::String& where)
    {
        // A zero size comes from missing bounds or missing image sizes.
        if (job.width <= 0 || job.height <= 0)
            return Fail(where + ": " + job.file + " has no size");
        if (!Inside(job.file))
            return Fail(where + ": " + job.file + " is outside the resource folder");
        // The scan covers every job from every root read so far, so a file shared between layouts
        // is checked too.
        for (const Job& other : mPlan.jobs)
            if (other.file == job.file)
            {
                if (other.width != job.width || other.height != job.height)
                    return Fail(where + ": " + job.file + " is referenced at " + juce::String(other.width) +
                                "x" + juce::String(other.height) + " and at " + juce::String(job.width) +
                                "x" + juce::String(job.height));
                if (other.painter != job.painter || other.frame != job.frame || other.text != job.text ||
                    other.hints.style != job.hints.style)
                    return Fail(where + ": " + job.file + " is referenced as two different pictures");
                // A matching repeat adds nothing, so the first job stays, along with its face.
                return true;
            }
        mPlan.jobs.push_back(job);
        return true;
    }

    const juce::File mResources;
    Plan& mPlan;
    juce::String mFile; ///< the root layout being read
    std::shared_ptr<Face> mCurrent;
    juce::String mIcon;
};
} // namespace

std::unique_ptr<juce::XmlElement> ExpandLayout(const juce::File& resources, const juce::String& name,
                                               juce::String& error)
{
    std::unique_ptr<juce::XmlElement> root = Parse(resources, name, error);
    // The root's own name seeds the chain, so an include of the root itself is caught as a cycle.
    std::vector<juce::String> files{name};
    if (root != nullptr && !ExpandIncludes(resources, root.get(), files, error))
        return nullptr;
    return root;
}

juce::String SyncLabel(const juce::String& division)
{
    // Matching is exact and case-sensitive: "Off" gives "OFF", while "off" gives an empty string.
    for (const auto& entry : cDivisions)
        if (division == entry[0])
            return entry[1];
    return {};
}

bool ReadPlan(const juce::File& resources, const juce::StringArray& layouts, Plan& plan, juce::String& error)
{
    // The plan is cleared first, so jobs from an earlier call never mix in.
    plan = {};
    Reader reader(resources, plan);
    for (const juce::String& layout : layouts)
        if (!reader.ReadRoot(layout))
        {
            error = reader.error;
            return false;
        }
    // Add leaves each file name once, so sorting by name alone gives one fixed order.
    std::sort(plan.jobs.begin(), plan.jobs.end(), [](const Job& a, const Job& b) { return a.file < b.file; });
    return true;
}
} // namespace Ferrow::Skin
