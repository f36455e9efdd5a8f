#pragma once
/**
 * The compressor's four pot tapers: piecewise-linear maps from the Sustain knob position 0..1 to the OTA
 * gain, the detector threshold (both linear gains) and the attack and release times (ms). Each parameter
 * object owns one set and fills it when it is made, so closing one compressor never empties the tables of
 * another. [main thread]
 */
#include "QVR_PotTaperTable.h"

namespace Dorrick
{
/** Point sources of the four tapers (knob position, value); dB values are turned into gains. */
extern const QVR::MakeTaperArgs_NotStd11Pt<7> gDorrickOTAGainTaperArgs;
extern const QVR::MakeTaperArgs_NotStd11Pt<7> gDorrickThresholdTaperArgs;
extern const QVR::MakeTaperArgs_NotStd11Pt<5> gDorrickAttackTaperArgs;
extern const QVR::MakeTaperArgs_NotStd11Pt<5> gDorrickReleaseTaperArgs;

/** One instance's four tables, filled on construction and freed with it. */
struct SDorrickTapers
{
    SDorrickTapers();
    SDorrickTapers(const SDorrickTapers&) = delete;
    SDorrickTapers& operator=(const SDorrickTapers&) = delete;

    QVR_PotTaperTable mOTAGain;   ///< linear gain
    QVR_PotTaperTable mThreshold; ///< linear gain
    QVR_PotTaperTable mAttack;    ///< ms
    QVR_PotTaperTable mRelease;   ///< ms
};
} // namespace Dorrick
