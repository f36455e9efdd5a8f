// The multi-type reverb's coefficient set-up: delay lengths scaled by the room, the tank's decay gain, the
// diffusion, early taps and reflections, output taps, and the filters (tank and output one-poles, the
// three-band damping biquad, the output EQ). Main thread only.
#include "Lumbrane_Controls.h"

#include "Reverb_RoomTypes.h"
#include "filter_math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Reverb
{
namespace
{
// Turns the reverb's controls into the coefficient packet on the main thread. ApplyRoomType copies
// a room preset into the controls and leaves mix, decay time, pre-delay and design rate as they
// were. ComputeLumbraneCoefs then fills the lengths, gains and filters, mostly as design lengths
// times the room scale u from LumbraneScale. SetGatherOffsets and SetScatterOffsets write the
// byte-offset tables into the half that mTableSelector does not mark as current. SetGatherOffsets
// reads its tap lengths back from the packet's words, so it must run after ComputeLumbraneCoefs or
// it uses stale lengths.
constexpr double cPi = 3.14159265358979323846;

// The float-to-int conversion truncates toward zero, so 12.9 gives 12; every length in this file
// is rounded this way.
int32_t Truncate(float v) noexcept
{
    return static_cast<int32_t>(v);
}

/** Input all-pass lengths that are scaled by the room are doubled until they are long enough to tap. */
int32_t DoubledLength(float length) noexcept
{
    while (length < static_cast<float>(cLumbraneMinTap))
        length *= 2.0f;
    return Truncate(length);
}

/** Twice the polynomial sum c[k] x^(9-k), by Horner's rule from the highest power. */
float EarlyGain(const double (&c)[10], double x) noexcept
{
    // c[0] multiplies x^9 and c[9] is the constant term, so at x = 0 the result is 2·c[9]; for the
    // first pair that is about 0.369.
    double sum = 0.0;
    for (double coefficient : c)
        sum = sum * x + coefficient;
    return static_cast<float>(2.0 * sum);
}

// Early-tap weightings over earlyShape 0..1: the first pair dominates at 0, the later pairs as it grows.
constexpr double cEarlyPolynomials[4][10] = {
    {216.728897602116, -893.7162841228816, 1453.861252454868, -1143.838839866748, 397.4711581190424,
     -6.423472594447887, -27.77795968333712, 3.597486414743433, -0.0713061507091023, 0.1846237448582234},
    {-161.1929864150473, 462.7493924385335, -322.6225118668485, -270.4222724584431, 520.9325773547658,
     -291.2504734876999, 65.48515115753509, -3.867354885727158, 0.2223707527729807, -0.0007280550878686463},
    {92.04863607539008, -245.5308333367188, 113.9383338579953, 262.6988353649459, -387.8960834320542,
     214.4577284118578, -56.72743141578751, 7.397876382032352, -0.2889543960835574, 0.0008521612453826453},
    {77.89265315311837, -251.2124004452585, 289.0539963785088, -114.2834581473603, -35.87038151224505,
     50.4927637469758, -19.09334744683677, 3.363579404839841, -0.1793058391744095, 0.0009148821995958193}};

/** One-pole low-pass by the bilinear transform, corner limited to the design Nyquist and 21 kHz. */
SLumbraneOnePole OnePoleLowpass(float cutoff, float rate) noexcept
{
    // With f = tan(π·corner/rate), a1 = (f−1)/(f+1) and b0 = b1 = f/(f+1), so the gain at 0 Hz is
    // always 1. Example: rate 48000 and cutoff 12000 give f = 1, a1 = 0 and b = 0.5, a plain
    // two-sample average.
    const double nyquist = rate * 0.5;
    const double corner = std::min({nyquist, static_cast<double>(cutoff), 21000.0});
    const double f = std::tan(corner / nyquist * (cPi / 2.0));
    const auto a1 = static_cast<float>((f - 1.0) / (f + 1.0));
    const auto b = static_cast<float>(f / (f + 1.0));
    return {a1, b, b};
}

/** The damping biquad: two first-order shelves in series, gain gl at 0 Hz, about gm between, gh at Nyquist.
 */
SLumbraneBiquad DampingBiquad(const SLumbraneControls& c, double decayGain) noexcept
{
    // Each band's gain is decayGain^(1/ratio), so a ratio of 2 gives the square root of the tank's
    // gain per pass. Splitting gm as hm·hm makes the product of the shelves gl/hm·hm = gl at 0 Hz,
    // hm·hm = gm between and hm·gh/hm = gh at Nyquist.
    const double gl = std::pow(decayGain, 1.0 / c.mRatios[0]);
    const double gm = std::pow(decayGain, 1.0 / c.mRatios[1]);
    const double gh = std::pow(decayGain, 1.0 / c.mRatios[2]);
    const double hm = std::sqrt(gm);
    std::vector<float> a1(2), b1(2), a2(2), b2(2);
    filter_math::Get1stOrderShelfCoefs(&a1, &b1, c.mCrossovers[0],
                                       static_cast<float>(static_cast<float>(gl) / hm),
                                       static_cast<float>(hm), c.mDesignRate);
    filter_math::Get1stOrderShelfCoefs(&a2, &b2, c.mCrossovers[1], static_cast<float>(hm),
                                       static_cast<float>(static_cast<float>(gh) / hm), c.mDesignRate);
    // Multiplies the two first-order polynomials term by term and divides by the product of their
    // leading terms, so the biquad's a0 is 1.
    const double a0 = double(a1[0]) * a2[0];
    SLumbraneBiquad q;
    q.mA1 = static_cast<float>((double(a1[0]) * a2[1] + double(a1[1]) * a2[0]) / a0);
    q.mA2 = static_cast<float>(double(a1[1]) * a2[1] / a0);
    q.mB0 = static_cast<float>(double(b1[0]) * b2[0] / a0);
    q.mB1 = static_cast<float>((double(b1[0]) * b2[1] + double(b1[1]) * b2[0]) / a0);
    q.mB2 = static_cast<float>(double(b1[1]) * b2[1] / a0);
    return q;
}

// A negative decay time holds the tank at almost unity gain and zero gives the 1e-6 floor.
// Otherwise the gain falls as u grows; u/decayTime = 1 gives about 0.288.
double DecayGain(float u, float decayTime) noexcept
{
    if (decayTime < 0.0f)
        return 0.9999999999;
    if (decayTime == 0.0f)
        return 1e-6;
    return std::max(std::pow(10.0, -0.5403125435113907 * u / decayTime), 1e-6);
}
} // namespace

// Only the preset fields are copied. The late level is scaled by √10, a 10 dB boost.
void ApplyRoomType(const SRevType& t, SLumbraneControls& c)
{
    c.mEarlyShape = t.earlyShape;
    c.mEarlySpread = t.earlySpread;
    c.mSize = t.size;
    c.mDiffusion = t.diffusion;
    std::copy(std::begin(t.reflectionLevels), std::end(t.reflectionLevels), c.mReflectionLevels);
    std::copy(std::begin(t.reflectionTimes), std::end(t.reflectionTimes), c.mReflectionTimes);
    c.mCrossovers[0] = t.lowCrossover;
    c.mCrossovers[1] = t.highCrossover;
    c.mRatios[0] = t.lowRatio;
    c.mRatios[1] = t.midRatio;
    c.mRatios[2] = t.highRatio;
    c.mEqCorners[0] = t.eqLowCorner;
    c.mEqCorners[1] = t.eqHighCorner;
    c.mEqGains[0] = t.eqLowGain;
    c.mEqGains[1] = t.eqMidGain;
    c.mEqGains[2] = t.eqHighGain;
    c.mReflectionTimeScale = t.reflectionTimeScale;
    c.mReflectionLevel = t.reflectionLevel;
    c.mLateLevel = static_cast<float>(static_cast<double>(t.lateLevel) * 3.1622776601683795);
    c.mReflectionsOn = t.reflectionsOn;
}

// Size 2 gives s = −1 and u = (rate/44100)·3/35, about 0.0857 at 44.1 kHz. Size 11 gives s = 7 and
// u = 11/35, about 0.314. Doubling the rate doubles u, so the delays keep their length in time.
float LumbraneScale(const SLumbraneControls& c) noexcept
{
    const float s = ((c.mSize - 2.0f) * 8.0f / 9.0f) - 1.0f;
    return (c.mDesignRate / 44100.0f) * ((4.0f + s) / 35.0f);
}

void ComputeLumbraneCoefs(const SLumbraneControls& c, SLumbraneCoefs& k)
{
    const float fs = c.mDesignRate;
    const float s = ((c.mSize - 2.0f) * 8.0f / 9.0f) - 1.0f;
    const float u = LumbraneScale(c);
    const auto len = [u](float n) { return Truncate(n * u); };

    // Decay gain per pass through the tank.
    const double decay = DecayGain(u, c.mDecayTime);
    k.mDecayGain = decay;

    // Levels.
    k.mWet = std::min(2.0f * c.mMix, 1.0f);
    k.mDry = std::min(2.0f * (1.0f - c.mMix), 1.0f);

    // Input matrix: a mono input feeds both halves of the reverb.
    const bool monoInput = c.mStemMode == 1 || c.mStemMode == 2;
    k.mInputMatrix[0] = 1.0f;
    k.mInputMatrix[1] = monoInput ? 1.0f : 0.0f;
    k.mInputMatrix[2] = 0.0f;
    k.mInputMatrix[3] = monoInput ? 0.0f : 1.0f;

    // Diffusion: the first two stages reach full strength at 0.5, the last three come in above it.
    const double v = c.mDiffusion;
    // Diffusion 0.25 gives o = 0.5 and m = 0, so stages 2..4 have zero coefficients. Diffusion
    // 0.75 gives o = 1 and m = 0.5.
    const double o = v > 0.5 ? 1.0 : 2.0 * v;
    const double m = std::max(2.0 * (v - 0.5), 0.0);
    const float stageCoefs[5] = {
        static_cast<float>(0.738325400761949 * o), static_cast<float>(0.6211731059446796 * o),
        static_cast<float>(0.754424475236658 * m), static_cast<float>(0.7071067811865476 * m),
        static_cast<float>(0.7071067811865476 * m)};
    const float stageLengths[5][2] = {
        {437.0f, 378.0f}, {717.0f, 592.0f}, {67.0f, 96.0f}, {157.0f, 133.0f}, {237.0f, 293.0f}};
    for (int j = 0; j < 5; ++j)
    {
        SLumbraneAllpass& stage = k.mInputStages[j];
        stage.mCoef = stageCoefs[j];
        // Stage 3 keeps fixed lengths. Stage 1 is scaled and truncated only, so it can fall below
        // cLumbraneMinTap. Stages 0, 2 and 4 are scaled and then doubled up to the minimum tap.
        if (j == 3)
        {
            stage.mLengthL = static_cast<int32_t>(stageLengths[j][0]); // not scaled by the room
            stage.mLengthR = static_cast<int32_t>(stageLengths[j][1]);
        }
        else if (j == 1)
        {
            stage.mLengthL = len(stageLengths[j][0]);
            stage.mLengthR = len(stageLengths[j][1]);
        }
        else
        {
            stage.mLengthL = DoubledLength(stageLengths[j][0] * u);
            stage.mLengthR = DoubledLength(stageLengths[j][1] * u);
        }
    }

    // Pre-delay and the early taps that follow it.
    const int32_t preDelay = std::max(Truncate(c.mPreDelay * fs), cLumbraneMinTap);
    const auto p = static_cast<float>(preDelay);
    // At size 2, w0 = 25 − 230/32 = 17.8125. Spread 0 then gives w = 28/17.8125 ≈ 1.57, and spread
    // 1 gives about 2.57.
    const float w0 = 25.0f + s * 230.0f / 32.0f;
    const float w = (c.mEarlySpread * w0 + 28.0f) / w0;
    const float wu = w * u;
    int32_t* early = k.mEarlyTapLengths;
    // Odd taps get +1 before truncation, matching the left/right pairing of even and odd words.
    early[0] = preDelay + 1;
    early[1] = Truncate(762.0f * wu + p + 1.0f);
    early[2] = Truncate(2075.0f * wu + p);
    early[3] = Truncate(3903.0f * wu + p + 1.0f);
    early[4] = Truncate(7077.0f * wu + p);
    early[5] = Truncate(11707.0f * wu + p + 1.0f);
    early[6] = Truncate(14272.0f * wu + p);
    early[7] = Truncate(17997.0f * wu + p + 1.0f);
    for (int pair = 0; pair < 4; ++pair)
        k.mEarlyTapGains[pair] = EarlyGain(cEarlyPolynomials[pair], c.mEarlyShape);
    // A tap past the early limit is clamped and its pair's gain is zeroed, so one overlong tap
    // silences both taps of its pair.
    for (int tap = 0; tap < 8; ++tap)
        if (early[tap] > cLumbraneMaxEarlyTap)
        {
            early[tap] = cLumbraneMaxEarlyTap;
            k.mEarlyTapGains[tap / 2] = 0.0f;
        }

    // Cross-feed taps at the ends of the tank.
    k.mCrossFeedLengths[0] = len(3747.0f);
    k.mCrossFeedLengths[1] = len(4110.0f);

    // Output taps.
    SetWordInt(k, 19, Truncate(27.0f * u + p));
    SetWordInt(k, 30, Truncate(28.0f * u + p + 1.0f));
    const struct
    {
        int word;
        float length;
    } taps[] = {{20, 269},  {21, 3196}, {22, 5988}, {23, 2966}, {24, 4735}, {25, 2032}, {26, 4601},
                {27, 1483}, {28, 2248}, {29, 6717}, {31, 880},  {32, 4388}, {33, 804},  {34, 379},
                {35, 3859}, {36, 2887}, {37, 6318}, {38, 844},  {39, 2046}, {40, 5507}, {53, 1177},
                {54, 3775}, {58, 2108}, {59, 2912}, {62, 1762}, {63, 2402}, {67, 792},  {68, 3187}};
    for (const auto& tap : taps)
        SetWordInt(k, tap.word, len(tap.length));
    // These two short taps are floored at cLumbraneMinTap because 73·u and 47·u can fall below it.
    SetWordInt(k, 52, std::max(len(73.0f), cLumbraneMinTap));
    SetWordInt(k, 66, std::max(len(47.0f), cLumbraneMinTap));

    const float g = c.mLateLevel;
    // Early shape 0 gives word 41 a gain of 0.15·g; at 0.25 or more it is 0.
    const float direct = 1.0f - 4.0f * c.mEarlyShape;
    SetWordFloat(k, 41, direct > 0.0f ? 0.15f * direct * g : 0.0f);
    const struct
    {
        int word;
        double gain;
    } gains[] = {{42, 1.0},
                 {43, 1.0},
                 {44, 0.75},
                 {45, -0.6645580775934666},
                 {46, 0.5118035291122383},
                 {47, -1.0},
                 {48, 0.75},
                 {49, 0.6645580775934666},
                 {50, -0.6645580775934666},
                 {51, 0.5118035291122383},
                 {55, 0.972133},
                 {56, -0.970123},
                 {57, 0.733618},
                 {60, -0.952003},
                 {61, 0.713997},
                 {64, 0.731608},
                 {65, -0.974478},
                 {69, -0.970788},
                 {70, 0.972965},
                 {71, 0.731943}};
    // Each tabled gain is multiplied by the late level, so lateLevel 0 silences all of them.
    for (const auto& gain : gains)
        SetWordFloat(k, gain.word, static_cast<float>(gain.gain * g));

    // Tank all-passes.
    k.mTank1 = {len(1251.0f), len(1135.0f), decay < 0.25 ? static_cast<float>(-2.0 * decay) : -0.5f};
    k.mTank2 = {len(2210.0f), len(2191.0f), k.mTank1.mCoef};
    const double e = std::max(decay - 0.5, 0.0);
    k.mTank3 = {len(2763.0f), len(4148.0f), e < 0.25 ? static_cast<float>(-2.0 * e) : -0.5f};
    k.mDampingTapLengths[0] = len(7400.0f);
    k.mDampingTapLengths[1] = len(6100.0f);
    k.mToneTapLengths[0] = len(6162.0f);
    k.mToneTapLengths[1] = len(8216.0f);

    // Filters of the tank.
    k.mTankLowpass[0] = k.mTankLowpass[1] = OnePoleLowpass(c.mTankCutoff, fs);
    const SLumbraneBiquad damping = DampingBiquad(c, decay);
    for (SLumbraneBiquad& copy : k.mDamping)
        copy = damping;

    // Early reflections.
    const float level = c.mReflectionsOn ? c.mReflectionLevel : 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        // Example at 48 kHz: t = 0.01 s gives 480 samples, or 481 for reflections 1, 2 and 5,
        // which are rounded up.
        const float t = c.mReflectionTimes[i] * c.mReflectionTimeScale + c.mReflectionOffset;
        const bool roundedUp = i == 1 || i == 2 || i == 5;
        int32_t length = std::max(Truncate(t * fs + (roundedUp ? 1.0f : 0.0f)), cLumbraneMinTap);
        const float dB = c.mReflectionLevels[i] < -48.0f ? -288.0f : c.mReflectionLevels[i];
        float gain = static_cast<float>(std::pow(10.0, dB / 20.0) * level);
        if (length > cLumbraneMaxEarlyTap)
        {
            length = cLumbraneMaxEarlyTap;
            gain = 0.0f;
        }
        k.mReflectionLengths[i] = length;
        k.mReflectionGains[i] = gain;
    }

    // Output filters.
    k.mOutputLowpass[0] = k.mOutputLowpass[1] = OnePoleLowpass(c.mOutputCutoff, fs);
    float a[3], b[3];
    filter_math::GetParagraphicEQCoefs(
        a, b, std::pow(10.0, c.mEqGains[0] / 20.0), std::pow(10.0, c.mEqGains[1] / 20.0),
        std::pow(10.0, c.mEqGains[2] / 20.0), c.mEqCorners[0], c.mEqCorners[1], fs);
    // Dividing by a[0] makes the EQ's leading denominator term 1, matching the biquad form that
    // has no a0.
    k.mEq = {static_cast<float>(a[1] / double(a[0])), static_cast<float>(a[2] / double(a[0])),
             static_cast<float>(b[0] / double(a[0])), static_cast<float>(b[1] / double(a[0])),
             static_cast<float>(b[2] / double(a[0]))};
}

void SetGatherOffsets(SLumbraneCoefs& k, const int32_t (&bases)[cLumbraneLines])
{
    int32_t* table = k.mGatherOffsets[k.mTableSelector == 0 ? 1 : 0];
    for (int e = 0; e < cLumbraneGathers; ++e)
        table[e] =
            4 * (bases[cLumbraneGatherLines[e]] + WordInt(k, cLumbraneGatherWords[e]) - cLumbraneBurst);
}

void SetScatterOffsets(SLumbraneCoefs& k, const int32_t (&bases)[cLumbraneLines])
{
    int32_t* table = k.mScatterOffsets[k.mTableSelector == 0 ? 1 : 0];
    for (int line = 0; line < cLumbraneLines; ++line)
        table[line] = 4 * bases[line];
}
} // namespace Reverb
