#pragma once
// Envelope analysis for modulation effects: the envelope of a tone and the rate and phase of its
// modulation.
#include "Signals.h"

#include <cmath>
#include <vector>

namespace ModulationTest
{
using TestSignals::View;

/** Mean magnitude of consecutive windows of `window` samples: the envelope, one value per window. */
inline std::vector<float> Envelope(View x, std::size_t window)
{
    std::vector<float> e;
    for (std::size_t start = 0; window > 0 && start + window <= x.size; start += window)
    {
        double sum = 0.0;
        for (std::size_t i = start; i < start + window; ++i)
            sum += std::fabs(x[i]);
        e.push_back(static_cast<float>(sum / static_cast<double>(window)));
    }
    return e;
}

/** The envelope with its mean removed and a Hann window applied, ready for a rate search. */
inline std::vector<float> Windowed(const std::vector<float>& envelope)
{
    double mean = 0.0;
    for (float v : envelope)
        mean += v;
    mean /= static_cast<double>(envelope.size());
    std::vector<float> w(envelope.size());
    for (std::size_t i = 0; i < envelope.size(); ++i)
    {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * TestSignals::cPi * static_cast<double>(i) /
                                                 static_cast<double>(envelope.size()));
        w[i] = static_cast<float>((envelope[i] - mean) * hann);
    }
    return w;
}

/** The strongest modulation rate (Hz) of an envelope sampled at `envelopeRate`, searched from low to high in
    steps of 0.002 Hz. */
inline double ModulationRate(const std::vector<float>& envelope, double envelopeRate, double low, double high)
{
    const std::vector<float> w = Windowed(envelope);
    double best = low, bestMagnitude = -1.0;
    for (double f = low; f <= high; f += 0.002)
    {
        const double m = TestSignals::Goertzel(w, f, envelopeRate).magnitude;
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best = f;
        }
    }
    return best;
}
} // namespace ModulationTest
