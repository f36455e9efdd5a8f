/*
 * Checks the designers for second-order sections, one-pole filters and the normalized bilinear
 * transform. Response, GainAtDc and GainAtNyquist evaluate H(z) on the unit circle from the five
 * stored coefficients, with the leading denominator term taken as 1. Filter and OnePoleGainDb
 * instead run a sine of 2 * cWindow samples through the recursion and measure only the second
 * window. Parameterized cases tie each design type number to its expected end gains, corner gain
 * or coefficients.
 */
#include "QVR_1PoleFilterCoefs.h"
#include "QVR_2ndOrderEQCoefs.h"
#include "QVR_BilinearTransform.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <complex>
#include <vector>

namespace
{
using namespace TestSignals;
using Section = QVR_2ndOrderEQCoefs<float>;

/** Runs a designed section over a signal (direct form I, double state). */
std::vector<float> Filter(const Section& s, const std::vector<float>& x)
{
    std::vector<float> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t n = 0; n < x.size(); ++n)
    {
        const double v = s.mB0 * x[n] + s.mB1 * x1 + s.mB2 * x2 - s.mA1 * y1 - s.mA2 * y2;
        // The shift runs oldest first, so x2 takes the old x1 before x1 is overwritten; reversed,
        // a sample of history would be lost.
        x2 = x1, x1 = x[n], y2 = y1, y1 = v;
        y[n] = static_cast<float>(v);
    }
    return y;
}

constexpr std::size_t cWindow = 8192;

/** A probe frequency near the nominal one that the analysis window holds whole periods of. */
double Probe(double nominal, double rate)
{
    return BinFrequency(nominal, cWindow, rate);
}

/** Steady-state gain of a section on a sine (a Probe frequency), in dB. */
double SineGainDb(const Section& s, double frequency, double rate)
{
    const std::vector<float> in = Sine(2 * cWindow, frequency, rate);
    const std::vector<float> out = Filter(s, in);
    // Only the second window of input and output is compared, after the start-up transient has had
    // cWindow samples to fade, so the result is the steady-state gain.
    return GainDb(View(in).Part(cWindow, cWindow), View(out).Part(cWindow, cWindow), frequency, rate);
}

// Defaults: Q 1/sqrt(2), 48 kHz, unit output scale and slope; the false selects unquantized
// coefficients, as the quantizing test passes true in the same place.
Section Design(int32_t type, double frequency, double gainDB = 0.0, double q = 0.7071067811865476,
               double rate = 48000.0, double outputScale = 1.0, double slope = 1.0)
{
    Section s{};
    s.SetCoefficients(rate, frequency, gainDB, q, type, outputScale, slope, false, 1, 1);
    return s;
}

/** Complex response of a section at a frequency, from its coefficients. */
std::complex<double> Response(const Section& s, double frequency, double rate)
{
    // z1 is z^-1 = e^(-j*2*pi*f/rate); the return is (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2
    // z^-2).
    const std::complex<double> z1 = std::polar(1.0, -2.0 * cPi * frequency / rate);
    const double b0 = s.mB0, b1 = s.mB1, b2 = s.mB2, a1 = s.mA1, a2 = s.mA2;
    return (b0 + b1 * z1 + b2 * z1 * z1) / (1.0 + a1 * z1 + a2 * z1 * z1);
}

double GainAtDc(const Section& s)
{
    // At 0 Hz z^-1 = 1, so H reduces to the plain coefficient sums; at Nyquist z^-1 = -1 and the
    // odd terms change sign.
    return (s.mB0 + s.mB1 + s.mB2) / (1.0 + s.mA1 + s.mA2);
}
double GainAtNyquist(const Section& s)
{
    return (s.mB0 - s.mB1 + s.mB2) / (1.0 - s.mA1 + s.mA2);
}

// ------------------------------------------------------------------------------------ second order

struct EndCase
{
    int32_t type;
    double gainDB;
    double dc;      ///< linear gain at 0 Hz
    double nyquist; ///< linear gain at half the rate
};

std::ostream& operator<<(std::ostream& os, const EndCase& c)
{
    return os << "type " << c.type << ", " << c.gainDB << " dB";
}

