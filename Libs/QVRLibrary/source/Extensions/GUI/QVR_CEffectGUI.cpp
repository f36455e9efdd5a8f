/*
 * The host-facing editor base. Initialize makes the controller wrapper, queries the parameter
 * object and makes the transport wrapper before the subclass builds the view contents.
 * SetViewContainer swaps the native-view wrapper around the subclass's attach and detach hooks,
 * then pushes every parameter through ParameterUpdated. The other host calls here do nothing and
 * report success, except GetCustomLabel. Each entry that can throw turns the exception into
 * YCB_E_UNEXPECTED.
 */
#include "QVR_CEffectGUI.h"

#include "QVR_CHostServices.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "QVR_VController.h"
#include "QVR_VTransport.h"
#include "QVR_VViewContainer.h"
#include "YCBIdentifiers.h"

#include <utility>

QVR_CEffectGUI::QVR_CEffectGUI() = default;

QVR_CEffectGUI::~QVR_CEffectGUI()
{
    // Uninitialize runs here as well and only resets and clears, so a second call after the host's
    // is harmless. The view wrapper is dropped last.
    Uninitialize();
    mViewContainer.reset();
}

int32_t QVR_CEffectGUI::Initialize(IYCBUnknown* host)
{
    try
    {
        // Made before the null check, so GetController is non-null even when a null host makes
        // Initialize fail.
        mController = std::make_unique<QVR_VController>(host);
        if (host == nullptr)
            return QVR_ERROR_NOT_INITIALIZED;
        mEffectParameters.QueryFrom(host, IID_IQVREffectParametersV1);
        mTransport = std::make_unique<QVR_VTransport>(host);
        CreateViewContents();
        return QVR_SUCCESS;
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

int32_t QVR_CEffectGUI::Uninitialize()
{
    mEffectParameters.Clear();
    mController.reset();
    mTransport.reset();
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::NotificationReceived(uint32_t, const void*, uint32_t)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::SetViewContainer(IYCBUnknown* container)
{
    // The view refers to the current wrapper until CreateViewContainer or DeleteViewContainer has moved
    // it off: the replaced wrapper is deleted only after that.
    std::unique_ptr<QVR_VViewContainer> previous;
    try
    {
        if (container != nullptr)
        {
            auto next = std::make_unique<QVR_VViewContainer>(container);
            // The new wrapper is installed before CreateViewContainer so the subclass reaches it
            // through GetViewContainer. The old wrapper stays alive until that call has moved the
            // view off it.
            previous = std::exchange(mViewContainer, std::move(next));
            CreateViewContainer();
            previous.reset();
            UpdateAllParameters();
        }
        else
        {
            previous = std::move(mViewContainer);
            DeleteViewContainer();
            previous.reset();
        }
        return QVR_SUCCESS;
    }
    catch (...)
    {
        // Leave nothing attached to a wrapper that may be about to go.
        try
        {
            // The field is nulled before DeleteViewContainer, as that hook expects.
            mViewContainer.reset();
            DeleteViewContainer();
        }
        catch (...)
        {
        }
        return YCB_E_UNEXPECTED;
    }
}

int32_t QVR_CEffectGUI::GetViewSize(QVR_Point*) const
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::Draw(QVR_Rect*)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::TimerWakeup()
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::ParameterUpdated(const char*)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::GetCustomLabel(QVR_EPlugInStrings, QVR_IString*) const
{
    return QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_CEffectGUI::SetControlHighlightInfo(const char*, uint8_t, QVR_EHighlightColor)
{
    return QVR_SUCCESS;
}

int32_t QVR_CEffectGUI::GetViewContainerType() const
{
    return mViewContainer ? mViewContainer->GetType() : 0;
}

void* QVR_CEffectGUI::GetViewContainerPtr() const
{
    return mViewContainer ? mViewContainer->GetPtr() : nullptr;
}

void QVR_CEffectGUI::UpdateAllParameters()
{
    QVR_IYCBEffectParameters_V1* parameters = mEffectParameters.Get();
    int32_t count = 0;
    // Without a parameter object, or when the count fails, no parameter is pushed.
    if (parameters == nullptr || parameters->GetNumberOfParameters(&count) != QVR_SUCCESS)
        return;
    for (int32_t index = 0; index < count; ++index)
    {
        QVR_CString id;
        // An index whose ID cannot be read is skipped, and the others are still pushed.
        if (parameters->GetParameterIDFromIndex(index, &id) == QVR_SUCCESS)
            ParameterUpdated(id.CString());
    }
}
