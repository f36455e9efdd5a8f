/*
 * Implements the overdrive/boost parameter object for both model types. Construction refills the
 * process-wide tapers for its type. EffectInit adds the knobs and routes each one, and the line
 * switch and trims, to a single handler that rebuilds the coefficient packet. That handler reads
 * every knob, computes the coefficients, writes the packet and keeps a copy; ResetFieldData later
 * hands that copy, with the last bypass and dry weight, to a fresh state block. EffectInit must
 * run before the handler can succeed, and ForgetParameters makes it fail again.
 */
#include "Zeltor_Parameters.h"

#include "Zeltor_AlgContext.h"
#include "Zeltor_Tapers.h"

#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_Results.h"

#include <cstring>

namespace Zeltor
{
namespace
{
// Fails for a null parameter without calling it, so an unregistered or forgotten knob makes the
// whole read fail.
bool ReadKnob(const QVR_CParameter<float>* parameter, float& value)
{
    return parameter != nullptr && parameter->GetValueAsFloat(&value);
}
} // namespace

template <Distortion::EDistortionModelType T> IYCBUnknown* CZeltor_Parameters<T>::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new CZeltor_Parameters<T>);
}

template <Distortion::EDistortionModelType T> CZeltor_Parameters<T>::CZeltor_Parameters()
{
    // The tapers are shared by both types, so building one type's object refills the shared gain
    // and feedback tables and empties the other type's own tables.
    FillZeltorTapers(T);
}

template <Distortion::EDistortionModelType T> void CZeltor_Parameters<T>::ForgetParameters()
{
    Distortion::Distortion_ParametersBase::ForgetParameters();
    // Once the base has forgotten its parameters these pointers would dangle; null makes
    // Coefs_ProcessFunction fail instead of reading them.
    mBass = mDrive = mTone = mTreble = mLevel = nullptr;
}

template <Distortion::EDistortionModelType T> int32_t CZeltor_Parameters<T>::EffectInit()
{
    const int32_t result = Distortion::Distortion_ParametersBase::EffectInit();
    if (result != QVR_SUCCESS)
        return result;
    this->RegisterBypassPacket();

    QVR_CPacketDispatcher& dispatcher = this->PacketDispatcher();
    const QVR_CPacketHandler<CZeltor_Parameters> coefs(this, &CZeltor_Parameters::Coefs_ProcessFunction);
    const auto knob = [&](const char* id, const char* name, float defaultValue)
    {
        QVR_CParameter<float>* parameter = this->AddKnob(id, name, defaultValue);
        // Every knob registers under its own id for the same coefficient field and handler, so
        // turning any one knob rebuilds the whole packet.
        dispatcher.RegisterPacket(id, kFieldCoefs, &coefs);
        return parameter;
    };

    // Registration order sets the knob order: Drive, then Mix, then the type's own knobs.
    mDrive = knob(ID::cDrive, csBoost ? "Gain" : "Overdrive", 0.0f);
    this->AddMix();
    if constexpr (csBoost)
    {
        mTreble = knob(ID::cTreble, "Treble", 5.0f);
        mBass = knob(ID::cBass, "Bass", 5.0f);
        mLevel = knob(ID::cLevel, "Volume", 4.0f);
    }
    else
    {
        mTone = knob(ID::cTone, "Tone", 5.0f);
        mLevel = knob(ID::cLevel, "Level", 10.0f);
    }
    this->AddLineAndTrims(coefs);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CZeltor_Parameters<T>::Coefs_ProcessFunction(QVR_CPacket& packet)
{
    SZeltorKnobs knobs;
    // The && chain stops at the first failed read; the trims must also report QVR_SUCCESS.
    bool complete = ReadKnob(mLevel, knobs.level) && ReadKnob(mDrive, knobs.drive) &&
                    this->ReadTrims(knobs.inputTrim, knobs.outputTrim, knobs.line) == QVR_SUCCESS;
    if constexpr (csBoost)
        complete = complete && ReadKnob(mTreble, knobs.treble) && ReadKnob(mBass, knobs.bass);
    else
        complete = complete && ReadKnob(mTone, knobs.tone);
    if (!complete)
        return QVR_ERROR_NULL_OBJECT;

    // The copy is kept so that ResetFieldData can start a new state from exactly what the packet
    // carried.
    mLastCoefs = ComputeZeltorCoefs(T, knobs, this->CurrentSampleRate());
    packet.mSize = sizeof(SZeltorCoefs);
    std::memcpy(packet.mData.Get(sizeof(SZeltorCoefs)), &mLastCoefs, sizeof(SZeltorCoefs));
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CZeltor_Parameters<T>::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    return this->ResetPrivateField(field, block, size, kFieldState, cZeltorStateBytes,
                                   [this](void* state)
                                   {
                                       SZeltorSeeds seeds;
                                       seeds.mBypass = this->LastBypass();
                                       seeds.mDryWeight = this->LastDryWeight();
                                       seeds.mCoefs = mLastCoefs;
                                       ResetZeltorState(T, *static_cast<SZeltorState*>(state),
                                                        this->CurrentSampleRate(), this->SampleRate(), seeds);
                                   });
}

template class CZeltor_Parameters<Distortion::eDistortionModelType_Kestrowell>;
template class CZeltor_Parameters<Distortion::eDistortionModelType_Lumtane>;
} // namespace Zeltor

namespace Distortion
{
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Kestrowell>::Create()
{
    return Zeltor::CZeltor_Parameters<eDistortionModelType_Kestrowell>::Create();
}
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Lumtane>::Create()
{
    return Zeltor::CZeltor_Parameters<eDistortionModelType_Lumtane>::Create();
}
} // namespace Distortion
