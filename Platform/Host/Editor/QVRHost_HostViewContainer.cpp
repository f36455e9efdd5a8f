/*
 * Implements the view container an editor is attached to. Made over an X window, it reports type 1
 * and the window id as its native view, resizes the window on size requests, and adds the keys
 * held on the server to the modifiers. Made without a window, it returns the type and pointer it
 * was given. Each container operation records its name in mCalls, and size requests are also kept
 * in mSizeRequests. AddRef and Release only count and never delete.
 */
#include "QVRHost_HostViewContainer.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <cmath>

namespace QVRHost
{

std::unique_ptr<HostViewContainer> HostViewContainer::OpenWindow(int width, int height, std::string* error,
                                                                 int x, int y)
{
    std::unique_ptr<XWindow> window = XWindow::Open(width, height, error, x, y);
    if (!window)
        return nullptr;
    return std::unique_ptr<HostViewContainer>(new HostViewContainer(std::move(window)));
}

HostViewContainer::HostViewContainer(std::unique_ptr<XWindow> window)
    : mWindow(std::move(window)), mType(csXWindowType),
      mNativeView(reinterpret_cast<void*>(static_cast<uintptr_t>(mWindow->GetId())))
{
}

HostViewContainer::HostViewContainer(int32_t type, void* nativeView) : mType(type), mNativeView(nativeView)
{
}

void HostViewContainer::WithholdVersion(int version)
{
    // WithholdVersion(1), or any lower number, refuses both versions, since version 2 extends
    // version 1. WithholdVersion(2) or higher refuses only version 2.
    if (version <= 1)
        mAnswersV1 = false;
    mAnswersV2 = false;
}

int32_t HostViewContainer::QueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    *out = nullptr;
    // IYCBUnknown is answered even when both versions are withheld.
    const bool answers = iid == IID_IYCBUnknown || (iid == IID_IQVRViewContainerV1 && mAnswersV1) ||
                         (iid == IID_IQVRViewContainerV2 && mAnswersV2);
    if (!answers)
        return YCB_E_NOINTERFACE;
    // Version 2 derives from version 1: one pointer serves both.
    *out = static_cast<IQVRViewContainerV2*>(this);
    AddRef();
    return QVR_SUCCESS;
}

uint32_t HostViewContainer::AddRef()
{
    return ++mCount;
}

uint32_t HostViewContainer::Release()
{
    // Releasing at zero leaves the count at zero, so an unbalanced Release cannot wrap the count.
    return mCount > 0 ? --mCount : 0;
}

void HostViewContainer::Record(const char* operation, const char* id)
{
    std::string call = operation;
    if (id != nullptr)
        call += std::string("(") + id + ")";
    mCalls.push_back(std::move(call));
}

int32_t HostViewContainer::GetType()
{
    Record("GetType");
    return mType;
}

void* HostViewContainer::GetPtr()
{
    Record("GetPtr");
    return mNativeView;
}

int32_t HostViewContainer::GetModifiers(uint32_t* modifiers)
{
    Record("GetModifiers");
    if (modifiers == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    *modifiers = mModifiers;
    // The keys held on the X server, in the editor's bits as this desktop names them (as the editor's own
    // reading of JUCE's flags does): Shift is shift (1), Alt is option (4), Ctrl is the command key (8).
    if (mWindow)
    {
        const uint32_t held = mWindow->HeldKeys();
        if ((held & XWindow::cShiftHeld) != 0)
            *modifiers |= 1u;
        if ((held & XWindow::cAltHeld) != 0)
            *modifiers |= 4u;
        if ((held & XWindow::cControlHeld) != 0)
            *modifiers |= 8u;
    }
    return QVR_SUCCESS;
}

int32_t HostViewContainer::SetViewSize(QVR_Point& size)
{
    Record("SetViewSize");
    // The request is recorded before it is checked, so refused and invalid sizes also appear in
    // SizeRequests.
    mSizeRequests.push_back(size);
    // The test is written as a negated >= so that NaN sizes are refused as well. A size of 0.5 on
    // either axis is refused.
    if (!(size.v >= 1.0f && size.h >= 1.0f) || mRefusesSize)
        return QVR_ERROR_INVALID_VIEW_SIZE;
    if (mWindow)
        mWindow->Resize(static_cast<int>(std::lround(size.h)), static_cast<int>(std::lround(size.v)));
    return QVR_SUCCESS;
}

// The stand-in host has no automation shortcuts of its own: it leaves every mouse event to the editor.
int32_t HostViewContainer::HandleParameterMouseDown(const char* id, uint32_t)
{
    // A null id records the bare operation name, with no parentheses.
    Record("HandleParameterMouseDown", id);
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t HostViewContainer::HandleParameterMouseDrag(const char* id, uint32_t)
{
    Record("HandleParameterMouseDrag", id);
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t HostViewContainer::HandleParameterMouseUp(const char* id, uint32_t)
{
    Record("HandleParameterMouseUp", id);
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t HostViewContainer::HandleMultipleParametersMouseDown(const char* const*, uint32_t, uint32_t)
{
    Record("HandleMultipleParametersMouseDown");
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t HostViewContainer::HandleMultipleParametersMouseDrag(const char* const*, uint32_t, uint32_t)
{
    Record("HandleMultipleParametersMouseDrag");
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t HostViewContainer::HandleMultipleParametersMouseUp(const char* const*, uint32_t, uint32_t)
{
    Record("HandleMultipleParametersMouseUp");
    return QVR_ERROR_UNIMPLEMENTED;
}

} // namespace QVRHost
