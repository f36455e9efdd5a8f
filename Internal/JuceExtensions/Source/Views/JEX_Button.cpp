/*
 * A button that acts as a toggle, as a member of a named radio group, or as a segmented control
 * with several values. readAttributes sets its font, colours, images, range and segments. A press
 * fires on mouse-down and goes first through JEX_Base, then through TextButton. updateButtonValue
 * then maps the click position to a value, and writeParameter sends the value to the context.
 * Group names map to radio group IDs through one shared JEX_GroupIDs table, so setGroupValue can
 * switch on a button by name.
 */
#include "JEX_Button.h"

#include "JEX_Image_Utils.h"
#include "JEX_Xml.h"

#include <limits>

namespace
{
// exists() reads this pointer directly, so a lookup by name can check for a table without calling
// get().
JEX_Global<JEX_GroupIDs>* gGroupIDs = nullptr;
constexpr int cTitleHeight = 12;
constexpr float cCorner = 4.0f;
} // namespace

int JEX_GroupIDs::findOrCreateGroupID(const juce::String& name)
{
    // An entry holding 0 counts as absent, since JUCE treats radio group 0 as no group. Repeat
    // calls for the same name return its first ID.
    if (auto it = mIDs.find(name); it != mIDs.end() && it->second != 0)
        return it->second;
    mIDs[name] = mNext;
    return mNext++;
}

int JEX_GroupIDs::findGroupID(const juce::String& name) const
{
    const auto it = mIDs.find(name);
    return it != mIDs.end() ? it->second : 0;
}

JEX_GroupIDs& JEX_GroupIDs::get()
{
    return JEX_Global<JEX_GroupIDs>::get(gGroupIDs);
}

bool JEX_GroupIDs::exists()
{
    return gGroupIDs != nullptr;
}

JEX_Button::JEX_Button()
{
    setTriggeredOnMouseDown(true);
}

void JEX_Button::readAttributes(juce::XmlElement* element)
{
    juce::Font font = mFont;
    readFontAttributes(font, element);
    setFont(font);
    mBackgroundColour.readAttributes(element, "background");
    mBorderColour.readAttributes(element, "border");
    juce::XmlElement* text = JEX_Xml::findChild(element, "text");
    if (text != nullptr)
        mTitle = JEX_Xml::getString(text, "title_string");
    // The colour reaches the TextButton only when readAttributes reports the attribute, so an
    // earlier colour survives a re-read without it.
    if (mTextColour.readAttributes(element, "text"))
        setColour(juce::TextButton::textColourOffId, mTextColour.colour);
    if (mTextOnColour.readAttributes(element, "text_on"))
        setColour(juce::TextButton::textColourOnId, mTextOnColour.colour);
    if (text != nullptr)
        setButtonText(JEX_Xml::getString(text, "string"));
    mStateImages.readAttributes(element, "state");
    mDisabledImages.readAttributes(element, "disabled");
    if (auto* toggles = JEX_Xml::findChild(element, "toggles"))
        setClickingTogglesState(JEX_Xml::getBool(toggles, "value"));
    if (auto* group = JEX_Xml::findChild(element, "group"))
        setGroupInfo(JEX_Xml::getString(group, "id"), JEX_Xml::getInt(group, "value"));
    if (auto* range = JEX_Xml::findChild(element, "range"))
    {
        mMinimum = JEX_Xml::getInt(range, "min");
        mMaximum = JEX_Xml::getInt(range, "max");
        mSegmentCount = JEX_Xml::getInt(range, "segments");
        // A range resets the value to its lower bound: min 3 with max 1 gives 1.
        const int value = std::min(mMinimum, mMaximum);
        if (value != mValue)
        {
            mValue = value;
            repaint();
        }
    }
    // Orientation is fixed by the size at read time; a later resize does not change it.
    mHorizontal = getWidth() > getHeight() ? 1 : 0;
    if (auto* segments = JEX_Xml::findChild(element, "segments"))
    {
        mSegments.clear();
        for (auto* child : segments->getChildIterator())
        {
            // A segment without a value gets its index among the entries so far, disabled entries
            // included: the third entry becomes 2.
            if (JEX_Xml::isNamed(child, "segment"))
                mSegments.push_back({JEX_Xml::hasAttribute(child, "value")
                                         ? JEX_Xml::getInt(child, "value")
                                         : static_cast<int>(mSegments.size()),
                                     JEX_Xml::getInt(child, "size")});
            else if (JEX_Xml::isNamed(child, "disabled"))
            {
                // The disabled entry has size 0. While one exists, unsized segments take no length
                // when a click is mapped.
                mDisabledValue = JEX_Xml::getInt(child, "value");
                mHasDisabled = true;
                mSegments.push_back({mDisabledValue, 0});
            }
        }
        // Without segment children the count comes from the "range" attribute. Four segments give
        // minimum 0, maximum 3 and a count of 4, replacing any range read above.
        const int n =
            !mSegments.empty() ? static_cast<int>(mSegments.size()) : JEX_Xml::getInt(segments, "range");
        if (n != 0)
        {
            mMinimum = 0;
            // The lowest integer has no integer below it: its maximum stays there (below the minimum, so
            // the button has no segments either way).
            mMaximum = n > std::numeric_limits<int>::min() ? n - 1 : n;
            mSegmentCount = n;
        }
    }
}

