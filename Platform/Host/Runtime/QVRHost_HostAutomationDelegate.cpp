/*
 * Keeps one instance's automation state (registered and touched identifiers, the latest reported
 * current values and a queue of set requests) and feeds requests back to the parameter sink and
 * the open editors. Every interface call is recorded in the shared HostCallLog and answered
 * through it, so a forced result replaces the answer. A set request for a registered identifier is
 * either delivered at once or queued until DeliverPending. While the sink handles a delivery,
 * mDelivering holds the identifier, so a PostCurrentValue it triggers does not notify the editors;
 * Deliver notifies them once afterwards.
 */
#include "QVRHost_HostAutomationDelegate.h"

#include <algorithm>
#include <utility>

#include "QVR_Results.h"

namespace QVRHost
{

HostAutomationDelegate::HostAutomationDelegate(IYCBUnknown& identity, HostCallLog& log)
    : HostFacet(identity), mLog(log)
{
}

void HostAutomationDelegate::AddEditor(EditorUpdateSink* editor)
{
    // Null and duplicate editors are ignored, so an editor is told at most once per update.
    if (editor != nullptr && std::find(mEditors.begin(), mEditors.end(), editor) == mEditors.end())
        mEditors.push_back(editor);
}

void HostAutomationDelegate::RemoveEditor(EditorUpdateSink* editor)
{
    mEditors.erase(std::remove(mEditors.begin(), mEditors.end(), editor), mEditors.end());
}

size_t HostAutomationDelegate::DeliverPending()
{
    // Swapping empties mPending before any delivery runs, so requests made during delivery go into
    // the fresh queue. With two queued and one new request posted meanwhile, this returns 2 and
    // PendingCount is 1.
    std::vector<std::pair<std::string, double>> batch;
    batch.swap(mPending);
    for (const auto& [id, value] : batch)
        Deliver(id, value);
    return batch.size();
}

void HostAutomationDelegate::Deliver(const std::string& id, double value)
{
    if (!IsRegistered(id))
        return; // unregistered while the request waited
    // The previous value is saved and restored, so a delivery nested inside another (immediate
    // mode re-entering through the sink) leaves the outer identifier in place when it returns.
    // Editors are told even when no sink is set.
    const std::string outer = std::exchange(mDelivering, id);
    if (mParameterSink != nullptr)
        mParameterSink->UpdateParameterNormalizedValue(id.c_str(), value, QVR_eUpdateSource_Host);
    mDelivering = outer;
    NotifyEditors(id);
}

void HostAutomationDelegate::NotifyEditors(const std::string& id)
{
    // A copy: an editor may close (and remove itself) while it is told.
    const std::vector<EditorUpdateSink*> editors = mEditors;
    for (EditorUpdateSink* editor : editors)
        editor->ParameterUpdated(id.c_str());
}

bool HostAutomationDelegate::IsTouched(const std::string& id) const
{
    return mTouched.count(id) != 0;
}

bool HostAutomationDelegate::LatestCurrentValue(const std::string& id, double* value) const
{
    const auto found = mCurrentValues.find(id);
    if (found == mCurrentValues.end())
        return false;
    *value = found->second;
    return true;
}

int32_t HostAutomationDelegate::RegisterParameter(const char* id)
{
    mLog.Record("RegisterParameter", id);
    // The set ignores a repeated registration. The insert also runs under a forced result; only
    // the answer changes.
    return mLog.AnswerUnlessNull(id, [&] { mRegistered.insert(id); });
}

int32_t HostAutomationDelegate::UnregisterParameter(const char* id)
{
    mLog.Record("UnregisterParameter", id);
    if (id == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    mRegistered.erase(id);
    // Unregistering also drops the touch. Its last current value stays in mCurrentValues.
    mTouched.erase(id);
    return mLog.Answer(0);
}

int32_t HostAutomationDelegate::PostSetValueRequest(const char* id, double normalized)
{
    mLog.Record("PostSetValueRequest", id, normalized);
    if (id == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    if (!IsRegistered(id))
        return mLog.Answer(QVR_ERROR_INVALID_PARAMETER_ID);
    const int32_t answer = mLog.Answer(0);
    // A forced non-zero answer means the request is neither delivered nor queued.
    if (answer != 0)
        return answer;
    if (mImmediate)
        Deliver(id, normalized);
    else
        mPending.emplace_back(id, normalized);
    return 0;
}

int32_t HostAutomationDelegate::PostCurrentValue(const char* id, double normalized)
{
    mLog.Record("PostCurrentValue", id, normalized);
    if (id == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    // Stored for any identifier, registered or not.
    mCurrentValues[id] = normalized;
    // A change the parameter object made itself reaches the editors here; a delivered request reaches
    // them once the delivery ends.
    if (mDelivering != id)
        NotifyEditors(id);
    return mLog.Answer(0);
}

int32_t HostAutomationDelegate::PostTouchRequest(const char* id)
{
    mLog.Record("PostTouchRequest", id);
    return mLog.AnswerUnlessNull(id, [&] { mTouched.insert(id); });
}

int32_t HostAutomationDelegate::PostReleaseRequest(const char* id)
{
    mLog.Record("PostReleaseRequest", id);
    // Releasing an identifier that was never touched changes nothing and still succeeds.
    return mLog.AnswerUnlessNull(id, [&] { mTouched.erase(id); });
}

int32_t HostAutomationDelegate::GetTouchState(const char* id, uint8_t* touched)
{
    mLog.Record("GetTouchState", id);
    if (id == nullptr || touched == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *touched = IsTouched(id) ? 1 : 0;
    return mLog.Answer(0);
}

} // namespace QVRHost
