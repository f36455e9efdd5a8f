#pragma once
// The spring reverb's numbers written out here by hand, and what they give, built without the model's tables
// or set-up code: the eight driver sections and the four dispersion chains at both rates (designed here from
// their types, frequencies, gains and Q), the line lengths, their places in the FIFO, the packet, the three
// rotations and the smoothers' coefficient. The tests compare the model with these, and the plain reference
// runs on them.
#include <cmath>
#include <cstdint>

namespace BrettleNumbers
{
constexpr double cPi = 3.14159265358979323846;

/** A section as stored: y = b0 w + b1 w1 + b2 w2 with w = x + A1 w1 + A2 w2. */
struct Section
{
    float b0, b1, b2, A1, A2;
};

enum Kind
{
    kHighPass,
    kHighShelf,
    kPeaking,
    kAllPass
};
struct Design
{
    Kind kind;
    double frequency, gainDb, q;
};

/** The driver and pickup sections 1..8. */
// clang-format off
inline constexpr Design cDriver[8] = {{kHighPass, 350, 0, 0.7},  {kHighShelf, 2800, -8, 0.7},
                                      {kHighShelf, 12000, -35, 1.2}, {kPeaking, 6350, -9, 8},
                                      {kPeaking, 10600, -16, 2},  {kPeaking, 7500, 4, 8},
                                      {kPeaking, 4300, 2, 3},     {kPeaking, 14500, 6, 1.5}};
// clang-format on

struct FQ
{
    double f, q;
};
// clang-format off
/** All-pass sections f / Q of each chain, section 1..20 ({0, 0}: one of the chain's three peaking sections). */
inline constexpr FQ cA1_48[20] = {{60, 0.8}, {1950, 2}, {2380, 4}, {2740, 6}, {3010, 8}, {3240, 10}, {3440, 12}, {3620, 15}, {3780, 18}, {3920, 21}, {4040, 24}, {4160, 27}, {4265, 30}, {4360, 34}, {4455, 38}, {4540, 45}, {4620, 50}, {4690, 56}, {4760, 64}, {4820, 74}};
inline constexpr FQ cA1_44[20] = {{60, 0.8}, {1950, 2}, {2380, 4}, {2740, 7}, {3010, 9}, {3240, 12}, {3440, 14}, {3620, 17}, {3780, 20}, {3920, 24}, {4040, 27}, {4160, 30}, {4265, 33}, {4360, 37}, {4455, 42}, {4540, 49}, {4620, 54}, {4690, 60}, {4760, 68}, {4820, 78}};
inline constexpr FQ cA2_48[20] = {{0, 0}, {0, 0}, {0, 0}, {2740, 8}, {3010, 10}, {3240, 12}, {3440, 14}, {3620, 17}, {3780, 20}, {3920, 24}, {4040, 27}, {4160, 30}, {4265, 33}, {4360, 37}, {4455, 42}, {4540, 49}, {4620, 54}, {4690, 60}, {4760, 68}, {4820, 78}};
inline constexpr FQ cA2_44[20] = {{0, 0}, {0, 0}, {0, 0}, {2740, 7}, {3010, 9}, {3240, 12}, {3440, 14}, {3620, 17}, {3780, 20}, {3920, 24}, {4040, 27}, {4160, 30}, {4265, 33}, {4360, 37}, {4455, 42}, {4540, 49}, {4620, 54}, {4690, 60}, {4760, 68}, {4820, 78}};
inline constexpr FQ cB1[20] = {{75, 0.9}, {1750, 2}, {2130, 4}, {2480, 8}, {2740, 10}, {2950, 12}, {3110, 14}, {3260, 18}, {3400, 21}, {3530, 24}, {3650, 27}, {3770, 30}, {3870, 33}, {3960, 37}, {4050, 41}, {4140, 49}, {4220, 54}, {4290, 60}, {4360, 68}, {4420, 78}};
inline constexpr FQ cB2[20] = {{0, 0}, {0, 0}, {0, 0}, {2480, 8}, {2740, 10}, {2950, 12}, {3110, 14}, {3260, 18}, {3400, 21}, {3530, 24}, {3650, 27}, {3770, 30}, {3870, 33}, {3960, 37}, {4050, 41}, {4140, 49}, {4220, 54}, {4290, 60}, {4360, 68}, {4420, 78}};
/** The three peaking sections that begin chains A2 and B2 (both rates). */
inline constexpr Design cA2Peaks[3] = {{kPeaking, 290, -12, 60}, {kPeaking, 400, -12, 40}, {kPeaking, 510, -12, 60}};
inline constexpr Design cB2Peaks[3] = {{kPeaking, 310, -12, 60}, {kPeaking, 420, -12, 40}, {kPeaking, 530, -8, 60}};
// clang-format on

/** One section designed in double at fs and stored in single precision. */
inline Section Make(const Design& d, double fs)
{
    const double w0 = 2.0 * cPi * d.frequency / fs, c = std::cos(w0), alpha = std::sin(w0) / (2.0 * d.q);
    double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (d.kind)
    {
    case kHighPass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        break;
    case kHighShelf:
    {
        const double A = std::pow(10.0, d.gainDb / 40.0), s = 2 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1) + (A - 1) * c + s);
        b1 = -2 * A * ((A - 1) + (A + 1) * c);
        b2 = A * ((A + 1) + (A - 1) * c - s);
        a0 = (A + 1) - (A - 1) * c + s;
        a1 = 2 * ((A - 1) - (A + 1) * c);
        a2 = (A + 1) - (A - 1) * c - s;
        break;
    }
    case kPeaking:
    {
        const double A = std::pow(10.0, d.gainDb / 40.0);
        b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * c,
        a2 = 1 - alpha / A;
        break;
    }
    case kAllPass:
    {
        const double k = std::tan(cPi * d.frequency / (d.q * fs)),
                     cc = std::cos(2.0 * cPi * d.frequency / fs);
        return {static_cast<float>((1 - k) / (1 + k)), static_cast<float>(-2 * cc / (1 + k)), 1.0f,
                static_cast<float>(2 * cc / (1 + k)), static_cast<float>(-(1 - k) / (1 + k))};
    }
    }
    return {static_cast<float>(b0 / a0), static_cast<float>(b1 / a0), static_cast<float>(b2 / a0),
            static_cast<float>(-a1 / a0), static_cast<float>(-a2 / a0)};
}

