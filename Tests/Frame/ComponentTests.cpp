// The reference-counted component base and the host-interface holder.
#include "CYCBUnknown.h"
#include "QVR_IYCBDescription.h"
#include "QVR_Results.h"
#include "YCBIdentifiers.h"
#include "YCBPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/** A host-facing object in the frame's pattern: host interface first, component base second. */
class CFeatureObject final : public QVR_IYCBFeatureInfo, public CYCBUnknown
{
  public:
    // The object only borrows the event list and writes to it up to its destructor, so the vector
    // must outlive the object.
    explicit CFeatureObject(std::vector<std::string>* events) : mEvents(events) {}
    ~CFeatureObject() override { mEvents->push_back("destroyed"); }

    QVR_FORWARD_IYCBUNKNOWN_TO_OUTER

    int32_t InternalQueryInterface(const _ycbUID& iid, void** out) override
    {
        // Only the feature-info identifier is answered here; the base takes the rest, answering
        // the plain unknown and returning YCB_E_NOINTERFACE with a null out for others, as the
        // tests below show.
        if (iid == IID_IQVRFeatureInfoV1)
        {
            *out = static_cast<QVR_IYCBFeatureInfo*>(this);
            // The caller gets its own reference: three successful queries plus one explicit AddRef
            // give the count of 4 checked below.
            AddRef();
            return QVR_SUCCESS;
        }
        return CYCBUnknown::InternalQueryInterface(iid, out);
    }
    void FinalRelease() override { mEvents->push_back("final release"); }
    // The event is recorded before calling the base, because the expected order puts "destroyed"
    // after "reclaim".
    void ReclaimMemory() override
    {
        mEvents->push_back("reclaim");
        CYCBUnknown::ReclaimMemory();
    }

    int32_t SupportLevel(QVR_ESupportLevel& level) override
    {
        level = 1;
        return QVR_SUCCESS;
    }
    // Out is nulled so a failing caller never keeps a stale pointer.
    int32_t AcquireProperties(IYCBUnknown** out) override
    {
        *out = nullptr;
        return QVR_ERROR_UNIMPLEMENTED;
    }

  private:
    std::vector<std::string>* mEvents;
};

TEST(ComponentBase, LastReleaseCallsFinalReleaseThenReclaimsAndLowersTheLiveCount)
{
    // Measured against the prior value, since other objects may be alive in the process.
    const uint32_t before = CYCBUnknown::GetActiveObjectCount();
    std::vector<std::string> events;
    auto* object = new CFeatureObject(&events);
    EXPECT_EQ(CYCBUnknown::GetActiveObjectCount(), before + 1);
    // Construction raises the live count but not the reference count, which starts at zero.
    EXPECT_EQ(object->GetReferenceCount(), 0u);

    EXPECT_EQ(object->AddRef(), 1u);
    EXPECT_EQ(object->AddRef(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    EXPECT_TRUE(events.empty());
    // The drop from one to zero runs the teardown sequence; the drop from two to one recorded
    // nothing.
    EXPECT_EQ(object->Release(), 0u);

    EXPECT_EQ(events, (std::vector<std::string>{"final release", "reclaim", "destroyed"}));
    EXPECT_EQ(CYCBUnknown::GetActiveObjectCount(), before);
}

TEST(ComponentBase, EveryExposedInterfaceAnswersTheSameUnknownAndAddsAReference)
{
    std::vector<std::string> events;
    auto* object = new CFeatureObject(&events);
    // The inner unknown starts with no reference, so the explicit AddRef makes the count 1.
    IYCBUnknown* inner = object->GetInnerUnknown();
    inner->AddRef();

    void* fromInner = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IYCBUnknown, &fromInner), QVR_SUCCESS);
    void* feature = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IQVRFeatureInfoV1, &feature), QVR_SUCCESS);
    void* fromFeature = nullptr;
    ASSERT_EQ(static_cast<QVR_IYCBFeatureInfo*>(feature)->QueryInterface(IID_IYCBUnknown, &fromFeature),
              QVR_SUCCESS);

    EXPECT_EQ(fromInner, inner);
    EXPECT_EQ(fromFeature, inner);
    EXPECT_EQ(feature, static_cast<QVR_IYCBFeatureInfo*>(object));
    EXPECT_EQ(object->GetReferenceCount(), 4u);

    static_cast<IYCBUnknown*>(fromInner)->Release();
    static_cast<QVR_IYCBFeatureInfo*>(feature)->Release();
    static_cast<IYCBUnknown*>(fromFeature)->Release();
    inner->Release();
    EXPECT_EQ(events.back(), "destroyed");
}

TEST(ComponentBase, AnUnansweredIdentifierOrANullOutAddsNoReference)
{
    std::vector<std::string> events;
    auto* object = new CFeatureObject(&events);
    object->AddRef();
    // Preset to a non-null sentinel so the check proves a failed query writes null.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(object->QueryInterface(IID_IQVRCollectionV1, &out), YCB_E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->QueryInterface(IID_IYCBUnknown, nullptr), YCB_E_POINTER);
    EXPECT_EQ(object->GetReferenceCount(), 1u);
    object->Release();
}

TEST(HostInterfaceHolder, ReleasesWhenReplacedOrDestroyedAndThrowsWhenEmpty)
{
    std::vector<std::string> events;
    auto* first = new CFeatureObject(&events);
    auto* second = new CFeatureObject(&events);
    {
        YCBPtr<QVR_IYCBFeatureInfo> holder(first); // shares: count 1
        EXPECT_EQ(first->GetReferenceCount(), 1u);
        YCBPtr<QVR_IYCBFeatureInfo> copy = holder;
        EXPECT_EQ(first->GetReferenceCount(), 2u);
        // Set releases the old target and adds to the new one: first goes 2 to 1, second 0 to 1.
        copy.Set(second);
        EXPECT_EQ(first->GetReferenceCount(), 1u);
        EXPECT_EQ(second->GetReferenceCount(), 1u);
        holder.Clear(); // first goes
        // Three events, "final release", "reclaim" and "destroyed", all from first.
        EXPECT_EQ(events.size(), 3u);
    }
    // Six events: three from each object.
    EXPECT_EQ(events.size(), 6u); // second went with its holder

    YCBPtr<QVR_IYCBFeatureInfo> empty;
    EXPECT_FALSE(empty);
    try
    {
        QVR_ESupportLevel level = 0;
        // An empty holder throws YCB_E_POINTER as an int rather than calling through a null
        // pointer.
        empty->SupportLevel(level);
        FAIL() << "an empty holder was dereferenced without a throw";
    }
    catch (int code)
    {
        EXPECT_EQ(code, YCB_E_POINTER);
    }
}
} // namespace