void JEX_Button::setContext(JEX_Context* context)
{
    // The button's click listener moves from the old context to the new one, so only the current
    // context listens.
    if (mContext != nullptr)
        removeListener(mContext);
    JEX_Base::setContext(context);
    if (context != nullptr)
        addListener(context);
}

void JEX_Button::setHighlightInfo(bool on, JEX_EHighlightColor colour)
{
    JEX_Base::setHighlightInfo(on, colour);
    mStateImages.setHighlightInfo(on, colour);
}

void JEX_Button::setButtonValue(int value)
{
    // When the minimum exceeds the maximum, the result is always the maximum.
    value = std::min(std::max(value, mMinimum), mMaximum);
    if (value != mValue)
    {
        mValue = value;
        repaint();
    }
}

void JEX_Button::setGroupInfo(const juce::String& name, int value)
{
    mGroupName = name;
    mGroupValue = value;
    setRadioGroupId(name.isNotEmpty() ? JEX_GroupIDs::get().findOrCreateGroupID(name) : 0);
}

void JEX_Button::setGroupValue(juce::Component* root, const char* name, int value)
{
    // Without a group table no name has an ID, so the ID is 0 and nothing changes; checking first
    // keeps this call from creating the table.
    const int id = JEX_GroupIDs::exists() ? JEX_GroupIDs::get().findGroupID(juce::String::fromUTF8(name)) : 0;
    setGroupValueInternal(root, id, value);
}

bool JEX_Button::setGroupValueInternal(juce::Component* parent, int groupID, int value)
{
    if (parent == nullptr || groupID == 0)
        return false;
    // Direct children are searched first, last index first, and then each subtree in turn. Only
    // the first match is switched on, without notifying listeners.
    for (int i = parent->getNumChildComponents(); --i >= 0;)
        if (auto* button = dynamic_cast<JEX_Button*>(parent->getChildComponent(i));
            button != nullptr && button->getRadioGroupId() == groupID && button->mGroupValue == value)
        {
            button->setToggleState(true, juce::dontSendNotification);
            return true;
        }
    for (int i = parent->getNumChildComponents(); --i >= 0;)
        if (setGroupValueInternal(parent->getChildComponent(i), groupID, value))
            return true;
    return false;
}

void JEX_Button::mouseDown(const juce::MouseEvent& e)
{
    // A press that JEX_Base takes, or any press while disabled, stops here. Otherwise TextButton
    // handles the press first, so writeParameter sees the toggle state it leaves.
    if (handleMouseDown(e) || !isEnabled())
        return;
    juce::TextButton::mouseDown(e);
    updateButtonValue(e);
    writeParameter();
}

void JEX_Button::writeParameter()
{
    if (mContext == nullptr || mParameterID.isEmpty())
        return;
    // With a range, mValue is sent as an int when the parameter reads as an int, and otherwise as
    // a bool that is true for any nonzero value.
    if (static_cast<double>(mMinimum) != static_cast<double>(mMaximum))
    {
        int current = 0;
        if (mContext->getIntValue(mParameterID, current))
            mContext->setIntValue(mParameterID, mValue);
        else
            mContext->setBoolValue(mParameterID, mValue != 0);
    }
    else if (getRadioGroupId() != 0)
        mContext->setIntValue(mParameterID, mGroupValue);
    else
        mContext->setBoolValue(mParameterID, getToggleState());
}

