#pragma once
/** The skinned test editor's parameter object and editor, built into its bundle and into the tests. */
#include "JEX_CEffectGUI.h"
#include "QVR_CEffectParameters.h"

namespace SkinEditor
{
/** "Gain": float 0..1, default 0.5, two decimals; "Show" and "Fold": bool Off/On; "Mode" and "Uneven":
    integers. */
class CSkinParameters final : public QVR_CEffectParameters
{
  public:
    static IYCBUnknown* Create();
    int32_t EffectInit() override;
};

/** Reads SkinEditor.xml into a content view. */
class CSkinEditor final : public JEX_CEffectGUI
{
  public:
    static IYCBUnknown* Create();

  protected:
    void CreateViewContents() override;
};
} // namespace SkinEditor
