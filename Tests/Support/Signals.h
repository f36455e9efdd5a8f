#pragma once

// Test signals and their analysis, for tests that judge DSP by what it does to a signal.
// Header-only, no JUCE, no host. Analysis runs in double.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace TestSignals
{
inline constexpr double cPi = 3.14159265358979323846;

/** A read-only run of samples; converts from a vector, or names a part of one. */
struct View
{
    const float* data = nullptr;
    std::size_t size = 0;

    View() = default;
    View(const float* d, std::size_t n) : data(d), size(n) {}
    View(const std::vector<float>& v) : data(v.data()), size(v.size()) {}

    /** count samples from begin, cut to what exists. */
    View Part(std::size_t begin, std::size_t count) const
    {
        begin = std::min(begin, size);
        return View(data + begin, std::min(count, size - begin));
    }
    float operator[](std::size_t i) const { return data[i]; }
};

// ---------------------------------------------------------------------------------------------- signals

/** amplitude * sin(2 pi f n / rate + phase). */
inline std::vector<float> Sine(std::size_t n, double frequency, double rate, double amplitude = 1.0,
                               double phase = 0.0)
{
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<float>(amplitude *
                                  std::sin(2.0 * cPi * frequency * static_cast<double>(i) / rate + phase));
    return v;
}

/** amplitude at sample `at`, zeros elsewhere. */
inline std::vector<float> Impulse(std::size_t n, std::size_t at = 0, float amplitude = 1.0f)
{
    std::vector<float> v(n, 0.0f);
    if (at < n)
        v[at] = amplitude;
    return v;
}

/** zeros before `at`, amplitude from `at` on. */
inline std::vector<float> Step(std::size_t n, std::size_t at = 0, float amplitude = 1.0f)
{
    std::vector<float> v(n, 0.0f);
    for (std::size_t i = at; i < n; ++i)
        v[i] = amplitude;
    return v;
}

/** start + increment * i. */
inline std::vector<float> Ramp(std::size_t n, float start = 0.0f, float increment = 1.0f)
{
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = start + increment * static_cast<float>(i);
    return v;
}

/** Uniform white noise in [-amplitude, amplitude), the same for the same seed on every machine. */
inline std::vector<float> Noise(std::size_t n, std::uint32_t seed, float amplitude = 1.0f)
{
    std::vector<float> v(n);
    std::uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i < n; ++i)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const auto bits = static_cast<std::uint32_t>(state >> 40); // 24 good bits
        v[i] = amplitude * (static_cast<float>(bits) / 8388608.0f - 1.0f);
    }
    return v;
}

// ---------------------------------------------------------------------------------------------- levels

inline double Rms(View x)
{
    if (x.size == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < x.size; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size));
}

/** Largest magnitude. */
inline double Peak(View x)
{
    double peak = 0.0;
    for (std::size_t i = 0; i < x.size; ++i)
        peak = std::max(peak, std::fabs(static_cast<double>(x[i])));
    return peak;
}

/** Index of the largest magnitude (the first one on a tie); 0 for an empty view. */
inline std::size_t PeakIndex(View x)
{
    std::size_t at = 0;
    double peak = -1.0;
    for (std::size_t i = 0; i < x.size; ++i)
        if (std::fabs(static_cast<double>(x[i])) > peak)
            peak = std::fabs(static_cast<double>(x[i])), at = i;
    return at;
}

/** Largest |a[i] - b[i]| over the shorter of the two. */
inline double MaxDifference(View a, View b)
{
    double d = 0.0;
    for (std::size_t i = 0; i < std::min(a.size, b.size); ++i)
        d = std::max(d, std::fabs(static_cast<double>(a[i]) - b[i]));
    return d;
}

inline double ToDb(double gain)
{
    return 20.0 * std::log10(gain);
}
inline double FromDb(double dB)
{
    return std::pow(10.0, dB / 20.0);
}

// ---------------------------------------------------------------------------------------------- spectrum

