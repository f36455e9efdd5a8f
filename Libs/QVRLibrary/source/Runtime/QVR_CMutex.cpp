#include "QVR_CMutex.h"

#include <atomic>
#include <new>
#include <pthread.h>
#include <thread>

struct QVR_SMutexRecord
{
    // Written only by the thread that holds (or is giving up) the mutex; read by every locker to
    // recognise its own re-entry. A default id means nobody owns it.
    std::atomic<std::thread::id> owner{};
    pthread_mutex_t mutex;
};

QVR_CMutex::QVR_CMutex() noexcept
{
    auto* record = new (std::nothrow) QVR_SMutexRecord;
    if (record == nullptr)
        return;
    if (pthread_mutex_init(&record->mutex, nullptr) != 0)
    {
        delete record;
        return;
    }
    mRecord = record;
}

QVR_CMutex::~QVR_CMutex()
{
    if (mRecord == nullptr)
        return;
    pthread_mutex_destroy(&mRecord->mutex);
    delete mRecord;
}

bool QVR_CMutex::Lock() noexcept
{
    if (mRecord == nullptr)
        return false;
    const auto self = std::this_thread::get_id();
    if (mRecord->owner.load(std::memory_order_acquire) == self)
        return false;
    if (pthread_mutex_lock(&mRecord->mutex) != 0)
        return false;
    mRecord->owner.store(self, std::memory_order_release);
    return true;
}

void QVR_CMutex::Unlock() noexcept
{
    if (mRecord == nullptr)
        return;
    if (mRecord->owner.load(std::memory_order_acquire) != std::this_thread::get_id())
        return;
    mRecord->owner.store(std::thread::id{}, std::memory_order_release);
    pthread_mutex_unlock(&mRecord->mutex);
}
