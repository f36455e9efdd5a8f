#pragma once
/** Delay::Delay_ViewComponent: the delay models' root view, built from the model's layout file. */
#include "JEX_ContentView.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Delay
{
/** The delay models, as the delay editor and its layout tables number them. */
enum EDelayModelType : int
{
    eDelayModelType_Swellby = 0,   ///< known only by its layout files
    eDelayModelType_Marrowbay = 1, ///< the tape-loop echo
    eDelayModelType_Quintlevy = 2, ///< the bucket-brigade delay
};

/** Classes the views look their controls up as, by the view type their layout gives them. */
enum class EControlClass
{
    HotZone,  ///< "View"
    Knob,     ///< "Knob"
    Slider,   ///< "Slider"
    EditText, ///< "HidingEditText"
};

/** The view type name of a control class. */
const char* ViewTypeOf(EControlClass controlClass);

/** A control a view looks up by name: its class, the edit text it is paired with, and the model types that have
    it (bit N for model type N). */
struct SNamedControl
{
    const char* name;
    EControlClass controlClass;
    const char* editText;
    uint32_t modelTypes;
};

/**
 * Reads the layout that the model type and the instance's channel formats choose and makes itself visible; a
 * layout that cannot be read leaves the view empty and hidden. [main thread]
 */
class Delay_ViewComponent : public JEX_ContentView
{
  public:
    static constexpr int csModelTypes = 3;
    /** Layout files by model type; an empty name is a configuration the model does not register. */
    static const char* const csXmlGUIFilesMono[csModelTypes];
    static const char* const csXmlGUIFilesMonoStereo[csModelTypes];
    static const char* const csXmlGUIFilesStereo[csModelTypes];

    /** The layout for the host's stem codes: mono output, the mono table; stereo output from a mono input, the
        mono-stereo table; anything else the stereo table. Empty for a model type outside the tables. */
    static const char* LayoutFile(int32_t modelType, uint32_t output, uint32_t input);

    /** Edit texts, in the order feedback, head tilt, mix, rec level, wow/flutter. */
    static constexpr std::array<const char*, 5> csEditTexts = {"FeedbackEdit", "HeadTiltEdit", "MixEdit",
                                                               "RecLevelEdit", "WowFlutterEdit"};
    /** Hot zones (all model types), then the knobs and sliders by model type. */
    static const std::array<SNamedControl, 13> csControls;

    Delay_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType);
    ~Delay_ViewComponent() override;

    void init();
    void createControls();
    /** Shows or hides the edit text paired with a knob or slider; a hot zone's edit text is shown with its text
        editor open (hiding it is left to the edit text itself). */
    void setRelatedEditTextVisible(juce::Component* component, bool visible);

    bool handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e) override;
    bool handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e) override;

    /** What createControls found: the edit text, or the control, of a name in the tables (null when absent). */
    juce::Component* found(const juce::String& name) const;

  private:
    struct SFound
    {
        const SNamedControl* entry;
        juce::Component* control;
        juce::Component* editText;
    };

    int32_t mModelType;
    uint32_t mOutputFormat = 0;
    uint32_t mInputFormat = 0;
    std::array<juce::Component*, csEditTexts.size()> mEditTexts{};
    std::vector<SFound> mControls; ///< hot zones, knobs and sliders found, with their edit texts
};
} // namespace Delay
