#pragma once
/** Distortion::Distortion_Parameters<T>: the parameters base every distortion model shares. */
#include "Distortion_ModelType.h"
#include "Distortion_Rates.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "QVR_CParameter.h"
#include "QVR_Results.h"

#include <cstdint>

class QVR_CPacket;
class QVR_IPacketHandler;

namespace Distortion
{
/** Identifiers of the parameters every distortion model has (the master bypass is the frame's). */
namespace ID
{
inline constexpr const char* cMix = "Mix";
inline constexpr const char* cLineInstrument = "LIns";
inline constexpr const char* cInputTrim = "InpG";
inline constexpr const char* cOutputTrim = "OutG";
} // namespace ID

/** Ports every distortion model has: the master bypass and the dry weight. */
inline constexpr int32_t cPortMasterBypass = 3;
inline constexpr int32_t cPortDryWeight = 4;
/** The model's packet that carries the trims (Line/Instrument and both trims are registered on it). */
inline constexpr int32_t cPortTrims = 5;

/**
 * The category layer of every distortion model's parameter object: the sample rate (read once at
 * EffectInit), the master bypass, the Mix, Line/Instrument and trim parameters, the bypass and dry-weight
 * packets with the copies a new state starts from, the up/down-sampler field and the family's settings
 * comparison. The model's EffectInit runs this EffectInit first, then makes its knobs with AddMix after the
 * first and AddLineAndTrims after the last. Every parameter pointer is null until EffectInit and again
 * after Uninitialize. [main thread] everything.
 */
class Distortion_ParametersBase : public Ferrow_CEffectParametersMIDI
{
  public:
    int32_t Uninitialize() override;
    /** The family's settings comparison (the master bypass is not part of the chunk). */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    /** MIDI learn, the sample rate, the master bypass. */
    int32_t EffectInit() override;

    /**
     * Fills the up/down-sampler field for the controller's current rate (the 4x or 2x pair; above
     * 102000 Hz the block is left as it is). -20004 for a null block.
     */
    int32_t initUpDownSampler(void* block) const;

    /** Port 3: int32 1 while the master bypass is on, else 0. -20004 before EffectInit. */
    int32_t CoefsBypass_ProcessFunction(QVR_CPacket& packet);
    /** Port 4: float 1 - Mix. -20004 before EffectInit. */
    int32_t CoefsMix_ProcessFunction(QVR_CPacket& packet);

    float SampleRate() const noexcept { return mSampleRate; }
    /** The controller's current rate; the rate read at EffectInit when it cannot be read or is not a
        finite positive number. */
    float CurrentSampleRate() const noexcept;
    int32_t LastBypass() const noexcept { return mLastBypass; }
    float LastDryWeight() const noexcept { return mLastDryWeight; }

    /** The parameter of this identifier, or null. */
    QVR_IParameter* FindParameter(const char* id) const;

  protected:
    Distortion_ParametersBase();
    ~Distortion_ParametersBase() override;

    /** Drops every typed reference into the parameter manager (which deletes the parameters). */
    virtual void ForgetParameters();

    /** Registers the bypass packet on port 3 under the master bypass. */
    void RegisterBypassPacket();
    /** A knob 0 .. 10 shown with one decimal, 101 steps, continuous, automatable. */
    QVR_CParameter<float>* AddKnob(const char* id, const char* name, float defaultValue);
    /** Mix (0 .. 1, default 1, shown in percent) and its packet on port 4. */
    void AddMix();
    /** Line/Instrument, Input Trim and Output Trim, each registered on port 5 with the model's handler. */
    void AddLineAndTrims(const QVR_IPacketHandler& trimsHandler);
    /** Input Trim, Output Trim (gains) and Line/Instrument; -20004 and nothing written when one of them is
        missing. */
    int32_t ReadTrims(float& inputTrim, float& outputTrim, bool& line) const;

    /**
     * The category's answer for a model's private fields: the up/down-sampler field (the state's field + 1)
     * as ResetUpDownField; the state field: -20044 for a null block, -20043 (nothing written) unless size is
     * stateBytes, else fill(block) and 0; any other field zero-filled.
     */
    template <class Fill>
    int32_t ResetPrivateField(int32_t field, void* block, uint32_t size, int32_t stateField,
                              uint32_t stateBytes, Fill fill) const
    {
        if (field == stateField + 1)
            return ResetUpDownField(block, size);
        if (field != stateField)
            return QVR_CEffectParameters::ResetFieldData(field, block, size);
        if (block == nullptr)
            return QVR_ERROR_NULL_ARGUMENT;
        if (size != stateBytes)
            return QVR_ERROR_INVALID_ARGUMENT;
        fill(block);
        return QVR_SUCCESS;
    }

    /**
     * The category's answer for the up/down-sampler field: -20044 for a null block, -20043 (nothing
     * written) unless size is the current rate's 360, 200 or 120 bytes, else initUpDownSampler.
     */
    int32_t ResetUpDownField(void* block, uint32_t size) const;

    float mSampleRate = 44100.0f;
    QVR_CParameter<bool>* mMasterBypass = nullptr;
    QVR_CParameter<float>* mMix = nullptr;
    QVR_CParameter<bool>* mLineInstrument = nullptr;
    QVR_CParameter<float>* mInputTrim = nullptr;
    QVR_CParameter<float>* mOutputTrim = nullptr;
    int32_t mLastBypass = 0;
    float mLastDryWeight = 0.0f;
};

/**
 * The category base of model type T. Create (create procedure 0) forwards to the model class's Create;
 * each model defines it for its types.
 */
template <EDistortionModelType T> class Distortion_Parameters : public Distortion_ParametersBase
{
  public:
    static constexpr EDistortionModelType csModelType = T;
    static IYCBUnknown* Create();

  protected:
    ~Distortion_Parameters() override = default;
};
} // namespace Distortion
