#pragma once
/** QVR_IEffectGUI_Icon: the host's icon interface on a reference-counted component. */
#include "CYCBUnknown.h"
#include "QVR_IYCBEffectGUI_Icon.h"

/**
 * The host's interface comes first, the component base second; the three IYCBUnknown operations go to
 * the outer unknown.
 */
class QVR_IEffectGUI_Icon : public QVR_IYCBEffectGUI_Icon, public CYCBUnknown
{
  public:
    QVR_FORWARD_IYCBUNKNOWN_TO_OUTER

    /** The icon identifier: the object itself, one reference added. Anything else goes to the
        component base. */
    int32_t InternalQueryInterface(const _ycbUID& iid, void** out) override;

  protected:
    QVR_IEffectGUI_Icon() = default;
    ~QVR_IEffectGUI_Icon() override = default;
};
