// The taper forms the models use, compiled once here.
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CLogTaperDelegate.h"
#include "QVR_CStateTaperDelegate.h"

template class QVR_CLinearTaperDelegate<float, 0>;
template class QVR_CLinearTaperDelegate<double, 0>;
template class QVR_CLogTaperDelegate<float, 0>;
template class QVR_CStateTaperDelegate<int>;
template class QVR_CBinaryTaperDelegate<bool>;
