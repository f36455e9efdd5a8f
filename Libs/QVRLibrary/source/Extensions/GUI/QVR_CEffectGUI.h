#pragma once
/** QVR_CEffectGUI: the frame's host-facing editor object. */
#include "QVR_IEffectGUI.h"
#include "QVR_IYCBEffectParameters.h"
#include "YCBPtr.h"

#include <memory>

class QVR_VController;
class QVR_VTransport;
class QVR_VViewContainer;

/**
 * Wraps the host's controller and transport, holds the instance's parameter object, follows the host's
 * native view and pushes every parameter to the view once it is attached. Subclasses make the view
 * contents and attach and detach them (CreateViewContents, CreateViewContainer, DeleteViewContainer).
 *
 * Lifecycle: Initialize (view contents made) -> SetViewContainer(native view) -> ParameterUpdated,
 * TimerWakeup, SetControlHighlightInfo -> SetViewContainer(null) -> Uninitialize -> last Release.
 * Every operation runs on the host's main thread.
 */
class QVR_CEffectGUI : public QVR_IEffectGUI
{
  public:
    QVR_CEffectGUI();

    // [main thread] The host's editor interface.
    /** Makes the controller wrapper (also for a null host, which then answers -20011 and nothing
        more); takes the parameter object, makes the transport wrapper and the view contents. */
    int32_t Initialize(IYCBUnknown* host) override;
    /** Releases the parameter object and deletes the controller and transport wrappers. */
    int32_t Uninitialize() override;
    int32_t NotificationReceived(uint32_t type, const void* data, uint32_t size) override;
    /** A container: wraps it, attaches the view (CreateViewContainer), drops the wrapper it replaced and
        pushes every parameter. Null: detaches the view (DeleteViewContainer) and drops the wrapper. */
    int32_t SetViewContainer(IYCBUnknown* container) override;
    int32_t GetViewSize(QVR_Point* size) const override;
    int32_t Draw(QVR_Rect* rect) override;
    int32_t TimerWakeup() override;
    int32_t ParameterUpdated(const char* id) override;
    /** No custom labels: -20004, the label untouched. */
    int32_t GetCustomLabel(QVR_EPlugInStrings which, QVR_IString* label) const override;
    int32_t SetControlHighlightInfo(const char* id, uint8_t highlighted, QVR_EHighlightColor colour) override;

    ~QVR_CEffectGUI() override;

    /** The view container's kind of native view and the native view (0 and null without one). */
    int32_t GetViewContainerType() const;
    void* GetViewContainerPtr() const;

    QVR_VController* GetController() const noexcept { return mController.get(); }
    /** The instance's parameter object, null when the host gave none. */
    QVR_IYCBEffectParameters_V1* GetEffectParameters() const noexcept { return mEffectParameters.Get(); }
    /** The wrapper of the current view container, null while detached. */
    QVR_VViewContainer* GetViewContainer() const noexcept { return mViewContainer.get(); }

  protected:
    /** Makes the view contents; called by Initialize. */
    virtual void CreateViewContents() = 0;
    /** Attaches the view to the view container just set, or detaches it when it cannot go there. */
    virtual void CreateViewContainer() = 0;
    /** Detaches the view; the view-container field is already null. */
    virtual void DeleteViewContainer() = 0;
    /** Calls ParameterUpdated once for every parameter of the instance, by index. */
    virtual void UpdateAllParameters();

  private:
    std::unique_ptr<QVR_VController> mController;
    YCBPtr<QVR_IYCBEffectParameters_V1> mEffectParameters;
    std::unique_ptr<QVR_VViewContainer> mViewContainer;
    std::unique_ptr<QVR_VTransport> mTransport;
};
