#pragma once
// The wah's numbers written out here by hand, and the records and state they give, built without the
// model's tables or set-up code: the two pedal maps, the 2x resampler taps, the pedal glide factor, the reset
// state's neutral filter, 25 Hz high-pass and block smoothers, and the shaper stage around its curve. The
// tests compare the model with these and run the plain reference on them. Only the shaper curve's 1024
// points are the model's data: its position, bias and gains around them are set up here.
#include "TypedNumbers.h"

#include "Wah_AlgContext.h"
#include "Wah_Tables.h"

#include <cmath>
#include <cstdint>

namespace WahNumbers
{
constexpr double cPi = 3.14159265358979323846;

// clang-format off
/** Pedal maps, rows 0..10, columns g, F, Q, L, H. */
inline constexpr float cYowlMap[11][5] = {
    {0.414f, 0.05732621f, 0.08695652f, 0.26f, 0.009f},   {0.427f, 0.05732621f, 0.08695652f, 0.26f, 0.0094f},
    {0.45f, 0.05732621f, 0.08474576f, 0.26f, 0.0098f},   {0.458f, 0.0621693f, 0.09192039f, 0.25f, 0.0115f},
    {0.458f, 0.06609821f, 0.11316139f, 0.233f, 0.0145f}, {0.482f, 0.06936292f, 0.13249035f, 0.215f, 0.017f},
    {0.703f, 0.08969705f, 0.16058186f, 0.194f, 0.0208f}, {0.79f, 0.13115247f, 0.2266521f, 0.162f, 0.0268f},
    {0.956f, 0.18028614f, 0.29781127f, 0.138f, 0.0268f}, {1.738f, 0.23933598f, 0.37326777f, 0.104f, 0.0248f},
    {1.78f, 0.29022348f, 0.45454544f, 0.065f, 0.02f}};
inline constexpr float cMurrowMap[11][5] = {
    {0.374f, 0.0596814f, 0.11764706f, 0.27f, 0.007f},     {0.41f, 0.06847095f, 0.13365735f, 0.241f, 0.017f},
    {0.458f, 0.078698f, 0.15471168f, 0.2125f, 0.01645f},  {0.525f, 0.0910118f, 0.17952617f, 0.187f, 0.0214f},
    {0.59f, 0.1095861f, 0.19797695f, 0.173f, 0.0268f},    {0.713f, 0.1386424f, 0.22727272f, 0.155f, 0.0323f},
    {0.79f, 0.14507894f, 0.25141644f, 0.134f, 0.0377f},   {0.885f, 0.16898972f, 0.29260451f, 0.125f, 0.04f},
    {1.65f, 0.24373868f, 0.35714287f, 0.114f, 0.043f},    {1.68f, 0.26399586f, 0.35714287f, 0.11f, 0.044f},
    {1.8f, 0.28050646f, 0.37735847f, 0.11f, 0.044f}};

/** 2x up-sampler taps (even phase 0..7, odd 8..15) and down-sampler taps. */
inline constexpr float cUp[16] = {0.109876014f,  0.808146656f,  0.245034799f,   -0.283275604f,
                                  0.197693616f,  -0.1093136f,   0.0559146516f,  -0.00891401898f,
                                  0.43864423f,   0.781088173f,  -0.282339871f,  0.0593537949f,
                                  0.0262243971f, -0.0402431525f, 0.0417218544f, -0.0156119224f};
inline constexpr float cDown[16] = {0.219322115f,  0.390544087f,   -0.141169935f, 0.0296768975f,
                                    0.0131121986f, -0.0201215763f, 0.0208609272f, -0.00780596118f,
                                    0.0549380071f, 0.404073328f,   0.122517399f,  -0.141637802f,
                                    0.0988468081f, -0.0546567999f, 0.0279573258f, -0.00445700949f};

// clang-format on

/** The map read at pedal Position x (0..10): rows either side interpolated. */
inline void MapRow(bool yowl, double x, float row[5])
{
    const float(&map)[11][5] = yowl ? cYowlMap : cMurrowMap;
    const float p = static_cast<float>(x) * 0.1f;
    float r = (p - 0.0f) * 10.0f;
    r = r > 10.0f ? 10.0f : (r < 0.0f ? 0.0f : r);
    const int i = r >= 10.0f ? 9 : static_cast<int>(r);
    const float f = r - static_cast<float>(i);
    for (int c = 0; c < 5; ++c)
        row[c] = map[i + 1][c] * f + map[i][c] * (1.0f - f);
}

/** The glide factor of the pedal record: 1 - 0.1^(1 / (fs x 0.015 x 0.5)). */
inline float Glide(float fs)
{
    return 1.0f - std::pow(0.1f, 1.0f / (fs * 0.015f * 0.5f));
}

/** The pedal record for a Position and voicing. */
inline Wah::SWahCoefs PedalRecord(float fs, double position, bool yowl)
{
    float row[5];
    MapRow(yowl, position, row);
    Wah::SWahCoefs c{};
    c.mGain = row[0];
    c.mFrequency = row[1];
    c.mDamping = row[2];
    c.mLowPass = row[3];
    c.mBandPass = 1.0f - row[3];
    c.mHighPass = row[4];
    c.mSmoothing = Glide(fs);
    c.mVoicing = yowl ? 1 : 0;
    return c;
}

/** The 25 Hz first-order high-pass at fs: k, (1 - k) / 2, -(1 - k) / 2. */
inline void HighPass25(double fs, float& k, float& b0, float& b1)
{
    const double kk = TypedNumbers::BilinearOnePole(25.0, fs);
    k = static_cast<float>(kk);
    b0 = static_cast<float>((1.0 - kk) / 2.0);
    b1 = static_cast<float>(-(1.0 - kk) / 2.0);
}

/** The block smoothers' step: 1 - 0.1^(1 / ((fs / 16) x 0.16)). */
inline float BlockStep(float fs)
{
    return 1.0f - std::pow(0.1f, 1.0f / ((fs / 16.0f) * 0.16f));
}

/** The shaper stage: y = 0.95 T(1.09 x), T(x) = curve(x - 0.2) - curve(-0.2) over the curve's 1024 points. */
struct Shaper
{
    float table[1024];
    double minimum, scale;

