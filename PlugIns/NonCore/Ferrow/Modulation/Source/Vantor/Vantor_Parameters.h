#pragma once
/** Vantor::Vantor_Parameters: the chorus/vibrato's parameter object. */
#include "Vantor_CoefsCompute.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "Modulation_FrameParameters.h"

#include "QVR_CParameter.h"

#include <cstdint>

class QVR_CPacket;

namespace Vantor
{
/** Identifiers of the chorus/vibrato's own parameters. */
namespace ID
{
inline constexpr const char* cChorusIntensity = "ChIn";
inline constexpr const char* cVibratoDepth = "VbDp";
inline constexpr const char* cVibratoRate = "VbRt";
inline constexpr const char* cMode = "Mode";
inline constexpr const char* cSync = "Sync";
} // namespace ID

/** Host ports of the two packets. */
inline constexpr int32_t cPortSyncRate = 5;
inline constexpr int32_t cPortMatrix = 6;

/**
 * Master bypass, Sync, Mix, Chorus Intensity (the chorus rate), Vibrato Depth, Vibrato Rate and Mode
 * (Chorus/Vibrato). Every own parameter sends the port-5 packet (mode, depth, rate); Mode also the port-6
 * output matrix, which depends on the host's output format.
 *
 * Sync and the two rate knobs hold each other: engaging a division moves both knobs to the synced rate in
 * Hz (the knob's 0..10 holds the rate, clamped at 10); Sync back to Off moves them to the rates at knob 0
 * (0.4068 and 3.267); moving either rate knob away from the values remembered when Sync was engaged turns
 * Sync Off. A new host tempo while synced moves both knobs and sends port 5 at once. Changes made here travel
 * as update source 1; sources 1 and 2 never start the coupling. A settings restore sets Sync and both rate
 * knobs directly and together, so that none of them undoes another. [main thread] everything.
 */
class Vantor_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Vantor_Parameters();

    int32_t Uninitialize() override;
    /** The base's update, then the Sync coupling. */
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    /** Field 7: the state for the controller's rate and formats, starting at the last packets; a block of
        another size is reported and answered with -20043, unwritten. Other fields are zero-filled. */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    /** Tempo polling: while synced, a new tempo moves both rate knobs and sends port 5 at once. */
    int32_t TimerWakeup() override;
    int32_t EffectInit() override;
    /**
     * Restores a settings chunk: Sync and the two rate knobs are taken from the chunk first, directly and
     * together (a synced state comes back synced and follows the current tempo); then the frame's restore
     * sends the other values as set requests.
     */
    int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk) override;
    /** False for the three values SetChunk restores itself: Sync, "ChIn" and "VbRt". */
    bool IsRestoredByRequest(const char* id) const override;

    /** Port 5. -20004, packet untouched, when a parameter is missing. */
    int32_t coefsSyncRate_ProcessFunction(QVR_CPacket& packet);
    /** Port 6. -20004, packet untouched, without Mode. */
    int32_t coefsMix_ProcessFunction(QVR_CPacket& packet);

    /** On entry the chorus and vibrato knob positions 0..1, on return their rates in Hz (Sync applied). */
    void setRateSync(float& chorus, float& vibrato) const;

    double Tempo() const noexcept { return mTempo; }

  protected:
    ~Vantor_Parameters() override;

  private:
    float SampleRate() const;
    int32_t SyncValue() const;
    /** Sets a rate knob to a rate in Hz through the base update with source 1. */
    int32_t SetKnobToRate(QVR_CParameter<double>* knob, float rate);
    /** Restores Sync and the two rate knobs a chunk holds (see SetChunk). */
    void RestoreCoupledValues(const QVR_SPlugInChunk& chunk);

    Modulation::Modulation_FrameParameters mFrame;
    QVR_CParameter<int>* mSync = nullptr;
    QVR_CParameter<double>* mChorusIntensity = nullptr;
    QVR_CParameter<double>* mVibratoDepth = nullptr;
    QVR_CParameter<double>* mVibratoRate = nullptr;
    QVR_CParameter<bool>* mMode = nullptr;
    float mSampleRate = 44100.0f;
    double mTempo = 120.0;
    double mRememberedChorus = 5.0, mRememberedVibrato = 5.0;
    SVantorSeed mLast; ///< the last packets' depth and matrix (bypass and Mix come from mFrame)
    bool mHaveSyncRate = false, mHaveMatrix = false;
};
} // namespace Vantor
