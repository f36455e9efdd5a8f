#pragma once
/** JEX_SliderControl<T>: what the knob and the slider share in writing drags to their parameter. */
#include "JEX_Base.h"
#include "JEX_Utils.h"

/**
 * A control on a JUCE slider T that never moves its own value: a drag's value, held inside the widget's
 * range, goes to the parameter through the context, and the parameter view pushes the value back. [message
 * thread]
 */
template <class T> class JEX_SliderControl : public JEX_Base_Template<T>
{
  public:
    /** Stores the context and makes it a listener of the widget (the wheel reaches the parameter). */
    void setContext(JEX_Context* context) override
    {
        if (this->mContext != nullptr)
            T::removeListener(this->mContext);
        JEX_Base::setContext(context);
        if (context != nullptr)
            T::addListener(context);
    }

    /** Writes a drag result: an integer for interval 1, else the normalized position. */
    virtual void setNewValue(double value)
    {
        if (this->mContext == nullptr)
            return;
        if (T::getInterval() == 1.0)
        {
            this->mContext->setIntValue(this->mParameterID, JEX_Utils::toInt(value));
            return;
        }
        const double range = T::getMaximum() - T::getMinimum();
        if (range > 0.0)
            this->mContext->setNormalizeValue(this->mParameterID, (value - T::getMinimum()) / range);
    }

    void modifierKeysChanged(const juce::ModifierKeys& keys) override
    {
        T::modifierKeysChanged(keys);
        juce::Component::modifierKeysChanged(keys);
    }

    double mDragStartValue = 0.0;
    double mLastValue = 0.0;

  protected:
    /** A drag's value held inside the range (not a number: the minimum); it becomes the last value. */
    double holdDragValue(double value)
    {
        if (!(value >= T::getMinimum()))
            value = T::getMinimum();
        if (value > T::getMaximum())
            value = T::getMaximum();
        mLastValue = value;
        return value;
    }
};
