/*
 * Maps values through piecewise-linear tapers read from layout XML, either from the element's own
 * "taper" points or from those of a file its "src" names. A file's tree is checked once by
 * NoTaper, through the layout reader, and read once by the first delegate that names it. Its maps
 * then sit in the cache keyed by the tree, and later delegates take shared pointers to them.
 * ownPoints copies a shared map before addTaper changes it, so a cached file keeps its points as
 * read. taperValue and reverseTaperValue clamp to the bounds kept beside the maps and interpolate
 * between neighbouring points.
 */
#include "JEX_Taper_Delegate.h"

#include "JEX_Global.h"
#include "JEX_XML.h"
#include "JEX_Xml.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace
{
// Counts every "taper" element walked, by the check and by reading, for pointsRead.
juce::int64 gPointsRead = 0;

/** A taper file's points as read for the delegates that name it, by its tree in the layout reader's cache
    (kept until GUI shutdown, as this is): the reason it holds no taper, or its maps. */
struct TaperFile
{
    bool checked = false;
    // Null when the check passed; otherwise the reason NoTaper returns to the layout reader.
    const char* unusable = nullptr;
    // Set once a delegate has read the points; the fields below hold the file's maps and bounds
    // only then.
    bool read = false;
    bool log = false;
    double minInput = 0.0, maxInput = 0.0, minOutput = 0.0, maxOutput = 0.0;
    std::shared_ptr<std::map<double, double>> points;
    std::shared_ptr<std::map<double, double>> reversePoints;
};
using TaperFiles = std::map<const juce::XmlElement*, TaperFile>;
JEX_Global<TaperFiles>* gTaperFiles = nullptr;

/** A number the taper can map: finite and within single precision, where the meters and sliders work. */
bool Mappable(double v)
{
    return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

/** A taper file must hold a taper its owner can use: two points of different inputs, every input and output
    a number it can map, and on a log axis only positive inputs. */
const char* CheckTaper(const juce::XmlElement& t)
{
    const bool log = JEX_Xml::getString(&t, "type") == "log";
    // Holds distinct inputs only, so a file whose points all share one input is refused.
    std::set<double> inputs;
    for (auto* point : t.getChildIterator())
    {
        if (!JEX_Xml::isNamed(point, "taper"))
            continue;
        ++gPointsRead;
        const double input = JEX_Xml::getDouble(point, "input");
        const double output = JEX_Xml::getDouble(point, "output");
        // On a log axis an input of 0 or below has no log10, so the point fails the check.
        if (!Mappable(input) || !Mappable(output) || (log && input <= 0.0))
            return "the file holds no taper";
        inputs.insert(input);
    }
    return inputs.size() < 2 ? "the file holds no taper" : nullptr;
}

/** The check of a file's tree, made once for the tree. */
const char* NoTaper(const juce::XmlElement& t)
{
    // operator[] makes the tree's entry, unchecked, on its first call, so CheckTaper runs once per
    // tree.
    TaperFile& file = JEX_Global<TaperFiles>::get(gTaperFiles)[&t];
    if (!file.checked)
    {
        file.unusable = CheckTaper(t);
        file.checked = true;
    }
    return file.unusable;
}
} // namespace

void JEX_Taper_Delegate::readAttributes(juce::XmlElement* e, const char* id)
{
    if (e == nullptr || id == nullptr)
        return;
    if (auto* t = JEX_Xml::findChildWithID(e, "taper_delegate", juce::String::fromUTF8(id)))
        readTaperAttributes(t);
}

juce::int64 JEX_Taper_Delegate::pointsRead()
{
    return gPointsRead;
}

void JEX_Taper_Delegate::readTaperAttributes(juce::XmlElement* t)
{
    // Fresh maps, so points read earlier, or maps shared with a file's cache entry, are dropped
    // rather than changed.
    mPoints = std::make_shared<Map>();
    mReversePoints = std::make_shared<Map>();
    mLog = false;
    mMinInput = mMaxInput = mMinOutput = mMaxOutput = 0.0;
    if (t == nullptr)
        return;
    const juce::String src = JEX_Xml::getString(t, "src");
    TaperFile* file = nullptr;
    if (src.isNotEmpty())
        if (juce::XmlElement* tree = JEX_XML::readElementFromXML(src, "editor taper file", NoTaper))
        {
            // From here the file's tree stands in for the element, so the file's points are read
            // and not the element's.
            t = tree;
            file = &JEX_Global<TaperFiles>::get(gTaperFiles)[tree];
        }
    // A file already read hands over its shared maps and bounds without walking its points again.
    if (file != nullptr && file->read)
    {
        mPoints = file->points;
        mReversePoints = file->reversePoints;
        mLog = file->log;
        mMinInput = file->minInput;
        mMaxInput = file->maxInput;
        mMinOutput = file->minOutput;
        mMaxOutput = file->maxOutput;
        return;
    }
    mLog = JEX_Xml::getString(t, "type") == "log";
    bool first = true;
    for (auto* point : t->getChildIterator())
    {
        if (!JEX_Xml::isNamed(point, "taper"))
            continue;
        ++gPointsRead;
        const double input = JEX_Xml::getDouble(point, "input");
        const double output = JEX_Xml::getDouble(point, "output");
        addTaper(input, output);
        // addTaper has just widened the bounds against the zeros set above. The first point
        // replaces them, so points at inputs 5 and 8 give the input range 5..8 rather than 0..8.
        if (first)
        {
            mMinInput = mMaxInput = input;
            mMinOutput = mMaxOutput = output;
            first = false;
        }
    }
    // Stores this read in the file's entry, marked checked and read, with this delegate's maps
    // shared so that later delegates reuse them.
    if (file != nullptr)
        *file = {true,      nullptr,    true,       mLog,    mMinInput,
                 mMaxInput, mMinOutput, mMaxOutput, mPoints, mReversePoints};
}

void JEX_Taper_Delegate::ownPoints()
{
    // A use count above one means a file entry or another delegate holds the map too; copying
    // first keeps their points as they were read.
    if (mPoints.use_count() > 1)
        mPoints = std::make_shared<Map>(*mPoints);
    if (mReversePoints.use_count() > 1)
        mReversePoints = std::make_shared<Map>(*mReversePoints);
}

void JEX_Taper_Delegate::addTaper(double input, double output)
{
    ownPoints();
    // emplace leaves an existing key alone, so a later point with the same input (or, in the
    // reverse map, the same output) is dropped.
    mPoints->emplace(input, output);
    mReversePoints->emplace(output, input);
    mMinInput = std::min(mMinInput, input);
    mMaxInput = std::max(mMaxInput, input);
    mMinOutput = std::min(mMinOutput, output);
    mMaxOutput = std::max(mMaxOutput, output);
}

bool JEX_Taper_Delegate::isValid() const
{
    return mPoints->size() >= 2;
}

double JEX_Taper_Delegate::interpolate(double v, const Map& map, bool reverse) const
{
    if (map.size() < 2)
        return v;
    // The first point whose key is not below v; together with its predecessor q it brackets v.
    const auto p = map.lower_bound(v);
    if (p == map.end())
        return v;
    // A v at or below the smallest key takes that point's value.
    if (p == map.begin())
        return p->second;
    const auto q = std::prev(p);
    double a = q->first, b = q->second, c = p->first, d = p->second;
    // Example: for points (1, 0) and (100, 1) and v 10, the logs give a 0, c 2 and v 1, so r = (1
    // - 2) / (0 - 2) * (0 - 1) + 1 = 0.5.
    if (mLog && !reverse)
    {
        a = std::log10(a);
        c = std::log10(c);
        v = std::log10(v);
    }
    else if (mLog && reverse)
    {
        b = std::log10(b);
        d = std::log10(d);
    }
    // Example: for points (0, 0) and (10, 100) and v 5, r = (5 - 10) / (0 - 10) * (0 - 100) + 100
    // = 50.
    const double r = (v - c) / (a - c) * (b - d) + d;
    // In reverse the interpolation ran on the log10 of the inputs, so the result is raised back to
    // a power of 10.
    return mLog && reverse ? std::pow(10.0, r) : r;
}

double JEX_Taper_Delegate::taperValue(double x) const
{
    if (mPoints->size() < 2)
        return x;
    double r;
    // Outside the inputs read, the end points' outputs hold; the map's first entry has the
    // smallest input.
    if (x < mMinInput)
        r = mPoints->begin()->second;
    else if (x > mMaxInput)
        r = mPoints->rbegin()->second;
    else
        r = interpolate(x, *mPoints, false);
    // The result is clamped into the range of outputs read.
    if (r > mMaxOutput)
        r = mMaxOutput;
    if (r < mMinOutput)
        r = mMinOutput;
    return r;
}

double JEX_Taper_Delegate::reverseTaperValue(double y) const
{
    if (mPoints->size() < 2)
        return y;
    double r;
    // As in taperValue, keyed by output: values outside the outputs map to the end inputs, and the
    // result is clamped into the input range.
    if (y < mMinOutput)
        r = mReversePoints->begin()->second;
    else if (y > mMaxOutput)
        r = mReversePoints->rbegin()->second;
    else
        r = interpolate(y, *mReversePoints, true);
    if (r > mMaxInput)
        r = mMaxInput;
    if (r < mMinInput)
        r = mMinInput;
    return r;
}

void JEX_Taper_Delegate::paint(juce::Graphics& g, double from, double to, bool vertical)
{
    g.setColour(juce::Colours::yellow);
    // Only the outputs are drawn, each as a coordinate across the span from..to.
    for (const auto& [input, output] : *mPoints)
    {
        juce::ignoreUnused(input);
        const float o = static_cast<float>(output);
        if (vertical)
            g.drawLine(o, static_cast<float>(from), o, static_cast<float>(to));
        else
            g.drawLine(static_cast<float>(from), o, static_cast<float>(to), o);
    }
}
