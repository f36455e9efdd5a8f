#pragma once
/** Dorrick::Dorrick_Parameters: the compressor's parameter object. */
#include "Dorrick_Coefs.h"
#include "Dorrick_Tapers.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "QVR_CParameter.h"

#include <cstdint>

class QVR_CPacket;

namespace Dorrick
{
/** Identifiers of the compressor's parameters (the master bypass is the frame's). */
namespace ID
{
inline constexpr const char* cSustain = "Sust";
inline constexpr const char* cLevel = "Levl";
inline constexpr const char* cLineInstrument = "LIns";
inline constexpr const char* cInputTrim = "InpG";
inline constexpr const char* cOutputTrim = "OutG";
inline constexpr const char* cMix = "Mix";
/** Feeds the Filters packet; no parameter has it, so the packet is built by the first dispatch only. */
inline constexpr const char* cSampleRate = "Sample Rate";
} // namespace ID

/**
 * Seven parameters and three packets: Sustain (the detector and OTA gain, through the instance's own pot
 * tapers), Gain (level, trims, mix) and Filters (built once, for the rate the object opened at). The handlers
 * keep the last values they computed, from which ResetFieldData seeds a new state block.
 * [main thread] everything.
 */
class Dorrick_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Dorrick_Parameters();

    int32_t Uninitialize() override;
    int32_t EffectInit() override;
    /**
     * Field 7 (samplers, 560 bytes) and 8 (state, 4284 bytes) for the controller's rate; a block of another
     * size answers -20043 and is not written, a null block -20044. Other fields are left alone; 0.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;

    /** Port 4. -20004, packet untouched, when "Sust" or its value is missing. */
    int32_t CoefSustain_ProcessFunction(QVR_CPacket& packet);
    /** Port 6. -20004, nothing written, when a parameter it reads is missing. */
    int32_t CoefGain_ProcessFunction(QVR_CPacket& packet);
    /** Port 5. */
    int32_t CoefFilters_ProcessFunction(QVR_CPacket& packet);

    /** The values a new state block starts on: the defaults' until the handlers computed their own. */
    const SDorrickSeeds& Seeds() const noexcept { return mSeeds; }
    const SDorrickTapers& Tapers() const noexcept { return mTapers; }

  protected:
    ~Dorrick_Parameters() override;

  private:
    /** The controller's sample rate (44100 without a controller). */
    float SampleRate() const;
    /** Drops the typed references into the parameter manager (the manager deletes the parameters). */
    void ForgetParameters();

    QVR_CParameter<double>* mSustain = nullptr;
    QVR_CParameter<double>* mLevel = nullptr;
    QVR_CParameter<bool>* mLineInstrument = nullptr;
    QVR_CParameter<float>* mInputTrim = nullptr;
    QVR_CParameter<float>* mOutputTrim = nullptr;
    QVR_CParameter<float>* mMix = nullptr;
    SDorrickTapers mTapers;
    SDorrickSeeds mSeeds;
};
} // namespace Dorrick
