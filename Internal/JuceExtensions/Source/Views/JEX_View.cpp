/*
 * Implements a plain container view and a titled group box. The view owns and deletes its whole
 * subtree on destruction. It can forward its mouse events, its children's included, to a component
 * named in the layout. That name is read by readAttributes and resolved only in postCreate, once
 * all siblings exist, and it is held through a SafePointer so a deleted listener reads as null.
 * Both views draw something only in prototype mode.
 */
#include "JEX_View.h"

#include "JEX_Utils.h"
#include "JEX_Xml.h"

JEX_View::~JEX_View()
{
    // The SafePointer is null when the listener was already deleted, so no stale listener is
    // removed.
    if (mListener != nullptr)
        removeMouseListener(mListener.getComponent());
    // Owns its children and whatever is nested in them.
    JEX_Utils::deleteSubtree(this);
}

void JEX_View::init(juce::String&)
{
    // The view is a label type; making it non-editable keeps a click from opening an editor.
    setEditable(false, false);
}

void JEX_View::readAttributes(juce::XmlElement* element)
{
    mBackgroundColour.readAttributes(element, "background");
    if (auto* listener = JEX_Xml::findChild(element, "listener"))
        if (const juce::String* id = JEX_Xml::findAttribute(listener, "id"))
            mListenerID = *id;
}

void JEX_View::postCreate()
{
    // A view without a listener ID forwards nothing.
    if (mListenerID.isEmpty())
        return;
    // The search starts at the parent, so the listener can be a sibling of this view.
    if (juce::Component* listener = JEX_Utils::findChild(getParentComponent(), mListenerID))
    {
        // The listener hears this view and everything nested in it.
        addMouseListener(listener, true);
        mListener = listener;
    }
}

void JEX_View::paint(juce::Graphics& g)
{
    prePaint(g);
    // Outside prototype mode the view draws nothing of its own.
    if (mPrototype != 0)
        g.fillAll(mBackgroundColour.colour);
    postPaint(g);
}

void JEX_GroupBox::readAttributes(juce::XmlElement* element)
{
    JEX_View::readAttributes(element);
    mTitleColour.readAttributes(element, "text");
    if (auto* text = JEX_Xml::findChild(element, "text"))
        mTitle = JEX_Xml::getString(text, "string");
}

void JEX_GroupBox::paint(juce::Graphics& g)
{
    prePaint(g);
    if (mPrototype != 0)
    {
        g.setColour(mBackgroundColour.colour);
        g.fillRoundedRectangle(getLocalBounds().toFloat(), static_cast<float>(csCornerSize));
        if (mTitle.isNotEmpty())
        {
            g.setFont(juce::Font("Arial", 14.0f, juce::Font::bold));
            g.setColour(mTitleColour.colour);
            // The title is centred in a 22-pixel band at the top, over a 1-pixel separator at y =
            // 20 in a slightly darker shade of the background.
            g.drawText(mTitle, 0, 0, getWidth(), 22, juce::Justification::centred, false);
            g.setColour(mBackgroundColour.colour.darker(0.2f));
            g.drawLine(0.0f, 20.0f, static_cast<float>(getWidth()), 20.0f, 1.0f);
        }
    }
    postPaint(g);
}