/** Chain c (0 A1, 1 A2, 2 B1, 3 B2), section s, of the 48 kHz set (fs48) or the 44.1 kHz set. */
inline Section Dispersion(int chain, int s, bool fs48)
{
    const double fs = fs48 ? 48000.0 : 44100.0;
    const FQ* list = chain == 0   ? (fs48 ? cA1_48 : cA1_44)
                     : chain == 1 ? (fs48 ? cA2_48 : cA2_44)
                     : chain == 2 ? cB1
                                  : cB2;
    if (list[s].f == 0.0)
        return Make(chain == 1 ? cA2Peaks[s] : cB2Peaks[s], fs);
    return Make({kAllPass, list[s].f, 0.0, list[s].q}, fs);
}

/** The line lengths of both families. */
inline constexpr int32_t cLengths44[16] = {590, 635, 679, 654, 1997, 2251, 2683, 3064,
                                           746, 820, 893, 869, 2317, 2645, 3071, 3891};
inline constexpr int32_t cLengths48[16] = {642, 691, 739, 711, 2173, 2450, 2920, 3334,
                                           812, 892, 972, 946, 2522, 2879, 3343, 4235};
/** The write offsets at 48000, in samples. */
inline constexpr int32_t cWrite48[16] = {32768, 32144, 31472, 30752, 30064, 27920, 25488, 22592,
                                         19280, 18496, 17632, 16688, 15760, 13264, 10416, 7104};

/** The lines placed from the top of the FIFO down: write and read offsets in samples. */
inline void Place(const int32_t (&length)[16], int32_t (&write)[16], int32_t (&read)[16])
{
    int32_t cursor = 0x7FF0;
    for (int k = 0; k < 16; ++k)
    {
        if (cursor >= 16)
            cursor = (cursor | 15) + 1;
        write[k] = cursor;
        read[k] = cursor + 48 - length[k];
        cursor = read[k] - 32;
    }
}

/** The packet words the process function reads: 0..15 gains, 18 the negated pole, 19..30 the one-poles' b. */
struct Packet
{
    float gain[16];
    float toneB, toneA, pole;
    float b[12];
};
inline constexpr int cOnePoleLines[12] = {1, 2, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15};

inline Packet Coefs(float r, float decay, float tone, const int32_t (&length)[16])
{
    Packet k{};
    const float t = 4.4f * decay + 1.0f;
    const double e = -3.0 / (static_cast<double>(t) * r);
    for (int i = 0; i < 16; ++i)
        k.gain[i] = static_cast<float>(std::pow(10.0, length[i] * e));
    const double f = 13800.0 * tone + 3200.0, p = std::exp(-2.0 * cPi * f / r);
    double w = 1.0 - p;
    k.toneB = static_cast<float>(1.0 - p);
    k.toneA = static_cast<float>(-p);
    k.pole = static_cast<float>(-p);
    if (f <= 0.0 || f >= r / 2.0)
        k.toneB = 1.0f, k.toneA = 0.0f, k.pole = 0.0f, w = 1.0;
    for (int i = 0; i < 12; ++i)
        k.b[i] = static_cast<float>(w * k.gain[cOnePoleLines[i]]);
    return k;
}

/** The three rotation pairs of the group mixing. */
inline constexpr float cRotations[3][2] = {{0.98868f, 0.15f}, {0.3f, 0.9539f}, {0.2f, 0.97979f}};

/** One group of eight lines mixed as written: d the lines' outputs, q their new inputs. */
inline void MixGroup(const float* d, float* q)
{
    const float p = (d[4] + d[5] + d[6] + d[7]) / 2.0f;
    const float h4 = d[4] - p, h5 = d[5] - p, h6 = d[6] - p, h7 = d[7] - p;
    q[2] = 0.98868f * d[0] + 0.15f * d[3];
    q[1] = 0.98868f * d[3] - 0.15f * d[0];
    q[5] = 0.3f * d[2] + 0.9539f * h4;
    q[3] = 0.3f * h4 - 0.9539f * d[2];
    q[4] = h5;
    q[7] = h6;
    q[0] = 0.2f * h7 - 0.97979f * d[1];
    q[6] = 0.97979f * h7 + 0.2f * d[1];
}

/** The smoothers' coefficient d = 1 - 0.1^(1 / (r x 0.04 x 0.0625)) at the family rate r (single precision).
 */
inline float Smoothing(float r)
{
    return 1.0f - std::pow(0.1f, 1.0f / (r * 0.0625f * 0.04f));
}
} // namespace BrettleNumbers
