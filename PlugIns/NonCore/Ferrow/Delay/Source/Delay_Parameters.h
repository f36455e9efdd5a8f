#pragma once
/** Delay::Delay_Parameters: the parameters base the delay models share. */
#include "Ferrow_CEffectParametersMIDI.h"

#include "QVR_CParameter.h"
#include "QVR_CString.h"

#include <cstdint>

namespace Delay
{
/** A delay model's range of delays in seconds. */
struct SDelayRange
{
    float mBottom;
    float mTop;
};

/** Meters every delay model registers, in slot order: output left, input left, output right, input right. */
extern const uint32_t cMeterIDs[4];

/**
 * Category layer of the delay models. Makes the master bypass, reads the sample rate once, follows the
 * host tempo, and couples the model's delay-time parameter to its "Sync" parameter:
 *  - Sync leaving Off remembers the delay, Sync returning to Off puts it back, and every division sets
 *    the delay to the division's length at the current tempo, folded into the model's range;
 *  - moving the delay by hand while synced turns Sync Off and keeps the new delay;
 *  - a new host tempo re-syncs a synced delay.
 * It also runs the expanded-delay switch both models share: the switch gives the delay its other range and,
 * while Sync is Off, scales the delay by 4 or 1/4 so the echo keeps its place; a settings restore sets the
 * switch, Sync and the delay together, so none of them undoes another.
 * Changes this layer makes itself travel as update source 1, which the coupling ignores, so it never
 * reacts to its own updates (source 2 is exempt as well).
 * [main thread] everything.
 */
class Delay_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Division names by Sync value, null-terminated (the state display's form). */
    static const char* csKelvrySyncModeStrings[15];
    /** Texts of the models' on/off switches. */
    static const char* const csButtonStates[2];
    /** Identifier of the tempo-sync parameter every delay model makes. */
    static constexpr const char* csSyncID = "Sync";
    /** Identifier of the expanded-delay switch every delay model makes. */
    static constexpr const char* csExpandedDelayID = "4X  ";

    Delay_Parameters();

    int32_t Uninitialize() override;
    /** The frame's update, then the Sync coupling for sources other than 1 and 2. -20004 without "Sync". */
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override;
    /** The family's settings comparison: float parameters match on their own step grid. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    /** Tempo polling: a new, usable host tempo re-syncs a synced delay through the model's update. */
    int32_t TimerWakeup() override;
    /** Reads the sample rate and makes the master bypass. */
    int32_t EffectInit() override;
    /**
     * Restores a settings chunk. The expanded-delay switch (with the delay's range, without rescaling), Sync
     * and the delay are taken from the chunk first, directly and together; then the frame's restore sends the
     * other values as set requests. Every saved value comes back exactly, whatever order and whenever the
     * host delivers the requests.
     */
    int32_t SetChunk(uint32_t chunkID, const QVR_SPlugInChunk* chunk) override;
    /** False for the three values SetChunk restores itself: the expanded-delay switch, Sync and the delay. */
    bool IsRestoredByRequest(const char* id) const override;

    /** The delay (seconds) the current Sync setting and tempo call for: `delay` itself while Sync is Off. */
    virtual float getDelayTime(float delay) const = 0;
    /** The model's delay range with the expanded-delay switch off or on. */
    virtual SDelayRange getDelayRange(bool expanded) const = 0;

    /** Channel mode from the host's stem formats: 0 stereo, 1 mono to stereo, 2 mono (and anything else). */
    int32_t getMode() const;
    /** Block length of the algorithm: 16, 32 or 64 samples by rate family. */
    int32_t getBufferSize() const;
    /** 4, 2 or 1: the factor that lifts the host rate to the 176.4/192 kHz family. */
    int32_t getOversampleFactor() const;
    /**
     * Fills an up/down-sampler block (up-sampler coefficients and history, then the down-sampler's) for the
     * controller's current rate: the 4x pair up to 51000 Hz (360 bytes), the 2x pair up to 102000 Hz
     * (200 bytes); above, the block is left as it is. -20004 for a null block.
     */
    int32_t initUpDownSampler(void* block) const;
    /** As above for a block of `size` bytes: -20043, block untouched, when it is smaller than the rate needs.
     */
    int32_t initUpDownSampler(void* block, uint32_t size) const;
    /** Bytes initUpDownSampler writes at this rate: 360, 200, or 0 above 102000 Hz. */
    static uint32_t UpDownSamplerBytes(int32_t sampleRate) noexcept;

    float SampleRate() const noexcept { return mSampleRate; }
    double Tempo() const noexcept { return mTempo; }

    /** The parameter of this identifier, or null. */
    QVR_IParameter* FindParameter(const char* id) const;

  protected:
    ~Delay_Parameters() override;

    /** getDelayTime's rule for a model whose synced delays lie in [bottom, top]. */
    float SyncedDelayTime(float delay, float bottom, float top) const;
    /** getDelayTime's rule in the range of the expanded-delay switch's current state. */
    float SyncedDelayTime(float delay) const;
    /** Whether the expanded-delay switch is on. */
    bool IsExpanded() const;
    /**
     * The expanded-delay switch was set to `value` (the frame's update has run): the delay gets the range of
     * the switch's state; a synced delay is folded into it again, a free one scaled by 4 (on) or 1/4 (off)
     * when the switch's state changed. The new delay goes through the model's update (source 1). Returns the
     * result of that update, or 0.
     */
    int32_t UpdateExpandedDelay(double value, QVR_EUpdateSource source);
    /**
     * What both models add to the category's update (which has run): a new delay is dispatched to the
     * algorithm at once, without waiting for the host's coefficient request; the expanded-delay switch runs
     * UpdateExpandedDelay. Returns 0 or that update's result.
     */
    int32_t UpdateDelayOfModel(const char* id, double value, QVR_EUpdateSource source);

    QVR_CParameter<bool>* mMasterBypass = nullptr;
    float mSampleRate = 44100.0f;
    double mTempo = 120.0;
    float mRememberedDelay = 0.0f;
    QVR_CString mDelayTimeID;
    bool mLastExpanded = false; ///< the switch state the delay's range and scale were last set for

  private:
    /** Restores the expanded-delay switch, Sync and the delay a chunk holds (see SetChunk). */
    void RestoreCoupledValues(const QVR_SPlugInChunk& chunk);
};

/**
 * What a delay model M adds to the category layer in the same way as every other: its create procedure, its
 * delay-time parameter, the category's Sync rule for the delay time, and its two delay ranges (switch off,
 * on).
 */
template <class M> class Delay_ModelParameters : public Delay_Parameters
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create() { return static_cast<QVR_IYCBEffectParameters_V4*>(new M); }

    float getDelayTime(float delay) const override { return SyncedDelayTime(delay); }
    SDelayRange getDelayRange(bool expanded) const override { return expanded ? mExpandedRange : mRange; }

  protected:
    Delay_ModelParameters(const char* delayID, SDelayRange range, SDelayRange expandedRange)
        : mRange(range), mExpandedRange(expandedRange)
    {
        mDelayTimeID = delayID;
    }

  private:
    const SDelayRange mRange;
    const SDelayRange mExpandedRange;
};
} // namespace Delay
