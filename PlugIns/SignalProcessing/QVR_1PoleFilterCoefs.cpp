/*
 * Sets a one-pole section's b0 and a1. The switch picks one of five formulas, and a frequency
 * outside the open band 0 .. half the rate then overrides the result with a plain gain. Quantizing
 * comes last, so it acts on whichever result stands.
 */
#include "QVR_1PoleFilterCoefs.h"
#include "QVR_2ndOrderEQCoefs.h"

#include <cmath>

template <typename T>
void QVR_1PoleFilterCoefs<T>::SetCoefficients(double sampleRate, int32_t type, double frequency, double gain,
                                              bool quantize, int32_t shift)
{
    constexpr double cPi = 3.14159265358979323846;
    const double w = 2.0 * cPi * frequency / sampleRate;
    // Example: 1 kHz at 48 kHz gives w of about 0.1309 and e of about 0.877, so type 0 gives b0 of
    // about 0.123 times gain.
    const double e = std::exp(-w);
    const double cw = std::cos(w);
    // Pole of the one-pole whose -3 dB point lies exactly at w.
    const double p = 2.0 - cw - std::sqrt(cw * cw - 4.0 * cw + 3.0);

    switch (type)
    {
    case 0:
        mB0 = static_cast<T>((1.0 - e) * gain), mA1 = static_cast<T>(-e);
        break;
    case 1:
        mB0 = static_cast<T>((1.0 - e) * gain), mA1 = static_cast<T>(e);
        break;
    case 2:
        mB0 = static_cast<T>((1.0 - p) * gain), mA1 = static_cast<T>(-p);
        break;
    case 3:
        mB0 = static_cast<T>((1.0 - p) * gain), mA1 = static_cast<T>(p);
        break;
    case 4:
        mB0 = static_cast<T>(gain), mA1 = static_cast<T>(-e);
        break;
    default:
        break;
    }

    if (frequency <= 0.0 || frequency >= sampleRate / 2.0)
    {
        mB0 = static_cast<T>(gain);
        mA1 = static_cast<T>(0.0);
    }

    if (quantize)
    {
        // b0 carries the gain and can exceed 1, so it is scaled down by 2^shift before truncation
        // and back up after; a1 is truncated at scale 1.
        const float down = static_cast<float>(std::ldexp(1.0, -shift));
        const double up = std::ldexp(1.0, shift);
        mB0 = static_cast<T>(QVR::QuantizeToFixed23(static_cast<float>(mB0) * down) * up);
        mA1 = static_cast<T>(QVR::QuantizeToFixed23(static_cast<double>(mA1)));
    }
}

template struct QVR_1PoleFilterCoefs<float>;
