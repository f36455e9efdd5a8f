#pragma once
/** JEX_Global<T>: one process-wide object, made on first use and deleted when the GUI layer shuts down. */
#include <juce_events/juce_events.h>

/**
 * Holds a T that JUCE deletes at GUI shutdown (DeletedAtShutdown). It remembers the static pointer through
 * which it is reached and clears it when deleted, so the next use after a shutdown makes a fresh one.
 * [message thread] only.
 */
template <class T> class JEX_Global final : public juce::DeletedAtShutdown
{
  public:
    /** The object behind `slot`, made when the slot is empty. */
    static T& get(JEX_Global*& slot)
    {
        if (slot == nullptr)
            slot = new JEX_Global(&slot);
        return slot->mObject;
    }

    ~JEX_Global() override
    {
        if (mSlot != nullptr && *mSlot == this)
            *mSlot = nullptr;
    }

  private:
    explicit JEX_Global(JEX_Global** slot) : mSlot(slot) {}

    T mObject;
    JEX_Global** mSlot;
};