class SectionEnds : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(SectionEnds, GainAtZeroAndNyquistFollowsTheType)
{
    const Section s = Design(GetParam().type, 1000.0, GetParam().gainDB);
    EXPECT_NEAR(GainAtDc(s), GetParam().dc, 1e-4);
    EXPECT_NEAR(GainAtNyquist(s), GetParam().nyquist, 1e-4);
}

// Gains are linear: 3.981072 is 10^(12/20) and 0.501187 is 10^(-6/20). Type 7 carries its gain at
// 0 Hz, type 8 at Nyquist; type 6 and the unknown type -1 stay at 1 on both ends.
INSTANTIATE_TEST_SUITE_P(Types, SectionEnds,
                         ::testing::Values(EndCase{0, 0.0, 1.0, 0.0}, EndCase{1, 0.0, 0.0, 1.0},
                                           EndCase{2, 0.0, 1.0, 0.0}, EndCase{3, 0.0, 0.0, 1.0},
                                           EndCase{4, 0.0, 0.0, 0.0}, EndCase{5, 0.0, 1.0, 1.0},
                                           EndCase{6, 9.0, 1.0, 1.0}, EndCase{7, 12.0, 3.981072, 1.0},
                                           EndCase{7, -12.0, 0.251189, 1.0}, EndCase{8, 12.0, 1.0, 3.981072},
                                           EndCase{8, -6.0, 1.0, 0.501187}, EndCase{10, 0.0, 1.0, 1.0},
                                           EndCase{11, 0.0, 1.0, 1.0}, EndCase{12, 0.0, 0.0, 0.0},
                                           EndCase{13, 0.0, 1.0, 1.0}, EndCase{-1, 0.0, 1.0, 1.0}));

struct CornerCase
{
    int32_t type;
    double gainDB;   ///< design gain
    double expected; ///< response at the design frequency, dB
    double tolerance;
};

std::ostream& operator<<(std::ostream& os, const CornerCase& c)
{
    return os << "type " << c.type << ", " << c.gainDB << " dB";
}

class SectionAtItsFrequency : public ::testing::TestWithParam<CornerCase>
{
};

TEST_P(SectionAtItsFrequency, FiltersASineAsDesigned)
{
    // Each rate gets its own probe near 2 kHz, so the design is checked below and above the 48 kHz
    // default.
    for (double rate : {44100.0, 96000.0})
    {
        const double f = Probe(2000.0, rate);
        const Section s = Design(GetParam().type, f, GetParam().gainDB, 0.7071067811865476, rate);
        EXPECT_NEAR(SineGainDb(s, f, rate), GetParam().expected, GetParam().tolerance) << rate;
    }
}

// Types 0 to 3 expect -3.0103 dB, half power, at their frequency with Q 1/sqrt(2); type 6 reaches
// its full ±9 dB there, while types 7 and 8 at 12 dB reach half of it in dB.
INSTANTIATE_TEST_SUITE_P(Corners, SectionAtItsFrequency,
                         ::testing::Values(CornerCase{0, 0.0, -3.0103, 0.01},
                                           CornerCase{1, 0.0, -3.0103, 0.01},
                                           CornerCase{2, 0.0, -3.0103, 0.01},
                                           CornerCase{3, 0.0, -3.0103, 0.01}, CornerCase{4, 0.0, 0.0, 0.01},
                                           CornerCase{6, 9.0, 9.0, 0.01}, CornerCase{6, -9.0, -9.0, 0.01},
                                           CornerCase{7, 12.0, 6.0, 0.01}, CornerCase{8, 12.0, 6.0, 0.01},
                                           CornerCase{10, 0.0, 0.0, 0.01}));

// 0 Hz, a negative frequency, exactly Nyquist (24 kHz at 48 kHz) and beyond all give b0 equal to
// the output scale 0.5 and four zeros, for each type tried, type 12 included.
TEST(SecondOrderDesigner, FrequencyOutsideTheBandGivesThePassThroughScaled)
{
    for (double frequency : {0.0, -10.0, 24000.0, 30000.0})
        for (int32_t type : {0, 6, 12})
        {
            const Section s = Design(type, frequency, 6.0, 0.7, 48000.0, 0.5);
            EXPECT_EQ(s.mB0, 0.5f);
            EXPECT_EQ(s.mB1, 0.0f);
            EXPECT_EQ(s.mB2, 0.0f);
            EXPECT_EQ(s.mA1, 0.0f);
            EXPECT_EQ(s.mA2, 0.0f);
        }
}

