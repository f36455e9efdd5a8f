#pragma once
/** Morvex::Morvex_Parameters: the four-stage phaser's parameter object. */
#include "Morvex_CoefsCompute.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "Modulation_FrameParameters.h"

#include "QVR_CParameter.h"

#include <cstdint>

class QVR_CPacket;

namespace Morvex
{
namespace ID
{
inline constexpr const char* cRate = "Sped";
inline constexpr const char* cSync = "Sync";
} // namespace ID

/** Host port of the coefficient packet. */
inline constexpr int32_t cPortCoefs = 5;

/**
 * Master bypass, Mix, Rate and Sync; Rate and Sync share the port-5 packet (sweep exponents, feedback and the
 * oscillator's phase step, all following from the rate). Rate and Sync hold each other: moving Rate from any
 * source but this object turns Sync Off and is remembered; a division moves Rate to the knob of the synced
 * rate (at most 11 Hz); Off restores the remembered Rate (its default until Rate is first moved). A new host
 * tempo re-applies the division and sends the packet at once. [main thread] everything.
 */
class Morvex_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Morvex_Parameters();

    int32_t Uninitialize() override;
    /** The Rate/Sync coupling, then the base's update. */
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    /** Field 6: the state for the controller's rate and formats; a block of another size is reported and
        answered with -20043, unwritten. Other fields are zero-filled. */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    /** Tempo polling: a new tempo re-applies Sync and sends the packet at once. */
    int32_t TimerWakeup() override;
    int32_t EffectInit() override;

    /** Port 5. -20004 when Rate or Sync is missing (the packet's size already set). */
    int32_t MorvexCoefs_ProcessFunction(QVR_CPacket& packet);
    /** Fills the coefficient members for a knob position 0..1, a tempo in beats per second and a Sync value.
     */
    void SetRateSync(float knob, float beatsPerSecond, int32_t sync);

    double Tempo() const noexcept { return mTempo; }
    const SMorvexRate& LastRate() const noexcept { return mRate; }

  protected:
    ~Morvex_Parameters() override;

  private:
    float SampleRate() const;

    Modulation::Modulation_FrameParameters mFrame;
    QVR_CParameter<float>* mRateKnob = nullptr;
    QVR_CParameter<int>* mSync = nullptr;
    float mSampleRate = 48000.0f;
    double mTempo = 1.0; ///< beats per minute; the first timer call brings the host's
    int32_t mBlock = 16;
    int32_t mRememberedSync = 0;
    bool mSynced = false;
    double mRememberedRate = 5.0; ///< the Rate default: Sync Off before any Rate move restores it
    SMorvexRate mRate;
};
} // namespace Morvex
