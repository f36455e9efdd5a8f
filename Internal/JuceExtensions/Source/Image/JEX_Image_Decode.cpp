#include "JEX_Image_Decode.h"

#include "JEX_Image_Loader.h"
#include "JEX_Resources.h"

// JUCE keeps an ARGB pixel as a 32-bit word with alpha in its top byte; on a little-endian machine its bytes
// are B, G, R, A, the order the decoders ask their libraries to write.
#if !JUCE_LITTLE_ENDIAN
#error "pictures are decoded straight into JUCE's pixels in B, G, R, A order"
#endif

bool JEX_Image_Decode::sizeFits(juce::int64 width, juce::int64 height, juce::String& why, const char* what)
{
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
    if (width * height * 4 > allowance.heldBytes - JEX_Image_Loader::csRowDecoderBytes)
    {
        why = describeHeldPast();
        return {};
    }
    if (allowance.pay && !allowance.pay(width * height * 4, why))
        return {};
    return juce::Image(juce::Image::ARGB, static_cast<int>(width), static_cast<int>(height), false);
}

juce::String JEX_Image_Decode::describeHeldPast()
{
    return "decoding it would take what the pictures, the file and the decoder hold at once past " +
           juce::String(JEX_Image_Loader::csMaxHeldBytes / (1024 * 1024)) + " MiB";
}

juce::Image JEX_Image_Decode::decode(const juce::MemoryBlock& data, const Allowance& allowance,
                                     juce::String& why)
{
    using Decoder = juce::Image (*)(const juce::MemoryBlock&, const Allowance&, juce::String&);
    const char* format = nullptr;
    Decoder decoder = nullptr;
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
    forDecoder.heldBytes -= static_cast<juce::int64>(data.getSize());
    juce::Image picture = decoder(data, forDecoder, why);
    if (!picture.isValid() && why.isEmpty())
        why = "the file cannot be decoded as a " + juce::String(format) + " picture";
    return picture;
}
