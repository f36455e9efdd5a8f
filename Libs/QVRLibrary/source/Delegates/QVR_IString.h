#pragma once
/** The host's abstract string: every text that crosses the host boundary travels as one of these. */
#include <cstdint>

/**
 * Text object handed between host and plug-in. The plug-in only calls these operations on strings the host
 * gives it; the frame's own implementation is QVR_CString.
 * The order of the virtual operations is part of the host contract: do not reorder.
 */
class QVR_IString
{
  public:
    virtual ~QVR_IString() = default;

    /** Number of bytes of the text (without its terminating NUL). */
    virtual uint32_t Length() const = 0;
    /** Largest length the object accepts. */
    virtual uint32_t MaxLength() const = 0;
    /** The NUL-terminated text; valid until the object is changed or destroyed. */
    virtual const char* Get() const = 0;
    /** Replaces the text with a C string (non-null). */
    virtual void Set(const char* text) = 0;
    /** Takes the text of another string object. */
    virtual QVR_IString& operator=(const QVR_IString& other) = 0;
    /** Takes a C string (non-null). */
    virtual QVR_IString& operator=(const char* text) = 0;

  protected:
    QVR_IString() = default;
    QVR_IString(const QVR_IString&) = default;
};
