#pragma once
/** The host's container of an editor's native view (versions 1-2): the native view, size requests,
    modifier keys and the parameter mouse events the host handles itself (automation shortcuts). */
#include "QVRRuntimeTypes.h"
#include "YCBUnknown.h"

/** Kinds of native view behind GetPtr. */
enum : int32_t
{
    QVR_eViewContainer_Unknown = 0,
    QVR_eViewContainer_NSView = 1,
};

class IQVRViewContainerV1 : public IYCBUnknown
{
  public:
    virtual int32_t GetType() = 0;                                                    // 3
    virtual void* GetPtr() = 0;                                                       // 4
    virtual int32_t GetModifiers(uint32_t* modifiers) = 0;                            // 5
    virtual int32_t SetViewSize(QVR_Point& size) = 0;                                 // 6
    virtual int32_t HandleParameterMouseDown(const char* id, uint32_t modifiers) = 0; // 7
    virtual int32_t HandleParameterMouseDrag(const char* id, uint32_t modifiers) = 0; // 8
    virtual int32_t HandleParameterMouseUp(const char* id, uint32_t modifiers) = 0;   // 9

  protected:
    ~IQVRViewContainerV1() = default;
};

class IQVRViewContainerV2 : public IQVRViewContainerV1
{
  public:
    virtual int32_t HandleMultipleParametersMouseDown(const char* const* ids, uint32_t count,
                                                      uint32_t modifiers) = 0; // 10
    virtual int32_t HandleMultipleParametersMouseDrag(const char* const* ids, uint32_t count,
                                                      uint32_t modifiers) = 0; // 11
    virtual int32_t HandleMultipleParametersMouseUp(const char* const* ids, uint32_t count,
                                                    uint32_t modifiers) = 0; // 12

  protected:
    ~IQVRViewContainerV2() = default;
};
