#include "QVRHost_GuitarPhrase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QVRHost
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr double cChordSeconds = 1.25;   // one chord: a down strum, an up strum half way
constexpr double cLastRingSeconds = 2.0; // the last chord rings out
constexpr double cStrumSpacing = 0.014;  // seconds between strings of a strum
constexpr double cDecaySeconds = 6.0;    // T60 of a string's fundamental
constexpr double cPickPosition = 0.13;   // where along the string it is plucked
constexpr double cMuteSeconds = 0.03;    // a ringing string is damped this fast when the next note starts
constexpr float cPeak = 0.5f;            // -6 dBFS

/** MIDI note per string, low E to high E; 0 is a string not played. */
struct SChord
{
    int notes[6];
};
constexpr SChord cProgression[] = {
    {{40, 47, 52, 55, 59, 64}}, // Em
    {{0, 48, 52, 55, 60, 64}},  // C
    {{43, 47, 50, 55, 59, 67}}, // G
    {{0, 0, 50, 57, 62, 66}},   // D
};
constexpr int cChords = sizeof cProgression / sizeof cProgression[0];

struct SNote
{
    double start;
    double end;
    double frequency;
    float velocity;
};

/** Deterministic noise in [-1, 1). */
class Noise
{
  public:
    explicit Noise(uint32_t seed) : mState(seed) {}
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int32_t>(mState)) * (1.0f / 2147483648.0f);
    }

  private:
    uint32_t mState;
};

/**
 * One plucked string: a delay line of one period whose output passes a two-point average (the string's
 * losses, half a sample of delay), a first-order all-pass (the fraction of a sample that tunes the loop) and
 * a gain that sets the decay, and goes back into the line. The line starts with a band-limited noise burst
 * combed at the pick position.
 */
void RenderNote(const SNote& note, double rate, uint32_t seed, std::vector<float>& out)
{
    const double period = rate / note.frequency;
    const double loop = period - 0.5; // the average's half sample
    int length = static_cast<int>(loop);
    double fraction = loop - length;
    if (fraction < 0.1) // keep the all-pass away from its unstable corner
    {
        --length;
        fraction += 1.0;
    }
    const float allpass = static_cast<float>((1.0 - fraction) / (1.0 + fraction));
    const float gain = static_cast<float>(std::pow(10.0, -3.0 * period / (rate * cDecaySeconds)));

    std::vector<float> line(static_cast<size_t>(length));
    Noise noise(seed);
    const float brightness = 0.35f + 0.5f * note.velocity; // a harder pick is brighter
    float smoothed = 0.0f;
    for (float& v : line)
        v = smoothed += brightness * (noise.Next() - smoothed);
    const int pick = std::max(1, static_cast<int>(cPickPosition * length));
    for (int i = length - 1; i >= pick; --i)
        line[static_cast<size_t>(i)] -= line[static_cast<size_t>(i - pick)];
    double mean = 0.0;
    for (float v : line)
        mean += v;
    mean /= length;
    for (float& v : line)
        v = (v - static_cast<float>(mean)) * note.velocity;

    const size_t first = static_cast<size_t>(note.start * rate);
    const size_t muteStart = std::min(out.size(), static_cast<size_t>(note.end * rate));
    const size_t last = std::min(out.size(), muteStart + static_cast<size_t>(cMuteSeconds * rate));
    const float muteStep = 1.0f / static_cast<float>(std::max<size_t>(1, last - muteStart));
    float previous = 0.0f, allpassIn = 0.0f, allpassOut = 0.0f, level = 1.0f;
    size_t index = 0;
    for (size_t n = first; n < last; ++n)
    {
        const float x = line[index];
        const float averaged = 0.5f * (x + previous);
        previous = x;
        allpassOut = allpass * averaged + allpassIn - allpass * allpassOut;
        allpassIn = averaged;
        const float y = gain * allpassOut;
        line[index] = y;
        index = index + 1 == line.size() ? 0 : index + 1;
        if (n >= muteStart)
            level = std::max(0.0f, level - muteStep);
        out[n] += x * level;
    }
}
} // namespace

size_t GuitarPhraseLength(double sampleRate)
{
    return static_cast<size_t>((cChords * cChordSeconds + cLastRingSeconds) * sampleRate);
}

std::vector<float> GuitarPhrase(double sampleRate)
{
    const double seconds = cChords * cChordSeconds + cLastRingSeconds;
    std::vector<float> out(GuitarPhraseLength(sampleRate), 0.0f);

    uint32_t seed = 0x2545F491u;
    for (int c = 0; c < cChords; ++c)
    {
        const double chordStart = 0.1 + c * cChordSeconds;
        const bool last = c + 1 == cChords;
        const double chordEnd = last ? seconds : chordStart + cChordSeconds;
        const double upStrum = chordStart + 0.5 * cChordSeconds;
        for (int s = 0; s < 6; ++s)
        {
            const int note = cProgression[c].notes[s];
            if (note == 0)
                continue;
            const double frequency = 440.0 * std::pow(2.0, (note - 69) / 12.0);
            // Down strum over every string; the up strum catches the top four, highest first and softer.
            const double down = chordStart + s * cStrumSpacing;
            const bool inUpStrum = s >= 2 && !last;
            const double up = upStrum + (5 - s) * cStrumSpacing;
            RenderNote({down, inUpStrum ? up : chordEnd, frequency, 0.9f - 0.05f * s}, sampleRate, seed++,
                       out);
            if (inUpStrum)
                RenderNote({up, chordEnd, frequency, 0.55f}, sampleRate, seed++, out);
        }
    }

    // A guitar body and pickup do not pass the loop's brightest partials: a gentle low-pass near 6 kHz.
    const float coefficient = static_cast<float>(std::exp(-2.0 * cPi * 6000.0 / sampleRate));
    float state = 0.0f, peak = 0.0f;
    for (float& v : out)
    {
        state = v + coefficient * (state - v);
        v = state;
        peak = std::max(peak, std::fabs(v));
    }
    if (peak > 0.0f)
        for (float& v : out)
            v *= cPeak / peak;
    return out;
}
} // namespace QVRHost
