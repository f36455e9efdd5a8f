#pragma once
// What the delay models' signal tests share: durations in samples, silence, rendering through a process call
// in host buffers, and the delay by which a steady tone comes out.
#include "Signals.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace DelayTest
{
inline std::size_t Samples(double seconds, float rate)
{
    return static_cast<std::size_t>(seconds * rate + 0.5);
}

inline std::vector<float> Silence(double seconds, float rate)
{
    return std::vector<float>(Samples(seconds, rate), 0.0f);
}

/** Left and right output (right empty for a mono instance). */
struct Stereo
{
    std::vector<float> left, right;
};

/**
 * The signal through process(inputs, outputs, n) in host buffers of `hostBuffer` samples, each call on
 * exactly-sized copies so AddressSanitizer sees any access past them (right ignored unless stereo).
 */
template <class Process>
Stereo RenderInHostBuffers(const std::vector<float>& left, const std::vector<float>& right,
                           std::size_t hostBuffer, bool stereo, Process&& process)
{
    Stereo out;
    out.left.reserve(left.size());
    out.right.reserve(stereo ? left.size() : 0);
    for (std::size_t start = 0; start < left.size(); start += hostBuffer)
    {
        const std::size_t n = std::min(hostBuffer, left.size() - start);
        std::vector<float> inL(left.begin() + start, left.begin() + start + n);
        std::vector<float> inR(right.begin() + start, right.begin() + start + n);
        std::vector<float> outL(n), outR(stereo ? n : 0);
        float* inputs[2] = {inL.data(), stereo ? inR.data() : nullptr};
        float* outputs[2] = {outL.data(), stereo ? outR.data() : nullptr};
        process(inputs, outputs, static_cast<int32_t>(n));
        out.left.insert(out.left.end(), outL.begin(), outL.end());
        out.right.insert(out.right.end(), outR.begin(), outR.end());
    }
    return out;
}

/**
 * The delay (samples, less its mean) by which a steady tone of f0 reaches the output, every quarter of
 * `period` samples (one period of the tone): the phase of the output against the tone over each whole period.
 */
inline std::vector<double> DelayModulation(const std::vector<float>& out, double f0, float fs,
                                           std::size_t period)
{
    std::vector<double> delay;
    const double w = 2.0 * TestSignals::cPi * f0 / fs;
    double unwrapped = 0.0, last = 0.0;
    for (std::size_t start = 0; start + period <= out.size(); start += period / 4)
    {
        double re = 0.0, im = 0.0;
        for (std::size_t i = start; i < start + period; ++i)
        {
            re += out[i] * std::cos(w * static_cast<double>(i));
            im -= out[i] * std::sin(w * static_cast<double>(i));
        }
        const double phase = std::atan2(im, re);
        unwrapped += std::remainder(phase - last, 2.0 * TestSignals::cPi);
        last = phase;
        delay.push_back(-unwrapped / w);
    }
    double mean = 0.0;
    for (double d : delay)
        mean += d;
    mean /= static_cast<double>(delay.size());
    for (double& d : delay)
        d -= mean;
    return delay;
}
} // namespace DelayTest
