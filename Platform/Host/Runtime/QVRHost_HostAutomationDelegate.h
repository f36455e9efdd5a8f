#pragma once
/** The stand-in host's automation delegate of one instance, with the host's update loop. */
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QVRHost_HostCallLog.h"
#include "QVRHost_HostFacet.h"
#include "QVRHost_HostUpdateSinks.h"
#include "IQVRAutomationDelegate.h"

namespace QVRHost
{

/**
 * Closes the automation loop as a host does: a set request does not change the parameter; the host
 * queues it and, when its main loop runs (DeliverPending), sends the value back to the parameter object
 * as UpdateParameterNormalizedValue(id, value, source 0) and tells every open editor ParameterUpdated(id).
 * A current value the parameter object reports outside a delivery (a change it made itself) is passed to
 * the editors at once.
 * In immediate mode a request is delivered from inside PostSetValueRequest (re-entrant), as some hosts do.
 * Requests for parameters that are not registered are refused with -20001. [main thread]
 */
class HostAutomationDelegate final : public HostFacet<IQVRAutomationDelegateV1>
{
  public:
    HostAutomationDelegate(IYCBUnknown& identity, HostCallLog& log);

    /** The parameter object's entry (not owned); null stops deliveries to it. */
    void SetParameterSink(ParameterUpdateSink* sink) { mParameterSink = sink; }
    /** Open editors (not owned), told of every delivered value. */
    void AddEditor(EditorUpdateSink* editor);
    void RemoveEditor(EditorUpdateSink* editor);

    void SetImmediateDelivery(bool immediate) { mImmediate = immediate; }
    /** Delivers the requests queued so far, in order; requests made meanwhile wait for the next run.
        Returns how many were delivered. */
    size_t DeliverPending();
    size_t PendingCount() const { return mPending.size(); }

    bool IsRegistered(const std::string& id) const { return mRegistered.count(id) != 0; }
    bool IsTouched(const std::string& id) const;
    /** The latest current value the parameter reported, if any. */
    bool LatestCurrentValue(const std::string& id, double* value) const;

    int32_t RegisterParameter(const char* id) override;
    int32_t UnregisterParameter(const char* id) override;
    int32_t PostSetValueRequest(const char* id, double normalized) override;
    int32_t PostCurrentValue(const char* id, double normalized) override;
    int32_t PostTouchRequest(const char* id) override;
    int32_t PostReleaseRequest(const char* id) override;
    int32_t GetTouchState(const char* id, uint8_t* touched) override;

  private:
    void Deliver(const std::string& id, double value);
    void NotifyEditors(const std::string& id);

    HostCallLog& mLog;
    ParameterUpdateSink* mParameterSink = nullptr;
    std::vector<EditorUpdateSink*> mEditors;
    bool mImmediate = false;
    std::vector<std::pair<std::string, double>> mPending;
    std::set<std::string> mRegistered;
    std::set<std::string> mTouched;
    std::map<std::string, double> mCurrentValues;
    std::string mDelivering; // the identifier whose request is being delivered, if any
};

} // namespace QVRHost
