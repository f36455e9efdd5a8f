/*
 * Looks controls up by name in a layout that has been read, and pairs each one with an edit text
 * so that pressing the control can show its edit text. `find` rebuilds both lists from scratch. It
 * lists the edit texts first, hiding each one, then the controls that the model bit allows. Each
 * control's edit text is resolved through `found` while `find` is still running.
 * `setRelatedEditTextVisible` later uses that stored pairing.
 */
#include "Ferrow_PairedControls.h"

#include "JEX_Utils.h"
#include "JEX_XML_ObjectList.h"

namespace Ferrow
{
namespace
{
/** The named control below `view` when its registered view type is the class's, else null. */
juce::Component* FindOfClass(juce::Component* view, const char* name, EControlClass controlClass)
{
    // A control counts only when the child exists, it has a registered layout object, and that
    // object's view type text equals the class's view type text.
    juce::Component* control = JEX_Utils::findChild(view, name);
    JEX_XML_Object* object = control != nullptr ? JEX_XML_ObjectList::findObject(control) : nullptr;
    return object != nullptr && std::string_view(object->getViewType()) == ViewTypeOf(controlClass) ? control
                                                                                                    : nullptr;
}
} // namespace

const char* ViewTypeOf(EControlClass controlClass)
{
    switch (controlClass)
    {
    case EControlClass::HotZone:
        return "View";
    case EControlClass::Knob:
        return "Knob";
    case EControlClass::Slider:
        return "Slider";
    case EControlClass::EditText:
        return "HidingEditText";
    }
    // A value outside the four enumerators gets the empty text.
    return "";
}

void Ferrow_PairedControls::find(juce::Component* view, const std::vector<const char*>& editTexts,
                                 const std::vector<SNamedControl>& controls, int32_t modelType)
{
    // The lists are cleared first, so a second `find` replaces the earlier results instead of
    // appending to them.
    mEditTexts.clear();
    mControls.clear();
    for (const char* name : editTexts)
    {
        juce::Component* editText = FindOfClass(view, name, EControlClass::EditText);
        if (editText != nullptr)
            editText->setVisible(false);
        // The name is kept even when no edit text was found, with a null pointer. `found` then
        // answers null for that name and does not go on to search the controls.
        mEditTexts.emplace_back(name, editText);
    }
    // For example, modelType 3 gives the bit 8. A modelType outside 0..31 gives 0, and then every
    // control entry is skipped.
    const uint32_t model = modelType >= 0 && modelType < 32 ? 1u << modelType : 0u;
    for (const SNamedControl& entry : controls)
    {
        if ((entry.modelTypes & model) == 0)
            continue;
        // The pairing is fixed here. `found` searches the edit texts first and then only the
        // controls kept so far.
        if (juce::Component* control = FindOfClass(view, entry.name, entry.controlClass))
            mControls.push_back({&entry, control, found(entry.editText)});
    }
}

juce::Component* Ferrow_PairedControls::found(std::string_view name) const
{
    for (const auto& [editName, editText] : mEditTexts)
        if (name == editName)
            return editText;
    for (const SFound& f : mControls)
        if (name == f.entry->name)
            return f.control;
    return nullptr;
}

void Ferrow_PairedControls::setRelatedEditTextVisible(juce::Component* component, bool visible)
{
    for (const SFound& f : mControls)
    {
        // Only the first entry for this component is acted on, because of the return below.
        if (f.control != component || f.editText == nullptr)
            continue;
        // Knobs and sliders show or hide their edit text with the press and the release. A hot
        // zone only ever shows it.
        if (f.entry->controlClass != EControlClass::HotZone)
            f.editText->setVisible(visible);
        else if (visible)
        {
            // A hot zone opens its edit text for typing; the edit text hides itself when its editor closes.
            f.editText->setVisible(true);
            if (auto* label = dynamic_cast<juce::Label*>(f.editText))
                label->showEditor();
        }
        return;
    }
}
} // namespace Ferrow
