// Feeds arbitrary bytes to the picture loader's decode (PNG, JPEG or GIF by the file's first bytes) with the
// loader's limits scaled down to pictures of at most 2048 x 2048: every decoder bounds its work and memory by
// its picture's pixels and a constant, so smaller pictures take the same paths while every input stays fast,
// and an input that is slow or greedy past those bounds shows. A decode gives a picture whose size fits, or
// none and why.
#include "JEX_Image_Decode.h"
#include "JEX_Resources.h"

#include <cstdint>
#include <cstdlib>

namespace
{
/** A picture of 2048 x 2048 pixels at most, and what its decode may hold at once: the file (no larger than
   the largest seed, libFuzzer's default), the picture and libjpeg's coefficients of such a picture in 4:4:4
    (24 MiB). */
constexpr juce::int64 cPictureBytes = juce::int64{2048} * 2048 * 4;
constexpr juce::int64 cHeldBytes = juce::int64{64} * 1024 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock file(data, size);
    JEX_Image_Decode::Allowance allowance;
    allowance.pictureBytes = cPictureBytes;
    allowance.heldBytes = cHeldBytes;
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
