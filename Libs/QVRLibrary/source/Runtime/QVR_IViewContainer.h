#pragma once
/** The frame's view of the host's container of an editor's native view. */
#include <cstdint>

#include "QVRRuntimeTypes.h"

/**
 * Implemented by QVR_VViewContainer. Without the host interface GetType answers 0, GetPtr null and
 * SetViewSize 0; every other operation answers -20009.
 */
class QVR_IViewContainer
{
  public:
    virtual ~QVR_IViewContainer() = default;

    /** The host's code for the kind of native view behind GetPtr (1: an NSView). */
    virtual int32_t GetType() const = 0;
    virtual void* GetPtr() const = 0;
    virtual int32_t GetModifiers(uint32_t* modifiers) const = 0;
    /** Asks the host for a new editor size (height first). */
    virtual int32_t SetViewSize(QVR_Point& size) = 0;
    virtual int32_t HandleParameterMouseDown(const char* id, uint32_t modifiers) = 0;
    virtual int32_t HandleParameterMouseDrag(const char* id, uint32_t modifiers) = 0;
    virtual int32_t HandleParameterMouseUp(const char* id, uint32_t modifiers) = 0;
    virtual int32_t HandleMultipleParametersMouseDown(const char* const* ids, uint32_t count,
                                                      uint32_t modifiers) = 0;
    virtual int32_t HandleMultipleParametersMouseDrag(const char* const* ids, uint32_t count,
                                                      uint32_t modifiers) = 0;
    virtual int32_t HandleMultipleParametersMouseUp(const char* const* ids, uint32_t count,
                                                    uint32_t modifiers) = 0;
};
