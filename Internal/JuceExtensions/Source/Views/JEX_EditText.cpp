/*
 * Implements the value field: a label that shows its parameter and sends gestures to the context
 * in normalized units. A press reads the start value and touches the parameter. Drags turn the
 * base's getValueChange result, clamped to 0..1, into a new parameter value, and the release
 * releases the parameter. Only a release without a drag reaches the label, which opens the text
 * editor. The wheel touches once and keeps that touch until the pointer leaves. While editing, the
 * field's own look fills a white box at editorBounds, the created editor sits in the same box, and
 * its keys pass through handleKeyPressed first.
 */
#include "JEX_EditText.h"

#include "JEX_Xml.h"

#include <utility>

namespace
{
// Wheel steps in normalized units per unit of weighted delta; the fine step applies while a
// fine-tune modifier is held.
constexpr double cWheelStep = 0.5;
constexpr double cFineWheelStep = 0.125;
/** The drag's weights (see JEX_Base::getValueChange): upward and rightward wheel turns raise the value. */
constexpr double cVerticalWeight = 0.7071067657322373;
constexpr double cHorizontalWeight = 0.7071067966408575;

// A NaN fails the first test and becomes 0, so a bad delta never reaches the parameter as NaN.
double Clamp01(double v)
{
    if (!(v >= 0.0))
        return 0.0;
    return v > 1.0 ? 1.0 : v;
}
} // namespace

void JEX_EditTextLook::drawLabel(juce::Graphics& g, juce::Label& label)
{
    // Outside editing, or without an owner, the regular look draws the label; while editing only
    // the white editor box is filled, so the label's own text is not drawn beneath the editor.
    if (!label.isBeingEdited() || mOwner == nullptr)
    {
        JEX_LookAndFeel::drawLabel(g, label);
        return;
    }
    g.setColour(juce::Colours::white);
    g.fillRect(mOwner->editorBounds());
}

bool QVR_TextEditor::keyPressed(const juce::KeyPress& key)
{
    // The owner sees each key first so arrows step the parameter; keys it leaves unhandled fall
    // back to normal text editing.
    if (mOwner != nullptr && mOwner->handleKeyPressed(key))
        return true;
    return juce::TextEditor::keyPressed(key);
}

JEX_EditText::~JEX_EditText()
{
    // The look is detached before it is destroyed, since the component still points to it until
    // then.
    if (mLook)
    {
        setLookAndFeel(nullptr);
        mLook.reset();
    }
}

void JEX_EditText::init(juce::String&)
{
    mLook = std::make_unique<JEX_EditTextLook>(this);
    setLookAndFeel(mLook.get());
    // The control base turned keyboard focus off; a field being typed into needs it.
    setWantsKeyboardFocus(true);
    // The text editor copies these: it draws no outline of its own, focused or not.
    setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // Editing starts on a single click, and losing focus keeps the typed text instead of
    // discarding it.
    setEditable(true, false, false);
}

void JEX_EditText::readAttributes(juce::XmlElement* element)
{
    juce::Font font = getFont();
    readFontAttributes(font, element);
    setFont(font);
    // Each colour is applied only when its attribute was found, so unspecified colours keep the
    // label's defaults.
    if (mTextColour.readAttributes(element, "text"))
        setColour(juce::Label::textColourId, mTextColour.colour);
    if (mBackgroundColour.readAttributes(element, "background"))
        setColour(juce::Label::backgroundColourId, mBackgroundColour.colour);
    juce::Justification justification = getJustificationType();
    if (readJustificationAttributes(justification, element))
        setJustificationType(justification);
    // Without an inset child the insets stay 0 and editorBounds covers the whole label.
    if (auto* inset = JEX_Xml::findChild(element, "inset"))
    {
        mInsetTop = JEX_Xml::getInt(inset, "top");
        mInsetLeft = JEX_Xml::getInt(inset, "left");
        mInsetBottom = JEX_Xml::getInt(inset, "bottom");
        mInsetRight = JEX_Xml::getInt(inset, "right");
    }
    if (auto* text = JEX_Xml::findChild(element, "text"))
        setText(JEX_Xml::getString(text, "string"), juce::dontSendNotification);
    if (auto* hilight = JEX_Xml::findChild(element, "hilight_parm"))
    {
        mHilightParameterID = JEX_Xml::getString(hilight, "value");
        mEnterValue = JEX_Xml::getDouble(hilight, "onenter");
        mExitValue = JEX_Xml::getDouble(hilight, "onexit");
    }
}

void JEX_EditText::setContext(JEX_Context* context)
{
    // Unregisters from the old context before switching, so the label never notifies two contexts.
    if (mContext != nullptr)
        removeListener(mContext);
    JEX_Base::setContext(context);
    if (context != nullptr)
        addListener(context);
}

bool JEX_EditText::handleKeyPressed(const juce::KeyPress& key)
{
    // The base's handling wins; arrows then step the parameter only when a context and parameter
    // are set, and the context's result decides whether the key counts as handled.
    if (JEX_Base::handleKeyPressed(key))
        return true;
    if (mContext == nullptr || mParameterID.isEmpty())
        return false;
    if (key.isKeyCode(juce::KeyPress::upKey))
        return mContext->incValue(mParameterID);
    if (key.isKeyCode(juce::KeyPress::downKey))
        return mContext->decValue(mParameterID);
    return false;
}

void JEX_EditText::setNewValue(double value)
{
    if (mContext != nullptr)
        mContext->setNormalizeValue(mParameterID, value);
}

juce::Rectangle<int> JEX_EditText::editorBounds() const
{
    // Example: a 100x20 label with insets left 4, right 4, top 2, bottom 2 gives {4, 2, 92, 16}.
    return {mInsetLeft, mInsetTop, getWidth() - mInsetLeft - mInsetRight,
            getHeight() - mInsetTop - mInsetBottom};
}

