#pragma once
/** Modulation::Modulation_GUI_Icon: the console icons of the modulation models that have them. */
#include "Ferrow_GUI_Icon.h"
#include "Modulation_GUI_Juce.h"

namespace Modulation
{
/** Picture names of modulation model N; only the models with an icon have them. */
template <EModulationModelType N> struct SIconNames;
template <> struct SIconNames<eModulationModelType_Tornvel>
{
    static constexpr const char* csPlainName = "Skellion.png";
    static constexpr const char* csSelectedName = "Skellion_sel.png";
};
template <> struct SIconNames<eModulationModelType_Morvex>
{
    static constexpr const char* csPlainName = "Morvex.png";
    static constexpr const char* csSelectedName = "Morvex_sel.png";
};

/** The family's icon under modulation model N's picture names (Skellion for the rotary speaker, Morvex for
   the four-stage phaser). [main thread] */
template <EModulationModelType N>
class Modulation_GUI_Icon final : public Ferrow::Ferrow_GUI_Icon<SIconNames<N>>
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Modulation_GUI_Icon() override = default;
};

extern template class Modulation_GUI_Icon<eModulationModelType_Morvex>;
extern template class Modulation_GUI_Icon<eModulationModelType_Tornvel>;
} // namespace Modulation
