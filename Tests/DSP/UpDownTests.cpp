/*
 * Checks the QVR_UpDown polyphase samplers and the coefficient sets in kUpDownCoeffs. It covers
 * the set each Coefs::Init loads for a sample rate, and the State objects that run ProcessUp and
 * ProcessDown one block at a time while carrying filter history from block to block. A typed
 * fixture repeats the block-level checks for four block, factor and rate forms. Its
 * ImpliedResponse derives the up-then-down response from the loaded coefficients, and a measured
 * sine's gain and delay must match it. Further tests cover Reset and show the output does not
 * depend on how the signal is cut into blocks.
 */
#include "QVR_UpDown.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <ostream>

#include <complex>
#include <vector>

namespace
{
using namespace TestSignals;

// ------------------------------------------------------------------------------------ coefficient sets

struct SetCase
{
    const char* name;
    int factor;
    int down; ///< first entry of the down set in kUpDownCoeffs
    int up;   ///< first entry of the up set
    // The sum of the down set's 6 * factor taps, which is its gain at 0 Hz.
    double dcGain;
};

std::ostream& operator<<(std::ostream& os, const SetCase& c)
{
    return os << c.name;
}

class UpDownCoefficientSet : public ::testing::TestWithParam<SetCase>
{
};

TEST_P(UpDownCoefficientSet, UpSetIsExactlyTheFactorTimesTheDownSetWithPhasesReversed)
{
    const SetCase& set = GetParam();
    const float* down = kUpDownCoeffs + set.down;
    const float* up = kUpDownCoeffs + set.up;
    // Phase p of the up set is phase F - 1 - p of the down set scaled by F. For 4x, up phase 0 is
    // 4 times down phase 3.
    for (int p = 0; p < set.factor; ++p)
        for (int m = 0; m < 6; ++m)
            EXPECT_EQ(up[6 * p + m], static_cast<float>(set.factor) * down[6 * (set.factor - 1 - p) + m])
                << "phase " << p << " delay " << m;
}

TEST_P(UpDownCoefficientSet, DownSetPassesDcAtItsNominalGain)
{
    const SetCase& set = GetParam();
    double sum = 0.0;
    for (int i = 0; i < 6 * set.factor; ++i)
        sum += kUpDownCoeffs[set.down + i];
    EXPECT_NEAR(sum, set.dcGain, 0.001);
}

// Sets take 6 taps per phase: 24 floats for 4x (down 0, up 24, down 48, up 72) and 12 for 2x (96,
// 108). Instances are named by index, because test names allow only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sets, UpDownCoefficientSet,
                         ::testing::Values(SetCase{"4x 44.1 kHz", 4, 0, 24, 0.994},
                                           SetCase{"4x 48 kHz", 4, 48, 72, 0.994},
                                           SetCase{"2x 88.2/96 kHz", 2, 96, 108, 0.998}),
                         [](const auto& info) { return std::to_string(info.index); });

struct RateCase
{
    int32_t rate;
    int down;
    int up;
};

std::ostream& operator<<(std::ostream& os, const RateCase& c)
{
    return os << c.rate << " Hz";
}

class FourTimesInit : public ::testing::TestWithParam<RateCase>
{
};

TEST_P(FourTimesInit, LoadsTheSetOfTheRate)
{
    QVR_UpDown<16, 4, 6, true>::Coefs up{};
    QVR_UpDown<16, 4, 6, false>::Coefs down{};
    up.Init(GetParam().rate);
    down.Init(GetParam().rate);
    for (int i = 0; i < 24; ++i)
    {
        EXPECT_EQ(up.mCoefs[i], kUpDownCoeffs[GetParam().up + i]);
        EXPECT_EQ(down.mCoefs[i], kUpDownCoeffs[GetParam().down + i]);
    }
}

// 32000 Hz is expected to load the 44.1 kHz set, at the same offsets as 44100.
INSTANTIATE_TEST_SUITE_P(Rates, FourTimesInit,
                         ::testing::Values(RateCase{44100, 0, 24}, RateCase{48000, 48, 72},
                                           RateCase{32000, 0, 24}));

