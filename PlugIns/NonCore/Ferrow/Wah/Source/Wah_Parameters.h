#pragma once
/** Wah::Wah_Parameters: the wah's parameter object. */
#include "Wah_AlgContext.h"
#include "Wah_State.h"
#include "Wah_Tables.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "QVR_CParameter.h"

#include <cstdint>

class QVR_CPacket;

namespace Wah
{
/** Identifiers of the wah's parameters (the master bypass is the frame's). */
namespace ID
{
inline constexpr const char* cMix = "Mix";
inline constexpr const char* cLineInstrument = "LIns";
inline constexpr const char* cInputTrim = "InpG";
inline constexpr const char* cOutputTrim = "OutG";
inline constexpr const char* cPosition = "FlSw";
inline constexpr const char* cType = "PdTp";
} // namespace ID

/**
 * The wah's parameters and its three packets: bypass (port 0), mix/gain (port 6) and pedal (port 5). The
 * pedal packet is rewritten only where something changed: a new Position re-reads the current voicing's
 * map, a new Type switches the map and re-reads it at the current Position. The handlers keep the values
 * they last sent, from which a new state block starts (the defaults' values before the first packets).
 * [main thread] everything.
 */
template <int N> class Wah_Parameters final : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Wah_Parameters();

    int32_t Uninitialize() override;
    int32_t EffectInit() override;
    /**
     * Field 4 (state) and 7 (up/down samplers): a block of another size answers -20043 and a null block
     * -20044, and neither is written. Other fields: 0, nothing written.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;

    /** Port 0: the master bypass as int32 0 or 1. -20004 without the parameter. */
    int32_t Bypass_ProcessFunction(QVR_CPacket& packet);
    /** Port 6: trims (line level: input -10 dB, output +10 dB) and dry weight. -20004 when one is missing. */
    int32_t MixGain_ProcessFunction(QVR_CPacket& packet);
    /** Port 5: the pedal record where Position or Type changed. -20004, nothing written, when one cannot be
        read. */
    int32_t Pedal_ProcessFunction(QVR_CPacket& packet);
    /** Reads the current map at `position` into the pedal record (all but the voicing) with the glide factor
        for the current rate. */
    void SetLevel(double position, QVR_CPacket& packet);

    /** What a new state block starts from: the values last sent (the defaults' before the first packets). */
    const SWahSeed& Seed() const noexcept { return mSeed; }

  protected:
    ~Wah_Parameters() override;

  private:
    /** The controller's sample rate (48 kHz without a controller). */
    float CurrentSampleRate() const;
    /** Drops the typed references into the parameter manager (the manager deletes the parameters). */
    void ForgetParameters();

    QVR_CParameter<bool>* mMasterBypass = nullptr;
    QVR_CParameter<float>* mMix = nullptr;
    QVR_CParameter<bool>* mLineInstrument = nullptr;
    QVR_CParameter<float>* mInputTrim = nullptr;
    QVR_CParameter<float>* mOutputTrim = nullptr;
    QVR_CParameter<double>* mPosition = nullptr;
    QVR_CParameter<bool>* mType = nullptr;

    // The pedal: where it stands, the map row read there, and what the handler saw last.
    float mCurrentPosition = 10.0f;
    float mCurrentPositionScaled = 1.0f;
    SPedalRow mRow;
    float mLastPosition = 0.0f;
    bool mLastVoicing = false;
    const PedalMap* mMap = &cHollinWahMapTable;

    SWahSeed mSeed = DefaultSeed();
};

extern template class Wah_Parameters<1>;
} // namespace Wah
