// The display forms the models use, compiled once here.
#include "QVR_CDecibelDisplayDelegateDecorator.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPercentDisplayDelegateDecorator.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"

// One explicit instantiation for each argument set listed. Where a header declares one extern, as
// the unit decorator and decorator base do, other files use the copy compiled here.
template class QVR_CNumberDisplayDelegate<float, 0, 0>;
template class QVR_CNumberDisplayDelegate<float, 0, 1>;
template class QVR_CNumberDisplayDelegate<float, 1, 0>;
template class QVR_CNumberDisplayDelegate<float, 1, 1>;
template class QVR_CNumberDisplayDelegate<float, 2, 0>;
template class QVR_CNumberDisplayDelegate<double, 1, 0>;
template class QVR_CNumberDisplayDelegate<double, 1, 1>;

// The decorator base is instantiated too, because the unit decorator derives from it and uses its
// copy constructor and Wrapped.
template class QVR_IDisplayDelegateDecorator<float>;
template class QVR_CDecibelDisplayDelegateDecorator<float>;
template class QVR_CPercentDisplayDelegateDecorator<float>;
template class QVR_CUnitDisplayDelegateDecorator<float>;
