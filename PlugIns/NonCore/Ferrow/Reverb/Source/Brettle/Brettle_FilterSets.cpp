// The spring reverb's filter sets, generated when the library loads: the Audio EQ Cookbook's high-pass, high
// shelf and peaking sections (alpha = sin w0 / 2Q throughout) for the driver and pickup, and chains of
// second-order all-passes, narrowing as they rise, that delay the upper band of each spring's echo more than
// its lower band (the chirp); two of the chains are led by three deep, narrow notches.
#include "Brettle_FilterSets.h"

#include <cmath>

namespace Reverb
{
namespace
{
constexpr double cPi = 3.14159265358979323846;

/** Normalises by a0 and reverses the denominator's signs. */
SBrettleSection Store(double b0, double b1, double b2, double a0, double a1, double a2)
{
    return {static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
            static_cast<float>(-a1 / a0), static_cast<float>(-a2 / a0)};
}

SBrettleDriverTable DriverSet(double rate)
{
    return {BrettleHighPass(350, 0.7, rate),         BrettleHighShelf(2800, -8, 0.7, rate),
            BrettleHighShelf(12000, -35, 1.2, rate), BrettlePeaking(6350, -9, 8, rate),
            BrettlePeaking(10600, -16, 2, rate),     BrettlePeaking(7500, 4, 8, rate),
            BrettlePeaking(4300, 2, 3, rate),        BrettlePeaking(14500, 6, 1.5, rate)};
}

constexpr int cTail = 17; // sections 4..20 of every chain are all-passes
using Tail = double[cTail];

// Centres (Hz) of sections 4..20: the A chains, the B chains.
constexpr Tail cACentres = {2740, 3010, 3240, 3440, 3620, 3780, 3920, 4040, 4160,
                            4265, 4360, 4455, 4540, 4620, 4690, 4760, 4820};
constexpr Tail cBCentres = {2480, 2740, 2950, 3110, 3260, 3400, 3530, 3650, 3770,
                            3870, 3960, 4050, 4140, 4220, 4290, 4360, 4420};
// Their Qs: A1 at 48 kHz, A1 at 44.1 kHz and A2 at both rates (A2 48 kHz differs in its first two), B.
constexpr Tail cA1Q48 = {6, 8, 10, 12, 15, 18, 21, 24, 27, 30, 34, 38, 45, 50, 56, 64, 74};
constexpr Tail cAQ44 = {7, 9, 12, 14, 17, 20, 24, 27, 30, 33, 37, 42, 49, 54, 60, 68, 78};
constexpr Tail cA2Q48 = {8, 10, 12, 14, 17, 20, 24, 27, 30, 33, 37, 42, 49, 54, 60, 68, 78};
constexpr Tail cBQ = {8, 10, 12, 14, 18, 21, 24, 27, 30, 33, 37, 41, 49, 54, 60, 68, 78};

/** The first three sections of a chain: all-passes (f, Q) or notches (f, dB, Q). */
struct SHead
{
    bool notches;
    double s[3][3];
};
constexpr SHead cA1Head = {false, {{60, 0.8, 0}, {1950, 2, 0}, {2380, 4, 0}}};
constexpr SHead cB1Head = {false, {{75, 0.9, 0}, {1750, 2, 0}, {2130, 4, 0}}};
constexpr SHead cA2Head = {true, {{290, -12, 60}, {400, -12, 40}, {510, -12, 60}}};
constexpr SHead cB2Head = {true, {{310, -12, 60}, {420, -12, 40}, {530, -8, 60}}};

SBrettleChainTable MakeChain(double rate, const SHead& head, const Tail& centres, const Tail& qs)
{
    SBrettleChainTable chain{};
    for (int i = 0; i < 3; ++i)
        chain[i] = head.notches ? BrettlePeaking(head.s[i][0], head.s[i][1], head.s[i][2], rate)
                                : BrettleAllpass(head.s[i][0], head.s[i][1], rate);
    for (int i = 0; i < cTail; ++i)
        chain[3 + i] = BrettleAllpass(centres[i], qs[i], rate);
    return chain;
}
} // namespace

SBrettleSection BrettleHighPass(double frequency, double q, double rate)
{
    const double w0 = 2.0 * cPi * frequency / rate, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    return Store((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

SBrettleSection BrettleHighShelf(double frequency, double gainDb, double q, double rate)
{
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * cPi * frequency / rate, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    const double s = 2.0 * std::sqrt(A) * alpha;
    return Store(A * ((A + 1.0) + (A - 1.0) * c + s), -2.0 * A * ((A - 1.0) + (A + 1.0) * c),
                 A * ((A + 1.0) + (A - 1.0) * c - s), (A + 1.0) - (A - 1.0) * c + s,
                 2.0 * ((A - 1.0) - (A + 1.0) * c), (A + 1.0) - (A - 1.0) * c - s);
}

SBrettleSection BrettlePeaking(double frequency, double gainDb, double q, double rate)
{
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * cPi * frequency / rate, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * q);
    return Store(1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A);
}

SBrettleSection BrettleAllpass(double frequency, double q, double rate)
{
    const double k = std::tan(cPi * frequency / (q * rate));
    const double c = std::cos(2.0 * cPi * frequency / rate);
    return {static_cast<float>((1.0 - k) / (1.0 + k)), static_cast<float>(-2.0 * c / (1.0 + k)), 1.0f,
            static_cast<float>(2.0 * c / (1.0 + k)), static_cast<float>(-(1.0 - k) / (1.0 + k))};
}

const SBrettleDriverTable cDriverPickupFilterCoefs48k = DriverSet(48000.0);
const SBrettleDriverTable cDriverPickupFilterCoefs44k = DriverSet(44100.0);
const SBrettleChainTable cDiffusionA1Coefs48k = MakeChain(48000.0, cA1Head, cACentres, cA1Q48);
const SBrettleChainTable cDiffusionA2Coefs48k = MakeChain(48000.0, cA2Head, cACentres, cA2Q48);
const SBrettleChainTable cDiffusionB1Coefs48k = MakeChain(48000.0, cB1Head, cBCentres, cBQ);
const SBrettleChainTable cDiffusionB2Coefs48k = MakeChain(48000.0, cB2Head, cBCentres, cBQ);
const SBrettleChainTable cDiffusionA1Coefs44k = MakeChain(44100.0, cA1Head, cACentres, cAQ44);
const SBrettleChainTable cDiffusionA2Coefs44k = MakeChain(44100.0, cA2Head, cACentres, cAQ44);
const SBrettleChainTable cDiffusionB1Coefs44k = MakeChain(44100.0, cB1Head, cBCentres, cBQ);
const SBrettleChainTable cDiffusionB2Coefs44k = MakeChain(44100.0, cB2Head, cBCentres, cBQ);

namespace
{
// clang-format off
const SBrettleDispersionSet cSets[2] = {
    {{cDiffusionA1Coefs44k.data(), cDiffusionA2Coefs44k.data(), cDiffusionB1Coefs44k.data(),
      cDiffusionB2Coefs44k.data()}},
    {{cDiffusionA1Coefs48k.data(), cDiffusionA2Coefs48k.data(), cDiffusionB1Coefs48k.data(),
      cDiffusionB2Coefs48k.data()}}};
// clang-format on

SBrettleDispersionLanes Lanes(const SBrettleDispersionSet& set)
{
    SBrettleDispersionLanes lanes{};
    for (int c = 0; c < cBrettleChains; ++c)
        for (int k = 0; k < cBrettleDispersionSections; ++k)
        {
            const SBrettleSection& q = set.mChains[c][k];
            lanes.b0[k][c] = q.b0;
            lanes.b1[k][c] = q.b1;
            lanes.b2[k][c] = q.b2;
            lanes.A1[k][c] = q.A1;
            lanes.A2[k][c] = q.A2;
        }
    return lanes;
}

const SBrettleDispersionLanes cLanes[2] = {Lanes(cSets[0]), Lanes(cSets[1])};
} // namespace

const SBrettleDispersionLanes& BrettleDispersionLanes(int32_t set) noexcept
{
    return cLanes[set == 1 ? 1 : 0];
}

int32_t BrettleFilterSet(double familyRate) noexcept
{
    return familyRate > 46000.0 && familyRate <= 51000.0 ? 1 : 0;
}

const SBrettleSection* BrettleDriverSet(int32_t set) noexcept
{
    return set == 1 ? cDriverPickupFilterCoefs48k.data() : cDriverPickupFilterCoefs44k.data();
}

const SBrettleDispersionSet& BrettleDispersionSet(int32_t set) noexcept
{
    return cSets[set == 1 ? 1 : 0];
}
} // namespace Reverb
