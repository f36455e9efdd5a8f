/*
 * Implements the reference counting, interface lookup and self-deletion shared by host-facing
 * objects, and counts live instances across the process.
 */
#include "CYCBUnknown.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

std::atomic<uint32_t> CYCBUnknown::m_ActiveObjects{0};

int32_t CYCBUnknown::PrivateUnknown::QueryInterface(const _ycbUID& iid, void** out)
{
    return mOwner->InternalQueryInterface(iid, out);
}

uint32_t CYCBUnknown::PrivateUnknown::AddRef()
{
    return mOwner->InternalAddRef();
}

uint32_t CYCBUnknown::PrivateUnknown::Release()
{
    return mOwner->InternalRelease();
}

CYCBUnknown::CYCBUnknown() noexcept : mOuterUnknown(&mInnerUnknown), mInnerUnknown(this)
{
    // Each construction is matched by the destructor's decrement, so the count reaches 0 only once
    // every object is gone.
    m_ActiveObjects.fetch_add(1);
}

CYCBUnknown::~CYCBUnknown()
{
    m_ActiveObjects.fetch_sub(1);
}

int32_t CYCBUnknown::InitializeInstance(IYCBUnknown*)
{
    return QVR_SUCCESS;
}

void CYCBUnknown::FinalRelease()
{
}

void CYCBUnknown::ReclaimMemory()
{
    delete this;
}

int32_t CYCBUnknown::InternalQueryInterface(const _ycbUID& iid, void** out)
{
    if (!out)
        return YCB_E_POINTER;
    *out = nullptr;
    if (iid == IID_IYCBUnknown)
    {
        *out = &mInnerUnknown;
        mInnerUnknown.AddRef();
        return QVR_SUCCESS;
    }
    return YCB_E_NOINTERFACE;
}

uint32_t CYCBUnknown::InternalAddRef()
{
    return mRefCount.fetch_add(1) + 1;
}

uint32_t CYCBUnknown::InternalRelease()
{
    // fetch_sub returns the old value, so an old count of 1 becomes 0 here. The local count is
    // returned because the object may already be deleted.
    const uint32_t count = mRefCount.fetch_sub(1) - 1;
    if (count == 0)
    {
        FinalRelease();
        // Deletes through the virtual destructor, so the object must have been created with new.
        ReclaimMemory();
    }
    return count;
}

uint32_t CYCBUnknown::GetActiveObjectCount() noexcept
{
    return m_ActiveObjects.load();
}