void JEX_Button::updateButtonValue(const juce::MouseEvent& e)
{
    if (mSegmentCount < 2 || !isDown() || !isOver())
        return;
    const int length = mHorizontal != 0 ? getWidth() : getHeight();
    const int position = mHorizontal != 0 ? e.x : e.y;
    // Example: width 100 with 4 segments gives a step of 25; with no segment list, a click at x 60
    // gives mMinimum + 2.
    const int step = length / mSegmentCount;
    // A button shorter than its segment count has no segment width: the click leaves the value.
    if (step == 0)
        return;
    int value = mValue;
    if (mSegments.empty())
        value = mMinimum + position / step;
    else
    {
        int sum = 0;
        for (const SSegmentInfo& segment : mSegments)
        {
            // Sizes add up to the end of each segment, and the first end that reaches the click
            // wins. Example: sizes 0 and 30 with a step of 25 end at 25 and 55, so x 40 picks the
            // second segment. Clicking the segment already selected switches to the disabled value
            // when one exists.
            sum += segment.size != 0 ? segment.size : (mHasDisabled ? 0 : step);
            if (sum >= position)
            {
                value = segment.value == mValue && mHasDisabled ? mDisabledValue : segment.value;
                break;
            }
        }
    }
    // A click past the last segment's end keeps the old value, which is still clamped and
    // repainted.
    mValue = std::min(std::max(value, mMinimum), mMaximum);
    repaint();
}

void JEX_Button::mouseUp(const juce::MouseEvent& e)
{
    if (!handleMouseUp(e))
        juce::TextButton::mouseUp(e);
}

void JEX_Button::paint(juce::Graphics& g)
{
    prePaint(g);
    juce::TextButton::paint(g);
    postPaint(g);
}

juce::Image* JEX_Button::imageFor(const JEX_Image_List& list, bool isButtonDown) const
{
    // With a range, the image index is the value's offset from the minimum: value 5 with minimum 3
    // shows image 2. Otherwise the button shows image 1 when on or pressed and image 1 exists, and
    // image 0 in every other case.
    if (mMinimum < mMaximum)
        return list.getImageAt(mValue - mMinimum);
    if ((getToggleState() || isButtonDown) && list.getImageAt(1) != nullptr)
        return list.getImageAt(1);
    return list.getImageAt(0);
}

void JEX_Button::drawListImage(juce::Graphics& g, const JEX_Image_List& list, juce::Image* image)
{
    if (image == nullptr)
        return;
    // A stretched image is inset by the list's x and y on every side.
    if (list.stretch)
        JEX_Image_Utils::drawImage9PartStretch(g, image, list.x, list.y, getWidth() - 2 * list.x,
                                               getHeight() - 2 * list.y);
    else
        g.drawImageAt(*image, list.x, list.y);
}

void JEX_Button::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    if (mPrototype != 0)
    {
        juce::Rectangle<int> box = getLocalBounds();
        if (mTitle.isNotEmpty())
        {
            g.setFont(juce::Font("Arial", static_cast<float>(cTitleHeight), juce::Font::bold));
            g.setColour(mBorderColour.colour);
            g.drawText(mTitle, 0, 0, getWidth(), cTitleHeight, juce::Justification::topLeft, false);
            box = box.withTop(cTitleHeight);
        }
        // The box is inset 2 px on every side and never gets a negative size.
        box = {box.getX() + 2, box.getY() + 2, std::max(0, box.getWidth() - 4),
               std::max(0, box.getHeight() - 4)};
        g.setColour(mBackgroundColour.colour);
        g.fillRoundedRectangle(box.toFloat(), cCorner);
        g.setColour(mBorderColour.colour);
        g.drawRoundedRectangle(box.toFloat(), cCorner, 2.0f);
        juce::Colour text = findColour(getToggleState() ? juce::TextButton::textColourOnId
                                                        : juce::TextButton::textColourOffId);
        if (!isEnabled())
            text = text.withMultipliedAlpha(0.5f);
        g.setColour(text);
        g.setFont(juce::Font("Arial", static_cast<float>(cTitleHeight), juce::Font::bold));
        g.drawFittedText(getButtonText(), box, juce::Justification::centred, 1, 0.7f);
        return;
    }
    drawListImage(g, mStateImages, imageFor(mStateImages, isButtonDown));
    getLookAndFeel().drawButtonText(g, *this, isMouseOver, isButtonDown);
    // Disabled images are drawn over the state image and the text at the list's alpha (128 gives
    // about 0.5); the saved state restores the opacity afterwards.
    if (!isEnabled() && mDisabledImages.size() > 0)
    {
        juce::Graphics::ScopedSaveState state(g);
        g.setOpacity(static_cast<float>(mDisabledImages.alpha) / 255.0f);
        drawListImage(g, mDisabledImages, imageFor(mDisabledImages, isButtonDown));
    }
}
