/*
 * Helpers the editor uses over its component tree and its values. It offers a search by name, and
 * a pruning walk that deletes controls whose channel formats do not fit the host's. Pruning first
 * clears each doomed control's layout-made subtree. The rest are gain/dB conversion, a clamped
 * double-to-int conversion and reading a parameter's value text.
 */
#include "JEX_Utils.h"

#include "JEX_Base.h"
#include "QVR_CString.h"
#include "QVR_IParameter.h"

#include <cmath>
#include <limits>

juce::Component* JEX_Utils::findChild(juce::Component* component, juce::String name)
{
    if (component == nullptr)
        return nullptr;
    for (int i = 0; i < component->getNumChildComponents(); ++i)
    {
        juce::Component* child = component->getChildComponent(i);
        if (child->getName() == name)
            return child;
        if (juce::Component* found = findChild(child, name))
            return found;
    }
    return nullptr;
}

void JEX_Utils::updateStemFormats(juce::Component* component, JEX_EStemFormat input, JEX_EStemFormat output)
{
    if (component == nullptr)
        return;
    auto* base = dynamic_cast<JEX_Base*>(component);
    if (base != nullptr && !base->supportsStemFormat(input, output))
    {
        if (juce::Component* parent = component->getParentComponent())
        {
            // The control is taken off its parent before deletion, and its layout-made descendants
            // are deleted first.
            parent->removeChildComponent(component);
            deleteSubtree(component);
            delete component;
        }
        return;
    }
    // A snapshot, because deleting one child shifts the indices of the others.
    juce::Array<juce::Component*> children;
    for (int i = 0; i < component->getNumChildComponents(); ++i)
        children.add(component->getChildComponent(i));
    // A deleted control takes its subtree with it: only visit children still in place.
    for (auto* child : children)
        if (component->getIndexOfChildComponent(child) >= 0)
            updateStemFormats(child, input, output);
}

void JEX_Utils::deleteSubtree(juce::Component* c)
{
    if (c == nullptr)
        return;
    // Only what the layout made: a widget's own inner components belong to the widget.
    for (int i = c->getNumChildComponents(); --i >= 0;)
    {
        // Walking from the last index down keeps the lower indices still to visit valid after each
        // removal.
        juce::Component* child = c->getChildComponent(i);
        if (dynamic_cast<JEX_XML_Base*>(child) == nullptr)
            continue;
        deleteSubtree(child);
        c->removeChildComponent(child);
        delete child;
    }
}

double JEX_Utils::gainToDB(double gain)
{
    if (gain == 0.0)
        return -144.0;
    // Example: 0.5 gives about -6.02 dB, and 1e-8 gives -160, clamped to -144. A negative gain
    // makes log10 NaN, and std::max(-144, NaN) returns its first argument, so it gives -144 too.
    return std::max(-144.0, 20.0 * std::log10(gain));
}

double JEX_Utils::dBToGain(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

int JEX_Utils::toInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds are checked in double before the cast, since converting an out-of-range double to
    // int is undefined.
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

bool JEX_Utils::valueText(const QVR_IParameter* parameter, juce::String& text)
{
    QVR_CString value;
    if (parameter == nullptr || !parameter->GetValueString(cValueTextLength, &value))
        return false;
    text = juce::String::fromUTF8(value.CString());
    return true;
}