juce::TextEditor* JEX_EditText::createEditorComponent()
{
    // The label takes ownership of the returned editor; mTextEditor only keeps a pointer to it.
    auto* editor = new QVR_TextEditor(getName(), this);
    mTextEditor = editor;
    editor->applyFontToAllText(getFont());
    editor->setPopupMenuEnabled(true);
    copyAllExplicitColoursTo(*editor);
    // Colours specified on the label override the copied ones for the editor and caret IDs listed
    // here.
    const int colourIDs[] = {juce::TextEditor::backgroundColourId, juce::TextEditor::textColourId,
                             juce::TextEditor::highlightColourId,  juce::TextEditor::highlightedTextColourId,
                             juce::TextEditor::outlineColourId,    juce::TextEditor::focusedOutlineColourId,
                             juce::TextEditor::shadowColourId,     juce::CaretComponent::caretColourId};
    for (const int id : colourIDs)
        if (isColourSpecified(id))
            editor->setColour(id, findColour(id));
    // The box is white while editing (the look draws it): where the label names no colours of its own, dark
    // text, and the selected (pre-selected) text dark on amber, so every character stays readable.
    const std::pair<int, juce::Colour> legible[] = {
        {juce::TextEditor::backgroundColourId, juce::Colours::white},
        {juce::TextEditor::textColourId, juce::Colour(0xff141210)},
        {juce::TextEditor::highlightColourId, juce::Colour(0xffe8a33c)},
        {juce::TextEditor::highlightedTextColourId, juce::Colour(0xff141210)},
        {juce::CaretComponent::caretColourId, juce::Colour(0xff141210)},
    };
    // These fill in only the IDs the label leaves unspecified, so layout colours still win.
    for (const auto& [id, colour] : legible)
        if (!isColourSpecified(id))
            editor->setColour(id, colour);
    // Return ends editing instead of inserting a newline, which commits the text.
    editor->setReturnKeyStartsNewLine(false);
    return editor;
}

void JEX_EditText::resized()
{
    juce::Label::resized();
    // Label::resized spreads the editor over the whole label; this puts it back in the inset box.
    if (isBeingEdited() && getCurrentTextEditor() != nullptr)
        getCurrentTextEditor()->setBounds(editorBounds());
}

void JEX_EditText::paint(juce::Graphics& g)
{
    prePaint(g);
    juce::Label::paint(g);
    postPaint(g);
}

void JEX_EditText::mouseEnter(const juce::MouseEvent&)
{
    if (mContext != nullptr && mHilightParameterID.isNotEmpty())
        mContext->setNormalizeValue(mHilightParameterID, mEnterValue);
}

void JEX_EditText::mouseExit(const juce::MouseEvent&)
{
    // The single wheel touch from mouseWheelMove ends here, when the pointer leaves.
    if (mWheelTouched)
    {
        mWheelTouched = false;
        if (mContext != nullptr)
            mContext->releaseParameter(mParameterID);
    }
    if (mContext != nullptr && mHilightParameterID.isNotEmpty())
        mContext->setNormalizeValue(mHilightParameterID, mExitValue);
}

void JEX_EditText::mouseDown(const juce::MouseEvent& e)
{
    mDragged = false;
    if (mContext != nullptr)
    {
        // The start value is read and the parameter touched before the base handler runs, so a
        // drag is measured from the press.
        mContext->getNormalizeValue(mParameterID, mDragStartValue);
        mContext->touchParameter(mParameterID);
    }
    handleMouseDown(e);
}

void JEX_EditText::mouseDrag(const juce::MouseEvent& e)
{
    if (handleMouseDrag(e) || !isEnabled() || mContext == nullptr)
        return;
    mDragged = true;
    // last starts at the press value in case the read leaves it unchanged; it then holds the
    // current parameter value for getValueChange.
    double last = mDragStartValue;
    mContext->getNormalizeValue(mParameterID, last);
    setNewValue(Clamp01(getValueChange(e, mDragStartValue, last, false, false)));
}

void JEX_EditText::mouseUp(const juce::MouseEvent& e)
{
    // The release comes before the base handler and the enabled check, so the touch from mouseDown
    // ends even when those return early.
    if (mContext != nullptr)
        mContext->releaseParameter(mParameterID);
    if (handleMouseUp(e) || !isEnabled())
        return;
    // Only a click without a drag reaches the label and opens the editor; a drag never starts
    // editing.
    if (!mDragged)
        juce::Label::mouseUp(e);
    mDragged = false;
}

void JEX_EditText::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (!isEnabled() || mContext == nullptr)
        return;
    // Touches only on the first wheel event; mouseExit releases it.
    if (!mWheelTouched)
    {
        mWheelTouched = true;
        mContext->touchParameter(mParameterID);
    }
    const double step = isAnyFineTuneModifier(getJEXModifiers(juce::ModifierKeys::currentModifiers))
                            ? cFineWheelStep
                            : cWheelStep;
    double current = 0.0;
    mContext->getNormalizeValue(mParameterID, current);
    // Vertical and horizontal deltas combine into one signed amount, with the horizontal part
    // negated.
    double d = wheel.deltaY * cVerticalWeight - wheel.deltaX * cHorizontalWeight;
    // JUCE reports the platform's natural scrolling as reversed deltas: undo it, so the value follows the
    // physical wheel.
    if (wheel.isReversed)
        d = -d;
    // Example: current 0.5, normal step, deltaY 0.2, no horizontal part: 0.5 + 0.5 * 0.2 * 0.7071
    // ≈ 0.571; results outside 0..1 are clamped.
    mContext->setNormalizeValue(mParameterID, Clamp01(current + step * d));
}
