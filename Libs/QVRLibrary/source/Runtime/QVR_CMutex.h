#pragma once
/** A mutex that its owning thread may lock again without blocking. Guards the packet dispatcher. */

struct QVR_SMutexRecord;

/**
 * POSIX mutex with default attributes plus the identity of the owning thread, kept atomically.
 * Lock() on the owning thread answers false at once and leaves the lock to the outer holder; only the
 * owning thread can unlock. When the POSIX mutex cannot be made, Lock() answers false and Unlock() does
 * nothing, so callers carry on without locking.
 */
class QVR_CMutex
{
  public:
    QVR_CMutex() noexcept;
    ~QVR_CMutex();
    QVR_CMutex(const QVR_CMutex&) = delete;
    QVR_CMutex& operator=(const QVR_CMutex&) = delete;

    /** True when this call took the lock; false without a mutex or when the caller already owns it. */
    bool Lock() noexcept;
    /** Releases the lock when the calling thread owns it; otherwise nothing. */
    void Unlock() noexcept;

  private:
    QVR_SMutexRecord* mRecord = nullptr;
};
