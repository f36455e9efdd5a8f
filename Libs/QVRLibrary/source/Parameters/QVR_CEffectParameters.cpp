/*
 * Serves the host's parameter interface from a parameter manager keyed by string ID. Initialize
 * wraps the host's controller object three ways (controller, automation delegate, transport),
 * hands the delegate to the manager and the controller to the packet dispatcher, then runs the
 * EffectInit hook; Uninitialize or the destructor undo this through ReleaseHostObjects. Most
 * queries look the parameter up by ID and answer QVR_ERROR_INVALID_PARAMETER_ID when none matches.
 * Host updates go through UpdateParameterNormalizedValue, which marks the ID dirty in the
 * dispatcher and counts real changes, and GenerateCoefficients then has the dispatcher dispatch.
 */
#include "QVR_CEffectParameters.h"

#include "QVR_CHostServices.h"
#include "QVR_CString.h"
#include "QVR_IParameter.h"
#include "QVR_RequirePointer.h"
#include "QVR_Results.h"
#include "QVR_VAutomationDelegate.h"
#include "QVR_VController.h"
#include "QVR_VPageTable.h"
#include "QVR_VTransport.h"

#include <cmath>
#include <cstring>

// Reported as the master bypass only when a parameter with this ID exists; Initialize passes that
// answer to FilterParameterIDOnSave.
const char* const cDefaultMasterBypassID = "MasterBypassID";
// The parameter that preview notifications switch on and off; without such a parameter the
// notifications are ignored.
const char* const cPreviewID = "PreviewID";

namespace
{
/** Longest name text GetParameterNameOfLength looks at. */
constexpr uint32_t cMaxNameOfLength = 255;

// Keeps a relative move inside 0..1: 0.9 + 0.25 = 1.15 becomes 1.0, and 0.1 - 0.3 becomes 0.0. NaN
// fails both tests and comes back unchanged.
double ClampNormalized(double value)
{
    if (value > 1.0)
        value = 1.0;
    if (value < 0.0)
        value = 0.0;
    return value;
}
} // namespace

QVR_CEffectParameters::QVR_CEffectParameters() = default;

QVR_CEffectParameters::~QVR_CEffectParameters()
{
    // A host that releases the object without Uninitialize still gets its interfaces back.
    ReleaseHostObjects();
}