// A 0 dB peak has matching numerator and denominator, so with b0 = 1 its response is exactly 1.
TEST(SecondOrderDesigner, SilenceStoresFiveZerosAndAFlatPeakIsFlat)
{
    const Section silent = Design(12, 1000.0);
    EXPECT_EQ(silent.mB0, 0.0f);
    EXPECT_EQ(silent.mB1, 0.0f);
    EXPECT_EQ(silent.mB2, 0.0f);
    EXPECT_EQ(silent.mA1, 0.0f);
    EXPECT_EQ(silent.mA2, 0.0f);

    const Section flat = Design(6, 1000.0, 0.0, 2.0);
    EXPECT_EQ(flat.mB0, 1.0f);
    EXPECT_EQ(flat.mB1, flat.mA1);
    EXPECT_EQ(flat.mB2, flat.mA2);
}

// Only the b coefficients are scaled, so the poles stay where they were; EXPECT_FLOAT_EQ allows
// for the float rounding of the products.
TEST(SecondOrderDesigner, OutputScaleScalesOnlyTheNumerator)
{
    const Section unit = Design(0, 3000.0);
    const Section half = Design(0, 3000.0, 0.0, 0.7071067811865476, 48000.0, 0.5);
    EXPECT_FLOAT_EQ(half.mB0, unit.mB0 * 0.5f);
    EXPECT_FLOAT_EQ(half.mB1, unit.mB1 * 0.5f);
    EXPECT_EQ(half.mA1, unit.mA1);
    EXPECT_EQ(half.mA2, unit.mA2);
}

TEST(SecondOrderDesigner, NotchRemovesItsFrequency)
{
    const double f = Probe(2000.0, 44100.0);
    const Section s = Design(5, f, 0.0, 2.0, 44100.0);
    EXPECT_LT(std::abs(Response(s, f, 44100.0)), 1e-6);
    EXPECT_LT(SineGainDb(s, f, 44100.0), -60.0);
}

// Type 9 with slope 1 must keep 0 dB at 0 Hz and reach its full +12 dB at Nyquist.
TEST(SecondOrderDesigner, SlopedShelfLiftsTheHighEndByItsGainAndStaysStable)
{
    const Section s = Design(9, 500.0, 12.0, 0.7071067811865476, 48000.0, 1.0, 1.0);
    EXPECT_NEAR(ToDb(std::fabs(GainAtDc(s))), 0.0, 0.1);
    EXPECT_NEAR(ToDb(std::fabs(GainAtNyquist(s))), 12.0, 0.1);
    EXPECT_LT(std::fabs(s.mA2), 1.0f); // poles inside the unit circle
}

TEST(SecondOrderDesigner, QuantizingTruncatesTowardZeroOnTheFixedGrid)
{
    Section s{};
    s.SetCoefficients(48000.0, 1234.0, 3.0, 0.9, 6, 1.0, 1.0, true, 1, 1);
    Section exact{};
    exact.SetCoefficients(48000.0, 1234.0, 3.0, 0.9, 6, 1.0, 1.0, false, 1, 1);
    const double step = std::ldexp(1.0, -22); // 2^-23 at scale 2^1
    for (auto [q, e] : {std::pair{s.mB0, exact.mB0},
                        {s.mB1, exact.mB1},
                        {s.mB2, exact.mB2},
                        {s.mA1, exact.mA1},
                        {s.mA2, exact.mA2}})
    {
        // Each quantized coefficient must be a whole multiple of the step, no larger in magnitude
        // than the exact one and less than a step from it: together, truncation toward zero.
        EXPECT_EQ(std::fmod(static_cast<double>(q), step), 0.0) << q;
        EXPECT_LE(std::fabs(q), std::fabs(e));
        EXPECT_LT(std::fabs(e - q), step);
    }
    // Worked case: -1.5 grid steps truncates to -1 step, where rounding to nearest or flooring
    // would give -2.
    EXPECT_EQ(QVR::QuantizeToFixed23(-1.5 * std::ldexp(1.0, -23)), -std::ldexp(1.0, -23));
}

// ------------------------------------------------------------------------------------ one pole

