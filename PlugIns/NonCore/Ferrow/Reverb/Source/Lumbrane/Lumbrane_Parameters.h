#pragma once
/** Reverb::Lumbrane_Parameters: the multi-type reverb's parameter object. */
#include "Lumbrane_Controls.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "QVR_PotTaperTable.h"

#include <cstdint>

class QVR_CPacket;
class QVR_IParameter;

namespace Reverb
{
/** Identifiers of the multi-type reverb's parameters (the master bypass is the frame's default). */
namespace LumbraneID
{
inline constexpr const char* cDecay = "Dcay";
inline constexpr const char* cTone = "Tone";
inline constexpr const char* cMix = "RMix";
inline constexpr const char* cType = "Type";
inline constexpr const char* cPreDelay = "PDly";
} // namespace LumbraneID

/** Ports of the multi-type reverb's packets. */
inline constexpr int32_t cLumbranePortBypass = 3;
inline constexpr int32_t cLumbranePortCoefs = 4;
/** The type a new instance starts on: "Medium Room". */
inline constexpr int32_t cLumbraneDefaultType = 6;

/** The tone-and-decay taper: knob position 0, 0.5, 1 to a factor of 0.5, 1, 2, linear between. */
extern QVR_PotTaperTable gVardessaLiteTaper;
/** The factor of the taper at a knob position (0..1, clamped). Fills the taper first if needed. */
double VardessaLiteTaper(double position);

/**
 * Six parameters (master bypass, Decay, Tone, Mix, Type, PreDelay). Every change of the five sound
 * parameters rebuilds the whole coefficient packet of port 4 from the room type and the knobs; the packet's
 * DMA offset tables are double-buffered, the new half taking over when the selector flips.
 * [main thread] everything.
 */
class Lumbrane_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Lumbrane_Parameters();

    /**
     * Field 5 (delay memory) is cleared, field 6 (state) set up from the last packet's levels, the stem
     * formats and the rate family. A block of any other size answers -20043 and is not written; a null block
     * -20044. Other fields are zero-filled.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    int32_t EffectInit() override;
    int32_t Uninitialize() override;

    /** Port 4: the type's row and the knobs into the controls, then the whole packet. Returns 0. */
    int32_t LumbraneCoefs_ProcessFunction(QVR_CPacket& packet);
    /** Sets the packet to 1392 bytes and fills every word from the controls; flips the table selector. */
    void SetInternalControls(bool unused, QVR_CPacket& packet);

    const SLumbraneControls& Controls() const noexcept { return mControls; }
    int32_t TypeIndex() const noexcept { return mTypeIndex; }
    float LastWet() const noexcept { return mLastWet; }
    float LastDry() const noexcept { return mLastDry; }

  protected:
    ~Lumbrane_Parameters() override;

  private:
    /** Drops the references into the parameter manager (the manager deletes the parameters). */
    void ForgetParameters() noexcept;

    QVR_IParameter* mType = nullptr;
    QVR_IParameter* mPreDelay = nullptr;
    QVR_IParameter* mTone = nullptr;
    QVR_IParameter* mDecay = nullptr;
    QVR_IParameter* mMix = nullptr;
    SLumbraneControls mControls;
    int32_t mTypeIndex = 0;
    float mLevelCoef = 1.0f;
    float mLastDry = 1.0f, mLastWet = 1.0f;
    int32_t mLineBases[cLumbraneLines];
};
} // namespace Reverb
