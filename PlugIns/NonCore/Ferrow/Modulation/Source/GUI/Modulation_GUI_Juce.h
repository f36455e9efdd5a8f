#pragma once
/** Modulation::Modulation_GUI_Juce: the modulation models' editor object. */
#include "HidingEditText.h"
#include "JEX_CEffectGUI.h"

#include <memory>

namespace Modulation
{
/** The modulation models, as the modulation editor, its layout tables and its icons number them. */
enum EModulationModelType : int
{
    eModulationModelType_Vantor = 0,     ///< the chorus/vibrato (Tressly)
    eModulationModelType_Fennimar = 1,   ///< known only by its layout files
    eModulationModelType_Drovelline = 2, ///< known only by its layout files
    eModulationModelType_Undalis = 3,    ///< the photocell phaser (Ostrelle)
    eModulationModelType_Morvex = 4,     ///< the four-stage phaser (Pellory)
    eModulationModelType_Tornvel = 5,    ///< the rotary speaker (Wendalor)
};

/**
 * Editor of modulation model N on the JUCE editor base. Creation makes the object only; the view is built
 * when the host asks for the view contents. [main thread]
 */
template <EModulationModelType N> class Modulation_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

    static constexpr EModulationModelType csModelType = N;

  protected:
    void CreateViewContents() override;

  private:
    /** Deletes the view first, while the edit texts' manager it uses is still here, then the manager. */
    ~Modulation_GUI_Juce() override;

    std::unique_ptr<HidingEditText_Mgr> mEditTextMgr;
};

extern template class Modulation_GUI_Juce<eModulationModelType_Vantor>;
extern template class Modulation_GUI_Juce<eModulationModelType_Undalis>;
extern template class Modulation_GUI_Juce<eModulationModelType_Morvex>;
extern template class Modulation_GUI_Juce<eModulationModelType_Tornvel>;
} // namespace Modulation
