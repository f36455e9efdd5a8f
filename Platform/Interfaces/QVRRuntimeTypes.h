#pragma once
/** Value types that the host's runtime interfaces (controller, transport, page table, view container)
    exchange with the plug-in. All in the host's byte order. */
#include <cstdint>

class QVR_IString;      // the host's string interface, implemented by the frame's QVR_CString
struct QVR_CMidiPacket; // the host's MIDI packet (QVR_CMidiPacket.h); the controller only passes its address
                        // through

/** Property numbers of the host's description interfaces (a 32-bit code). The full list is declared
    with the description interfaces, which must keep the int32_t underlying type; the runtime
    interfaces only pass them through. */
enum QVR_EProperty : int32_t;

/** The host's channel-format code: the format index shifted left by 16, or-ed with the channel count. */
enum QVR_EStemFormat : int32_t
{
    QVR_eStemFormat_Mono = 0x00001,
    QVR_eStemFormat_Stereo = 0x10002,
    QVR_eStemFormat_LCR = 0x20003,
    QVR_eStemFormat_LCRS = 0x30004,
    QVR_eStemFormat_Quad = 0x40004,
    QVR_eStemFormat_5_0 = 0x50005,
    QVR_eStemFormat_5_1 = 0x60006,
    QVR_eStemFormat_6_0 = 0x70006,
    QVR_eStemFormat_6_1 = 0x80007,
    QVR_eStemFormat_7_0_SDDS = 0x90007,
    QVR_eStemFormat_7_1_SDDS = 0xA0008,
    QVR_eStemFormat_7_0_DTS = 0xB0007,
    QVR_eStemFormat_7_1_DTS = 0xC0008,
};

/** Text encodings of page-table files; the frame passes the host's code through. */
enum QVR_ETextEncoding : int32_t
{
    QVR_eTextEncoding_Undefined = 0,
    QVR_eTextEncoding_UTF8 = 1,
};

/** Time-code frame rates and feet/frames rates: host codes, passed through. */
enum QVR_EFrameRate : int32_t
{
    QVR_eFrameRate_Undeclared = 0,
};
enum QVR_EFeetFramesRate : int32_t
{
    QVR_eFeetFramesRate_Undeclared = 0,
};

/** A size or position in the host's view coordinates: the vertical value first. */
struct QVR_Point
{
    float v; // vertical (height)
    float h; // horizontal (width)
};
static_assert(sizeof(QVR_Point) == 8, "QVR_Point is two 32-bit floats");