TEST(TwoTimesInit, LoadsTheHighFamilySetForBothBlockLengths)
{
    for (int32_t rate : {88200, 96000})
    {
        QVR_UpDown<32, 2, 6, true>::Coefs up32{};
        QVR_UpDown<32, 2, 6, false>::Coefs down32{};
        QVR_UpDown<16, 2, 6, true>::Coefs up16{};
        QVR_UpDown<16, 2, 6, false>::Coefs down16{};
        // The comma operator runs the four Init calls in order. The 32- and 16-sample blocks must
        // load the same 2x set.
        up32.Init(rate), down32.Init(rate), up16.Init(rate), down16.Init(rate);
        for (int i = 0; i < 12; ++i)
        {
            EXPECT_EQ(up32.mCoefs[i], kUpDownCoeffs[108 + i]);
            EXPECT_EQ(up16.mCoefs[i], kUpDownCoeffs[108 + i]);
            EXPECT_EQ(down32.mCoefs[i], kUpDownCoeffs[96 + i]);
            EXPECT_EQ(down16.mCoefs[i], kUpDownCoeffs[96 + i]);
        }
    }
}

TEST(TwelveTapUpSampler, LoadsTwiceTheSourceWithTheHalvesSwapped)
{
    float source[24];
    for (int i = 0; i < 24; ++i)
        source[i] = 0.01f * static_cast<float>(i + 1);
    QVR_UpDown<16, 2, 12, true>::Coefs coefs{};
    // Init from a raw 24-float array is expected to scale each half by 2 and swap the halves, the
    // same rule checked above for the table sets with F = 2.
    coefs.Init(source);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(coefs.mCoefs[i], 2.0f * source[12 + i]);
        EXPECT_EQ(coefs.mCoefs[12 + i], 2.0f * source[i]);
    }
}

TEST(TwelveTapUpSampler, ImpulseResponseRunsThroughAllTwelveTapsAcrossBlocks)
{
    float source[24];
    for (int i = 0; i < 24; ++i)
        source[i] = 0.01f * static_cast<float>(i + 1);
    QVR_UpDown<16, 2, 12, true>::Coefs coefs{};
    coefs.Init(source);
    QVR_UpDown<16, 2, 12, true>::State state{};

    // Impulse at input 10: its twelve taps straddle the block boundary.
    const std::vector<float> in = Impulse(32, 10);
    // 32 inputs at factor 2 give 64 outputs; the second call writes the second block's 32.
    std::vector<float> out(64);
    state.ProcessUp(in.data(), out.data(), &coefs);
    state.ProcessUp(in.data() + 16, out.data() + 32, &coefs);
    for (int n = 0; n < 32; ++n)
        for (int p = 0; p < 2; ++p)
        {
            const int m = n - 10;
            // Output 2n + p holds phase p at tap n - 10, which is nonzero only for n = 10 .. 21.
            // So taps 6 .. 11 come out of the second block, from history kept in state.
            const float expected = (m >= 0 && m < 12) ? coefs.mCoefs[12 * p + m] : 0.0f;
            EXPECT_EQ(out[2 * n + p], expected) << "n " << n << " p " << p;
        }
}

// ------------------------------------------------------------------------------------ samplers by form

template <int B, int F, int Rate> struct Form
{
    static constexpr int cBlock = B;
    static constexpr int cFactor = F;
    static constexpr int cRate = Rate;
    using Up = QVR_UpDown<B, F, 6, true>;
    using Down = QVR_UpDown<B, F, 6, false>;
};

