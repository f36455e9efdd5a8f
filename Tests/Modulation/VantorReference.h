/*
 * Re-renders the chorus/vibrato from the typed numbers alone, so that its output can be set
 * against the model's. MakeTypedPackets turns knob settings into a mode, a depth in samples, a
 * phase step and five gains. Reference keeps those packets as targets and ramps its working gains
 * and depth toward them once per block. Each block first fills N smoothed oscillator values. Then,
 * for each sample, it reads the delay line with a cubic, mixes dry and wet through the gains, and
 * writes the filtered input sum back into the line. Set may be called between Render calls, and
 * all state carries over.
 */
#pragma once
// The chorus/vibrato written out plainly, step by step, with every number typed here: the three tapers,
// the depth, the oscillator tables, the input filter, the line lengths, the cubic read and the output matrix.
// It shares nothing with the model but the record of a sample.
#include "TypedNumbers.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace VantorTest
{
// clang-format off
inline const TypedNumbers::TaperPoints cTypedChorusRate  = {{0.0, 0.4068}, {0.2, 0.5897}, {0.4, 1.4368}, {0.5, 2.1303}, {0.6, 3.9024}, {0.7, 5.0215}, {0.8, 6.3361}, {1.0, 8.0011}};
inline const TypedNumbers::TaperPoints cTypedVibratoRate = {{0.0, 3.267}, {0.2, 3.83}, {0.4, 5.057}, {0.5, 5.397}, {0.6, 5.875}, {0.8, 7.888}, {1.0, 11.944}};
// The x values here are the vibrato rates in Hz, the same numbers as cTypedVibratoRate's outputs.
// The depth scale therefore falls from 1.0 at 3.267 Hz to 0.258821 at 11.944 Hz.
inline const TypedNumbers::TaperPoints cTypedVibratoDepth = {{3.267, 1.0}, {3.83, 0.933254}, {5.057, 0.782979}, {5.397, 0.705505}, {5.875, 0.634235}, {7.888, 0.491285}, {11.944, 0.258821}};
// clang-format on

/** The chorus oscillator: g(x) = 0.9 x + 0.1 x^2, entry i g((i + 1) / 512) up to 511, g((1023 - i) / 512)
    from 511 to 1022, entry 1023 = 0. */
inline std::vector<float> TypedTriangle()
{
    // Both loops write entry 511 with the same value, g(1) = 1, which is the peak. Entries 0 and
    // 1022 hold g(1/512) ≈ 0.0017582, and entry 1023 keeps its 0.
    std::vector<float> t(1024, 0.0f);
    const auto g = [](double x) { return static_cast<float>(0.9 * x + 0.1 * x * x); };
    for (int i = 0; i <= 511; ++i)
        t[static_cast<std::size_t>(i)] = g((i + 1) / 512.0);
    for (int i = 511; i <= 1022; ++i)
        t[static_cast<std::size_t>(i)] = g((1023 - i) / 512.0);
    return t;
}
/** The vibrato oscillator: 0.5 + 0.5 sin(2 pi i / 1022), entry 1023 = 0.5. */
inline std::vector<float> TypedSine()
{
    // Entry 1022 is sin(2π) ≈ 0, so it also gives 0.5. One period spans indices 0 to 1022.
    std::vector<float> t(1024, 0.5f);
    for (int i = 0; i < 1023; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 + 0.5 * std::sin(2.0 * 3.141592653589793 * i / 1022.0));
    return t;
}

/** Settings in the knobs' units (0..10), Sync off. */
struct TypedSettings
{
    bool vibrato = false;
    float chorusKnob = 5.0f, depthKnob = 5.0f, vibratoKnob = 5.0f;
};

/** The two packets: mode, depth in samples, phase step; the matrix (dry l, dry r, wet l, wet r, tap). */
struct TypedPackets
{
    bool vibrato;
    float depth;
    double step;
    float matrix[5];
};

inline TypedPackets MakeTypedPackets(const TypedSettings& s, float fs, bool stereoOutput)
{
    TypedPackets p{};
    const auto chorusRate =
        static_cast<float>(TypedNumbers::TaperLookup(cTypedChorusRate, s.chorusKnob * 0.1f));
    const auto vibratoRate =
        static_cast<float>(TypedNumbers::TaperLookup(cTypedVibratoRate, s.vibratoKnob * 0.1f));
    const float d = s.depthKnob * 0.1f;
    p.vibrato = s.vibrato;
    if (s.vibrato)
    {
        const auto t = static_cast<float>(TypedNumbers::TaperLookup(cTypedVibratoDepth, vibratoRate));
        p.depth = t * 0.00236f * d * d * fs + 0.0003f * fs;
    }
    else
        p.depth = 0.00236f * 0.9698855f * 0.9698855f * fs + 0.0003f * fs;
    // The step is in cycles per sample, e.g. 5.397 Hz / 48000 ≈ 0.0001124.
    p.step = static_cast<double>(s.vibrato ? vibratoRate : chorusRate) / static_cast<double>(fs);
    // c takes only two values, so only two matrices can be reached. Mono-output chorus gets 0.739
    // dry and 0.19575 wet on both sides. Vibrato or stereo output gets dry left 1, dry right 0,
    // wet left 0 and wet right 0.325.
    const float c = (s.vibrato || stereoOutput) ? 1.0f : 0.45f;
    if (c < 0.5f)
    {
        p.matrix[0] = p.matrix[1] = 1.0f - 0.58f * c;
        p.matrix[2] = p.matrix[3] = 0.435f * c;
    }
    else
    {
        p.matrix[0] = 0.58f * c + 0.42f;
        p.matrix[1] = 1.42f * (1.0f - c);
        p.matrix[2] = 0.3063f * p.matrix[1];
        p.matrix[3] = 0.215f * c + 0.11f;
    }
    // The tap gain is always 0, so the fixed-tap term in Render adds nothing.
    p.matrix[4] = 0.0f;
    return p;
}

class Reference
{
  public:
    /** A new instance at fs with inputs/outputs 1/1, 1/2 or 2/2, started at `settings`. */
    Reference(float fs, int inputs, int outputs, const TypedSettings& settings)
        : mFs(fs), mInputs(inputs), mOutputs(outputs), N(fs > 102000.0f ? 64 : (fs > 51000.0f ? 32 : 16)),
          mTriangle(TypedTriangle()), mSine(TypedSine())
    {
        // Set comes before G and D are copied, so the gains and depth start at their targets
        // instead of ramping up from zero.
        Set(settings);
        // At 44.1 kHz the line is 529 samples (0.012 × 44100 = 529.2, truncated), and the fixed
        // tap starts 220 samples from the write index.
        L = static_cast<int32_t>(static_cast<double>(0.012f) * static_cast<double>(fs));
        A = static_cast<int32_t>(static_cast<double>(0.005f) * static_cast<double>(fs));
        // At 44.1 kHz the input filter's coefficient is 19051/44100 + 0.24 ≈ 0.672, the oscillator
        // smoothing a is ≈ 0.00454, and every read adds a base delay B0 of 77.175 samples.
        C = fs > 64000.0f ? 33290.0f / fs + 0.029f : 19051.0f / fs + 0.24f;
        a = (1.0f / fs) * 200.0f;
        B0 = fs * 0.00175f;
        // Each block's ramp closes the fraction N·t = 2N²/fs of the remaining gap, e.g. 512/44100
        // ≈ 1.16 % at 44.1 kHz.
        t = 2.0f / (fs / static_cast<float>(N));
        for (int k = 0; k < 5; ++k)
            G[k] = p.matrix[k];
        D = p.depth;
        // Three guard entries past L let the cubic read M[q + 3] with q up to L − 1 without
        // wrapping.
        M.assign(static_cast<std::size_t>(L + 3), 0.0f);
    }

    // Only the targets change here; G and D reach them through Ramp over later blocks.
    void Set(const TypedSettings& settings) { p = MakeTypedPackets(settings, mFs, mOutputs == 2); }

    /** Whole blocks (Mix 100 %, not bypassed). */
    void Render(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& outLeft,
                std::vector<float>& outRight)
    {
        // Only whole blocks of N samples are rendered; output samples past the last whole block
        // are not written.
        std::vector<float> osc(static_cast<std::size_t>(N));
        for (std::size_t b = 0; b + static_cast<std::size_t>(N) <= left.size();
             b += static_cast<std::size_t>(N))
        {
            // The steps are computed once per block, so each gain and the depth move linearly
            // within the block.
            float step[6];
            for (int k = 0; k < 5; ++k)
                Ramp(G[k], p.matrix[k], step[k]);
            Ramp(D, p.depth, step[5]);
            const std::vector<float>& table = p.vibrato ? mSine : mTriangle;
            for (std::size_t j = 0; j < osc.size(); ++j)
            {
                // The phase stays in (0, 1]. A phase of exactly 1.0 is kept and maps to x = 1022.
                phase += p.step;
                if (phase > 1.0)
                    phase -= 1.0;
                float x = (static_cast<float>(phase) - 0.0f) * 1022.0f;
                x = x > 1022.0f ? 1022.0f : std::max(x, 0.0f);
                // Since x is at most 1022, i + 1 is at most 1023, and entry 1023 is read only with
                // weight f = 0.
                const auto i = static_cast<std::size_t>(x);
                const float f = x - static_cast<float>(i);
                const float v = (1.0f - f) * table[i] + f * table[i + 1];
                h = h + (v - h) * a;
                osc[j] = h;
            }
            int32_t fixedTap = w + A >= L ? w + A - L : w + A;
            for (std::size_t j = 0; j < osc.size(); ++j)
            {
                const std::size_t n = b + j;
                const float xl = left[n], xr = mInputs == 2 ? right[n] : left[n];
                const float hj = osc[j];
                D += step[5];
                // For a 44.1 kHz chorus, D ≈ 111.13 and h ≤ 1, so R stays below about 188.3
                // samples, under L = 529. One subtraction of L then wraps q.
                const float R = D * hj + B0;
                const auto V = static_cast<int32_t>(R);
                const float f = R - static_cast<float>(V);
                const int32_t q = w + V >= L ? w + V - L : w + V;
                const float y0 = M[static_cast<std::size_t>(q)], y1 = M[static_cast<std::size_t>(q + 1)];
                const float y2 = M[static_cast<std::size_t>(q + 2)], y3 = M[static_cast<std::size_t>(q + 3)];
                // The bracket is twice the Catmull-Rom cubic through y0..y3, taken between y1 (f =
                // 0 gives 2·y1) and y2. The factor 0.045 h + 0.455 runs from 0.455 to 0.5.
                const float W =
                    (((((y1 - y2) * 3.0f - y0 + y3) * f + (4.0f * y2 + 2.0f * y0 - (5.0f * y1 + y3))) * f +
                      y2 - y0) *
                         f +
                     2.0f * y1) *
                    (0.045f * hj + 0.455f);
                for (int k = 0; k < 4; ++k)
                    G[k] += step[k];
                // The write index runs downward. When it wraps from 0 to L − 1, the guard copies
                // M[0..2], which hold the three most recent writes.
                if (w > 0)
                    --w;
                else
                {
                    M[static_cast<std::size_t>(L)] = M[0];
                    M[static_cast<std::size_t>(L + 1)] = M[1];
                    M[static_cast<std::size_t>(L + 2)] = M[2];
                    w = L - 1;
                }
                fixedTap = (fixedTap > 0 ? fixedTap : L) - 1;
                G[4] += step[4];
                const float l = G[2] * W + G[0] * xl + G[4] * M[static_cast<std::size_t>(fixedTap)];
                const float r = G[3] * W + G[1] * xr;
                if (mOutputs == 2)
                {
                    outLeft[n] = l;
                    outRight[n] = r;
                }
                else
                    outLeft[n] = 0.5f * (l + r);
                // The feedback gain stays 0; the line takes the filtered sum of the inputs.
                s1 = s1 + (0.0f * W + xl + xr - s1) * C;
                // s2next is taken before s2 changes, so s3 sees the old and new s2 together. With
                // a constant input x, s1 and s2 settle at x, s3 at 0 and s4 at 2x.
                const float s2next = s2 + (s1 - s2) * C;
                s3 = s3 + (s2 + s2next - s4 - s3) * C;
                s4 = s4 + C * s3;
                s2 = s2next;
                M[static_cast<std::size_t>(w)] = s4;
            }
        }
    }

  private:
    // Snaps to the target once the per-sample step falls below 1e-9, so each ramp ends exactly on
    // its target instead of approaching it without end.
    void Ramp(float& value, float target, float& step) const
    {
        step = (target - value) * t;
        if (std::fabs(step) < 1.0e-9f)
        {
            value = target;
            step = 0.0f;
        }
    }

    float mFs;
    int mInputs, mOutputs;
    int32_t N;
    std::vector<float> mTriangle, mSine;
    TypedPackets p{};
    int32_t L = 0, A = 0, w = 0;
    float C = 0.0f, a = 0.0f, B0 = 0.0f, t = 0.0f;
    float G[5] = {}, D = 0.0f, h = 0.0f;
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    double phase = 0.0;
    std::vector<float> M;
};
} // namespace VantorTest