TEST(OnePoleDesigner, KnownValueAtOneKilohertz)
{
    // The expected a1 equals -exp(-2*pi*1000/44100) = -0.86721, and b0 = 1 + a1 = 0.13279 gives
    // unity gain at 0 Hz.
    QVR_1PoleFilterCoefs<float> c{};
    c.SetCoefficients(44100.0, 0, 1000.0, 1.0, false, 0);
    EXPECT_NEAR(c.mA1, -0.86721f, 1e-5f);
    EXPECT_NEAR(c.mB0, 0.13279f, 1e-5f);
}

/** Steady-state gain of y = b0 x - a1 y on a sine, in dB. */
double OnePoleGainDb(const QVR_1PoleFilterCoefs<float>& c, double frequency, double rate)
{
    const std::vector<float> in = Sine(2 * cWindow, frequency, rate);
    std::vector<float> out(in.size());
    double y = 0.0;
    for (std::size_t n = 0; n < in.size(); ++n)
        out[n] = static_cast<float>(y = c.mB0 * in[n] - c.mA1 * y);
    return GainDb(View(in).Part(cWindow, cWindow), View(out).Part(cWindow, cWindow), frequency, rate);
}

// Two probes far apart, 200 Hz and 3 kHz; besides the -3 dB point each must keep the 0 Hz gain b0
// / (1 + a1) at 1.
TEST(OnePoleDesigner, MatchedTypeIsThreeDecibelsDownAtItsFrequencyWithUnityDc)
{
    for (double nominal : {200.0, 3000.0})
    {
        const double f = Probe(nominal, 48000.0);
        QVR_1PoleFilterCoefs<float> c{};
        c.SetCoefficients(48000.0, 2, f, 1.0, false, 0);
        EXPECT_NEAR(OnePoleGainDb(c, f, 48000.0), -3.0103, 0.01) << f;
        EXPECT_NEAR(c.mB0 / (1.0 + c.mA1), 1.0, 1e-5);
    }
}

struct OnePoleCase
{
    int32_t type;
    double b0; ///< at 1 kHz, 44.1 kHz, gain 2
    double a1;
};

std::ostream& operator<<(std::ostream& os, const OnePoleCase& c)
{
    return os << "type " << c.type;
}

class OnePoleTypes : public ::testing::TestWithParam<OnePoleCase>
{
};

TEST_P(OnePoleTypes, SignsAndGainsFollowTheType)
{
    QVR_1PoleFilterCoefs<float> c{};
    c.SetCoefficients(44100.0, GetParam().type, 1000.0, 2.0, false, 0);
    EXPECT_NEAR(c.mB0, GetParam().b0, 1e-4);
    EXPECT_NEAR(c.mA1, GetParam().a1, 1e-4);
}

// At gain 2, type 0 doubles the 1 kHz b0 (2 * 0.13279 = 0.26558); type 1 keeps that b0 but flips
// the sign of a1; type 4 takes b0 equal to the gain with type 0's a1.
INSTANTIATE_TEST_SUITE_P(Types, OnePoleTypes,
                         ::testing::Values(OnePoleCase{0, 0.26558, -0.86721},
                                           OnePoleCase{1, 0.26558, 0.86721}, OnePoleCase{4, 2.0, -0.86721}));

// At 0 Hz, Nyquist (22050 Hz at 44.1 kHz) and above, the gain 0.7 passes straight through with no
// feedback; type 9 changes neither coefficient.
TEST(OnePoleDesigner, OutOfBandFrequencyPassesTheGainAndUnknownTypesKeepTheOldValues)
{
    QVR_1PoleFilterCoefs<float> c{};
    for (double f : {0.0, 22050.0, 40000.0})
    {
        c.SetCoefficients(44100.0, 0, f, 0.7, false, 0);
        EXPECT_EQ(c.mB0, 0.7f);
        EXPECT_EQ(c.mA1, 0.0f);
    }
    c.SetCoefficients(44100.0, 0, 1000.0, 1.0, false, 0);
    const QVR_1PoleFilterCoefs<float> before = c;
    c.SetCoefficients(44100.0, 9, 5000.0, 3.0, false, 0);
    EXPECT_EQ(c.mB0, before.mB0);
    EXPECT_EQ(c.mA1, before.mA1);
}

