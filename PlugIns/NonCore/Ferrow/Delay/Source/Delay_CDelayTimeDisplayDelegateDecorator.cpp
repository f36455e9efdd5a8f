/*
 * Explicitly instantiates the float decorator that the header declares extern.
 */
#include "Delay_CDelayTimeDisplayDelegateDecorator.h"

namespace Delay
{
template class Delay_CDelayTimeDisplayDelegateDecorator<float>;
}
