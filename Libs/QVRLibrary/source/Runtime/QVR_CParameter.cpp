/*
 * Implements the parameter for bool, int32, float and double values. The value is stored as a real
 * T in mValue and exchanged with callers as a normalized double through the taper delegate, or as
 * text through the display delegate. Every setter funnels into RequestNormalizedValue. With an
 * automation delegate, that method only posts a request to the host; without one, it applies the
 * value through UpdateNormalizedValue, the one method that writes mValue and reports it. Typed
 * accessors succeed only when the requested type is T, a choice made at compile time, so no
 * numeric conversion ever happens.
 */
#include "QVR_CParameter.h"

#include <cstring>
#include <type_traits>

#include "QVR_CHostServices.h"
#include "QVR_IAutomationDelegate.h"

namespace
{
constexpr const char* cSourceName = "Interfaces/QVR_CParameter";

// Writes and returns true only when T and U are the same type and out is non-null. Otherwise out
// is left untouched: a float parameter asked for a double answers false rather than converting.
template <class T, class U> bool WriteIfSameType(T value, U* out)
{
    if constexpr (std::is_same_v<T, U>)
    {
        if (out == nullptr)
            return false;
        *out = value;
        return true;
    }
    else
    {
        (void)value;
        (void)out;
        return false;
    }
}
} // namespace

// Members are built in declaration order, so mTaper and mDisplay exist before mValue. mValue
// starts as T{}, and mNeedNotify starts true, so the first update stores the default even when it
// equals T{}.
template <class T>
QVR_CParameter<T>::QVR_CParameter(const char* identifier, const QVR_IString& name, T defaultValue,
                                  const QVR_ITaperDelegate<T>& taper, const QVR_IDisplayDelegate<T>& display,
                                  bool automatable)
    : mName(name), mAutomatable(automatable), mTaper(taper.Clone()), mDisplay(display.Clone()),
      mValue(identifier, T{}), mDefaultValue(defaultValue)
{
    const size_t len = identifier != nullptr ? std::strlen(identifier) : 0;
    // A too long identifier is only passed to the host's assert handler; the lines after it still
    // run.
    if (!(len < eParemeterDefaultMaxIdentifierSize))
        QVR_CHostServices::HandleAssertFailure(cSourceName, __LINE__,
                                               "len < eParemeterDefaultMaxIdentifierSize",
                                               QVR_CHostServices::cAssertFlags);
    // Replaces the member's initial count of 0, so a new parameter maps normalized values onto 128
    // steps (0..127).
    mNumSteps = 128;
    // No automation delegate yet: the parameter takes the taper's round trip of the default at once.
    SetToDefaultValue();
}

template <class T> QVR_CParameter<T>::~QVR_CParameter()
{
    // Unregisters while mValue, which supplies the identifier, is still alive; the delegates are
    // deleted after.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->UnregisterParameter(Identifier());
    delete mTaper;
    delete mDisplay;
}

template <class T> QVR_IParameterValue* QVR_CParameter<T>::CloneValue() const
{
    return mValue.Clone();
}

template <class T> const char* QVR_CParameter<T>::Identifier() const
{
    return mValue.Identifier();
}

template <class T> void QVR_CParameter<T>::SetName(const QVR_CString& name)
{
    mName = name;
}

template <class T> const QVR_CString& QVR_CParameter<T>::Name() const
{
    return mName;
}

template <class T> void QVR_CParameter<T>::AddShortenedName(const QVR_CString& name)
{
    // Keyed by length, so a second shortened name of the same length replaces the first.
    mShortenedNames[name.Length()] = name;
}

template <class T> const QVR_CString& QVR_CParameter<T>::ShortenedName(int32_t length) const
{
    if (length < 0 || mName.Length() <= static_cast<uint32_t>(length) || mShortenedNames.empty())
        return mName;
    // Example: name "Frequency" (9 characters) with shortened names "Freq" and "Fq". Length 5
    // gives upper_bound at the end, then prev gives "Freq"; length 1 gives begin, so "Fq"; length
    // 9 or more returns the full name.
    auto fit = mShortenedNames.upper_bound(static_cast<uint32_t>(length));
    if (fit == mShortenedNames.begin())
        return fit->second; // every shortened name is too long: the shortest one
    return std::prev(fit)->second;
}

template <class T> void QVR_CParameter<T>::ClearShortenedNames()
{
    mShortenedNames.clear();
}

template <class T> bool QVR_CParameter<T>::Automatable() const
{
    return mAutomatable;
}

