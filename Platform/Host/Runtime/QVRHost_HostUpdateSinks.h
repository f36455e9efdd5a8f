#pragma once
/** Where the stand-in host delivers automation: the parameter object of the instance and its open editors. */
#include <cstdint>

#include "QVR_IYCBEffectParameters.h" // QVR_EUpdateSource

namespace QVRHost
{

/** The parameter object's entry for value updates (its UpdateParameterNormalizedValue). */
class ParameterUpdateSink
{
  public:
    virtual ~ParameterUpdateSink() = default;
    virtual int32_t UpdateParameterNormalizedValue(const char* id, double value,
                                                   QVR_EUpdateSource source) = 0;
};

/** An open editor's entry for value changes (its ParameterUpdated). */
class EditorUpdateSink
{
  public:
    virtual ~EditorUpdateSink() = default;
    virtual int32_t ParameterUpdated(const char* id) = 0;
};

} // namespace QVRHost
