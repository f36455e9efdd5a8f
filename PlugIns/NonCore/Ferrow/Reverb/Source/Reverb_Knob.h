#pragma once
/** The knob both reverbs make: 0..10, linear, default 5, shown with one decimal and no unit. */
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"
#include "QVR_CString.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"

namespace Reverb
{
/** A new knob parameter (automatable), for the parameter manager to own. [main thread] */
inline QVR_CParameter<float>* NewReverbKnob(const char* id, const char* name)
{
    return new QVR_CParameter<float>(
        id, QVR_CString(name), 5.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 10.0f),
        QVR_CUnitDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 1, 0>(), QVR_CString("")),
        true);
}
} // namespace Reverb
