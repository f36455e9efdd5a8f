#pragma once
/** Omdrel::Omdrel_Parameters: the tape-loop echo's parameter object. */
#include "Delay_Parameters.h"
#include "Omdrel_Coefs.h"

#include <cstdint>

class QVR_CPacket;

namespace Omdrel
{
class IOmdrel_Parameters;

/** Identifiers of the tape-loop echo's parameters (the master bypass is the category's). */
namespace ID
{
inline constexpr const char* cMix = "Vol ";
inline constexpr const char* cLineInstrument = "LIns";
inline constexpr const char* cInputTrim = "InpG";
inline constexpr const char* cOutputTrim = "OutG";
inline constexpr const char* cFeedback = "Sust";
inline constexpr const char* cExpandedDelay = "4X  ";
inline constexpr const char* cDelay = "EDly";
inline constexpr const char* cSync = "Sync";
inline constexpr const char* cRecordLevel = "Rec ";
inline constexpr const char* cWowFlutter = "Wow ";
inline constexpr const char* cHeadTilt = "Tilt";
inline constexpr const char* cTapeHiss = "Hiss";
} // namespace ID

/** Delay ranges (seconds): the plain tape loop and the expanded one (four times as long a loop). */
inline constexpr float cDelayBottom = 0.07f, cDelayTop = 0.6f;
inline constexpr float cExpandedDelayBottom = 0.02f, cExpandedDelayTop = 2.4f;

/**
 * Parameters, coefficient packets and private-state set-up of the tape-loop echo. The parameters and their
 * packet routes are made by a rate-specific set chosen at EffectInit (one per sample-rate family). Every
 * change of the delay is sent to the algorithm at once; the expanded-delay switch rescales the delay by 4.
 * The packet handlers keep the last records they computed, from which a new state block starts.
 * [main thread] everything.
 */
class Omdrel_Parameters : public Delay::Delay_ModelParameters<Omdrel_Parameters>
{
  public:
    Omdrel_Parameters();

    int32_t Uninitialize() override;
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    /**
     * Field 7 (state) and 8 (up/down samplers) are built for the instance's rate family; a block whose size
     * is not the family's answers -20043 and is not written. Other fields are zero-filled. -20011 before
     * EffectInit.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    int32_t EffectInit() override;

    /** Port 4: the misc record (gains, mix, feedback, wow, hiss, settle filter, delay). */
    int32_t CoefsMisc_ProcessFunction(QVR_CPacket& packet);
    /** Port 5: the head-tilt record (the filters that follow "Head Tilt"). */
    int32_t CoefsHeadTilt_ProcessFunction(QVR_CPacket& packet);

    /** The seeds of a new state block: the last records the handlers computed (zero before the first). */
    const SOmdrelCoefsMisc& LastMisc() const noexcept { return mLastMisc; }
    const SOmdrelCoefsHeadTilt& LastHeadTilt() const noexcept { return mLastHeadTilt; }
    int32_t LastExpanded() const noexcept { return mLastExpanded ? 1 : 0; }
    /** The rate-specific set made by EffectInit, or null. */
    const IOmdrel_Parameters* SpecParameters() const noexcept { return mSpecParameters; }

  protected:
    ~Omdrel_Parameters() override;

  private:
    /** Drops the typed references into the parameter manager (the manager deletes the parameters). */
    void ForgetParameters();

    QVR_CParameter<float>* mMix = nullptr;
    QVR_CParameter<float>* mInputTrim = nullptr;
    QVR_CParameter<float>* mOutputTrim = nullptr;
    QVR_CParameter<float>* mFeedback = nullptr;
    QVR_CParameter<float>* mDelay = nullptr;
    QVR_CParameter<float>* mRecordLevel = nullptr;
    QVR_CParameter<float>* mWowFlutter = nullptr;
    QVR_CParameter<float>* mHeadTilt = nullptr;
    QVR_CParameter<int>* mSync = nullptr;
    QVR_CParameter<bool>* mExpandedDelay = nullptr;
    QVR_CParameter<bool>* mTapeHiss = nullptr;
    QVR_CParameter<bool>* mLineInstrument = nullptr;
    SOmdrelCoefsMisc mLastMisc{};
    SOmdrelCoefsHeadTilt mLastHeadTilt{};
    int32_t mMiscCount = 0;
    int32_t mDelayCount = 0;
    IOmdrel_Parameters* mSpecParameters = nullptr;
};
} // namespace Omdrel