    Shaper()
    {
        const float* curve = LUT::gHollinWahTable.data();
        const double lo = -0.92497534, hi = 0.92497534, offset = -0.2;
        const double step = (hi - lo) / 1023.0;
        const double q = (offset - lo) / step;
        const int i = static_cast<int>(q);
        const double f = q - i;
        const double c = curve[i] * (1.0 - f) + curve[i + 1] * f;
        for (int n = 0; n < 1024; ++n)
            table[n] = static_cast<float>(curve[n] - c);
        minimum = lo - offset;
        scale = 1023.0 / (hi - lo);
    }
    float operator()(float x) const
    {
        double q = (1.09 * x - minimum) * scale;
        q = q > 1023.0 ? 1023.0 : (q < 0.0 ? 0.0 : q);
        const int i = static_cast<int>(q);
        const double v = i >= 1023 ? table[1023] : table[i] + (q - i) * (table[i + 1] - table[i]);
        return static_cast<float>(0.95 * v);
    }
};

/** The private state as the reset leaves it, from the numbers above and the last packets. */
inline void ResetState(Wah::SWahState& s, float fs, const Wah::SWahCoefs& pedal, const Wah::SWahMixGain& mix,
                       int32_t bypass)
{
    s = Wah::SWahState{};
    s.mOversampleFactor = 2;
    s.mFrequency1 = static_cast<float>(2.0 * std::sin(cPi * 1000.0 / fs));
    s.mDamping1 = 1.0f / 3.0f;
    s.mLowPass1 = 0.0f;
    s.mBandPass1 = 1.0f;
    s.mHighPass1 = 0.03f;
    HighPass25(fs, s.mHighPassK, s.mHighPassB0, s.mHighPassB1);
    s.mGain1 = 1.0f;
    s.mGain2 = pedal.mGain;
    s.mLowPass2 = pedal.mLowPass;
    s.mBandPass2 = pedal.mBandPass;
    s.mHighPass2 = pedal.mHighPass;
    s.mFrequency2 = pedal.mFrequency;
    s.mDamping2 = pedal.mDamping;
    const float k = BlockStep(fs);
    const auto b = static_cast<float>(bypass);
    s.mBypass = {b, 2.0f * k, b};
    s.mDry = {mix.mDryWeight, 2.0f * k, mix.mDryWeight};
    s.mInputGain = {mix.mInputGain, k, mix.mInputGain};
    s.mOutputGain = {mix.mOutputGain, k, mix.mOutputGain};
}

/** The up/down-sampler block as the reset leaves it. */
inline void ResetUpDown(Wah::SWahUpDown& u)
{
    u = Wah::SWahUpDown{};
    for (int k = 0; k < 16; ++k)
    {
        u.mUpCoefs[k] = cUp[k];
        u.mDownCoefs[k] = cDown[k];
    }
}
} // namespace WahNumbers
