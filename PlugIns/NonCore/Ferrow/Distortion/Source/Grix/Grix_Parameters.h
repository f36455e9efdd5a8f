#pragma once
/** Grix::CGrix_Parameters<T>: the op-amp distortion's parameter object, model types 1 and 0. */
#include "Grix_Coefs.h"
#include "Grix_CoefsCompute.h"
#include "Grix_State.h"

#include "Distortion_Parameters.h"

#include <cstdint>

class QVR_CPacket;

namespace Grix
{
/** Identifiers of the op-amp distortion's own knobs. */
namespace ID
{
inline constexpr const char* cDistortion = "Driv";
inline constexpr const char* cTreble = "Treb"; ///< model type 1
inline constexpr const char* cBass = "Bass";   ///< model type 1
inline constexpr const char* cCut = "Tone";    ///< model type 0
inline constexpr const char* cVolume = "Levl";
} // namespace ID

/**
 * Model type 1 (Grindelwick): Distortion, Mix, Treble, Bass, Volume; model type 0 (Morvainster): Distortion,
 * Mix, Cut, Volume; then Line/Instrument and the trims. Packets: the coefficients (port 5) and the gain
 * tables' columns (port 6). Private blocks: the state (field 7, 10784 bytes) and the up/down samplers
 * (field 8). The handlers keep a copy of what they made, from which a new state starts.
 * [main thread] everything.
 */
template <Distortion::EDistortionModelType T>
class CGrix_Parameters final : public Distortion::Distortion_Parameters<T>
{
    static_assert(T == Distortion::eDistortionModelType_Morvainster ||
                      T == Distortion::eDistortionModelType_Grindelwick,
                  "the op-amp distortion is model type 0 or 1");

  public:
    /** Create procedure 0 (through Distortion_Parameters<T>::Create). */
    static IYCBUnknown* Create();

    CGrix_Parameters();

    int32_t EffectInit() override;
    /**
     * Field 7: the state, set up for the current rate from the coefficient copy (-20043 and nothing written
     * unless size is 10784; -20044 for a null block). Field 8: the up/down samplers (the category's rule).
     * Other fields: zero-filled.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;

    /** Port 5. Missing knobs, trims or Line/Instrument read as their defaults (a missing Volume: level 1). */
    int32_t Coefs_ProcessFunction(QVR_CPacket& packet);
    /** Port 6 (a missing Distortion reads 0). */
    int32_t CoefsGain_ProcessFunction(QVR_CPacket& packet);

    /** The knob values the packets are made from. */
    SGrixKnobs Knobs() const;
    const SGrixCoefs& LastCoefs() const noexcept { return mLastCoefs; }

  private:
    ~CGrix_Parameters() override = default;
    void ForgetParameters() override;

    QVR_CParameter<float>* mBass = nullptr;
    QVR_CParameter<float>* mDistortion = nullptr;
    QVR_CParameter<float>* mVolume = nullptr;
    QVR_CParameter<float>* mTreble = nullptr;
    QVR_CParameter<float>* mCut = nullptr;
    SGrixCoefs mLastCoefs{};
};

extern template class CGrix_Parameters<Distortion::eDistortionModelType_Morvainster>;
extern template class CGrix_Parameters<Distortion::eDistortionModelType_Grindelwick>;
} // namespace Grix

namespace Distortion
{
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Morvainster>::Create();
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Grindelwick>::Create();
} // namespace Distortion
