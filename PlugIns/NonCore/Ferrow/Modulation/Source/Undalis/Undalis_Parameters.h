#pragma once
/** Undalis::Undalis_Parameters: the photocell phaser's parameter object. */
#include "Undalis_Coefs.h"
#include "Undalis_State.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "Modulation_FrameParameters.h"

#include "QVR_CParameter.h"

#include <cstdint>

class QVR_CPacket;

namespace Undalis
{
/** Identifiers of the photocell phaser's own parameters. */
namespace ID
{
inline constexpr const char* cRate = "Sped";
inline constexpr const char* cDepth = "Intn";
inline constexpr const char* cVolume = "Levl";
inline constexpr const char* cMode = "Chor";
inline constexpr const char* cSync = "Sync";
} // namespace ID

/** Host port of the coefficient packet. */
inline constexpr int32_t cPortCoefs = 5;

/**
 * Master bypass, Mix, Rate, Depth, Volume, Mode (Vibrato/Chorus) and Sync. Rate, Depth, Volume, Mode and Sync
 * share the port-5 packet. Rate and Sync hold each other: moving Rate from outside turns Sync Off; a division
 * moves Rate to the knob of the synced rate (at most the top rate); Off restores the Rate last set from
 * outside. A new host tempo re-applies the division and sends the packet at once. Changes made here travel
 * as update source 1, which the coupling never reacts to. [main thread] everything.
 */
class Undalis_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Undalis_Parameters();

    int32_t Uninitialize() override;
    /** The Rate/Sync coupling, then the frame's update. */
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    /** Tempo polling: a new tempo re-applies Sync and sends the coefficient packet at once. */
    int32_t TimerWakeup() override;
    int32_t EffectInit() override;

    /** Field 6: the state for the controller's rate and input format, started from the last packets; a block
        of a size other than 1880 bytes is reported and answered with -20043, unwritten. Other fields are
        zero-filled. */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;

    /** Port 5. -20004, packet untouched, when a parameter is missing or unreadable. */
    int32_t UndalisCoefs_ProcessFunction(QVR_CPacket& packet);

    float Tempo() const noexcept { return mTempo; }
    const SUndalisLFO& LastLFO() const noexcept { return mLastLFO; }

  protected:
    ~Undalis_Parameters() override;

  private:
    float SampleRate() const;
    /** Whether the host's input is stereo (the phase table and the render follow it). */
    bool StereoInput() const;

    Modulation::Modulation_FrameParameters mFrame;
    QVR_CParameter<float>* mRate = nullptr;
    QVR_CParameter<float>* mDepth = nullptr;
    QVR_CParameter<float>* mVolume = nullptr;
    QVR_CParameter<bool>* mMode = nullptr;
    QVR_CParameter<int>* mSync = nullptr;
    float mVolumeScaled = 0.0f, mDepthScaled = 0.0f, mRateScaled = 0.0f;
    bool mChorusMode = false;
    int32_t mSyncIndex = 0;
    float mLeak = 0.05f;
    float mWetScale = 0.81450625f;
    float mTempo = 120.0f;
    double mRememberedRate =
        0.35; ///< the Rate default (3.5 of 10): Sync Off before any Rate move restores it
    double mRememberedSync = 0.0;
    SUndalisLFO mLastLFO{};
    float mLastFilters[3][3]{};
    bool mHaveFilters = false; ///< a packet has been computed (the filter copies are valid)
    SUndalisCoefs mScratch{};  ///< the packet being built (4 KiB: kept off the stack)
};
} // namespace Undalis
