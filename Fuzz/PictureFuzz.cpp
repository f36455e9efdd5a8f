// Feeds arbitrary bytes to the picture loader's decode (PNG, JPEG or GIF by the file's first bytes) with the
// loader's limits: the picture may take all the pixels the loader's cache holds, as it may when nothing is
// decoded yet. A decode gives a picture whose size fits, or none and why.
#include "JEX_Image_Decode.h"
#include "JEX_Image_Loader.h"
#include "JEX_Resources.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock file(data, size);
    JEX_Image_Decode::Allowance allowance;
    allowance.pictureBytes = JEX_Image_Loader::csMaxPictureBytes;
    juce::String why;
    const juce::Image picture = JEX_Image_Decode::decode(file, allowance, why);
    if (!picture.isValid())
    {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    const juce::int64 width = picture.getWidth();
    const juce::int64 height = picture.getHeight();
    if (width > JEX_Resources::csMaxSide || height > JEX_Resources::csMaxSide ||
        width * height * 4 > allowance.pictureBytes)
        std::abort();
    return 0;
}
