#include "JEX_Image_List.h"

#include "JEX_Image_Loader.h"
#include "JEX_NumberedFiles.h"
#include "JEX_Reading_Budget.h"
#include "JEX_Xml.h"
#include "StCurrentFile.h"

namespace
{
/** Frames are searched up to 1023 + 1023: ten halving steps from 1023 and a last probe. */
constexpr int cFirstProbe = 1023;
constexpr int cFirstStep = 512;

/** The budget of the reading being read is spent (its own line has told why). */
bool PastBudget()
{
    const JEX_Reading_Budget* budget = JEX_Reading_Budget::current();
    return budget != nullptr && budget->isSpent();
}

/** Counts frames a list makes against the reading's budget; false past it (nothing is counted outside a
    reading). */
bool SpendFrames(int frames)
{
    JEX_Reading_Budget* budget = JEX_Reading_Budget::current();
    return budget == nullptr || budget->spendFrames(frames);
}

/** A list drops frames it made (see JEX_Reading_Budget::dropFrames). */
void DropFrames(int frames)
{
    if (JEX_Reading_Budget* budget = JEX_Reading_Budget::current())
        budget->dropFrames(frames);
}
} // namespace

void JEX_Image_List::readAttributes(juce::XmlElement* e, const char* id)
{
    if (!readAttributesWithTag(e, "image_list", id))
        readAttributesWithTag(e, "image", id);
}

bool JEX_Image_List::readAttributesWithTag(juce::XmlElement* e, const char* tag, const char* id)
{
    if (e == nullptr)
        return false;
    const juce::String wanted = id != nullptr ? juce::String::fromUTF8(id) : juce::String();
    juce::XmlElement* found = JEX_Xml::findChildWithID(e, tag, wanted);
    if (found == nullptr)
        return false;
    images.clear();
    DropFrames(mNumberedFrames);
    mNumberedFrames = 0;
    src.clear();
    type = JEX_Xml::getString(found, "type");
    alpha = JEX_Xml::getInt(found, "alpha");
    juce::String source = JEX_Xml::getString(found, "src");
    if (source.isNotEmpty())
        setContinuousImages(source);
    for (auto* child : found->getChildIterator())
    {
        if (!JEX_Xml::isNamed(child, "image"))
            continue;
        JEX_Image image;
        image.readAttributes(child, nullptr);
        addImage(image.id, image);
    }
    JEX_Image_Loc::readAttributes(found);
    highlightSupport = false;
    for (int colour = 0; colour < eHighlightColor_Count; ++colour)
        highlightSupport =
            highlightSupport ||
            images.count(JEX_HighlightNames::get(static_cast<JEX_EHighlightColor>(colour))) != 0;
    return true;
}

void JEX_Image_List::setContinuousImages(juce::String& source)
{
    src = source;
    const JEX_NumberedFiles pattern(source);
    if (!pattern.isPattern())
    {
        if (JEX_Image_Loader::LoadImageLater(source))
        {
            JEX_Image image;
            image.setImageName(source);
            images[juce::String()].push_back(image);
        }
        // Past the reading's budget its own line has told why.
        else if (!PastBudget())
            JEX_Image_Loader::ReportNotFound(source, StCurrentFile::innermost());
        return;
    }
    // The last frame by a binary search over existence; frames are assumed to be numbered without gaps. Each
    // name is looked up once in a reading, within its budget.
    std::vector<int> searched; // the frame numbers looked for, to say what stood in the way of a list of none
    const auto exists = [&](int frame)
    {
        searched.push_back(frame);
        return JEX_Image_Loader::LoadImageLater(pattern.expand(frame));
    };
    int c = cFirstProbe;
    int step = cFirstStep;
    bool found = false;
    for (;;)
    {
        found = exists(c);
        const int thisStep = step;
        c += found ? step : -step;
        if (thisStep == 0)
            break;
        step /= 2;
    }
    const int last = found ? c : c - 1;
    int first = 0;
    if (last >= 1)
    {
        first = last;
        for (int i = 0; i < last && !PastBudget(); ++i)
            if (exists(i))
            {
                first = i;
                break;
            }
    }
    if (PastBudget())
        return;
    // The frames past the last are not missing pictures; a pattern that gives no frame at all is.
    if (first >= last)
    {
        JEX_Image_Loader::ReportNoFrames(source, StCurrentFile::innermost(), std::move(searched));
        return;
    }
    if (!SpendFrames(last - first + 1))
        return;
    DropFrames(mNumberedFrames);
    mNumberedFrames = last - first + 1;
    std::vector<JEX_Image>& frames = images[juce::String()];
    frames.resize(static_cast<size_t>(last - first + 1));
    for (int i = first; i <= last; ++i)
        frames[static_cast<size_t>(i - first)].setImageName(pattern.expand(i));
}

void JEX_Image_List::addImage(juce::String& stateID, JEX_Image& image)
{
    images[stateID].push_back(image);
}

std::vector<JEX_Image>* JEX_Image_List::currentList() const
{
    if (images.empty())
        return nullptr;
    auto it = images.find(currentStateID);
    if (it == images.end())
        it = images.begin();
    return const_cast<std::vector<JEX_Image>*>(&it->second);
}

juce::Image* JEX_Image_List::getImage() const
{
    return getImageAt(frameIndex);
}

juce::Image* JEX_Image_List::getImageAt(int index) const
{
    std::vector<JEX_Image>* list = currentList();
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<size_t>(index)].getImage();
}

juce::Image* JEX_Image_List::getImageWithID(const juce::String& stateID) const
{
    if (stateID.isEmpty())
        return nullptr;
    auto it = images.find(stateID);
    if (it == images.end() || it->second.empty())
        return nullptr;
    return const_cast<JEX_Image&>(it->second.front()).getImage();
}

int JEX_Image_List::size() const
{
    std::vector<JEX_Image>* list = currentList();
    return list != nullptr ? static_cast<int>(list->size()) : 0;
}

void JEX_Image_List::setHighlightInfo(bool on, JEX_EHighlightColor colour)
{
    if (!highlightSupport)
        return;
    currentStateID = on ? JEX_HighlightNames::get(colour) : juce::String();
}
