#pragma once
/**
 * Ferrow_PairedControls: what the family's category views look up by name once their layout is read, the edit
 * texts ("HidingEditText"), the hot zones ("View") and the knobs and sliders, each paired with one edit text;
 * and Ferrow_PairedControlsView<Base>, the views' mouse handling around them: pressing a knob or slider shows
 * its edit text until the release, pressing a hot zone opens its edit text for typing, a right-button press
 * is swallowed. Each view gives its own tables. [editor message thread]
 */
#include "Ferrow_ViewComponentMIDI.h"
#include "JEX_XML.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Ferrow
{
/** The classes controls are looked up as, by the view type their layout gives them. */
enum class EControlClass
{
    HotZone,  ///< "View"
    Knob,     ///< "Knob"
    Slider,   ///< "Slider"
    EditText, ///< "HidingEditText"
};

/** The view type name of a control class. */
const char* ViewTypeOf(EControlClass controlClass);

/** A control looked up by name: its class, the edit text it is paired with, and the model types that have it
    (bit N for model type N; views without model types use bit 0). */
struct SNamedControl
{
    const char* name;
    EControlClass controlClass;
    const char* editText;
    uint32_t modelTypes;
};

/** Every model type. */
inline constexpr uint32_t cAllModelTypes = 0xFFFFFFFFu;

class Ferrow_PairedControls
{
  public:
    /** Looks the edit texts (hiding each one found) and the controls of model type `modelType` up below
       `view`, each kept only when its registered view type is the class's. */
    void find(juce::Component* view, const std::vector<const char*>& editTexts,
              const std::vector<SNamedControl>& controls, int32_t modelType);
    void setRelatedEditTextVisible(juce::Component* component, bool visible);
    /** The edit text or control of that name that `find` kept, null when none. */
    juce::Component* found(std::string_view name) const;

  private:
    struct SFound
    {
        const SNamedControl* entry;
        juce::Component* control;
        juce::Component* editText;
    };
    std::vector<std::pair<const char*, juce::Component*>> mEditTexts;
    std::vector<SFound> mControls;
};

/** A category view with paired controls, on the view base `Base` (the family's Ferrow_ViewComponentMIDI). */
template <class Base> class Ferrow_PairedControlsView : public Base
{
  public:
    using Base::Base;

    void setRelatedEditTextVisible(juce::Component* component, bool visible)
    {
        mPaired.setRelatedEditTextVisible(component, visible);
    }
    juce::Component* found(std::string_view name) const { return mPaired.found(name); }

    /** The family base first (the MIDI-learn shortcut, or the host's offer); then a right-button press is
        swallowed; otherwise the paired edit text is shown and the content view offers the press once more. */
    bool handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e) override
    {
        if (Base::handleParameterMouseDown(c, e))
            return true;
        if (e.mods.isRightButtonDown())
            return true;
        setRelatedEditTextVisible(c, true);
        return JEX_ContentView::handleParameterMouseDown(c, e);
    }
    bool handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e) override
    {
        if (Base::handleParameterMouseUp(c, e))
            return true;
        setRelatedEditTextVisible(c, false);
        return JEX_ContentView::handleParameterMouseUp(c, e);
    }

  protected:
    /** The host's stem code (mono 1, stereo 0x10002) of the instance's output or input; 0 when it cannot
     * tell. */
    uint32_t stemCode(bool output) const
    {
        QVR_VController* controller = this->GetController();
        QVR_EStemFormat format{};
        if (controller == nullptr || (output ? controller->GetOutputStemFormat(&format)
                                             : controller->GetInputStemFormat(&format)) != QVR_SUCCESS)
            return 0;
        return static_cast<uint32_t>(format);
    }

    /** Reads `file` into the view; then finds its paired controls and makes the view visible and opaque. A
       file that cannot be read stops here: nothing is found and the view stays hidden. */
    bool readLayout(const juce::String& file, const std::vector<const char*>& editTexts,
                    const std::vector<SNamedControl>& controls, int32_t modelType)
    {
        if (file.isEmpty() || !JEX_XML::readFromXML(this, file, this, true))
            return false;
        mPaired.find(this, editTexts, controls, modelType);
        this->setVisible(true);
        this->setOpaque(true);
        return true;
    }

    Ferrow_PairedControls mPaired;
};
} // namespace Ferrow
