#pragma once
/** The reverbs' root views: Reverb::Lumbrane_ViewComponent (the multi-type reverb; framework controls only,
   read in its constructor) and Reverb::Brettle_ViewComponent (the spring reverb, with paired controls). */
#include "Ferrow_PairedControls.h"

namespace Reverb
{
class Lumbrane_ViewComponent : public Ferrow_ViewComponentMIDI
{
  public:
    /** Mono output, the mono layout; a mono input to a stereo output, the mono-stereo one; else the stereo
     * one. */
    static const char* LayoutFile(uint32_t input, uint32_t output);

    /** Reads its layout; a layout that cannot be read leaves the view empty and hidden. */
    explicit Lumbrane_ViewComponent(QVR_CEffectGUI* gui);
    ~Lumbrane_ViewComponent() override;
};

class Brettle_ViewComponent : public Ferrow::Ferrow_PairedControlsView<Ferrow_ViewComponentMIDI>
{
  public:
    /** Edit texts, in the order decay, mix, tone. */
    static const std::vector<const char*> csEditTexts;
    static const std::vector<Ferrow::SNamedControl> csControls;

    /** A stereo input, the stereo layout; anything else the mono one. */
    static const char* LayoutFile(uint32_t input);

    explicit Brettle_ViewComponent(QVR_CEffectGUI* gui);
    ~Brettle_ViewComponent() override;

    void init();
    void createControls();

  private:
    uint32_t mInputFormat;
};
} // namespace Reverb