// Per-form fixture: the constructor loads both coefficient sets for the form's rate. The states
// persist between Up and Down calls within a test.
template <typename T> class Sampler : public ::testing::Test
{
  protected:
    static constexpr int B = T::cBlock;
    static constexpr int F = T::cFactor;

    Sampler()
    {
        mUpCoefs.Init(T::cRate);
        mDownCoefs.Init(T::cRate);
    }

    /** Up-samples the whole signal block by block (its length a multiple of B). */
    std::vector<float> Up(const std::vector<float>& in)
    {
        // Processes whole blocks only; outputs for a trailing partial block stay zero.
        std::vector<float> out(in.size() * F);
        for (std::size_t b = 0; b + B <= in.size(); b += B)
            mUp.ProcessUp(in.data() + b, out.data() + b * F, &mUpCoefs);
        return out;
    }

    std::vector<float> Down(const std::vector<float>& in)
    {
        // Each B * F high-rate samples give B outputs, and leftovers are ignored.
        std::vector<float> out(in.size() / F);
        for (std::size_t b = 0; b + B * F <= in.size(); b += B * F)
            mDown.ProcessDown(in.data() + b, out.data() + b / F, &mDownCoefs);
        return out;
    }

    /** Response at base-rate frequency f of up-sampling then down-sampling, from the coefficients alone. */
    std::complex<double> ImpliedResponse(double frequency) const
    {
        // The cascade is time-invariant at the base rate: h[n] = sum over q, m of down[6q + m] * up[6q + n -
        // m].
        std::complex<double> h = 0.0;
        // Two 6-tap filters convolve to 11 taps, n = 0 .. 10.
        for (int n = 0; n < 11; ++n)
        {
            double hn = 0.0;
            for (int q = 0; q < F; ++q)
                for (int m = 0; m < 6; ++m)
                    if (n - m >= 0 && n - m < 6)
                        hn += static_cast<double>(mDownCoefs.mCoefs[6 * q + m]) *
                              mUpCoefs.mCoefs[6 * q + n - m];
            // Evaluates the frequency response at ω = 2π f / rate as the sum of h[n] e^(-jωn).
            h += hn * std::polar(1.0, -2.0 * cPi * frequency / T::cRate * n);
        }
        return h;
    }

    typename T::Up::Coefs mUpCoefs{};
    typename T::Down::Coefs mDownCoefs{};
    typename T::Up::State mUp{};
    typename T::Down::State mDown{};
};

using Forms =
    ::testing::Types<Form<16, 4, 44100>, Form<16, 4, 48000>, Form<32, 2, 96000>, Form<16, 2, 88200>>;
TYPED_TEST_SUITE(Sampler, Forms);

TYPED_TEST(Sampler, UpSamplerImpulseResponseIsItsCoefficientsPhaseByPhase)
{
    constexpr int B = TestFixture::B, F = TestFixture::F;
    // Once at the start, once straddling a block boundary.
    for (std::size_t at : {std::size_t{0}, std::size_t{B - 2}})
    {
        // Clears history so the first impulse does not reach the second run.
        this->mUp.Reset();
        // At B - 2 the six taps run from B - 2 to B + 3, across the first block boundary.
        const std::vector<float> out = this->Up(Impulse(3 * B, at));
        for (int n = 0; n < 3 * B; ++n)
            for (int p = 0; p < F; ++p)
            {
                const int m = n - static_cast<int>(at);
                const float expected = (m >= 0 && m < 6) ? this->mUpCoefs.mCoefs[6 * p + m] : 0.0f;
                ASSERT_EQ(out[F * n + p], expected) << "impulse at " << at << ", n " << n << " p " << p;
            }
    }
}

TYPED_TEST(Sampler, DownSamplerSettlesOnTheSumOfItsCoefficientsAfterSixGroups)
{
    constexpr int B = TestFixture::B, F = TestFixture::F;
    const std::vector<float> out = this->Down(std::vector<float>(2 * B * F, 1.0f));
    float sum = 0.0f;
    for (int i = 0; i < 6 * F; ++i)
        sum += this->mDownCoefs.mCoefs[i];
    // Output 4 still sees a group of initial zeros. From output 5 on, the output must equal the
    // tap sum.
    EXPECT_NE(out[4], sum);
    for (int n = 5; n < 2 * B; ++n)
        EXPECT_NEAR(out[n], sum, 1e-6f) << n;
}

