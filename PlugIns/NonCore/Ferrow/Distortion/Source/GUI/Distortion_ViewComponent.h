#pragma once
/** Distortion::Distortion_ViewComponent: the distortion models' root view, built from the model's layout
 * file. */
#include "Distortion_ModelType.h"
#include "Ferrow_PairedControls.h"

namespace Distortion
{
/** Reads the model's layout (one per model, whatever the channel formats) and finds its paired controls. */
class Distortion_ViewComponent : public Ferrow::Ferrow_PairedControlsView<Ferrow_ViewComponentMIDI>
{
  public:
    static constexpr int csModelTypes = 5;
    /** Layout files by model type. */
    static const char* const csXmlGUIFiles[csModelTypes];
    /** Edit texts, in the order gain, treble, bass, level. */
    static const std::vector<const char*> csEditTexts;
    /** Hot zones (every model type), then the knobs by model type. */
    static const std::vector<Ferrow::SNamedControl> csControls;

    /** The model's layout; empty outside the table. */
    static const char* LayoutFile(int32_t modelType);

    Distortion_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType);
    ~Distortion_ViewComponent() override;

    void init();
    void createControls();

  private:
    int32_t mModelType;
};
} // namespace Distortion
