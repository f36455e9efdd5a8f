#pragma once
/** The host's direct-memory-access objects for large delay memory, one per context field registered with
    AddDmaInstance. Its operations are declared with the effects that use them. */
#include "YCBUnknown.h"

class QVR_IDma : public IYCBUnknown
{
  public:
    enum EMode : int32_t
    {
        eMode_Gather = 10,
        eMode_Scatter = 11,
    };

  protected:
    ~QVR_IDma() = default;
};
