#pragma once
/** Sarnoc::Sarnoc_Parameters: the bucket-brigade delay's parameter object. */
#include "Delay_Parameters.h"
#include "Sarnoc_Coefs.h"

#include <cstdint>

class QVR_CPacket;

namespace Sarnoc
{
/** Identifiers of the bucket-brigade delay's parameters (the master bypass is the category's). */
namespace ID
{
inline constexpr const char* cMix = "Blnd";
inline constexpr const char* cFeedback = "Fdbk";
inline constexpr const char* cSync = "Sync";
inline constexpr const char* cInputLevel = "InLv";
inline constexpr const char* cInputTrim = "InpG";
inline constexpr const char* cOutputTrim = "OutG";
inline constexpr const char* cLineInstrument = "LIns";
inline constexpr const char* cDepth = "Dpth";
inline constexpr const char* cMode = "ChVb";
inline constexpr const char* cExpandedDelay = "4X  ";
inline constexpr const char* cDelay = "Dly ";
inline constexpr const char* cNoise = "Nois";
} // namespace ID

/** Delay ranges (seconds): the normal line and the expanded one, exactly four times as long. */
inline constexpr float cDelayBottom = 0.032f, cDelayTop = 0.4f;
inline constexpr float cExpandedDelayBottom = 0.128f, cExpandedDelayTop = 1.6f;

/**
 * Parameters, coefficient packets and private-block set-up of the bucket-brigade delay. Three packets: mix
 * and gains (port 4), feedback, LFO and noise (port 5), the line's clock and filters (port 6). Every change
 * of the delay is sent to the algorithm at once; the expanded-delay switch (the category's) rescales the
 * delay by 4. The packet handlers keep the last values they computed, from which a new state block starts.
 * [main thread] everything.
 */
class Sarnoc_Parameters : public Delay::Delay_ModelParameters<Sarnoc_Parameters>
{
  public:
    Sarnoc_Parameters();

    int32_t Uninitialize() override;
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    /**
     * Field 7 (the ring) is zero-filled, 8 (state) built for the instance's rate, 9 (up/down samplers) set up
     * for it; a block whose size is not the one the rate's component registers answers -20043 and is not
     * written. Other fields are zero-filled.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    int32_t EffectInit() override;

    /** Port 4: mix, trims, input stage and delay output gain. */
    int32_t CoefsMixGain_ProcessFunction(QVR_CPacket& packet);
    /** Port 5: feedback gain and bell, LFO and noise. */
    int32_t CoefsChorusNoise_ProcessFunction(QVR_CPacket& packet);
    /** Port 6: the line's clock and filters. */
    int32_t CoefsDelayTime_ProcessFunction(QVR_CPacket& packet);

    /** The seeds of a new state block: the last values the handlers computed (zero before the first). */
    const SSarnocLastCoefs& LastCoefs() const noexcept { return mLastCoefs; }
    int32_t PacketCount() const noexcept { return mPacketCount; }

  protected:
    ~Sarnoc_Parameters() override;

  private:
    /** Drops the typed references into the parameter manager (the manager deletes the parameters). */
    void ForgetParameters();

    QVR_CParameter<float>* mMix = nullptr;
    QVR_CParameter<float>* mFeedback = nullptr;
    QVR_CParameter<float>* mDelay = nullptr;
    QVR_CParameter<float>* mInputLevel = nullptr;
    QVR_CParameter<float>* mInputTrim = nullptr;
    QVR_CParameter<float>* mOutputTrim = nullptr;
    QVR_CParameter<float>* mDepth = nullptr;
    QVR_CParameter<int>* mSync = nullptr;
    QVR_CParameter<bool>* mMode = nullptr;
    QVR_CParameter<bool>* mExpandedDelay = nullptr;
    QVR_CParameter<bool>* mNoise = nullptr;
    QVR_CParameter<bool>* mLineInstrument = nullptr;
    SSarnocLastCoefs mLastCoefs{};
    int32_t mPacketCount = 0;
};
} // namespace Sarnoc
