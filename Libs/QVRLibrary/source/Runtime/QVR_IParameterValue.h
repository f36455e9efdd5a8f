#pragma once
/** An identifier with a typed value: a snapshot of one parameter. */
#include <cstdint>

class QVR_IString;

class QVR_IParameterValue
{
  public:
    virtual ~QVR_IParameterValue() = default;
    /** A new heap copy, owned by the caller. */
    virtual QVR_IParameterValue* Clone() const = 0;
    virtual const char* Identifier() const = 0;
    /** Only the getter of the value's own type succeeds; the others return false and write nothing. */
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool GetValueAsString(QVR_IString* value) const = 0;
};
