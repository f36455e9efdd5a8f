#pragma once
/** Reverb::Brettle_Parameters: the spring reverb's parameter object. */
#include "Brettle_Coefs.h"

#include "Ferrow_CEffectParametersMIDI.h"

#include <cstdint>

class QVR_CPacket;
class QVR_IParameter;

namespace Reverb
{
namespace BrettleID
{
inline constexpr const char* cDecay = "Dcay";
inline constexpr const char* cTone = "Tone";
inline constexpr const char* cMix = "RMix";
} // namespace BrettleID

inline constexpr int32_t cBrettlePortBypass = 2;
inline constexpr int32_t cBrettlePortCoefs = 4;

struct SBrettleState;

/**
 * Master bypass, Decay, Tone and Mix. The 16 line lengths are fixed at EffectInit for the family rate of that
 * moment; every change of Decay, Tone or Mix rebuilds the 136-byte packet of port 4. [main thread]
 * everything.
 */
class Brettle_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Brettle_Parameters();

    /**
     * Field 5 (state): set up from the current knobs, the lines placed in the FIFO; a block of another size
     * answers -20043 and is not written, a null block -20044. Other fields are zero-filled.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    int32_t EffectInit() override;
    int32_t Uninitialize() override;

    /** The line lengths of the controller's family rate. */
    void InitDelayLength();
    /** Port 4: -20004 and the packet unchanged when a knob is missing; else the whole packet and 0. */
    int32_t BrettleCoefs_ProcessFunction(QVR_CPacket& packet);
    /** Places the lines in the FIFO (offsets in bytes into the state's tables); false when one does not fit.
     */
    bool SetDelayLineDMAOffsets(SBrettleState* state) const;

    const int32_t (&LineLengths() const noexcept)[cBrettleLines] { return mLineLengths; }
    float FamilyRate() const;

  protected:
    ~Brettle_Parameters() override;

  private:
    QVR_IParameter* mDecay = nullptr;
    QVR_IParameter* mTone = nullptr;
    QVR_IParameter* mMix = nullptr;
    float mDecayValue = 0.5f; ///< Decay / 10
    float mToneValue = 0.5f;  ///< Tone / 10
    float mWet = 0.5f;        ///< Mix / 10
    float mDry = 0.5f;        ///< 1 - wet
    int32_t mLineLengths[cBrettleLines] = {};
};
} // namespace Reverb
