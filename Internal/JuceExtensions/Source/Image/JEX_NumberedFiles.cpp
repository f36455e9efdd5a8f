/*
 * Parses a name holding one %d, %Nd or %0Nd into prefix, width, padding and suffix, and expands
 * frame numbers into it. Any other name stays a single file name.
 */
#include "JEX_NumberedFiles.h"

JEX_NumberedFiles::JEX_NumberedFiles(const juce::String& src) : mSrc(src)
{
    const int percent = src.indexOfChar('%');
    // A second '%' anywhere makes the whole name a plain file name.
    if (percent < 0 || src.indexOfChar(percent + 1, '%') >= 0)
        return;
    int i = percent + 1;
    bool zeroPad = false;
    if (src[i] == '0')
    {
        zeroPad = true;
        ++i;
    }
    int width = 0;
    int digits = 0;
    // Up to three digits are read, so a three-digit width is seen and refused below.
    while (src[i] >= '0' && src[i] <= '9' && digits < 3)
    {
        width = width * 10 + (src[i] - '0');
        ++i;
        ++digits;
    }
    if (digits > 2 || (zeroPad && digits == 0) || src[i] != 'd')
        return;
    mPrefix = src.substring(0, percent);
    mSuffix = src.substring(i + 1);
    mWidth = width;
    mZeroPad = zeroPad;
    mPattern = true;
}

juce::String JEX_NumberedFiles::expand(int n) const
{
    if (!mPattern)
        return mSrc;
    // The abs is taken in 64 bits, so the lowest int does not overflow.
    juce::String number(std::abs(static_cast<juce::int64>(n)));
    const int signWidth = n < 0 ? 1 : 0;
    // Zero padding leaves room for the sign: "%03d" with -5 gives "-05". Space padding pads the
    // signed text: "%3d" gives " -5".
    if (mZeroPad)
        number = number.paddedLeft('0', mWidth - signWidth);
    if (n < 0)
        number = "-" + number;
    if (!mZeroPad)
        number = number.paddedLeft(' ', mWidth);
    return mPrefix + number + mSuffix;
}
