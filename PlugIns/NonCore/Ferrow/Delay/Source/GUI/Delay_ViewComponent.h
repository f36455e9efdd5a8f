#pragma once
/** Delay::Delay_ViewComponent: the delay models' root view, built from the model's layout file. */
#include "Delay_Popup.h"
#include "Ferrow_PairedControls.h"
#include "Ferrow_SyncPopupView.h"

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

/**
 * Reads the layout that the model type and the instance's channel formats choose, finds its paired controls
 * and its Sync popup and makes itself visible; a layout that cannot be read leaves the view empty and hidden.
 * [main thread]
 */
class Delay_ViewComponent
    : public Ferrow::Ferrow_SyncPopupView<Ferrow::Ferrow_PairedControlsView<Ferrow_ViewComponentMIDI>,
                                          Delay_Popup>
{
  public:
    static constexpr int csModelTypes = 3;
    /** Layout files by model type; an empty name is a configuration the model does not register. */
    static const char* const csXmlGUIFilesMono[csModelTypes];
    static const char* const csXmlGUIFilesMonoStereo[csModelTypes];
    static const char* const csXmlGUIFilesStereo[csModelTypes];
    /** Edit texts, in the order feedback, head tilt, mix, rec level, wow/flutter. */
    static const std::vector<const char*> csEditTexts;
    /** Hot zones (every model type), then the knobs and sliders by model type. */
    static const std::vector<Ferrow::SNamedControl> csControls;

    /** The layout for the host's stem codes: mono output, the mono table; stereo output from a mono input,
       the mono-stereo table; anything else the stereo table. Empty for a model type outside the tables. */
    static const char* LayoutFile(int32_t modelType, uint32_t output, uint32_t input);

    Delay_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType);
    ~Delay_ViewComponent() override;

    void init();
    void createControls();

  private:
    int32_t mModelType;
    uint32_t mOutputFormat;
    uint32_t mInputFormat;
};
} // namespace Delay
