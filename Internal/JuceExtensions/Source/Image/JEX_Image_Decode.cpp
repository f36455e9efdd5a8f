/*
 * Picks a decoder by testing the file's leading bytes and bounds the memory and work each decode
 * may spend. makePicture runs the size, pixel-budget, held-memory and window checks in that order
 * and pays for the pixels only after them, so nothing is charged for a refused picture.
 * CountedWork tallies a decoder's fixed-cost units against a free share, a ceiling and the work
 * left, and settle then pays for them.
 */
#include "JEX_Image_Decode.h"

#include "JEX_Image_Loader.h"
#include "JEX_Resources.h"

#include <algorithm>
#include <limits>

// JUCE keeps an ARGB pixel as a 32-bit word with alpha in its top byte; on a little-endian machine its bytes
// are B, G, R, A, the order the decoders ask their libraries to write.
#if !JUCE_LITTLE_ENDIAN
#error "pictures are decoded straight into JUCE's pixels in B, G, R, A order"
#endif

bool JEX_Image_Decode::sizeFits(juce::int64 width, juce::int64 height, juce::String& why, const char* what)
{
    // The maximum is checked first so that a side too large gets a reason; a side of 0 or below
    // fails afterwards with why left empty.
    if (width > JEX_Resources::csMaxSide || height > JEX_Resources::csMaxSide)
    {
        why = JEX_Resources::describeSizePastMax(what, width, height);
        return false;
    }
    return width > 0 && height > 0;
}

juce::Image JEX_Image_Decode::makePicture(juce::int64 width, juce::int64 height, const Allowance& allowance,
                                          juce::String& why)
{
    if (!sizeFits(width, height, why))
        return {};
    if (width * height * 4 > allowance.pictureBytes)
    {
        why = "decoding it would take the editor's pictures past their " +
              juce::String(JEX_Image_Loader::csMaxPictureBytes / (1024 * 1024)) + " MiB";
        return {};
    }
    // Example: 1000 x 1000 takes 4,000,000 bytes, which must fit both what may be kept beside the
    // window and what the decode may hold less the decoder's rows.
    const juce::int64 bytes = width * height * 4;
    const juce::int64 decoding = allowance.decodingBytes() - JEX_Image_Loader::csRowDecoderBytes;
    if (bytes > allowance.heldBytes - allowance.windowBytes || bytes > decoding)
    {
        // The sum held while decoding is named when it is the limit passed; otherwise the sum kept
        // with the window is named.
        why = bytes > decoding ? describeHeldPast() : describeKeptPast();
        // Without the window it would fit: the refusal is the editor's.
        const juce::int64 shownWindow = allowance.windowShown ? allowance.windowBytes : 0;
        // The window is blamed only when the picture would fit both sums once the window's bytes
        // are given back.
        if (allowance.refusedForWindow && bytes <= allowance.heldBytes && bytes <= decoding + shownWindow)
            allowance.refusedForWindow();
        return {};
    }
    // Paying comes last, after every check has passed.
    if (allowance.pay && !allowance.pay(width * height * 4, why))
        return {};
    return juce::Image(juce::Image::ARGB, static_cast<int>(width), static_cast<int>(height), false);
}

juce::String JEX_Image_Decode::describeHeldPast()
{
    return "decoding it would take what the pictures, the file and the decoder hold at once past " +
           juce::String(JEX_Image_Loader::csMaxHeldBytes / (1024 * 1024)) + " MiB";
}

juce::String JEX_Image_Decode::describeKeptPast()
{
    return "keeping it would take what the pictures and the editor's window hold past " +
           juce::String(JEX_Image_Loader::csMaxHeldBytes / (1024 * 1024)) + " MiB";
}

// A negative workLeft counts as nothing left, and no workLeft means no limit.
JEX_Image_Decode::CountedWork::CountedWork(const Allowance& allowance, juce::int64 share, juce::int64 ceiling)
    : mAllowance(allowance), mShare(share), mCeiling(ceiling),
      mLeft(allowance.workLeft ? std::max<juce::int64>(allowance.workLeft(), 0)
                               : std::numeric_limits<juce::int64>::max())
{
}

bool JEX_Image_Decode::CountedWork::count(juce::int64 price) noexcept
{
    // Example: with share 2 and price 128, the third and fourth units owe 256, and count returns
    // false once the amount owed passes mLeft.
    if (++mCounted > mShare)
        mOwed += price;
    return mCounted <= mCeiling && mOwed <= mLeft;
}

bool JEX_Image_Decode::CountedWork::settle(const juce::String& pastCeiling, juce::String& why) const
{
    if (mCounted > mCeiling)
    {
        // The count that found it is paid for, as far as the account goes; the file is refused for itself.
        if (mAllowance.payWork)
        {
            juce::String unused;
            // The reason from paying is dropped, because the ceiling's reason is the one given.
            mAllowance.payWork(std::min(mOwed, mLeft), unused);
        }
        why = pastCeiling;
        return false;
    }
    // Within the ceiling the account decides, and its why is passed on when it cannot pay.
    return !mAllowance.payWork || mAllowance.payWork(mOwed, why);
}

juce::Image JEX_Image_Decode::decode(const juce::MemoryBlock& data, const Allowance& allowance,
                                     juce::String& why)
{
    using Decoder = juce::Image (*)(const juce::MemoryBlock&, const Allowance&, juce::String&);
    const char* format = nullptr;
    Decoder decoder = nullptr;
    // Tests run in the order PNG, JPEG, GIF, and the first format that claims the bytes decodes
    // them.
    if (looksLikePng(data))
        format = "PNG", decoder = decodePng;
    else if (looksLikeJpeg(data))
        format = "JPEG", decoder = decodeJpeg;
    else if (looksLikeGif(data))
        format = "GIF", decoder = decodeGif;
    else
    {
        why = "the file is not a PNG, JPEG or GIF picture";
        return {};
    }
    // The file's bytes are held while it decodes.
    Allowance forDecoder = allowance;
    forDecoder.fileBytes = static_cast<juce::int64>(data.getSize());
    juce::Image picture = decoder(data, forDecoder, why);
    // A decoder that failed without a reason gets one that names the format it was chosen for.
    if (!picture.isValid() && why.isEmpty())
        why = "the file cannot be decoded as a " + juce::String(format) + " picture";
    return picture;
}
