/*
 * Builds the rotary speaker's parameter object. EffectInit creates the frame's bypass and mix,
 * then Speed, Type and Balance, and ties all three to one coefficient packet builder. That builder
 * reads the current settings, computes the whole packet into a member buffer and copies it out. It
 * also records the packet's balance, which ResetFieldData later uses as the state block's starting
 * value, together with the frame's last bypass and mix. Uninitialize clears the parameter
 * pointers, so any packet request after it fails instead of building.
 */
#include "Tornvel_Parameters.h"

#include "Tornvel_CoefsCompute.h"

#include "Delay_CompareActiveChunk.h"

#include "QVR_CHostServices.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cmath>
#include <cstring>

namespace Tornvel
{
const char* gBrovanSpeeds[4] = {"Slow", "Brake", "Fast", nullptr};
const char* gBrovanTypes[9] = {"120",     "122",  "21H",    "Foam Drum", "Rover",
                               "Memphis", "Wolf", "Watery", nullptr};

// The value is split into whole and fractional parts, and half rounds up: 46.5 gives whole 46 and
// fraction 0.5, so the horn reads 47 and the drum 100 - 47 = 53.
template <class T>
bool Tornvel_CRatioDisplayDelegate<T>::ValueToString(T value, int32_t /*maxChars*/, QVR_CString* text) const
{
    double whole = 0.0;
    const double fraction = std::modf(static_cast<double>(value), &whole);
    const double horn = fraction >= 0.5 ? whole + 1.0 : whole;
    text->Clear();
    text->AppendNumber(horn, 0);
    text->Append(":");
    text->AppendNumber(100.0 - horn, 0);
    return true;
}
template class Tornvel_CRatioDisplayDelegate<float>;

IYCBUnknown* Tornvel_Parameters::Create()
{
    // The cast goes through the V4 parameters interface, so the returned IYCBUnknown is that
    // interface's base.
    return static_cast<QVR_IYCBEffectParameters_V4*>(new Tornvel_Parameters);
}

Tornvel_Parameters::Tornvel_Parameters() = default;

Tornvel_Parameters::~Tornvel_Parameters() = default;

int32_t Tornvel_Parameters::Uninitialize()
{
    // Nulling the three parameter pointers sends a later TornvelCoefs_ProcessFunction call into
    // its null-object branch.
    mFrame.Forget();
    mSpeed = mType = nullptr;
    mBalance = nullptr;
    return Ferrow_CEffectParametersMIDI::Uninitialize();
}

int32_t Tornvel_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();
    mFrame.CreateMasterBypass(*this);
    mFrame.CreateMix(*this);

    // Taper 0..2 indexes gBrovanSpeeds from 0, so 0 is Slow, 1 Brake and 2 Fast, in three discrete
    // steps.
    mSpeed = AddNewParameter(new QVR_CParameter<int>(ID::cSpeed, QVR_CString("Speed"), kSpeedFast,
                                                     QVR_CStateTaperDelegate<int>(0, 2),
                                                     QVR_CStateDisplayDelegate<int>(gBrovanSpeeds, 0), true),
                             3, QVR_eParameterType_Discrete);
    // The default index 1 reads "122" in gBrovanTypes.
    mType = AddNewParameter(new QVR_CParameter<int>(ID::cType, QVR_CString("Type"), 1,
                                                    QVR_CStateTaperDelegate<int>(0, cNumTypes - 1),
                                                    QVR_CStateDisplayDelegate<int>(gBrovanTypes, 0), true),
                            cNumTypes, QVR_eParameterType_Discrete);
    // A linear 0..100 range with 1001 steps. The default 46.5 displays as 47:53 with an empty
    // unit.
    mBalance = AddNewParameter(
        new QVR_CParameter<float>(
            ID::cBalance, QVR_CString("Balance"), 46.5f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 100.0f),
            QVR_CUnitDisplayDelegateDecorator<float>(Tornvel_CRatioDisplayDelegate<float>(), QVR_CString("")),
            true),
        1001, QVR_eParameterType_Continuous);

    const QVR_CPacketHandler<Tornvel_Parameters> coefs(this,
                                                       &Tornvel_Parameters::TornvelCoefs_ProcessFunction);
    // All three identifiers register the same handler on the coefficient field, so a change to any
    // one rebuilds the full packet.
    for (const char* id : {ID::cSpeed, ID::cType, ID::cBalance})
        PacketDispatcher().RegisterPacket(id, kFieldCoefs, &coefs);
    return QVR_SUCCESS;
}

float Tornvel_Parameters::SampleRate() const
{
    float rate = 0.0f;
    if (const QVR_VController* controller = Controller())
        controller->GetSampleRate(&rate);
    // Falls back to 44100 when there is no controller, or when the reported rate is not finite,
    // zero or negative (NaN, for example).
    return std::isfinite(rate) && rate > 0.0f ? rate : 44100.0f;
}

int32_t Tornvel_Parameters::TornvelCoefs_ProcessFunction(QVR_CPacket& packet)
{
    int32_t speed = 0, type = 0;
    float balance = 0.0f;
    // Every pointer and every read is checked before anything is computed, so a failure leaves the
    // packet as it was.
    if (mSpeed == nullptr || mType == nullptr || mBalance == nullptr || !mSpeed->GetValueAsInt32(&speed) ||
        !mType->GetValueAsInt32(&type) || !mBalance->GetValueAsFloat(&balance))
        return QVR_ERROR_NULL_OBJECT;

    // The coefficients take Balance as a normalized value: 46.5 on the linear 0..100 taper gives
    // 0.465.
    ComputeTornvelCoefs(mScratch, mMembers, speed, type, mBalance->GetNormalizedValue(), SampleRate());
    packet.mSize = sizeof(STornvelCoefs);
    std::memcpy(packet.mData.Get(sizeof(STornvelCoefs)), &mScratch, sizeof(STornvelCoefs));
    // Stores the packet's balance, not the knob's. ResetFieldData passes it to ResetTornvelState
    // so a new state starts where the last packet left it.
    mLastBalance = mScratch.mBalance;
    return QVR_SUCCESS;
}

int32_t Tornvel_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // Only the state field gets custom contents. Every other field goes to the base class.
    if (field != kFieldState)
        return QVR_CEffectParameters::ResetFieldData(field, block, size);
    // A nonzero check result means the block size is wrong. The block is then returned unwritten,
    // with that code.
    if (const int32_t check =
            Modulation::CheckStateBlock(block, size, sizeof(STornvelState),
                                        "PlugIns/NonCore/Ferrow/Modulation/Source/Tornvel/Tornvel_Parameters",
                                        __LINE__, "inDataSize == sizeof( STornvelState )"))
        return check;
    // Zeroing first leaves every state field that ResetTornvelState does not set at zero.
    std::memset(block, 0, size);
    ResetTornvelState(*static_cast<STornvelState*>(block), SampleRate(), mMembers, mLastBalance,
                      mFrame.LastBypass(), mFrame.LastMix());
    return QVR_SUCCESS;
}

int32_t Tornvel_Parameters::CompareActiveChunk(const QVR_SPlugInChunk* chunk, uint8_t* isEqual) const
{
    // Uses the Delay family's comparison with this object.
    return Delay::CompareActiveChunk(*this, chunk, isEqual);
}
} // namespace Tornvel
