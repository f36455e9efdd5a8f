#pragma once
/** Delay::Delay_GUI_Juce: the delay models' editor object. */
#include "Delay_ViewComponent.h"
#include "HidingEditText.h"
#include "JEX_CEffectGUI.h"

#include <memory>

namespace Delay
{
/**
 * Editor of delay model N: its view reads the model's layout for the instance's channel formats. Creation
 * makes the object only; the view is built when the host asks for the view contents. [main thread]
 */
template <EDelayModelType N> class Delay_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

    static constexpr EDelayModelType csModelType = N;

  protected:
    void CreateViewContents() override;

  private:
    /** Deletes the view first, while the edit texts' manager it uses is still here, then the manager. */
    ~Delay_GUI_Juce() override;

    std::unique_ptr<HidingEditText_Mgr> mEditTextMgr;
};

extern template class Delay_GUI_Juce<eDelayModelType_Marrowbay>;
extern template class Delay_GUI_Juce<eDelayModelType_Quintlevy>;
} // namespace Delay