template <class T> void QVR_CParameter<T>::SetAutomationDelegate(QVR_IAutomationDelegate* delegate)
{
    // The old delegate is released before switching, so passing the same delegate unregisters and
    // registers again. Null detaches, and later requests are applied locally.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->UnregisterParameter(Identifier());
    mAutomationDelegate = delegate;
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->RegisterParameter(Identifier());
}

template <class T> void QVR_CParameter<T>::Touch()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostTouchRequest(Identifier());
}

template <class T> void QVR_CParameter<T>::Release()
{
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostReleaseRequest(Identifier());
}

template <class T> void QVR_CParameter<T>::SetNormalizedValue(double normalized)
{
    // The round trip through the taper turns any input into the normalized form of a real value
    // the taper produces, which is what RequestNormalizedValue expects.
    RequestNormalizedValue(mTaper->RealToNormalized(mTaper->NormalizedToReal(normalized)));
}

template <class T> void QVR_CParameter<T>::RequestNormalizedValue(double normalized)
{
    if (mAutomationDelegate != nullptr)
    {
        // With a delegate, nothing changes here: the request is posted between a touch and a
        // release, and the value changes only when the host answers through UpdateNormalizedValue.
        Touch();
        mAutomationDelegate->PostSetValueRequest(Identifier(), normalized);
        Release();
        return;
    }
    // Forces the local update to store the value even when it is unchanged.
    mNeedNotify = true;
    UpdateNormalizedValue(normalized);
}

template <class T> double QVR_CParameter<T>::GetNormalizedValue() const
{
    return mTaper->RealToNormalized(mValue.Value());
}

template <class T> void QVR_CParameter<T>::SetNormalizedDefaultValue(double normalized)
{
    // Changes only the stored default, constrained by the taper; the current value stays as it is.
    mDefaultValue = mTaper->ConstrainRealValue(mTaper->NormalizedToReal(normalized));
}

template <class T> double QVR_CParameter<T>::GetNormalizedDefaultValue() const
{
    return mTaper->RealToNormalized(mDefaultValue);
}

template <class T> void QVR_CParameter<T>::SetToDefaultValue()
{
    // Takes the request road, so with a delegate this is a host request like any other set.
    RequestNormalizedValue(mTaper->RealToNormalized(mDefaultValue));
}

template <class T> void QVR_CParameter<T>::SetNumberOfSteps(uint32_t steps)
{
    if (!(0 < steps))
    {
        QVR_CHostServices::HandleAssertFailure(cSourceName, __LINE__, "0 < numSteps",
                                               QVR_CHostServices::cAssertFlags);
        // A zero count is rejected and the previous count is kept.
        return;
    }
    mNumSteps = steps;
}

template <class T> uint32_t QVR_CParameter<T>::GetNumberOfSteps() const
{
    return mNumSteps;
}

template <class T> uint32_t QVR_CParameter<T>::GetStepValue() const
{
    return GetStepValueFromNormalizedValue(GetNormalizedValue());
}

template <class T> double QVR_CParameter<T>::GetNormalizedValueFromStep(uint32_t step) const
{
    if (mNumSteps < 2)
        return 0.0;
    // Example with 128 steps: step 64 gives 64/127 ≈ 0.504, step 127 gives 1.0, and step 200 is
    // capped at 1.0.
    const double n = static_cast<double>(step) * (1.0 / (static_cast<double>(mNumSteps) - 1.0));
    return n > 1.0 ? 1.0 : n;
}

template <class T> uint32_t QVR_CParameter<T>::GetStepValueFromNormalizedValue(double normalized) const
{
    if (mNumSteps < 2)
        return 0;
    const double last = static_cast<double>(mNumSteps) - 1.0;
    // Adding 0.5 before truncating rounds to the nearest step. With 128 steps, 0.504 gives 64.008
    // + 0.5, which truncates to 64, and 1.2 gives 152.9, which is clamped to 127.
    const double t = normalized / (1.0 / last) + 0.5;
    if (!(t >= 0.0)) // negative, or not a number
        return 0;
    return static_cast<uint32_t>(t > last ? last : t);
}

template <class T> void QVR_CParameter<T>::SetStepValue(uint32_t step)
{
    if (mNumSteps < 2)
        return;
    // Goes through SetNormalizedValue, so the step's normalized value is snapped by the taper
    // before it is requested.
    SetNormalizedValue(GetNormalizedValueFromStep(step));
}

template <class T> bool QVR_CParameter<T>::GetValueString(QVR_CString* text) const
{
    return text != nullptr && mDisplay->ValueToString(mValue.Value(), text);
}

