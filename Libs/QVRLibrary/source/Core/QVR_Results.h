/*
 * Defines the numeric result codes that host-facing calls return, and the name lookup used in
 * error text. QVR_CheckedResult accepts only 0, and every other named code here is negative, so
 * any of them makes a checked step throw.
 */
#pragma once
/** Result codes of every host-facing operation: 0 is success, the named failures are negative. */
#include <cstdint>
#include <string>

// Callers such as QVR_VComponentDescriptor compare against this value and return the first result
// that differs from it.
inline constexpr int32_t QVR_SUCCESS = 0;
// The frame's codes count down one at a time from -20001. No constant is defined for -20029, so
// the list jumps from -20028 to -20030.
inline constexpr int32_t QVR_ERROR_INVALID_PARAMETER_ID = -20001;
inline constexpr int32_t QVR_ERROR_INVALID_STRING_CONVERSION = -20002;
inline constexpr int32_t QVR_ERROR_INVALID_METER_INDEX = -20003;
inline constexpr int32_t QVR_ERROR_NULL_OBJECT = -20004;
inline constexpr int32_t QVR_ERROR_OLDER_VERSION = -20005;
inline constexpr int32_t QVR_ERROR_INVALID_CHUNK_INDEX = -20006;
inline constexpr int32_t QVR_ERROR_INVALID_CHUNK_ID = -20007;
inline constexpr int32_t QVR_ERROR_INCORRECT_CHUNK_SIZE = -20008;
inline constexpr int32_t QVR_ERROR_UNIMPLEMENTED = -20009;
inline constexpr int32_t QVR_ERROR_INVALID_PARAMETER_INDEX = -20010;
inline constexpr int32_t QVR_ERROR_NOT_INITIALIZED = -20011;
inline constexpr int32_t QVR_ERROR_YCB_ERROR = -20012;
inline constexpr int32_t QVR_ERROR_INVALID_METER_TYPE = -20013;
inline constexpr int32_t QVR_ERROR_CONTEXT_ALREADY_HAS_METERS = -20014;
inline constexpr int32_t QVR_ERROR_NULL_COMPONENT = -20015;
inline constexpr int32_t QVR_ERROR_PORT_ID_OUT_OF_RANGE = -20016;
inline constexpr int32_t QVR_ERROR_FIELD_TYPE_DOES_NOT_SUPPORT_DIRECT_ACCESS = -20017;
inline constexpr int32_t QVR_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS = -20018;
inline constexpr int32_t QVR_ERROR_FIFO_FULL = -20019;
inline constexpr int32_t QVR_ERROR_INITIALIZING_PACKET_STREAM_THREAD = -20020;
inline constexpr int32_t QVR_ERROR_POST_PACKET_FAILED = -20021;
// Despite the QVR_RESULT_ prefix, this value is negative like the errors, so a checked step treats
// it as a failure, as it does -20023 and -20028.
inline constexpr int32_t QVR_RESULT_PACKET_STREAM_NOT_EMPTY = -20022;
inline constexpr int32_t QVR_RESULT_ADD_FIELD_UNSUPPORTED_FIELD_TYPE = -20023;
inline constexpr int32_t QVR_ERROR_MIXER_THREAD_FALLING_BEHIND = -20024;
inline constexpr int32_t QVR_ERROR_INVALID_FIELD_INDEX = -20025;
inline constexpr int32_t QVR_ERROR_MALFORMED_CHUNK = -20026;
inline constexpr int32_t QVR_ERROR_TOD_BEHIND = -20027;
inline constexpr int32_t QVR_RESULT_NEW_PACKET_POSTED = -20028;
inline constexpr int32_t QVR_ERROR_PLUGIN_NULL_PARAMETER = -20030;
inline constexpr int32_t QVR_ERROR_NOTIFICATION_FAILED = -20031;
inline constexpr int32_t QVR_ERROR_INVALID_VIEW_SIZE = -20032;
inline constexpr int32_t QVR_ERROR_SIGNED_INT_OVERFLOW = -20033;
inline constexpr int32_t QVR_ERROR_NO_COMPONENTS = -20034;
inline constexpr int32_t QVR_ERROR_DUPLICATE_EFFECT_ID = -20035;
inline constexpr int32_t QVR_ERROR_DUPLICATE_TYPE_ID = -20036;
inline constexpr int32_t QVR_ERROR_EMPTY_EFFECT_NAME = -20037;
inline constexpr int32_t QVR_ERROR_UNKNOWN_PLUGIN = -20038;
inline constexpr int32_t QVR_ERROR_PROPERTY_UNDEFINED = -20039;
inline constexpr int32_t QVR_ERROR_INVALID_PATH = -20040;
inline constexpr int32_t QVR_ERROR_UNKNOWN_ID = -20041;
inline constexpr int32_t QVR_ERROR_UNKNOWN_EXCEPTION = -20042;
inline constexpr int32_t QVR_ERROR_INVALID_ARGUMENT = -20043;
inline constexpr int32_t QVR_ERROR_NULL_ARGUMENT = -20044;
inline constexpr int32_t QVR_ERROR_INVALID_INTERNAL_DATA = -20045;
// This is the lowest frame code. QVR_VComponentDescriptor returns it when the procedure
// identifiers plus their 0 terminator do not fit the caller's buffer.
inline constexpr int32_t QVR_ERROR_ARGUMENT_BUFFER_OVERFLOW = -20046;

// Codes of the component layer.
// clang-format off
inline constexpr int32_t YCB_E_NOINTERFACE = static_cast<int32_t>(0x80000004u); ///< an object does not answer an identifier
// These unsigned patterns have the top bit set, so the cast gives large negatives: 0x80000004u
// becomes -2147483644 and 0x80000005u becomes -2147483643. Both lie far outside the frame's
// -20001..-20046 range.
inline constexpr int32_t YCB_E_POINTER = static_cast<int32_t>(0x80000005u);     ///< an empty host-interface holder was used
// 0x8000FFFFu becomes -2147418113.
inline constexpr int32_t YCB_E_UNEXPECTED = static_cast<int32_t>(0x8000FFFFu);  ///< an exception reached an entry point
// clang-format on

namespace QVR
{
/** The name of a result code ("QVR_ERROR_NULL_OBJECT" for -20004), or "<unknown error code>". */
std::string AsStringResult(int32_t code);
} // namespace QVR
