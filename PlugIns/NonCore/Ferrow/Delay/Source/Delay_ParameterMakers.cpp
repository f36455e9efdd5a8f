/*
 * Builds the delay models' parameters on the heap, each pairing a taper delegate for its range
 * with a display delegate for its text.
 */
#include "Delay_ParameterMakers.h"

#include "Delay_CDelayTimeDisplayDelegateDecorator.h"
#include "Delay_Parameters.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CDecibelDisplayDelegateDecorator.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CLogTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"

namespace Delay
{
namespace
{
// Both bounds are linear gain factors, so MakeTrim's default of 1.0 is unity gain, 0 dB.
constexpr float cMinTrim = 0.1f;      // -20 dB
constexpr float cMaxTrim = 3.981072f; // +12 dB

using OneDecimal = QVR_CNumberDisplayDelegate<float, 1, 1>;
} // namespace

QVR_CParameter<float>* MakeKnob(const char* id, const char* name, float minimum, float maximum,
                                float defaultValue)
{
    return new QVR_CParameter<float>(id, QVR_CString(name), defaultValue,
                                     QVR_CLinearTaperDelegate<float, 0>(minimum, maximum), OneDecimal(),
                                     true);
}

// On the logarithmic taper the 0 dB default lies 20/32 of the way from -20 to +12 dB, not at the
// middle.
QVR_CParameter<float>* MakeTrim(const char* id, const char* name)
{
    return new QVR_CParameter<float>(id, QVR_CString(name), 1.0f,
                                     QVR_CLogTaperDelegate<float, 0>(cMinTrim, cMaxTrim),
                                     QVR_CDecibelDisplayDelegateDecorator<float>(OneDecimal()), true);
}

// The caller supplies automatable here, while the other makers always pass true.
QVR_CParameter<bool>* MakeChoice(const char* id, const char* name, bool defaultValue, const char* falseText,
                                 const char* trueText, bool automatable)
{
    return new QVR_CParameter<bool>(id, QVR_CString(name), defaultValue, QVR_CBinaryTaperDelegate<bool>(),
                                    QVR_CBinaryDisplayDelegate<bool>(falseText, trueText), automatable);
}

// Index 0 of csButtonStates ("Off") labels false and index 1 ("On") labels true.
QVR_CParameter<bool>* MakeOnOff(const char* id, const char* name)
{
    return MakeChoice(id, name, false, Delay_Parameters::csButtonStates[0],
                      Delay_Parameters::csButtonStates[1], true);
}

// The name is always "Delay". Delay_Parameters later swaps out this [bottom, top] taper through
// SetTaperDelegate when the expanded-delay switch changes.
QVR_CParameter<float>* MakeDelayTime(const char* id, float defaultValue, float bottom, float top)
{
    // The display is built from the inside out: a whole-number display, wrapped by the delay-time
    // decorator, then given the "ms" unit.
    return new QVR_CParameter<float>(
        id, QVR_CString("Delay"), defaultValue, QVR_CLinearTaperDelegate<float, 0>(bottom, top),
        QVR_CUnitDisplayDelegateDecorator<float>(
            Delay_CDelayTimeDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 0, 1>()),
            QVR_CString("ms")),
        true);
}

// States 0 to 13 match cNumSyncModes - 1, so every value indexes a name in
// csKelvrySyncModeStrings. The default of 0 is Off.
QVR_CParameter<int>* MakeSync()
{
    return new QVR_CParameter<int>(
        Delay_Parameters::csSyncID, QVR_CString("Sync"), 0, QVR_CStateTaperDelegate<int>(0, 13),
        QVR_CStateDisplayDelegate<int>(Delay_Parameters::csKelvrySyncModeStrings, 0), true);
}
} // namespace Delay