template <class T> bool QVR_CParameter<T>::GetValueString(int32_t maxChars, QVR_CString* text) const
{
    return text != nullptr && mDisplay->ValueToString(mValue.Value(), maxChars, text);
}

template <class T> bool QVR_CParameter<T>::GetNormalizedValueFromBool(bool value, double* normalized) const
{
    return NormalizedFromTyped(value, normalized);
}

template <class T>
bool QVR_CParameter<T>::GetNormalizedValueFromInt32(int32_t value, double* normalized) const
{
    return NormalizedFromTyped(value, normalized);
}

template <class T> bool QVR_CParameter<T>::GetNormalizedValueFromFloat(float value, double* normalized) const
{
    return NormalizedFromTyped(value, normalized);
}

template <class T>
bool QVR_CParameter<T>::GetNormalizedValueFromDouble(double value, double* normalized) const
{
    return NormalizedFromTyped(value, normalized);
}

template <class T>
bool QVR_CParameter<T>::GetNormalizedValueFromString(const QVR_CString& text, double* normalized) const
{
    T value{};
    // The parsed value is neither range-checked nor rounded before normalizing.
    if (normalized == nullptr || !mDisplay->StringToValue(text, &value))
        return false;
    *normalized = mTaper->RealToNormalized(value);
    return true;
}

template <class T> bool QVR_CParameter<T>::GetBoolFromNormalizedValue(double normalized, bool* value) const
{
    // Each of these four converts through the taper first, then writes only when the out type is
    // T.
    return WriteIfSameType(mTaper->NormalizedToReal(normalized), value);
}

template <class T>
bool QVR_CParameter<T>::GetInt32FromNormalizedValue(double normalized, int32_t* value) const
{
    return WriteIfSameType(mTaper->NormalizedToReal(normalized), value);
}

template <class T> bool QVR_CParameter<T>::GetFloatFromNormalizedValue(double normalized, float* value) const
{
    return WriteIfSameType(mTaper->NormalizedToReal(normalized), value);
}

template <class T>
bool QVR_CParameter<T>::GetDoubleFromNormalizedValue(double normalized, double* value) const
{
    return WriteIfSameType(mTaper->NormalizedToReal(normalized), value);
}

template <class T>
bool QVR_CParameter<T>::GetStringFromNormalizedValue(double normalized, QVR_CString& text) const
{
    const T real = mTaper->NormalizedToReal(normalized);
    if (!mDisplay->ValueToString(real, &text))
        return false;
    // The text is written even for a real value outside the taper's bounds; only the return value
    // then reports false.
    return WithinTaperRange(real);
}

template <class T>
bool QVR_CParameter<T>::GetStringFromNormalizedValue(double normalized, int32_t maxChars,
                                                     QVR_CString& text) const
{
    const T real = mTaper->NormalizedToReal(normalized);
    if (!mDisplay->ValueToString(real, maxChars, &text))
        return false;
    return WithinTaperRange(real);
}

template <class T> bool QVR_CParameter<T>::WithinTaperRange(T real) const
{
    // Between the two bounds whichever is the larger: a falling taper has its minimum above its maximum.
    const T a = mTaper->GetMinimumValue();
    const T b = mTaper->GetMaximumValue();
    const T low = b < a ? b : a;
    const T high = b < a ? a : b;
    // A NaN fails both comparisons and counts as outside.
    return real >= low && real <= high;
}

template <class T> bool QVR_CParameter<T>::SetValueFromString(const QVR_CString& text)
{
    T value{};
    if (!mDisplay->StringToValue(text, &value))
        return false;
    // True means the text parsed; with a delegate the value changes only once the host answers.
    RequestNormalizedValue(mTaper->RealToNormalized(value));
    return true;
}

template <class T> bool QVR_CParameter<T>::GetValueAsBool(bool* value) const
{
    return WriteIfSameType(mValue.Value(), value);
}

template <class T> bool QVR_CParameter<T>::GetValueAsInt32(int32_t* value) const
{
    return WriteIfSameType(mValue.Value(), value);
}

template <class T> bool QVR_CParameter<T>::GetValueAsFloat(float* value) const
{
    return WriteIfSameType(mValue.Value(), value);
}

template <class T> bool QVR_CParameter<T>::GetValueAsDouble(double* value) const
{
    return WriteIfSameType(mValue.Value(), value);
}

template <class T> bool QVR_CParameter<T>::GetValueAsString(QVR_IString* text) const
{
    if (text == nullptr)
        return false;
    QVR_CString value;
    // Builds the text in a local string and copies it into the caller's string only on success.
    const bool ok = GetValueString(&value);
    if (ok)
        *text = value;
    return ok;
}

