#pragma once
/** Scoped lock of a QVR_CMutex that unlocks only what it locked itself. */
#include "QVR_CMutex.h"

class QVR_StLock_Guard
{
  public:
    explicit QVR_StLock_Guard(QVR_CMutex* mutex) noexcept
        : mMutex(mutex), mLocked(mutex != nullptr && mutex->Lock())
    {
    }
    ~QVR_StLock_Guard()
    {
        if (mLocked)
            mMutex->Unlock();
    }
    QVR_StLock_Guard(const QVR_StLock_Guard&) = delete;
    QVR_StLock_Guard& operator=(const QVR_StLock_Guard&) = delete;

    /** Whether this guard took the lock (false inside an outer guard of the same thread). */
    bool Locked() const noexcept { return mLocked; }

  private:
    QVR_CMutex* mMutex;
    bool mLocked;
};
