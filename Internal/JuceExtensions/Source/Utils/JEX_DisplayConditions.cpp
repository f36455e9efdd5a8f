/*
 * Parses "show_if" and "layout_if" elements into condition lists, keeps each condition's latest
 * parameter value and text, and evaluates them for one control. setValue pushes a parameter's new
 * value to every condition that names it. showState and enableState ask whether any list of a kind
 * holds. updateLayout re-reads the stored attributes of each layout list whose conditions all
 * hold; condition elements found in such a layout are added only once.
 */
#include "JEX_DisplayConditions.h"

#include "JEX_XML.h"
#include "JEX_Xml.h"

#include <algorithm>
#include <cstring>

namespace
{
const char* const cOperators[] = {"=", "!=", "<", "<=", ">", ">="};
}

// Current value and text start equal to the reference, so before any setValue the sign is zero:
// "=" holds and every other operator fails.
JEX_Condition::JEX_Condition(const juce::String& parameter, EOperator o, EType t, const juce::String& text,
                             double value)
    : parameterID(parameter), op(o), type(t), referenceText(text), referenceValue(value), currentText(text),
      currentValue(value)
{
}

void JEX_Condition::setValue(const juce::String& text, double value)
{
    currentText = text;
    currentValue = value;
}

bool JEX_Condition::meetsCondition() const
{
    int sign = 0;
    if (type == eType_String)
    {
        // Only the sign of the byte-wise comparison is kept, so "abc" against "abd" gives -1 and
        // meets "!=", "<" and "<=".
        const int c = std::strcmp(currentText.toRawUTF8(), referenceText.toRawUTF8());
        sign = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    else if (type == eType_Number)
        sign = currentValue < referenceValue ? -1 : (currentValue > referenceValue ? 1 : 0);
    if (sign < 0)
        return op == eOperator_NotEqual || op == eOperator_Less || op == eOperator_LessOrEqual;
    if (sign > 0)
        return op == eOperator_NotEqual || op == eOperator_Greater || op == eOperator_GreaterOrEqual;
    return op == eOperator_Equal;
}

bool JEX_ConditionList::isConditionString(const juce::String& name)
{
    return name == "show_if" || name == "layout_if";
}

bool JEX_ConditionList::readElement(juce::XmlElement* e, juce::String& parameter,
                                    JEX_Condition::EOperator& op, JEX_Condition::EType& type,
                                    juce::String& text, double& value)
{
    if (e == nullptr || !isConditionString(e->getTagName()))
        return false;
    // Once the tag matches, op and type are reset before any later early return, so a failed read
    // leaves them None; text and value are written only on success.
    op = JEX_Condition::eOperator_None;
    type = JEX_Condition::eType_None;
    parameter = JEX_Xml::getString(e, "parameter");
    if (parameter.isEmpty())
        return false;
    const juce::String opText = JEX_Xml::getString(e, "operator");
    if (opText.isEmpty())
        return false;
    // Operator text not in the table leaves eOperator_None, which meetsCondition rejects for every
    // sign.
    for (int i = 0; i < 6; ++i)
        if (opText == cOperators[i])
            op = static_cast<JEX_Condition::EOperator>(i);
    if (const juce::String* string = JEX_Xml::findAttribute(e, "string"))
    {
        text = *string;
        // An empty "string" attribute still yields a condition, of type None, which compares as
        // equal and so meets "=" only.
        if (text.isNotEmpty())
            type = JEX_Condition::eType_String;
        return true;
    }
    if (JEX_Xml::hasAttribute(e, "value"))
    {
        value = JEX_Xml::getDouble(e, "value");
        type = JEX_Condition::eType_Number;
        return true;
    }
    return false;
}

bool JEX_ConditionList::readAttributes(juce::XmlElement* e)
{
    if (e == nullptr || !isConditionString(e->getTagName()))
        return false;
    // The kind comes from the outer tag alone; nested condition elements join this list whatever
    // their own tag.
    const bool isLayout = e->getTagName() == "layout_if";
    kind = isLayout ? eKind_Layout : eKind_Show;
    auto readInto = [this](juce::XmlElement* element)
    {
        juce::String parameter, text;
        JEX_Condition::EOperator op = JEX_Condition::eOperator_None;
        JEX_Condition::EType type = JEX_Condition::eType_None;
        double value = 0.0;
        if (!readElement(element, parameter, op, type, text, value))
            return false;
        emplace_back(parameter, op, type, text, value);
        return true;
    };
    // The element's own attributes form the first condition; a wrapper without "parameter" adds
    // none, but its children can still fill the list.
    readInto(e);
    for (auto* child : e->getChildIterator())
    {
        // Children that are not valid conditions are copied into the layout of a "layout_if" list,
        // for updateLayout to apply; a "show_if" list drops them.
        if (readInto(child) || !isLayout)
            continue;
        if (!layout)
            layout = std::make_unique<juce::XmlElement>("layout");
        layout->addChildElement(new juce::XmlElement(*child));
    }
    // A list that gathered layout children but no condition returns false, and
    // JEX_DisplayConditions::readAttributes then discards it.
    return !empty();
}

void JEX_ConditionList::setValue(const juce::String& id, const juce::String& text, double value)
{
    for (auto& condition : *this)
        if (condition.parameterID == id)
            condition.setValue(text, value);
}

bool JEX_ConditionList::meetsCondition() const
{
    // An empty list would hold, but readAttributes never keeps one.
    for (const auto& condition : *this)
        if (!condition.meetsCondition())
            return false;
    return true;
}

void JEX_ConditionList::updateLayout(juce::Component* component)
{
    // A failing list leaves the component as it is; this code does not undo a layout applied
    // earlier.
    if (kind != eKind_Layout || !layout || component == nullptr || !meetsCondition())
        return;
    JEX_XML::readBaseXML(component, layout.get(), nullptr);
    component->repaint();
}

bool JEX_DisplayConditions::readAttributes(juce::XmlElement* view)
{
    if (view == nullptr)
        return false;
    // A list's own layout lives as long as the list, and its elements keep their addresses: a list read from
    // one of them is known by it, and is not read again when the layout is.
    const bool ownLayout =
        std::any_of(begin(), end(), [view](const auto& list) { return list->layout.get() == view; });
    auto readBefore = [this](const juce::XmlElement* child)
    { return std::any_of(begin(), end(), [child](const auto& list) { return list->source == child; }); };
    bool kept = false;
    for (auto* child : view->getChildIterator())
    {
        // While a list's own layout is read, condition children recorded earlier as a source are
        // skipped, so applying that layout each time its conditions hold does not grow the lists.
        if (!JEX_ConditionList::isConditionString(child->getTagName()) || (ownLayout && readBefore(child)))
            continue;
        auto list = std::make_unique<JEX_ConditionList>();
        if (list->readAttributes(child))
        {
            // Sources are recorded only for layout children, so reading the same view twice adds
            // its lists twice.
            if (ownLayout)
                list->source = child;
            push_back(std::move(list));
            kept = true;
        }
    }
    return kept;
}

void JEX_DisplayConditions::setValue(const juce::String& id, const juce::String& text, double value)
{
    for (auto& list : *this)
        list->setValue(id, text, value);
}

bool JEX_DisplayConditions::hasKind(JEX_ConditionList::EKind kind) const
{
    for (const auto& list : *this)
        if (list->kind == kind)
            return true;
    return false;
}

bool JEX_DisplayConditions::anyMet(JEX_ConditionList::EKind kind) const
{
    // One list of the kind is enough: separate show lists act as "or", while each list is an "and"
    // of its conditions.
    for (const auto& list : *this)
        if (list->kind == kind && list->meetsCondition())
            return true;
    return false;
}

bool JEX_DisplayConditions::updatesShow() const
{
    return hasKind(JEX_ConditionList::eKind_Show);
}

bool JEX_DisplayConditions::updatesLayout() const
{
    return hasKind(JEX_ConditionList::eKind_Layout);
}

bool JEX_DisplayConditions::updatesEnable() const
{
    return hasKind(JEX_ConditionList::eKind_Enable);
}

bool JEX_DisplayConditions::showState() const
{
    return anyMet(JEX_ConditionList::eKind_Show);
}

bool JEX_DisplayConditions::enableState() const
{
    return anyMet(JEX_ConditionList::eKind_Enable);
}

void JEX_DisplayConditions::updateLayout(juce::Component* component)
{
    // A re-read layout may add lists to this very control: walk the lists that exist now, by index.
    const size_t count = size();
    // A range-for would be invalidated when push_back reallocates the vector; lists added during
    // the walk take effect on the next call.
    for (size_t i = 0; i < count; ++i)
        (*this)[i]->updateLayout(component);
}