TYPED_TEST(Sampler, UpThenDownReturnsABandLimitedSineWithTheFiltersGainAndDelay)
{
    constexpr int B = TestFixture::B;
    const double rate = TypeParam::cRate;
    for (double nominal : {100.0, 1000.0, 5000.0, 10000.0})
    {
        // Each frequency is snapped by BinFrequency for the 240 * B samples compared below.
        const double f = BinFrequency(nominal, 240 * B, rate);
        this->mUp.Reset();
        this->mDown.Reset();
        // 256 * B samples in all; the first 8 * B are skipped before comparing the next 240 * B.
        const std::vector<float> in = Sine(256 * B, f, rate, 0.5);
        const std::vector<float> out = this->Down(this->Up(in));

        // Skip the start-up, then compare a long stretch.
        const View a = View(in).Part(8 * B, 240 * B), b = View(out).Part(8 * B, 240 * B);
        const std::complex<double> h = this->ImpliedResponse(f);
        EXPECT_NEAR(GainDb(a, b, f, rate), ToDb(std::abs(h)), 0.01) << f << " Hz";
        // The phase delay expected from h is -arg(h) / ω samples, with ω = 2π f / rate.
        EXPECT_NEAR(PhaseDelaySamples(a, b, f, rate), -std::arg(h) / (2.0 * cPi * f / rate), 0.01)
            << f << " Hz";

        // And the band passes: flat within a fraction of a dB, delayed by a few samples.
        EXPECT_NEAR(GainDb(a, b, f, rate), 0.0, nominal <= 5000.0 ? 0.15 : 0.6) << f << " Hz";
        EXPECT_GT(PhaseDelaySamples(a, b, f, rate), 0.5);
        EXPECT_LT(PhaseDelaySamples(a, b, f, rate), 5.0);
    }
}

TYPED_TEST(Sampler, ResetGivesTheSameOutputAsAFreshState)
{
    constexpr int B = TestFixture::B;
    const std::vector<float> probe = Noise(4 * B, 7);
    const std::vector<float> fresh = this->Down(this->Up(probe));

    // A different noise run first leaves history in both states. After Reset, the probe must give
    // the fresh output bit for bit.
    this->Down(this->Up(Noise(4 * B, 99)));
    this->mUp.Reset();
    this->mDown.Reset();
    EXPECT_EQ(this->Down(this->Up(probe)), fresh);
}

// At 96 kHz, two 16-sample calls and one 32-sample call must give identical up and down output.
// This holds over five consecutive 32-sample input blocks, so history crosses every call boundary.
TEST(SamplerBlocks, TwoBlocksOfSixteenEqualOneBlockOfThirtyTwo)
{
    QVR_UpDown<16, 2, 6, true>::Coefs up16{};
    QVR_UpDown<32, 2, 6, true>::Coefs up32{};
    QVR_UpDown<16, 2, 6, false>::Coefs down16{};
    QVR_UpDown<32, 2, 6, false>::Coefs down32{};
    up16.Init(96000), up32.Init(96000), down16.Init(96000), down32.Init(96000);
    QVR_UpDown<16, 2, 6, true>::State u16{};
    QVR_UpDown<32, 2, 6, true>::State u32{};
    QVR_UpDown<16, 2, 6, false>::State d16{};
    QVR_UpDown<32, 2, 6, false>::State d32{};

    const std::vector<float> in = Noise(32 * 5, 3);
    for (int block = 0; block < 5; ++block)
    {
        const float* x = in.data() + 32 * block;
        // a and b take 64 up samples, twice the 32 inputs; ya and yb take 32 down samples.
        float a[64], b[64], ya[32], yb[32];
        u16.ProcessUp(x, a, &up16);
        u16.ProcessUp(x + 16, a + 32, &up16);
        u32.ProcessUp(x, b, &up32);
        d16.ProcessDown(a, ya, &down16);
        d16.ProcessDown(a + 32, ya + 16, &down16);
        d32.ProcessDown(b, yb, &down32);
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(a[i], b[i]) << "block " << block << " up sample " << i;
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(ya[i], yb[i]) << "block " << block << " down sample " << i;
    }
}
} // namespace
