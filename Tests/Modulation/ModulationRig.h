#pragma once
// Driving a modulation model's process function without host or parameter object: host buffers of a chosen
// length, each call on exactly-sized copies of the signal so AddressSanitizer sees any access past them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace ModulationTest
{
/** Up to two channels of output (the second empty for a mono output). */
struct Channels
{
    std::vector<float> left, right;
};

/** One process call on the given channel buffers, n samples long. */
using ProcessCall = std::function<void(float* const* inputs, float* const* outputs, int32_t n)>;

/**
 * Runs `left` (and `right` for two inputs) through `process` in host buffers of the given lengths, cycled
 * (one length: every buffer that long, the last one shorter).
 */
inline Channels RenderInBuffers(const ProcessCall& process, int inputs, int outputs,
                                const std::vector<float>& left, const std::vector<float>& right,
                                const std::vector<std::size_t>& bufferLengths)
{
    Channels out;
    std::size_t turn = 0;
    for (std::size_t start = 0; start < left.size();)
    {
        const std::size_t n = std::min(bufferLengths[turn++ % bufferLengths.size()], left.size() - start);
        std::vector<float> inL(left.begin() + start, left.begin() + start + n);
        std::vector<float> inR;
        if (inputs == 2)
            inR.assign(right.begin() + start, right.begin() + start + n);
        std::vector<float> outL(n), outR(outputs == 2 ? n : 0);
        float* in[2] = {inL.data(), inputs == 2 ? inR.data() : nullptr};
        float* o[2] = {outL.data(), outputs == 2 ? outR.data() : nullptr};
        process(in, o, static_cast<int32_t>(n));
        out.left.insert(out.left.end(), outL.begin(), outL.end());
        out.right.insert(out.right.end(), outR.begin(), outR.end());
        start += n;
    }
    return out;
}

/** Host buffer lengths 1 .. 100 in a fixed pseudo-random order (the same every run). */
inline std::vector<std::size_t> RaggedBuffers()
{
    std::vector<std::size_t> lengths;
    uint32_t x = 12345u;
    for (int i = 0; i < 64; ++i)
    {
        x = x * 1664525u + 1013904223u;
        lengths.push_back(1 + (x >> 8) % 100);
    }
    return lengths;
}
} // namespace ModulationTest