// A second call releases the first host's wrappers before making new ones. The manager and
// dispatcher are wired before EffectInit, so the hook runs with both in place. A failing hook
// returns its code and keeps the wrappers, which Uninitialize or the destructor then frees.
int32_t QVR_CEffectParameters::Initialize(IYCBUnknown* controller)
{
    if (mController != nullptr)
        ReleaseHostObjects(); // initialised twice: the first host's objects go first
    mController = new QVR_VController(controller);
    mAutomationDelegate = new QVR_VAutomationDelegate(controller);
    mTransport = new QVR_VTransport(controller);

    mParameterManager.Initialize(mAutomationDelegate);
    mPacketDispatcher.Initialize(mController, this);

    const int32_t result = EffectInit();
    if (result != QVR_SUCCESS)
        return result;

    // Runs after EffectInit, so a bypass parameter added by the hook is found; with none, the ID
    // passed on is empty.
    QVR_CString bypassID;
    GetMasterBypassParameter(&bypassID);
    FilterParameterIDOnSave(bypassID.CString());
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::Uninitialize()
{
    ReleaseHostObjects();
    return QVR_SUCCESS;
}

// The manager and dispatcher are pointed at null before the wrappers are deleted, so neither keeps
// a pointer to a deleted wrapper. Every pointer is nulled, so a second call (Uninitialize, then
// the destructor) deletes nothing.
void QVR_CEffectParameters::ReleaseHostObjects()
{
    // Parameters unregister from the automation delegate as they go, so they go first.
    mParameterManager.RemoveAllParameters();
    mParameterManager.Initialize(nullptr);
    mPacketDispatcher.Initialize(nullptr, this);
    delete mController;
    mController = nullptr;
    delete mAutomationDelegate;
    mAutomationDelegate = nullptr;
    delete mTransport;
    mTransport = nullptr;
}

// GetParameterByID is not const, hence the cast; null means no parameter has this ID.
QVR_IParameter* QVR_CEffectParameters::FindParameter(const char* id) const
{
    return const_cast<QVR_CParameterManager&>(mParameterManager).GetParameterByID(id);
}

// Only the preview notification with at least four bytes of data acts; anything else is accepted
// and ignored.
int32_t QVR_CEffectParameters::NotificationReceived(uint32_t type, const void* data, uint32_t size)
{
    if (type != csPreviewNotification || data == nullptr || size < sizeof(int32_t))
        return QVR_SUCCESS;
    if (QVR_IParameter* preview = FindParameter(cPreviewID))
    {
        // The first int32 is copied out with memcpy rather than read through a cast pointer, since
        // the host's buffer need not be aligned; any nonzero value turns preview on.
        int32_t on = 0;
        std::memcpy(&on, data, sizeof on);
        preview->SetValueWithBool(on != 0);
    }
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetNumberOfParameters(int32_t* count)
{
    QVR_REQUIRE_POINTER(count);
    *count = mParameterManager.NumParameters();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetMasterBypassParameter(QVR_IString* id)
{
    QVR_REQUIRE_POINTER(id);
    id->Set(FindParameter(cDefaultMasterBypassID) ? cDefaultMasterBypassID : "");
    return QVR_SUCCESS;
}

// The output is zeroed before the lookup, so an unknown ID returns the error with 0 written.
int32_t QVR_CEffectParameters::GetParameterIsAutomatable(const char* id, uint8_t* automatable)
{
    QVR_REQUIRE_POINTER(automatable);
    *automatable = 0;
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    *automatable = parameter->Automatable() ? 1 : 0;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterNumberOfSteps(const char* id, int32_t* steps)
{
    QVR_REQUIRE_POINTER(steps);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    const uint32_t count = parameter->GetNumberOfSteps();
    // Step counts of 2^31 or more do not fit the signed output, which then stays unwritten.
    if (count >= 0x80000000u)
        return QVR_ERROR_SIGNED_INT_OVERFLOW;
    *steps = static_cast<int32_t>(count);
    return QVR_SUCCESS;
}

// An unknown ID is not an error here: the name comes back empty with success.
int32_t QVR_CEffectParameters::GetParameterName(const char* id, QVR_IString* name)
{
    QVR_REQUIRE_POINTER(name);
    const QVR_IParameter* parameter = FindParameter(id);
    name->Set(parameter ? parameter->Name().CString() : "");
    return QVR_SUCCESS;
}

// Picks the longest newline-separated variant of the shortened name that is at most length bytes.
// For the text "Frequency\nFreq\nFq", length 5 gives "Freq" and length 3 gives "Fq". Length 1 fits
// no variant, so the first byte, "F", is returned. An unknown ID gives an empty name.
int32_t QVR_CEffectParameters::GetParameterNameOfLength(const char* id, QVR_IString* name, int32_t length)
{
    if (name == nullptr)
        return QVR_ERROR_INVALID_STRING_CONVERSION;
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
    {
        name->Set("");
        return QVR_SUCCESS;
    }

    // The shortened name may hold several variants, one per line: the longest that fits wins.
    QVR_CString text(parameter->ShortenedName(length));
    // Caps the text at cMaxNameOfLength bytes before splitting, so a variant past byte 255 is
    // never considered.
    if (text.Length() > cMaxNameOfLength)
        text.Erase(cMaxNameOfLength, text.Length() - cMaxNameOfLength);

    const char* all = text.CString();
    const uint32_t total = text.Length();
    uint32_t parts = 0;
    uint32_t bestStart = 0;
    uint32_t bestLength = 0;
    // Each pass takes one line, from start up to the next newline or the end, then jumps start
    // past that newline, so a trailing newline adds no empty part.
    for (uint32_t start = 0; start < total;)
    {
        const char* newline = static_cast<const char*>(std::memchr(all + start, '\n', total - start));
        const uint32_t end = newline ? static_cast<uint32_t>(newline - all) : total;
        const uint32_t partLength = end - start;
        ++parts;
        // Comparing in 64 bits keeps a negative length from matching any part; the strict > keeps
        // the first of several equal-length variants, and empty lines never win.
        if (partLength > bestLength && static_cast<int64_t>(partLength) <= length)
        {
            bestStart = start;
            bestLength = partLength;
        }
        start = end + 1;
    }

    if (bestLength > 0)
        text.SubString(bestStart, bestLength, name);
    else if (parts > 0)
    {
        // When no variant fits, a length below 1 yields an empty name; otherwise the name is the
        // first length bytes of the whole text.
        if (length < 1)
            name->Set("");
        else
            text.SubString(0, static_cast<uint32_t>(length), name);
    }
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterDefaultNormalizedValue(const char* id, double* value)
{
    QVR_REQUIRE_POINTER(value);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    *value = parameter->GetNormalizedDefaultValue();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::SetParameterDefaultNormalizedValue(const char* id, double value)
{
    QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    parameter->SetNormalizedDefaultValue(value);
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterType(const char* id, QVR_EParameterType* type)
{
    QVR_REQUIRE_POINTER(type);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    *type = parameter->GetType();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterOrientation(const char* id, int32_t* orientation)
{
    QVR_REQUIRE_POINTER(orientation);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    *orientation = parameter->GetOrientation();
    return QVR_SUCCESS;
}

// For an unknown ID the out pointer receives null, alongside the error.
int32_t QVR_CEffectParameters::GetParameter(const char* id, QVR_IParameter** parameter)
{
    QVR_REQUIRE_POINTER(parameter);
    *parameter = FindParameter(id);
    return *parameter ? QVR_SUCCESS : QVR_ERROR_INVALID_PARAMETER_ID;
}

// The manager signals an unknown ID with a negative index, which is still written out.
int32_t QVR_CEffectParameters::GetParameterIndex(const char* id, int32_t* index)
{
    QVR_REQUIRE_POINTER(index);
    *index = mParameterManager.GetParameterIndex(id);
    return *index < 0 ? QVR_ERROR_INVALID_PARAMETER_ID : QVR_SUCCESS;
}

// When the manager has no parameter at index, the ID comes back empty with an error.
int32_t QVR_CEffectParameters::GetParameterIDFromIndex(int32_t index, QVR_IString* id)
{
    QVR_REQUIRE_POINTER(id);
    const QVR_IParameter* parameter = mParameterManager.GetParameter(index);
    id->Set(parameter ? parameter->Identifier() : "");
    return parameter ? QVR_SUCCESS : QVR_ERROR_INVALID_PARAMETER_ID;
}

// Value info is not served by this object: the output is zeroed and the call reports
// unimplemented.
int32_t QVR_CEffectParameters::GetParameterValueInfo(const char*, int32_t, int32_t* value)
{
    if (value)
        *value = 0;
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_CEffectParameters::GetParameterValueFromString(const char* id, double* value,
                                                           const QVR_IString& text)
{
    QVR_REQUIRE_POINTER(value);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    double normalized = 0.0;
    // The host's text is copied into a QVR_CString for the parameter to parse; a failed parse
    // leaves value untouched.
    if (!parameter->GetNormalizedValueFromString(QVR_CString(text), &normalized))
        return QVR_ERROR_INVALID_STRING_CONVERSION;
    *value = normalized;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterStringFromValue(const char* id, double value, QVR_IString* text,
                                                           int32_t maxLength)
{
    QVR_REQUIRE_POINTER(text);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    QVR_CString valueText;
    // On a failed conversion, text is left as it was.
    if (!parameter->GetStringFromNormalizedValue(value, maxLength, valueText))
        return QVR_ERROR_INVALID_STRING_CONVERSION;
    *text = valueText;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterValueString(const char* id, QVR_IString* text, int32_t maxLength)
{
    QVR_REQUIRE_POINTER(text);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    QVR_CString valueText;
    parameter->GetValueString(maxLength, &valueText);
    *text = valueText;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetParameterNormalizedValue(const char* id, double* value)
{
    QVR_REQUIRE_POINTER(value);
    const QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    *value = parameter->GetNormalizedValue();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::SetParameterNormalizedValue(const char* id, double value)
{
    QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    parameter->SetNormalizedValue(value);
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::SetParameterNormalizedRelative(const char* id, double delta)
{
    double current = 0.0;
    const int32_t result = GetParameterNormalizedValue(id, &current);
    if (result != QVR_SUCCESS)
        return result;
    return SetParameterNormalizedValue(id, ClampNormalized(current + delta));
}

// Touch and Release go straight to the parameter, while UpdateParameterTouch below ignores the
// host's touch reports.
int32_t QVR_CEffectParameters::TouchParameter(const char* id)
{
    QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    parameter->Touch();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::ReleaseParameter(const char* id)
{
    QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    parameter->Release();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::UpdateParameterTouch(const char*, uint8_t)
{
    return QVR_SUCCESS;
}

// The source is ignored. Every call marks the ID dirty in the packet dispatcher, even when the
// value is equal, and returns the dispatcher's result; only a differing value bumps the change
// counter.
int32_t QVR_CEffectParameters::UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource)
{
    QVR_IParameter* parameter = FindParameter(id);
    if (!parameter)
        return QVR_ERROR_INVALID_PARAMETER_ID;
    const double previous = parameter->GetNormalizedValue();
    parameter->UpdateNormalizedValue(value);
    const int32_t result = mPacketDispatcher.SetDirty(id, true);
    // NaN on either side counts as a change.
    if (value != previous || std::isnan(value) || std::isnan(previous))
        mChangeCount = static_cast<int32_t>(static_cast<uint32_t>(mChangeCount) + 1u); // wraps, never traps
    return result;
}

int32_t QVR_CEffectParameters::UpdateParameterNormalizedRelative(const char* id, double delta)
{
    double current = 0.0;
    const int32_t result = GetParameterNormalizedValue(id, &current);
    if (result != QVR_SUCCESS)
        return result;
    // Unlike SetParameterNormalizedRelative, this goes through the update path with the host as
    // source, so the ID is marked dirty and the change counted.
    return UpdateParameterNormalizedValue(id, ClampNormalized(current + delta), QVR_eUpdateSource_Host);
}

int32_t QVR_CEffectParameters::GenerateCoefficients()
{
    // Without the host's controller there is nowhere to post; after Uninitialize it is gone.
    if (mController == nullptr)
        return QVR_ERROR_NOT_INITIALIZED;
    return mPacketDispatcher.Dispatch();
}

// A zero size returns before the pointer check, so a null block with size 0 succeeds; otherwise
// the whole block is zeroed.
int32_t QVR_CEffectParameters::ResetFieldData(int32_t, void* block, uint32_t size) const
{
    if (size == 0)
        return QVR_SUCCESS;
    QVR_REQUIRE_POINTER(block);
    std::memset(block, 0, size);
    return QVR_SUCCESS;
}

// Once the counter has wrapped below zero, count is left as the caller passed it.
int32_t QVR_CEffectParameters::GetNumberOfChanges(int32_t* count)
{
    QVR_REQUIRE_POINTER(count);
    if (mChangeCount >= 0)
        *count = mChangeCount;
    return QVR_SUCCESS;
}

// In this object, wake-ups, MIDI transfers and node updates do nothing and report success, while
// curve data, its meter IDs and display range, and hybrid rendering report unimplemented.
int32_t QVR_CEffectParameters::TimerWakeup()
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetCurveData(uint32_t, const float*, uint32_t, float*) const
{
    return QVR_ERROR_UNIMPLEMENTED;
}

// No custom data is kept here: written, when given, is set to 0 and the call succeeds, and
// SetCustomData accepts and drops its input.
int32_t QVR_CEffectParameters::GetCustomData(uint32_t, uint32_t, void*, uint32_t* written) const
{
    if (written)
        *written = 0;
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::SetCustomData(uint32_t, uint32_t, const void*)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::DoMIDITransfers()
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::RenderAudio_Hybrid(QVR_SHybridRenderInfo*)
{
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_CEffectParameters::UpdateMIDINodes(int32_t, QVR_CMidiPacket&)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::UpdateControlMIDINodes(uint32_t, QVR_CMidiPacket&)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::GetCurveDataMeterIds(uint32_t, uint32_t*, uint32_t*) const
{
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_CEffectParameters::GetCurveDataDisplayRange(uint32_t, float*, float*, float*, float*) const
{
    return QVR_ERROR_UNIMPLEMENTED;
}

// Wraps the host's page table. With no host table underneath, it succeeds without consulting the
// typed overload; otherwise the typed overload answers, and here it reports unimplemented.
int32_t QVR_CEffectParameters::UpdatePageTable(uint32_t table, int32_t index, IYCBUnknown*,
                                               IYCBUnknown* pageTable) const
{
    QVR_VPageTable wrapper(pageTable);
    if (!wrapper.HasHostTable())
        return QVR_SUCCESS;
    return UpdatePageTable(table, index, wrapper);
}

// Hook run by Initialize once the host objects are wired; a failure here becomes Initialize's
// result.
int32_t QVR_CEffectParameters::EffectInit()
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectParameters::UpdatePageTable(uint32_t, int32_t, QVR_IPageTable&) const
{
    return QVR_ERROR_UNIMPLEMENTED;
}

// Links never for updates from the plug-in or from the second and third host sources, and
// otherwise only while the automation delegate reports the parameter touched; before Initialize or
// after release the answer is false.
bool QVR_CEffectParameters::IsParameterLinkReady(const char* id, QVR_EUpdateSource source) const
{
    if (source == QVR_eUpdateSource_PlugIn || source == QVR_eUpdateSource_Host2 ||
        source == QVR_eUpdateSource_Host3)
        return false;
    if (mAutomationDelegate == nullptr)
        return false;
    uint8_t touched = 0;
    return mAutomationDelegate->GetTouchState(id, &touched) == QVR_SUCCESS && touched != 0;
}
