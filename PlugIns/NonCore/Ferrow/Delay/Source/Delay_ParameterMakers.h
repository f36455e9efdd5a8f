#pragma once
/** The kinds of parameter both delay models make, each built with its taper and display. [main thread] */
#include "QVR_CParameter.h"

namespace Delay
{
/** A float knob from minimum to maximum, shown with one decimal and a blank. */
QVR_CParameter<float>* MakeKnob(const char* id, const char* name, float minimum, float maximum,
                                float defaultValue);
/** A trim in gain from -20 dB to +12 dB (default 0 dB), logarithmic, shown in decibels. */
QVR_CParameter<float>* MakeTrim(const char* id, const char* name);
/** An "Off"/"On" switch, off by default. */
QVR_CParameter<bool>* MakeOnOff(const char* id, const char* name);
/** A two-state switch with its own texts, for the false and the true state. */
QVR_CParameter<bool>* MakeChoice(const char* id, const char* name, bool defaultValue, const char* falseText,
                                 const char* trueText, bool automatable);
/** The delay time in seconds over [bottom, top], shown as whole milliseconds with the unit "ms". */
QVR_CParameter<float>* MakeDelayTime(const char* id, float defaultValue, float bottom, float top);
/** "Sync": Off and the thirteen divisions, by name. */
QVR_CParameter<int>* MakeSync();
} // namespace Delay
