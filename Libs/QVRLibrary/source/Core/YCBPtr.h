#pragma once
/** YCBPtr<T>: the frame's holder of one reference to a host interface. */
#include "QVR_Results.h"
#include "YCBUnknown.h"

#include <utility>

/**
 * Holds at most one reference to a host interface and releases it when destroyed or given another.
 * Dereferencing an empty holder throws the plain int YCB_E_POINTER (0x80000005); wrappers check
 * `if (holder)` before they call through it.
 */
template <class T> class YCBPtr
{
  public:
    YCBPtr() noexcept = default;
    /** Shares `p`: adds one reference. */
    explicit YCBPtr(T* p) noexcept : mPtr(p)
    {
        if (mPtr)
            mPtr->AddRef();
    }
    YCBPtr(const YCBPtr& other) noexcept : YCBPtr(other.mPtr) {}
    YCBPtr(YCBPtr&& other) noexcept : mPtr(std::exchange(other.mPtr, nullptr)) {}
    ~YCBPtr() { Clear(); }

    YCBPtr& operator=(const YCBPtr& other) noexcept
    {
        if (this != &other)
            Set(other.mPtr);
        return *this;
    }
    YCBPtr& operator=(YCBPtr&& other) noexcept
    {
        if (this != &other)
            Attach(std::exchange(other.mPtr, nullptr));
        return *this;
    }

    /** Shares `p` (adds a reference) and releases what was held. */
    void Set(T* p) noexcept
    {
        if (p)
            p->AddRef();
        Attach(p);
    }
    /** Takes over a reference the caller already owns and releases what was held. */
    void Attach(T* p) noexcept
    {
        T* old = std::exchange(mPtr, p);
        if (old)
            old->Release();
    }
    /** Gives up the reference without releasing it. */
    T* Detach() noexcept { return std::exchange(mPtr, nullptr); }
    /** Releases the reference and empties the holder. */
    void Clear() noexcept { Attach(nullptr); }

    /** Empties the holder and returns the address a QueryInterface/CreateComponent call answers into. */
    void** PutVoid() noexcept
    {
        Clear();
        return reinterpret_cast<void**>(&mPtr);
    }

    T* Get() const noexcept { return mPtr; }
    explicit operator bool() const noexcept { return mPtr != nullptr; }

    T* operator->() const
    {
        if (!mPtr)
            throw static_cast<int>(YCB_E_POINTER);
        return mPtr;
    }
    T& operator*() const { return *operator->(); }

    /** Asks `source` for `iid` and holds the answer; returns the host's result. Empty on failure. */
    template <class U> int32_t QueryFrom(U* source, const _ycbUID& iid) noexcept
    {
        Clear();
        if (!source)
            return YCB_E_POINTER;
        const int32_t result = source->QueryInterface(iid, PutVoid());
        if (result != 0 && mPtr)
            Clear(); // never keep an answer the host reported as failed
        return result;
    }

  private:
    T* mPtr = nullptr;
};
