#pragma once
/** Wrapper over the host's container of an editor's native view (versions 1-2). */
#include "IQVRViewContainer.h"
#include "QVR_IViewContainer.h"
#include "YCBPtr.h"

/** Asks the host object once for view-container versions 1 and 2; see QVR_IViewContainer for the
    answers without them. */
class QVR_VViewContainer : public QVR_IViewContainer
{
  public:
    /** A null container leaves every holder empty. */
    explicit QVR_VViewContainer(IYCBUnknown* container);
    ~QVR_VViewContainer() override = default;
    QVR_VViewContainer(const QVR_VViewContainer&) = delete;
    QVR_VViewContainer& operator=(const QVR_VViewContainer&) = delete;

    int32_t GetType() const override;
    void* GetPtr() const override;
    int32_t GetModifiers(uint32_t* modifiers) const override;
    int32_t SetViewSize(QVR_Point& size) override;
    int32_t HandleParameterMouseDown(const char* id, uint32_t modifiers) override;
    int32_t HandleParameterMouseDrag(const char* id, uint32_t modifiers) override;
    int32_t HandleParameterMouseUp(const char* id, uint32_t modifiers) override;
    int32_t HandleMultipleParametersMouseDown(const char* const* ids, uint32_t count,
                                              uint32_t modifiers) override;
    int32_t HandleMultipleParametersMouseDrag(const char* const* ids, uint32_t count,
                                              uint32_t modifiers) override;
    int32_t HandleMultipleParametersMouseUp(const char* const* ids, uint32_t count,
                                            uint32_t modifiers) override;

  private:
    YCBPtr<IQVRViewContainerV1> mViewContainerV1;
    YCBPtr<IQVRViewContainerV2> mViewContainerV2;
};
