#pragma once
/** A named, automatable control value of an effect, exchanged with the host as a normalized double. */
#include <cstdint>

#include "QVR_CString.h"
#include "QVR_IYCBEffectParameters.h" // QVR_EParameterType

class QVR_IAutomationDelegate;
class QVR_IDisplayDelegateBase;
class QVR_IParameterValue;
class QVR_ITaperDelegateBase;

/**
 * Changes reach a parameter by two roads. The request road (SetNormalizedValue and every setter) asks the
 * host through the automation delegate to set the value, or takes it at once when there is no delegate;
 * the update road (UpdateNormalizedValue) is the host's answer, which stores the value and reports the
 * current value back. Implemented by QVR_CParameter<T> for bool, int32, float and double.
 */
class QVR_IParameter
{
  public:
    virtual ~QVR_IParameter() = default;

    /** A snapshot of identifier and current value, owned by the caller. */
    virtual QVR_IParameterValue* CloneValue() const = 0;
    virtual const char* Identifier() const = 0;
    virtual void SetName(const QVR_CString& name) = 0;
    virtual const QVR_CString& Name() const = 0;
    /** Files the text under its own length, replacing an earlier one of that length. */
    virtual void AddShortenedName(const QVR_CString& name) = 0;
    /** The longest shortened name that fits length (the shortest one when none fits; the full name when
        it fits, when length is negative, or when there are no shortened names). */
    virtual const QVR_CString& ShortenedName(int32_t length) const = 0;
    virtual void ClearShortenedNames() = 0;
    virtual bool Automatable() const = 0;
    /** Unregisters from the previous delegate and registers with the new one (not owned). */
    virtual void SetAutomationDelegate(QVR_IAutomationDelegate* delegate) = 0;
    virtual void Touch() = 0;
    virtual void Release() = 0;

    virtual void SetNormalizedValue(double normalized) = 0;
    virtual double GetNormalizedValue() const = 0;
    virtual void SetNormalizedDefaultValue(double normalized) = 0;
    virtual double GetNormalizedDefaultValue() const = 0;
    virtual void SetToDefaultValue() = 0;

    /** 0 is refused (reported as an assertion failure) and keeps the count. */
    virtual void SetNumberOfSteps(uint32_t steps) = 0;
    virtual uint32_t GetNumberOfSteps() const = 0;
    virtual uint32_t GetStepValue() const = 0;
    virtual double GetNormalizedValueFromStep(uint32_t step) const = 0;
    virtual uint32_t GetStepValueFromNormalizedValue(double normalized) const = 0;
    virtual void SetStepValue(uint32_t step) = 0;

    virtual bool GetValueString(QVR_CString* text) const = 0;
    virtual bool GetValueString(int32_t maxChars, QVR_CString* text) const = 0;

    virtual bool GetNormalizedValueFromBool(bool value, double* normalized) const = 0;
    virtual bool GetNormalizedValueFromInt32(int32_t value, double* normalized) const = 0;
    virtual bool GetNormalizedValueFromFloat(float value, double* normalized) const = 0;
    virtual bool GetNormalizedValueFromDouble(double value, double* normalized) const = 0;
    virtual bool GetNormalizedValueFromString(const QVR_CString& text, double* normalized) const = 0;
    virtual bool GetBoolFromNormalizedValue(double normalized, bool* value) const = 0;
    virtual bool GetInt32FromNormalizedValue(double normalized, int32_t* value) const = 0;
    virtual bool GetFloatFromNormalizedValue(double normalized, float* value) const = 0;
    virtual bool GetDoubleFromNormalizedValue(double normalized, double* value) const = 0;
    /** True only when the display delegate gave a text and the value lies within the taper's range;
        the text stays written either way. */
    virtual bool GetStringFromNormalizedValue(double normalized, QVR_CString& text) const = 0;
    virtual bool GetStringFromNormalizedValue(double normalized, int32_t maxChars,
                                              QVR_CString& text) const = 0;
    virtual bool SetValueFromString(const QVR_CString& text) = 0;

    /** Each parameter answers only the accessors of its own type; no conversion between types. */
    virtual bool GetValueAsBool(bool* value) const = 0;
    virtual bool GetValueAsInt32(int32_t* value) const = 0;
    virtual bool GetValueAsFloat(float* value) const = 0;
    virtual bool GetValueAsDouble(double* value) const = 0;
    virtual bool GetValueAsString(QVR_IString* text) const = 0;
    virtual bool SetValueWithBool(bool value) = 0;
    virtual bool SetValueWithInt32(int32_t value) = 0;
    virtual bool SetValueWithFloat(float value) = 0;
    virtual bool SetValueWithDouble(double value) = 0;
    virtual bool SetValueWithString(const QVR_IString& text) = 0;

    virtual void SetType(QVR_EParameterType type) = 0;
    virtual QVR_EParameterType GetType() const = 0;
    virtual void SetOrientation(int32_t orientation) = 0;
    virtual int32_t GetOrientation() const = 0;

    /** The delegate must be a taper of the parameter's value type. preserveValue keeps the real value
        (through the request road); otherwise the normalized position stays and the real value follows. */
    virtual void SetTaperDelegate(QVR_ITaperDelegateBase& taper, bool preserveValue) = 0;
    /** The delegate must be a display delegate of the parameter's value type. */
    virtual void SetDisplayDelegate(QVR_IDisplayDelegateBase& display) = 0;

    /** The update road: the host's answer to a request, or an update of its own. */
    virtual void UpdateNormalizedValue(double normalized) = 0;
};
