// The up/down-sampler block every oversampling distortion component runs on, against the coefficients typed
// in FrameResamplerNumbers.h: each up-sampling set is the down set times the factor with its phases reversed.
#include "FrameResamplerNumbers.h"

#include "Ferrow_UpDownBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using TypedNumbers::cDown44;
using TypedNumbers::cDown48;
using TypedNumbers::cDown96;

// One expected set-up: the host rate, the typed down-sampling table it should use, and the
// oversampling factor.
struct RateCase
{
    int32_t rate;
    const float* down;
    int factor;
};

TEST(DistortionResamplerList, TheBlockHoldsTheTypedCoefficientsForEachRateAndClearHistories)
{
    // clang-format off
    const RateCase cases[] = {{44100, cDown44, 4}, {51000, cDown44, 4}, {32000, cDown44, 4}, {48000, cDown48, 4},
                              {51001, cDown96, 2}, {88200, cDown96, 2}, {96000, cDown96, 2}, {102000, cDown96, 2}};
    // clang-format on
    for (const RateCase& c : cases)
    {
        // Six coefficients per phase, so n is 24 for factor 4 and 12 for factor 2.
        const int n = c.factor * 6;
        std::vector<float> up(static_cast<std::size_t>(n)), down(c.down, c.down + n);
        // Phase p of the up set is the factor times phase factor-1-p of the down set: for factor
        // 2, up[0..5] = 2·down[6..11] and up[6..11] = 2·down[0..5].
        for (int p = 0; p < c.factor; ++p)
            for (int m = 0; m < 6; ++m)
                up[static_cast<std::size_t>(6 * p + m)] =
                    static_cast<float>(c.factor) * c.down[6 * (c.factor - 1 - p) + m];
        // Filled with 0xA5 so that any byte the set-up leaves alone stays recognisable.
        std::vector<unsigned char> block(360, 0xA5);
        Ferrow::InitUpDownBlock(block.data(), c.rate);
        const std::string where = std::to_string(c.rate) + " Hz";
        if (c.factor == 4)
        {
            const auto& b = *reinterpret_cast<const Ferrow::SUpDownBlock<16, 4>*>(block.data());
            for (int i = 0; i < n; ++i)
            {
                // Exact float equality: the block must hold these products, not approximations of
                // them.
                EXPECT_EQ(b.mUpCoefs.mCoefs[i], up[static_cast<std::size_t>(i)]) << where << ", up " << i;
                EXPECT_EQ(b.mDownCoefs.mCoefs[i], down[static_cast<std::size_t>(i)])
                    << where << ", down " << i;
            }
            // Both histories must come out zeroed; the factor-4 layout has 36 bytes of up state
            // and 132 of down state.
            const std::vector<unsigned char> zeros(132, 0);
            EXPECT_EQ(std::memcmp(&b.mUpState, zeros.data(), 36), 0) << where;
            EXPECT_EQ(std::memcmp(&b.mDownState, zeros.data(), 132), 0) << where;
        }
        else
        {
            const auto& b = *reinterpret_cast<const Ferrow::SUpDownBlock<32, 2>*>(block.data());
            for (int i = 0; i < n; ++i)
            {
                EXPECT_EQ(b.mUpCoefs.mCoefs[i], up[static_cast<std::size_t>(i)]) << where << ", up " << i;
                EXPECT_EQ(b.mDownCoefs.mCoefs[i], down[static_cast<std::size_t>(i)])
                    << where << ", down " << i;
            }
            const std::vector<unsigned char> zeros(68, 0);
            EXPECT_EQ(std::memcmp(&b.mUpState, zeros.data(), 36), 0) << where;
            EXPECT_EQ(std::memcmp(&b.mDownState, zeros.data(), 68), 0) << where;
            EXPECT_EQ(block[200], 0xA5) << where << ": nothing past the 200 bytes";
        }
    }
    // At 176.4 and 192 kHz the block is left as it was.
    for (int32_t rate : {102001, 176400, 192000})
    {
        // Above 102000 Hz no set-up is expected, so every byte of the 0xA5 fill must survive.
        std::vector<unsigned char> block(120, 0xA5);
        Ferrow::InitUpDownBlock(block.data(), rate);
        for (unsigned char byte : block)
            ASSERT_EQ(byte, 0xA5) << rate;
    }
}
} // namespace
