#pragma once
/** The stand-in host object of one effect instance: what the host hands the parameter object's
    Initialize and the editor. */
#include <cstdint>
#include <vector>

#include "QVRHost_HostAutomationDelegate.h"
#include "QVRHost_HostCallLog.h"
#include "QVRHost_HostController.h"
#include "QVRHost_HostPageTableController.h"
#include "QVRHost_HostTransport.h"
#include "YCBUnknown.h"

namespace QVRHost
{

/**
 * Answers QueryInterface for the controller (versions 1-3), the automation delegate, the transport
 * (versions 1-2), the page-table controller (versions 1-2) and a component factory for page tables.
 * Any of these identifiers can be withheld, to stand for a host that lacks that interface or version.
 * The object lives as long as its owner keeps it; references are counted so that a test can see every
 * holder let go. [main thread]
 */
class InstanceHost final : public IYCBUnknown
{
  public:
    InstanceHost();
    ~InstanceHost() = default;
    InstanceHost(const InstanceHost&) = delete;
    InstanceHost& operator=(const InstanceHost&) = delete;

    int32_t QueryInterface(const _ycbUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    /** From now on QueryInterface refuses the identifier. */
    void Withhold(const _ycbUID& iid);
    /** References the host's interfaces currently hand out. */
    uint32_t ReferenceCount() const { return mCount; }

    /** The host's main loop: delivers the queued automation requests. Returns how many. */
    size_t RunMainLoop() { return mAutomation.DeliverPending(); }

    HostController& Controller() { return mController; }
    const HostController& Controller() const { return mController; }
    HostAutomationDelegate& Automation() { return mAutomation; }
    const HostAutomationDelegate& Automation() const { return mAutomation; }
    HostTransport& Transport() { return mTransport; }
    HostPageTableController& PageTables() { return mPageTables; }
    /** Every call the host's interfaces received. */
    HostCallLog& Calls() { return mLog; }
    const HostCallLog& Calls() const { return mLog; }

  private:
    uint32_t mCount = 0;
    std::vector<_ycbUID> mWithheld;
    HostCallLog mLog;
    HostController mController;
    HostAutomationDelegate mAutomation;
    HostTransport mTransport;
    HostPageTableController mPageTables;
    HostComponentFactory mFactory;
};

} // namespace QVRHost
