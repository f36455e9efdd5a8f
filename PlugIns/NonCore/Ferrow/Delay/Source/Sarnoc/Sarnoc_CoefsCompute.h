#pragma once
/**
 * How the bucket-brigade delay's coefficient records follow from the parameters' real values. Plain functions
 * of plain values, so the parameter object's packet handlers and the tests share one computation. Each also
 * writes its part of the copies a new state block starts from.
 * [main thread] They read the pot tapers, which FillSarnocTapers must have filled.
 */
#include "Sarnoc_Coefs.h"

#include <cstdint>

namespace Sarnoc
{
/** The real parameter values the records depend on (defaults as the parameters'). */
struct SSarnocValues
{
    float mMix = 3.5f;        ///< "Blnd", 0..10
    float mFeedback = 6.0f;   ///< "Fdbk", 0..10
    float mInputLevel = 5.0f; ///< "InLv", 0..10
    float mInputTrim = 1.0f;  ///< "InpG", gain
    float mOutputTrim = 1.0f; ///< "OutG", gain
    bool mLineLevel = true;   ///< "LIns": true Line, false Instrument
    float mDepth = 3.5f;      ///< "Dpth", 0..10
    bool mVibrato = false;    ///< "ChVb": false Chorus, true Vibrato
    bool mExpanded = false;   ///< "4X  "
    bool mNoise = false;      ///< "Nois"
    bool mMasterBypass = false;
    float mDelay = 0.26f; ///< seconds: "Dly ", or the synced delay while "Sync" is on
};

/** First-order coefficient of a cut-off f: -sin(pi/4 - w)/sin(pi/4 + w), w = pi min(f, fs/2)/fs. */
double SarnocE(double frequency, double sampleRate);

/** Port 4: mix, trims, input stage and delay output gain. */
SSarnocCoefsMixGain ComputeCoefsMixGain(const SSarnocValues& values, float sampleRate,
                                        SSarnocLastCoefs& last);

/** Port 5: feedback gain and bell, LFO, noise. `packetCount` is raised by one and written as the serial. */
SSarnocCoefsChorusNoise ComputeCoefsChorusNoise(const SSarnocValues& values, float sampleRate,
                                                int32_t blockLength, int32_t& packetCount,
                                                SSarnocLastCoefs& last);

/** Port 6: the line's clock and filters for the delay. */
SSarnocCoefsDelayTime ComputeCoefsDelayTime(const SSarnocValues& values, float sampleRate,
                                            int32_t blockLength, SSarnocLastCoefs& last);
} // namespace Sarnoc
