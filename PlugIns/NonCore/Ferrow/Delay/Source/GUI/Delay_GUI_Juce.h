#pragma once
/** Delay::Delay_GUI_Juce: the delay models' editor object. */
#include "QVR_CEffectGUI_Juce.h"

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
 * Editor of delay model N on the JUCE editor base. Creation makes the object only; the view is built when
 * the host asks for the view contents. The category's own view is not there yet, so the editor shows the
 * base's empty view. [main thread]
 */
template <EDelayModelType N> class Delay_GUI_Juce final : public QVR_CEffectGUI_Juce
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

    static constexpr EDelayModelType csModelType = N;

  private:
    ~Delay_GUI_Juce() override = default;
};

extern template class Delay_GUI_Juce<eDelayModelType_Marrowbay>;
extern template class Delay_GUI_Juce<eDelayModelType_Quintlevy>;
} // namespace Delay
