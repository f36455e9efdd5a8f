#pragma once
/** The host's editor interface: the object behind an effect's editor window.

    The comment beside each operation is its position in the operation table (IYCBUnknown's three
    operations are 0-2). Every operation is called by the host on its main thread. */
#include <cstdint>

#include "QVRRuntimeTypes.h"
#include "YCBUnknown.h"

class QVR_IString;

/** A rectangle in the host's view coordinates, vertical values first like QVR_Point. */
struct QVR_Rect
{
    float top;
    float left;
    float bottom;
    float right;
};
static_assert(sizeof(QVR_Rect) == 16, "QVR_Rect is four 32-bit floats");

/** Which custom label the host asks an editor for (a host code; editors of this system give none). */
enum QVR_EPlugInStrings : int32_t
{
    QVR_ePlugInStrings_None = 0,
};

/** Highlight colours the host asks an editor to show on a parameter's controls. */
enum QVR_EHighlightColor : int32_t
{
    QVR_eHighlightColor_Red = 0,
    QVR_eHighlightColor_Blue = 1,
    QVR_eHighlightColor_Green = 2,
    QVR_eHighlightColor_Yellow = 3,
};

class QVR_IYCBEffectGUI : public IYCBUnknown
{
  public:
    /** `host` answers the instance's parameter object, controller and transport. */
    virtual int32_t Initialize(IYCBUnknown* host) = 0;                                        // 3
    virtual int32_t Uninitialize() = 0;                                                       // 4
    virtual int32_t NotificationReceived(uint32_t type, const void* data, uint32_t size) = 0; // 5
    /** The host's view container (its native view), or null to detach the editor. */
    virtual int32_t SetViewContainer(IYCBUnknown* container) = 0; // 6
    /** The editor's size, height first. */
    virtual int32_t GetViewSize(QVR_Point* size) const = 0; // 7
    virtual int32_t Draw(QVR_Rect* rect) = 0;               // 8
    /** Called periodically (every few tens of milliseconds) while the editor is open. */
    virtual int32_t TimerWakeup() = 0; // 9
    /** The parameter `id` has a new value. */
    virtual int32_t ParameterUpdated(const char* id) = 0;                                   // 10
    virtual int32_t GetCustomLabel(QVR_EPlugInStrings which, QVR_IString* label) const = 0; // 11
    virtual int32_t SetControlHighlightInfo(const char* id, uint8_t highlighted,
                                            QVR_EHighlightColor colour) = 0; // 12

  protected:
    ~QVR_IYCBEffectGUI() = default;
};
