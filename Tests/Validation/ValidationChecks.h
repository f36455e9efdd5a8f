#pragma once
/**
 * The validation checks. Each puts one bundle through one kind of trouble, in every channel configuration it
 * describes at the lowest rate of each rate family, and reports what it finds as GoogleTest failures (which
 * the self-tests intercept to prove that each check catches the flaw it targets).
 */
#include <string>
#include <vector>

namespace QVRValidation
{
/** Load, describe, create, initialise, process, release and unload, 20 times; the live-object count ends at
 * 0. */
void CheckLifeCycle(const std::string& bundle);
/** Every parameter at its minimum, maximum and default: the phrase comes out finite and below +24 dBFS. */
void CheckParameterExtremes(const std::string& bundle);
/** Every parameter changed to random values between host buffers: finite output, no heap use in process. */
void CheckRandomAutomation(const std::string& bundle);
/** Host buffers of random lengths from 1 to 4096 give the output of buffers of 512, bit for bit. */
void CheckHostBufferLengths(const std::string& bundle);
/** NaN and infinite input samples: the output stays finite and is that of silence in their place. */
void CheckNonFiniteInput(const std::string& bundle);
/** Subnormal input samples (and negative zeros), before and after the phrase: the output, processing and
    bypassed, is that of zeros in their place, bit for bit, and the process calls meet no subnormal
    floating-point operand unless they meet one with the zeros too. */
void CheckSubnormalInput(const std::string& bundle);
/** Finite input of absurd size (+-FLT_MAX, 1e30, denormals) at default and maximum settings: finite output.
 */
void CheckExtremeInput(const std::string& bundle);
/** Silence after the phrase decays to exact zeros, or to a residue within +-`residue`, unless the effect
    makes sound from silence at its defaults. */
void CheckSilenceDecays(const std::string& bundle, float residue);
/** Random values and two learned controllers, saved and restored into a fresh instance: the same values, the
    same controllers and the same audio. */
void CheckSettingsRoundTrip(const std::string& bundle);
/** Each parameter set last after random values, and (with a "Sync") synced at two divisions and two tempos
   with every switch in both states, each saved and restored into a fresh instance: the same values and audio.
 */
void CheckCoupledStatesRoundTrip(const std::string& bundle);
/** Truncated, bit-flipped and random chunks: refused without a change, or restored to legal values. */
void CheckDamagedChunks(const std::string& bundle);
/** The editor (when the effect has one) opens, paints, is photographed and closes, 5 times, leaving no
 * object. */
void CheckEditor(const std::string& bundle);
} // namespace QVRValidation