TEST(OnePoleDesigner, QuantizedCoefficientsLieOnTheFixedGridBelowTheExactOnes)
{
    QVR_1PoleFilterCoefs<float> exact{}, q{};
    exact.SetCoefficients(44100.0, 0, 1234.5, 1.0, false, 0);
    q.SetCoefficients(44100.0, 0, 1234.5, 1.0, true, 0);
    const double step = std::ldexp(1.0, -23);
    EXPECT_EQ(std::fmod(static_cast<double>(q.mB0), step), 0.0);
    EXPECT_EQ(std::fmod(static_cast<double>(q.mA1), step), 0.0);
    EXPECT_LE(std::fabs(q.mB0), std::fabs(exact.mB0));
    EXPECT_LE(std::fabs(q.mA1), std::fabs(exact.mA1));
    EXPECT_LT(std::fabs(exact.mA1 - q.mA1), step);
}

// ------------------------------------------------------------------------------------ bilinear transform

struct AnalogCase
{
    // Analog polynomial coefficients, s^2 term first: n[0] s^2 + n[1] s + n[2] over the same form
    // in d.
    double n[3];
    double d[3];
};

std::ostream& operator<<(std::ostream& os, const AnalogCase& c)
{
    return os << "(" << c.n[0] << ", " << c.n[1] << ", " << c.n[2] << ") / (" << c.d[0] << ", " << c.d[1]
              << ", " << c.d[2] << ")";
}

class BilinearTransform : public ::testing::TestWithParam<AnalogCase>
{
};

// The transform divides through so d[0] becomes 1; z = 1 maps from s = 0, giving n[2]/d[2], and z
// = -1 from infinite s, giving n[0]/d[0].
TEST_P(BilinearTransform, KeepsDcAndMapsInfinityToNyquist)
{
    double n[3] = {GetParam().n[0], GetParam().n[1], GetParam().n[2]};
    double d[3] = {GetParam().d[0], GetParam().d[1], GetParam().d[2]};
    QVR::NormalizedBilinearTransform2ndOrder(n, d, 48000.0);
    EXPECT_EQ(d[0], 1.0);
    const double dc = (n[0] + n[1] + n[2]) / (d[0] + d[1] + d[2]);
    const double nyquist = (n[0] - n[1] + n[2]) / (d[0] - d[1] + d[2]);
    EXPECT_NEAR(dc, GetParam().n[2] / GetParam().d[2], 1e-9);
    EXPECT_NEAR(nyquist, GetParam().n[0] / GetParam().d[0], 1e-9);
}

constexpr double cW = 2.0 * cPi * 1000.0; // 1 kHz corner
// A low-pass (numerator only in s^0: 1 at 0 Hz, 0 at Nyquist), a high-pass (only s^2) and a mixed
// section with Q 3.
INSTANTIATE_TEST_SUITE_P(Sections, BilinearTransform,
                         ::testing::Values(AnalogCase{{0.0, 0.0, cW* cW}, {1.0, cW / 0.7071, cW* cW}},
                                           AnalogCase{{1.0, 0.0, 0.0}, {1.0, cW / 0.7071, cW* cW}},
                                           AnalogCase{{4.0, cW, cW* cW}, {1.0, cW / 3.0, cW* cW}}));

TEST(BilinearTransform, AnAnalogResonanceLandsOnItsWarpedFrequency)
{
    // Band-pass s*w/Q / (s^2 + s*w/Q + w^2): unity at w, mapped to 2*atan(w / 2k).
    const double rate = 44100.0, analogHz = 8000.0, w = 2.0 * cPi * analogHz;
    double n[3] = {0.0, w / 4.0, 0.0};
    double d[3] = {1.0, w / 4.0, w * w};
    QVR::NormalizedBilinearTransform2ndOrder(n, d, rate);
    Section s{};
    s.mB0 = static_cast<float>(n[0]), s.mB1 = static_cast<float>(n[1]), s.mB2 = static_cast<float>(n[2]);
    s.mA1 = static_cast<float>(d[1]), s.mA2 = static_cast<float>(d[2]);
    // Here w / (2 * rate) is about 0.57, so the resonance lands near 7.27 kHz rather than 8 kHz.
    const double warpedHz = 2.0 * std::atan(w / (2.0 * rate)) * rate / (2.0 * cPi);
    EXPECT_NEAR(std::abs(Response(s, warpedHz, rate)), 1.0, 1e-4);
    // At the unwarped 8 kHz the gain is already more than 1 dB down, showing the peak has moved.
    EXPECT_LT(SineGainDb(s, Probe(analogHz, rate), rate), -1.0);
}
} // namespace