template <class T>
template <class U>
bool QVR_CParameter<T>::NormalizedFromTyped(U value, double* normalized) const
{
    // Same matching rule as WriteIfSameType: no conversion between numeric types.
    if constexpr (std::is_same_v<T, U>)
    {
        if (normalized == nullptr)
            return false;
        *normalized = mTaper->RealToNormalized(value);
        return true;
    }
    else
    {
        (void)value;
        (void)normalized;
        return false;
    }
}

template <class T> template <class U> bool QVR_CParameter<T>::SetTyped(U value)
{
    if constexpr (std::is_same_v<T, U>)
    {
        // Through SetValue, the request road; true means the type matched, not that the value
        // already changed.
        SetValue(value);
        return true;
    }
    else
    {
        (void)value;
        return false;
    }
}

template <class T> bool QVR_CParameter<T>::SetValueWithBool(bool value)
{
    return SetTyped(value);
}

template <class T> bool QVR_CParameter<T>::SetValueWithInt32(int32_t value)
{
    return SetTyped(value);
}

template <class T> bool QVR_CParameter<T>::SetValueWithFloat(float value)
{
    return SetTyped(value);
}

template <class T> bool QVR_CParameter<T>::SetValueWithDouble(double value)
{
    return SetTyped(value);
}

template <class T> bool QVR_CParameter<T>::SetValueWithString(const QVR_IString& text)
{
    return SetValueFromString(QVR_CString(text));
}

template <class T> void QVR_CParameter<T>::SetType(QVR_EParameterType type)
{
    mType = type;
}

template <class T> QVR_EParameterType QVR_CParameter<T>::GetType() const
{
    return mType;
}

template <class T> void QVR_CParameter<T>::SetOrientation(int32_t orientation)
{
    mOrientation = orientation;
}

template <class T> int32_t QVR_CParameter<T>::GetOrientation() const
{
    return mOrientation;
}

template <class T> void QVR_CParameter<T>::SetTaperDelegate(QVR_ITaperDelegateBase& taper, bool preserveValue)
{
    const auto* typed = dynamic_cast<const QVR_ITaperDelegate<T>*>(&taper);
    if (typed == nullptr)
        return; // a taper of another value type: kept out
    const double oldNormalized = GetNormalizedValue();
    // Cloned before the old taper is deleted, so passing the parameter's own taper still works.
    QVR_ITaperDelegate<T>* replacement = typed->Clone();
    delete mTaper;
    mTaper = replacement;
    mNeedNotify = true;
    // With preserveValue, the real value is kept and its normalized form under the new taper is
    // requested, which goes to the host when there is a delegate. Otherwise, the old normalized
    // position is applied at once. For linear tapers 0..10 then 0..20 with value 5, preserving
    // requests 0.25, and not preserving gives 10.
    if (preserveValue)
        RequestNormalizedValue(mTaper->RealToNormalized(mValue.Value()));
    else
        UpdateNormalizedValue(oldNormalized);
}

template <class T> void QVR_CParameter<T>::SetDisplayDelegate(QVR_IDisplayDelegateBase& display)
{
    const auto* typed = dynamic_cast<const QVR_IDisplayDelegate<T>*>(&display);
    if (typed == nullptr)
        return; // a display of another value type: kept out
    QVR_IDisplayDelegate<T>* replacement = typed->Clone();
    delete mDisplay;
    mDisplay = replacement;
    // The value is unchanged; the delegate is only told the current normalized value again.
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue(Identifier(), GetNormalizedValue());
}

template <class T> void QVR_CParameter<T>::UpdateNormalizedValue(double normalized)
{
    // The host's answer, or the local path. The report carries the normalized value as given, not
    // one re-derived from the stored real.
    const T real = mTaper->NormalizedToReal(normalized);
    if (!mNeedNotify && real == mValue.Value()) // a NaN never compares equal
        return;
    mValue.SetValue(real);
    if (mAutomationDelegate != nullptr)
        mAutomationDelegate->PostCurrentValue(Identifier(), normalized);
    mNeedNotify = false;
}

template <class T> void QVR_CParameter<T>::SetValue(T value)
{
    // No taper round trip here: the given real value is normalized as it is.
    RequestNormalizedValue(mTaper->RealToNormalized(value));
}

// The header declares these extern, so these four are the only value types with code.
template class QVR_CParameter<bool>;
template class QVR_CParameter<int32_t>;
template class QVR_CParameter<float>;
template class QVR_CParameter<double>;
