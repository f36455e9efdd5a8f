/*
 * Holds a text of at most 255 bytes for the parameter object. Every way of writing it goes through
 * Set, which treats null as empty and cuts longer texts to the limit.
 */
#pragma once
/** QVRHost::HostString: the host's own string object, handed to the parameter object for texts it reads or
    writes. */
#include "QVR_IString.h"

#include <string>

namespace QVRHost
{
class HostString final : public QVR_IString
{
  public:
    static constexpr uint32_t csMaxLength = 255;

    HostString() = default;
    explicit HostString(std::string text) { Set(text.c_str()); }

    uint32_t Length() const override { return static_cast<uint32_t>(mText.size()); }
    uint32_t MaxLength() const override { return csMaxLength; }
    const char* Get() const override { return mText.c_str(); }
    void Set(const char* text) override
    {
        mText = text ? text : "";
        // The limit counts bytes, not characters.
        if (mText.size() > csMaxLength)
            mText.resize(csMaxLength);
    }
    QVR_IString& operator=(const QVR_IString& other) override
    {
        // The copy goes through the other object's Get, so any QVR_IString is accepted, not only a
        // HostString.
        Set(other.Get());
        return *this;
    }
    QVR_IString& operator=(const char* text) override
    {
        Set(text);
        return *this;
    }

    const std::string& Text() const { return mText; }

  private:
    std::string mText;
};
} // namespace QVRHost
