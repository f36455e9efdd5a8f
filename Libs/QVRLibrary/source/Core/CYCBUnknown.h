#pragma once
/** CYCBUnknown: the reference-counted base of every object the frame hands to the host. */
#include "YCBUnknown.h"

#include <atomic>
#include <cstdint>

/**
 * Reference count (0 after construction), outer unknown (always this object's own inner unknown; objects are
 * never aggregated) and the inner unknown whose three operations call this object's Internal... operations
 * through its virtual table, so a subclass's InternalQueryInterface is the one that answers.
 * A process-wide count of live objects backs YCBCanUnloadNow. The object deletes itself on its last release.
 * [any thread] for the reference counting; everything else [main thread].
 */
class CYCBUnknown
{
  public:
    /** The inner unknown: forwards to its owner. */
    class PrivateUnknown final : public IYCBUnknown
    {
      public:
        explicit PrivateUnknown(CYCBUnknown* owner) noexcept : mOwner(owner) {}
        int32_t QueryInterface(const _ycbUID& iid, void** out) override;
        uint32_t AddRef() override;
        uint32_t Release() override;

      private:
        CYCBUnknown* mOwner;
    };

    CYCBUnknown() noexcept;
    CYCBUnknown(const CYCBUnknown&) = delete;
    CYCBUnknown& operator=(const CYCBUnknown&) = delete;
    virtual ~CYCBUnknown();

    virtual int32_t InitializeInstance(IYCBUnknown* outer);
    virtual void FinalRelease();
    virtual void ReclaimMemory();
    /** Writes null to *out; answers IID_IYCBUnknown with the inner unknown (one reference added), else
        YCB_E_NOINTERFACE. Subclasses answer their own identifiers and hand the rest to this one. */
    virtual int32_t InternalQueryInterface(const _ycbUID& iid, void** out);
    virtual uint32_t InternalAddRef();
    /** Takes one reference off; at 0 calls FinalRelease() then ReclaimMemory(). Returns the new count. */
    virtual uint32_t InternalRelease();

    /** Number of live CYCBUnknown objects in this bundle (0 when it may be unloaded). */
    static uint32_t GetActiveObjectCount() noexcept;

    IYCBUnknown* GetOuterUnknown() const noexcept { return mOuterUnknown; }
    IYCBUnknown* GetInnerUnknown() noexcept { return &mInnerUnknown; }
    uint32_t GetReferenceCount() const noexcept { return mRefCount.load(); }

    static std::atomic<uint32_t> m_ActiveObjects;

  private:
    std::atomic<uint32_t> mRefCount{0};
    IYCBUnknown* mOuterUnknown;
    PrivateUnknown mInnerUnknown;
};

/** Defines the three IYCBUnknown operations of a host-facing class that derives from a host interface and
    CYCBUnknown: each forwards to the outer unknown. */
#define QVR_FORWARD_IYCBUNKNOWN_TO_OUTER                                                                     \
    int32_t QueryInterface(const _ycbUID& iid, void** out) override                                          \
    {                                                                                                        \
        return GetOuterUnknown()->QueryInterface(iid, out);                                                  \
    }                                                                                                        \
    uint32_t AddRef() override                                                                               \
    {                                                                                                        \
        return GetOuterUnknown()->AddRef();                                                                  \
    }                                                                                                        \
    uint32_t Release() override                                                                              \
    {                                                                                                        \
        return GetOuterUnknown()->Release();                                                                 \
    }
