#pragma once
/** Tornvel::Tornvel_Parameters: the rotary speaker's parameter object. */
#include "Tornvel_Coefs.h"

#include "Ferrow_CEffectParametersMIDI.h"
#include "Modulation_FrameParameters.h"

#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"

#include <cstdint>

class QVR_CPacket;

namespace Tornvel
{
/** Identifiers of the rotary speaker's own parameters. */
namespace ID
{
inline constexpr const char* cSpeed = "Sped";
inline constexpr const char* cType = "Type";
inline constexpr const char* cBalance = "Blnc";
} // namespace ID

/** Texts of the Speed switch and the cabinet types, null-terminated. */
extern const char* gBrovanSpeeds[4];
extern const char* gBrovanTypes[9];

/**
 * Shows the balance (0..100, the horn's share) as a ratio "horn:drum" rounded to whole numbers: 46.5 reads
 * 47:53. The text is never shortened.
 */
template <class T> class Tornvel_CRatioDisplayDelegate : public QVR_CNumberDisplayDelegate<T, 2, 0>
{
  public:
    QVR_IDisplayDelegate<T>* Clone() const override { return new Tornvel_CRatioDisplayDelegate(*this); }
    using QVR_CNumberDisplayDelegate<T, 2, 0>::ValueToString;
    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override;
};
extern template class Tornvel_CRatioDisplayDelegate<float>;

/**
 * Master bypass, Mix, Speed (Slow, Brake, Fast), Type (eight cabinets) and Balance. Speed, Type and Balance
 * share one port-5 packet, rebuilt whole on every change; the state block starts at the last packets'
 * values, horn and drum at the speed of the current setting. [main thread] everything.
 */
class Tornvel_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new parameter object, owned by the host from then on. */
    static IYCBUnknown* Create();

    Tornvel_Parameters();

    int32_t Uninitialize() override;
    /** Field 6: the state for the controller's rate; a block of a size other than 1192 bytes is reported
        and answered with -20043, unwritten. Other fields are zero-filled. */
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;
    /** The family's settings comparison. */
    int32_t CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const override;
    int32_t EffectInit() override;

    /** Port 5: the whole packet. -20004, packet untouched, when a parameter is missing or unreadable. */
    int32_t TornvelCoefs_ProcessFunction(QVR_CPacket& packet);

    const STornvelMembers& Members() const noexcept { return mMembers; }
    float LastBalance() const noexcept { return mLastBalance; }
    const Modulation::Modulation_FrameParameters& FrameParameters() const noexcept { return mFrame; }

  protected:
    ~Tornvel_Parameters() override;

  private:
    /** The controller's sample rate (44100 when there is none). */
    float SampleRate() const;

    Modulation::Modulation_FrameParameters mFrame;
    QVR_CParameter<int>* mSpeed = nullptr;
    QVR_CParameter<int>* mType = nullptr;
    QVR_CParameter<float>* mBalance = nullptr;
    STornvelMembers mMembers;
    float mLastBalance = -7.0f; ///< the packet value of the default balance, 46.5
    STornvelCoefs mScratch{};   ///< the packet being built (kept here: 4 KiB is too much for the stack)
};
} // namespace Tornvel
