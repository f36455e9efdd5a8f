#pragma once
/** The host's built-in test material: a short phrase of plucked guitar strings, made in code. */
#include <cstddef>
#include <vector>

namespace QVRHost
{
/**
 * Seven seconds of a strummed chord progression (Em, C, G, D, each strummed down and up, the last chord left
 * to ring) on plucked-string models, mono, peaking at -6 dBFS. The same notes at the same times at every
 * sample rate; the same samples on every call at one rate.
 */
std::vector<float> GuitarPhrase(double sampleRate);

/** The number of samples GuitarPhrase(sampleRate) returns. */
size_t GuitarPhraseLength(double sampleRate);
} // namespace QVRHost
