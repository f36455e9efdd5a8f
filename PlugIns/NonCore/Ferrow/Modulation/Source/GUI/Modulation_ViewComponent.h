#pragma once
/** Modulation::Modulation_ViewComponent: the modulation models' root view, built from the model's layout. */
#include "Ferrow_PairedControls.h"
#include "Ferrow_SyncPopupView.h"
#include "Modulation_Popup.h"

namespace Modulation
{
/** Reads the layout that the model type and the instance's channel formats choose and finds its paired
   controls and its Sync popup. */
class Modulation_ViewComponent
    : public Ferrow::Ferrow_SyncPopupView<Ferrow::Ferrow_PairedControlsView<Ferrow_ViewComponentMIDI>,
                                          Modulation_Popup>
{
  public:
    static constexpr int csModelTypes = 6;
    /** Layout files by model type; an empty name is a configuration the model does not register. */
    static const char* const csXmlGUIFilesMono[csModelTypes];
    static const char* const csXmlGUIFilesStereo[csModelTypes];
    static const char* const csXmlGUIFilesMonoStereo[csModelTypes];
    /** Edit texts, in the order depth, feedback, pre-delay, rate. */
    static const std::vector<const char*> csEditTexts;
    /** Hot zones (every model type), then the knobs and the rate slider by model type. */
    static const std::vector<Ferrow::SNamedControl> csControls;

    /** The layout for the host's stem codes: a mono input to a stereo output, the mono-stereo table; a mono
       input otherwise, the mono table; a stereo input, the stereo table; any other input, the mono table. */
    static const char* LayoutFile(int32_t modelType, uint32_t input, uint32_t output);

    Modulation_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType);
    ~Modulation_ViewComponent() override;

    void init();
    void createControls();

  private:
    int32_t mModelType;
    uint32_t mInputFormat;
    uint32_t mOutputFormat;
};
} // namespace Modulation
