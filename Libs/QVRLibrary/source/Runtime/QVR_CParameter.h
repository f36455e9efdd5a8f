#pragma once
/** The one implementation of QVR_IParameter, for bool, int32, float and double values. */
#include <cstdint>
#include <map>

#include "QVR_CParameterValue.h"
#include "QVR_CString.h"
#include "QVR_IDisplayDelegate.h"
#include "QVR_IParameter.h"
#include "QVR_ITaperDelegate.h"

/**
 * A parameter keeps its own clones of a taper delegate (real <-> normalized) and a display delegate
 * (real <-> text). With an automation delegate every request goes to the host, and the value changes only
 * when the host answers through UpdateNormalizedValue; without one the parameter takes the value at once.
 * Identifiers keep at most 31 characters. No locks: used on the threads that call the parameter object.
 */
template <class T> class QVR_CParameter : public QVR_IParameter
{
  public:
    QVR_CParameter(const char* identifier, const QVR_IString& name, T defaultValue,
                   const QVR_ITaperDelegate<T>& taper, const QVR_IDisplayDelegate<T>& display,
                   bool automatable);
    ~QVR_CParameter() override;
    QVR_CParameter(const QVR_CParameter&) = delete;
    QVR_CParameter& operator=(const QVR_CParameter&) = delete;

    QVR_IParameterValue* CloneValue() const override;
    const char* Identifier() const override;
    void SetName(const QVR_CString& name) override;
    const QVR_CString& Name() const override;
    void AddShortenedName(const QVR_CString& name) override;
    const QVR_CString& ShortenedName(int32_t length) const override;
    void ClearShortenedNames() override;
    bool Automatable() const override;
    void SetAutomationDelegate(QVR_IAutomationDelegate* delegate) override;
    void Touch() override;
    void Release() override;

    void SetNormalizedValue(double normalized) override;
    double GetNormalizedValue() const override;
    void SetNormalizedDefaultValue(double normalized) override;
    double GetNormalizedDefaultValue() const override;
    void SetToDefaultValue() override;

    void SetNumberOfSteps(uint32_t steps) override;
    uint32_t GetNumberOfSteps() const override;
    uint32_t GetStepValue() const override;
    double GetNormalizedValueFromStep(uint32_t step) const override;
    uint32_t GetStepValueFromNormalizedValue(double normalized) const override;
    void SetStepValue(uint32_t step) override;

    bool GetValueString(QVR_CString* text) const override;
    bool GetValueString(int32_t maxChars, QVR_CString* text) const override;

    bool GetNormalizedValueFromBool(bool value, double* normalized) const override;
    bool GetNormalizedValueFromInt32(int32_t value, double* normalized) const override;
    bool GetNormalizedValueFromFloat(float value, double* normalized) const override;
    bool GetNormalizedValueFromDouble(double value, double* normalized) const override;
    bool GetNormalizedValueFromString(const QVR_CString& text, double* normalized) const override;
    bool GetBoolFromNormalizedValue(double normalized, bool* value) const override;
    bool GetInt32FromNormalizedValue(double normalized, int32_t* value) const override;
    bool GetFloatFromNormalizedValue(double normalized, float* value) const override;
    bool GetDoubleFromNormalizedValue(double normalized, double* value) const override;
    bool GetStringFromNormalizedValue(double normalized, QVR_CString& text) const override;
    bool GetStringFromNormalizedValue(double normalized, int32_t maxChars, QVR_CString& text) const override;
    bool SetValueFromString(const QVR_CString& text) override;

    bool GetValueAsBool(bool* value) const override;
    bool GetValueAsInt32(int32_t* value) const override;
    bool GetValueAsFloat(float* value) const override;
    bool GetValueAsDouble(double* value) const override;
    bool GetValueAsString(QVR_IString* text) const override;
    bool SetValueWithBool(bool value) override;
    bool SetValueWithInt32(int32_t value) override;
    bool SetValueWithFloat(float value) override;
    bool SetValueWithDouble(double value) override;
    bool SetValueWithString(const QVR_IString& text) override;

    void SetType(QVR_EParameterType type) override;
    QVR_EParameterType GetType() const override;
    void SetOrientation(int32_t orientation) override;
    int32_t GetOrientation() const override;

    void SetTaperDelegate(QVR_ITaperDelegateBase& taper, bool preserveValue) override;
    void SetDisplayDelegate(QVR_IDisplayDelegateBase& display) override;

    void UpdateNormalizedValue(double normalized) override;

    /** The request road for a real value. */
    void SetValue(T value);

    /** The parameter's own taper and display delegates (read only; the parameter owns them). */
    const QVR_ITaperDelegate<T>* TaperDelegate() const noexcept { return mTaper; }
    const QVR_IDisplayDelegate<T>* DisplayDelegate() const noexcept { return mDisplay; }

  private:
    /** Sends a normalized value that the taper already quantised and clamped down the request road. */
    void RequestNormalizedValue(double normalized);
    /** Shared bodies of the typed accessors: succeed only for the parameter's own type. */
    template <class U> bool SetTyped(U value);
    template <class U> bool NormalizedFromTyped(U value, double* normalized) const;
    /** Whether a real value lies between the taper's two bounds. */
    bool WithinTaperRange(T real) const;

    QVR_CString mName;
    std::map<uint32_t, QVR_CString> mShortenedNames; // keyed by their own length
    bool mAutomatable;
    uint32_t mNumSteps = 0;
    QVR_EParameterType mType = QVR_eParameterType_Continuous;
    int32_t mOrientation = 0;
    QVR_ITaperDelegate<T>* mTaper;
    QVR_IDisplayDelegate<T>* mDisplay;
    QVR_IAutomationDelegate* mAutomationDelegate = nullptr;
    bool mNeedNotify = true; // the next update stores and reports even an unchanged value
    QVR_CParameterValue<T> mValue;
    T mDefaultValue;
};

extern template class QVR_CParameter<bool>;
extern template class QVR_CParameter<int32_t>;
extern template class QVR_CParameter<float>;
extern template class QVR_CParameter<double>;
