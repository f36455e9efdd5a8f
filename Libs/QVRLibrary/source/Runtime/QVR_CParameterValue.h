#pragma once
/** An identifier with a typed value (bool, int32, float or double). */
#include <cstring>
#include <type_traits>

#include "QVR_IParameterValue.h"

/** Room for a parameter identifier with its terminating NUL: identifiers keep at most 31 characters. */
enum
{
    eParemeterDefaultMaxIdentifierSize = 32
};

template <class T> class QVR_CParameterValue : public QVR_IParameterValue
{
  public:
    /** Keeps at most the first 31 characters of the identifier. */
    QVR_CParameterValue(const char* id, T value) : mValue(value) { SetIdentifier(id); }

    QVR_IParameterValue* Clone() const override { return new QVR_CParameterValue(*this); }
    const char* Identifier() const override { return mIdentifier; }

    bool GetValueAsBool(bool* value) const override { return Get(value); }
    bool GetValueAsInt32(int32_t* value) const override { return Get(value); }
    bool GetValueAsFloat(float* value) const override { return Get(value); }
    bool GetValueAsDouble(double* value) const override { return Get(value); }
    bool GetValueAsString(QVR_IString*) const override { return false; }

    T Value() const noexcept { return mValue; }
    void SetValue(T value) noexcept { mValue = value; }

    void SetIdentifier(const char* id) noexcept
    {
        mIdentifier[0] = '\0';
        if (id != nullptr)
            std::strncat(mIdentifier, id, eParemeterDefaultMaxIdentifierSize - 1);
    }

  private:
    template <class U> bool Get(U* value) const
    {
        if constexpr (std::is_same_v<T, U>)
        {
            if (value == nullptr)
                return false;
            *value = mValue;
            return true;
        }
        else
        {
            (void)value;
            return false;
        }
    }

    char mIdentifier[eParemeterDefaultMaxIdentifierSize];
    T mValue;
};
