#pragma once
#include "QVR_IDisplayDelegate.h"

#include <memory>

/**
 * Base of the display decorators: owns a clone of the wrapped display delegate and passes every operation to
 * it unchanged. Decorators override what they add (a conversion, a suffix) and may be stacked.
 */
template <class T> class QVR_IDisplayDelegateDecorator : public QVR_IDisplayDelegate<T>
{
  public:
    explicit QVR_IDisplayDelegateDecorator(const QVR_IDisplayDelegate<T>& wrapped) : mWrapped(wrapped.Clone())
    {
    }

    QVR_IDisplayDelegateDecorator(const QVR_IDisplayDelegateDecorator& other)
        : mWrapped(other.mWrapped->Clone())
    {
    }

    QVR_IDisplayDelegateDecorator& operator=(const QVR_IDisplayDelegateDecorator& other)
    {
        if (this != &other)
            mWrapped.reset(other.mWrapped->Clone());
        return *this;
    }

    QVR_IDisplayDelegate<T>* Clone() const override { return new QVR_IDisplayDelegateDecorator(*this); }

    bool ValueToString(T value, QVR_CString* text) const override
    {
        return mWrapped->ValueToString(value, text);
    }

    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override
    {
        return mWrapped->ValueToString(value, maxChars, text);
    }

    bool StringToValue(const QVR_CString& text, T* value) const override
    {
        return mWrapped->StringToValue(text, value);
    }

  protected:
    /** The decorator's own clone of the wrapped delegate. */
    const QVR_IDisplayDelegate<T>& Wrapped() const { return *mWrapped; }

  private:
    std::unique_ptr<QVR_IDisplayDelegate<T>> mWrapped;
};

extern template class QVR_IDisplayDelegateDecorator<float>;
