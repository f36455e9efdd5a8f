#pragma once
/** Frobisk::CFrobisk_Parameters<T>: the four-transistor fuzz's parameter object. */
#include "Frobisk_Coefs.h"
#include "Frobisk_State.h"

#include "Distortion_Parameters.h"

#include <cstdint>

class QVR_CPacket;

namespace Frobisk
{
/** Identifiers of the fuzz's own knobs. */
namespace ID
{
inline constexpr const char* cSustain = "Driv";
inline constexpr const char* cTone = "Tone";
inline constexpr const char* cVolume = "Levl";
} // namespace ID

/**
 * Sustain, Mix, Tone, Volume, Line/Instrument and the trims, their three packets (Drive on port 7, Tone on
 * 6, Volume on 5) and the private blocks: the state (field 8, 12756 bytes) and the up/down samplers
 * (field 9). Each handler keeps a copy of the packet it made, from which a new state starts.
 * [main thread] everything.
 */
template <Distortion::EDistortionModelType T>
class CFrobisk_Parameters final : public Distortion::Distortion_Parameters<T>
{
  public:
    /** Create procedure 0 (through Distortion_Parameters<T>::Create). */
    static IYCBUnknown* Create();

    CFrobisk_Parameters();

    int32_t EffectInit() override;
    /**
     * Field 8: the state, set up for the current rate from the packet copies (-20043 and nothing written
     * unless size is 12756; -20044 for a null block). Field 9: the up/down samplers (the category's rule).
     * Other fields: zero-filled.
     */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;

    int32_t CoefsDrive_ProcessFunction(QVR_CPacket& packet);
    int32_t CoefsTone_ProcessFunction(QVR_CPacket& packet);
    int32_t CoefsVolume_ProcessFunction(QVR_CPacket& packet);

    /** The copies of the last packets, as a new state starts from them. */
    SFrobiskSeeds Seeds() const;

  private:
    ~CFrobisk_Parameters() override = default;
    void ForgetParameters() override;

    QVR_CParameter<float>* mSustain = nullptr;
    QVR_CParameter<float>* mTone = nullptr;
    QVR_CParameter<float>* mVolume = nullptr;
    SFrobiskVolumeCoefs mLastVolume{};
    SFrobiskToneCoefs mLastTone{};
    SFrobiskDriveCoefs mLastDrive{};
};

extern template class CFrobisk_Parameters<Distortion::eDistortionModelType_Gorsewick>;
} // namespace Frobisk

namespace Distortion
{
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Gorsewick>::Create();
} // namespace Distortion
