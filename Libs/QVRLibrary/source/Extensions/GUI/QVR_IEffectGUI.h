#pragma once
/** QVR_IEffectGUI: the host's editor interface on a reference-counted component. */
#include "CYCBUnknown.h"
#include "QVR_IYCBEffectGUI.h"

/**
 * The host's interface comes first, so a pointer to this object is a pointer to the host interface; the
 * component base comes second. The three IYCBUnknown operations go to the outer unknown.
 */
class QVR_IEffectGUI : public QVR_IYCBEffectGUI, public CYCBUnknown
{
  public:
    QVR_FORWARD_IYCBUNKNOWN_TO_OUTER

    /** The effect-GUI identifier: the object itself, one reference added. Anything else goes to the
        component base. */
    int32_t InternalQueryInterface(const _ycbUID& iid, void** out) override;

  protected:
    QVR_IEffectGUI() = default;
    ~QVR_IEffectGUI() override = default;
};
