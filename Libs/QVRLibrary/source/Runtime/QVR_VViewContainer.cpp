/*
 * Adapts a host view-container object to QVR_IViewContainer by querying it once for versions 1 and
 * 2 and forwarding each call to the matching holder. Type, native pointer, modifiers, resizing and
 * single-parameter mouse events go to version 1. The multi-parameter mouse events go to version 2.
 * Fallbacks differ by method: GetType and SetViewSize answer 0, GetPtr answers null, and the
 * others answer QVR_ERROR_UNIMPLEMENTED.
 */
#include "QVR_VViewContainer.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

QVR_VViewContainer::QVR_VViewContainer(IYCBUnknown* container)
{
    if (container == nullptr)
        return;
    mViewContainerV1.QueryFrom(container, IID_IQVRViewContainerV1);
    mViewContainerV2.QueryFrom(container, IID_IQVRViewContainerV2);
}

int32_t QVR_VViewContainer::GetType() const
{
    // With version 1 missing, this returns 0 rather than an error code, so a type of 0 also covers
    // having no container.
    return mViewContainerV1 ? mViewContainerV1->GetType() : 0;
}

void* QVR_VViewContainer::GetPtr() const
{
    return mViewContainerV1 ? mViewContainerV1->GetPtr() : nullptr;
}

int32_t QVR_VViewContainer::GetModifiers(uint32_t* modifiers) const
{
    return mViewContainerV1 ? mViewContainerV1->GetModifiers(modifiers) : QVR_ERROR_UNIMPLEMENTED;
}

// size is passed by non-const reference, so the host may write back into it.
int32_t QVR_VViewContainer::SetViewSize(QVR_Point& size)
{
    // With version 1 missing, this returns 0 and leaves size untouched.
    return mViewContainerV1 ? mViewContainerV1->SetViewSize(size) : 0;
}

int32_t QVR_VViewContainer::HandleParameterMouseDown(const char* id, uint32_t modifiers)
{
    return mViewContainerV1 ? mViewContainerV1->HandleParameterMouseDown(id, modifiers)
                            : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VViewContainer::HandleParameterMouseDrag(const char* id, uint32_t modifiers)
{
    return mViewContainerV1 ? mViewContainerV1->HandleParameterMouseDrag(id, modifiers)
                            : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VViewContainer::HandleParameterMouseUp(const char* id, uint32_t modifiers)
{
    return mViewContainerV1 ? mViewContainerV1->HandleParameterMouseUp(id, modifiers)
                            : QVR_ERROR_UNIMPLEMENTED;
}

// ids is expected to point to count parameter ID strings. The wrapper forwards the array, the
// count and the modifiers without inspecting them.
int32_t QVR_VViewContainer::HandleMultipleParametersMouseDown(const char* const* ids, uint32_t count,
                                                              uint32_t modifiers)
{
    return mViewContainerV2 ? mViewContainerV2->HandleMultipleParametersMouseDown(ids, count, modifiers)
                            : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VViewContainer::HandleMultipleParametersMouseDrag(const char* const* ids, uint32_t count,
                                                              uint32_t modifiers)
{
    return mViewContainerV2 ? mViewContainerV2->HandleMultipleParametersMouseDrag(ids, count, modifiers)
                            : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VViewContainer::HandleMultipleParametersMouseUp(const char* const* ids, uint32_t count,
                                                            uint32_t modifiers)
{
    return mViewContainerV2 ? mViewContainerV2->HandleMultipleParametersMouseUp(ids, count, modifiers)
                            : QVR_ERROR_UNIMPLEMENTED;
}