/** The frequency nearest to f that fits a whole number of periods into n samples (no leakage in Goertzel). */
inline double BinFrequency(double frequency, std::size_t n, double rate)
{
    const double periods = std::max(1.0, std::round(frequency * static_cast<double>(n) / rate));
    return periods * rate / static_cast<double>(n);
}

struct Bin
{
    double magnitude; ///< amplitude of a sine at the frequency (2|X|/N)
    double phase;     ///< radians, of the sine relative to sin(2 pi f n / rate) starting at n = 0
};

/**
 * Single-bin DFT at `frequency`. For a whole number of periods (or a long view) the magnitude is the
 * sine's amplitude and the phase its phase offset, so comparing the bins of an input and an output gives
 * a gain and a delay.
 */
inline Bin Goertzel(View x, double frequency, double rate)
{
    double re = 0.0, im = 0.0;
    const double w = 2.0 * cPi * frequency / rate;
    for (std::size_t i = 0; i < x.size; ++i)
    {
        re += x[i] * std::cos(w * static_cast<double>(i));
        im -= x[i] * std::sin(w * static_cast<double>(i));
    }
    const double n = static_cast<double>(x.size);
    // X = (A N / 2) e^{j(phase - pi/2)} for A sin(w n + phase)
    return {2.0 * std::hypot(re, im) / n, std::atan2(im, re) + cPi / 2.0};
}

/** Gain of output over input at one frequency, in dB. */
inline double GainDb(View input, View output, double frequency, double rate)
{
    return ToDb(Goertzel(output, frequency, rate).magnitude / Goertzel(input, frequency, rate).magnitude);
}

/** Delay of output behind input at one frequency, in samples (phase difference, wrapped to (-pi, pi]). */
inline double PhaseDelaySamples(View input, View output, double frequency, double rate)
{
    double d = Goertzel(input, frequency, rate).phase - Goertzel(output, frequency, rate).phase;
    d = std::remainder(d, 2.0 * cPi);
    return d * rate / (2.0 * cPi * frequency);
}

// ---------------------------------------------------------------------------------------------- decay

/** Mean energy of consecutive windows of `window` samples (the energy envelope). */
inline std::vector<double> EnergyEnvelope(View x, std::size_t window)
{
    std::vector<double> e;
    for (std::size_t start = 0; window > 0 && start + window <= x.size; start += window)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(x[i]) * x[i];
        e.push_back(sum / static_cast<double>(window));
    }
    return e;
}

/**
 * Decay rate in dB per second of an impulse response, from the least-squares slope of its backward-integrated
 * energy (Schroeder) between `fromDb` and `toDb` below the total. Returns 0 when the energy never falls that
 * far.
 */
inline double DecayDbPerSecond(View x, double rate, double fromDb = -5.0, double toDb = -35.0)
{
    std::vector<double> tail(x.size + 1, 0.0);
    for (std::size_t i = x.size; i-- > 0;)
        tail[i] = tail[i + 1] + static_cast<double>(x[i]) * x[i];
    if (x.size == 0 || tail[0] <= 0.0)
        return 0.0;
    double sn = 0, st = 0, sl = 0, stt = 0, stl = 0;
    for (std::size_t i = 0; i < x.size; ++i)
    {
        if (tail[i] <= 0.0)
            break;
        const double level = 10.0 * std::log10(tail[i] / tail[0]);
        if (level > fromDb)
            continue;
        if (level < toDb)
            break;
        const double t = static_cast<double>(i) / rate;
        sn += 1, st += t, sl += level, stt += t * t, stl += t * level;
    }
    if (sn < 2)
        return 0.0;
    return (sn * stl - st * sl) / (sn * stt - st * st);
}

/** Time in seconds for the response to decay by 60 dB, extrapolated from DecayDbPerSecond. */
inline double Rt60(View x, double rate, double fromDb = -5.0, double toDb = -35.0)
{
    const double slope = DecayDbPerSecond(x, rate, fromDb, toDb);
    return slope < 0.0 ? -60.0 / slope : 0.0;
}
} // namespace TestSignals
