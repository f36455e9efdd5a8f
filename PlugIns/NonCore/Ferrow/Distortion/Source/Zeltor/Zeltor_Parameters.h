#pragma once
/** Zeltor::CZeltor_Parameters<T>: the overdrive/boost's parameter object, model types 2 and 3. */
#include "Zeltor_Coefs.h"
#include "Zeltor_CoefsCompute.h"
#include "Zeltor_State.h"

#include "Distortion_Parameters.h"

#include <cstdint>

class QVR_CPacket;

namespace Zeltor
{
/** Identifiers of the overdrive/boost's own knobs. */
namespace ID
{
inline constexpr const char* cDrive = "Driv";  ///< "Overdrive" (type 2), "Gain" (type 3)
inline constexpr const char* cTreble = "Treb"; ///< type 3
inline constexpr const char* cBass = "Bass";   ///< type 3
inline constexpr const char* cTone = "Tone";   ///< type 2
inline constexpr const char* cLevel = "Levl";  ///< "Level" (type 2), "Volume" (type 3)
} // namespace ID

/**
 * Model type 2 (Kestrowell): Overdrive, Mix, Tone, Level; model type 3 (Lumtane): Gain, Mix, Treble, Bass,
 * Volume; then Line/Instrument and the trims. Every knob, Line/Instrument and the trims rebuild the one
 * coefficient packet (port 5). Private blocks: the state (field 6, 12880 bytes) and the up/down samplers
 * (field 7). The handlers keep a copy of what they made, from which a new state starts.
 * [main thread] everything.
 */
template <Distortion::EDistortionModelType T>
class CZeltor_Parameters final : public Distortion::Distortion_Parameters<T>
{
    static_assert(T == Distortion::eDistortionModelType_Kestrowell ||
                      T == Distortion::eDistortionModelType_Lumtane,
                  "the overdrive/boost is model type 2 or 3");

  public:
    static constexpr bool csBoost = T == Distortion::eDistortionModelType_Lumtane;

    /** Create procedure 0 (through Distortion_Parameters<T>::Create). */
    static IYCBUnknown* Create();

    /** Fills the model type's tapers. */
    CZeltor_Parameters();

    int32_t EffectInit() override;
    /**
     * Field 6: the state, set up for the current rate from the packet copies (-20043 and nothing written
     * unless size is 12880; -20044 for a null block). Field 7: the up/down samplers (the category's rule).
     * Other fields: zero-filled.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;

    /** Port 5: -20004 and nothing written when any parameter it reads is missing. */
    int32_t Coefs_ProcessFunction(QVR_CPacket& packet);

    const SZeltorCoefs& LastCoefs() const noexcept { return mLastCoefs; }

  private:
    ~CZeltor_Parameters() override = default;
    void ForgetParameters() override;

    QVR_CParameter<float>* mBass = nullptr;
    QVR_CParameter<float>* mDrive = nullptr;
    QVR_CParameter<float>* mTone = nullptr;
    QVR_CParameter<float>* mTreble = nullptr;
    QVR_CParameter<float>* mLevel = nullptr;
    SZeltorCoefs mLastCoefs{};
};

extern template class CZeltor_Parameters<Distortion::eDistortionModelType_Kestrowell>;
extern template class CZeltor_Parameters<Distortion::eDistortionModelType_Lumtane>;
} // namespace Zeltor

namespace Distortion
{
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Kestrowell>::Create();
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Lumtane>::Create();
} // namespace Distortion
