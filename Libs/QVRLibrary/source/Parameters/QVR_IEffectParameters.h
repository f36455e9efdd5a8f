#pragma once
/** QVR_IEffectParameters: the frame's host-facing parameter object, the host's effect-parameters
    interface on a reference-counted component. */
#include "CYCBUnknown.h"
#include "QVR_IYCBEffectParameters.h"

/**
 * The host's interface comes first, so a pointer to this object is a pointer to the host interface;
 * the component base comes second. The three IYCBUnknown operations go to the outer unknown, and the
 * object answers every version of the effect-parameters identifier with itself.
 */
class QVR_IEffectParameters : public QVR_IYCBEffectParameters_V4, public CYCBUnknown
{
  public:
    QVR_FORWARD_IYCBUNKNOWN_TO_OUTER

    /** Versions 1 to 4 of the effect-parameters identifier: the object itself, one reference added.
        Anything else goes to the component base. */
    int32_t InternalQueryInterface(const _ycbUID& iid, void** out) override;

  protected:
    QVR_IEffectParameters() = default;
    ~QVR_IEffectParameters() override = default;
};
