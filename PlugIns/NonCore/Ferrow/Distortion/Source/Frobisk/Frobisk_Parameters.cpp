/*
 * The fuzz's parameter object. EffectInit adds the knobs and ties each one to its packet field
 * through a handler. Each handler recomputes its packet from the knob and the current rate, keeps
 * a copy, and copies the bytes into the host's packet. ResetFieldData starts a new state from
 * those copies, so the state matches the last packets sent.
 */
#include "Frobisk_Parameters.h"

#include "Frobisk_AlgContext.h"
#include "Frobisk_CoefsCompute.h"
#include "Frobisk_Tapers.h"

#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_Results.h"

#include <cstring>

namespace Frobisk
{
namespace
{
template <class Record> void Post(QVR_CPacket& packet, const Record& record)
{
    // The size is set first, then that many bytes are copied into storage requested for that size.
    packet.mSize = sizeof(Record);
    std::memcpy(packet.mData.Get(sizeof(Record)), &record, sizeof(Record));
}

float ValueOf(const QVR_CParameter<float>& parameter)
{
    // The result starts at 0 in case the parameter does not write a value.
    float value = 0.0f;
    parameter.GetValueAsFloat(&value);
    return value;
}
} // namespace

template <Distortion::EDistortionModelType T> IYCBUnknown* CFrobisk_Parameters<T>::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new CFrobisk_Parameters<T>);
}

template <Distortion::EDistortionModelType T> CFrobisk_Parameters<T>::CFrobisk_Parameters()
{
    // The tapers are filled here, before any handler can call the compute functions that read
    // them.
    FillFrobiskTapers();
}

template <Distortion::EDistortionModelType T> void CFrobisk_Parameters<T>::ForgetParameters()
{
    Distortion::Distortion_ParametersBase::ForgetParameters();
    // With the pointers cleared, the handlers return QVR_ERROR_NULL_OBJECT instead of reading
    // forgotten parameters.
    mSustain = mTone = mVolume = nullptr;
}

template <Distortion::EDistortionModelType T> int32_t CFrobisk_Parameters<T>::EffectInit()
{
    const int32_t result = Distortion::Distortion_ParametersBase::EffectInit();
    // A failed base setup stops here, before any bypass, knob or packet is registered.
    if (result != QVR_SUCCESS)
        return result;
    this->RegisterBypassPacket();

    QVR_CPacketDispatcher& dispatcher = this->PacketDispatcher();
    const QVR_CPacketHandler<CFrobisk_Parameters> drive(this,
                                                        &CFrobisk_Parameters::CoefsDrive_ProcessFunction);
    const QVR_CPacketHandler<CFrobisk_Parameters> tone(this, &CFrobisk_Parameters::CoefsTone_ProcessFunction);
    const QVR_CPacketHandler<CFrobisk_Parameters> volume(this,
                                                         &CFrobisk_Parameters::CoefsVolume_ProcessFunction);

    // Knobs are added in order Sustain, Mix, Tone, Volume, then Line and the trims. Each knob's
    // packet goes to its own field: Sustain to drive, Tone to tone, Volume to volume.
    mSustain = this->AddKnob(ID::cSustain, "Sustain", 0.0f);
    dispatcher.RegisterPacket(ID::cSustain, kFieldDrive, &drive);
    this->AddMix();
    mTone = this->AddKnob(ID::cTone, "Tone", 5.0f);
    dispatcher.RegisterPacket(ID::cTone, kFieldTone, &tone);
    mVolume = this->AddKnob(ID::cVolume, "Volume", 5.0f);
    dispatcher.RegisterPacket(ID::cVolume, kFieldVolume, &volume);
    // Line and the trims are given the volume handler, because the volume packet carries their
    // gains.
    this->AddLineAndTrims(volume);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CFrobisk_Parameters<T>::CoefsDrive_ProcessFunction(QVR_CPacket& packet)
{
    if (mSustain == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // Drive coefficients depend on the rate through the oversampled pole frequencies.
    mLastDrive = ComputeDriveCoefs(ValueOf(*mSustain), this->CurrentSampleRate());
    Post(packet, mLastDrive);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CFrobisk_Parameters<T>::CoefsTone_ProcessFunction(QVR_CPacket& packet)
{
    if (mTone == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    mLastTone = ComputeToneCoefs(ValueOf(*mTone), this->CurrentSampleRate());
    Post(packet, mLastTone);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CFrobisk_Parameters<T>::CoefsVolume_ProcessFunction(QVR_CPacket& packet)
{
    float inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true;
    // A failure to read the trims also returns QVR_ERROR_NULL_OBJECT, and mLastVolume is left
    // unchanged.
    if (mVolume == nullptr || this->ReadTrims(inputTrim, outputTrim, line) != QVR_SUCCESS)
        return QVR_ERROR_NULL_OBJECT;
    mLastVolume = ComputeVolumeCoefs(ValueOf(*mVolume), inputTrim, outputTrim, line);
    Post(packet, mLastVolume);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T> SFrobiskSeeds CFrobisk_Parameters<T>::Seeds() const
{
    SFrobiskSeeds seeds;
    seeds.mBypass = this->LastBypass();
    seeds.mDryWeight = this->LastDryWeight();
    seeds.mVolume = mLastVolume;
    seeds.mTone = mLastTone;
    seeds.mDrive = mLastDrive;
    return seeds;
}

template <Distortion::EDistortionModelType T>
int32_t CFrobisk_Parameters<T>::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // The lambda runs only for field 8 when the size is cFrobiskStateBytes. It receives both the
    // current rate and SampleRate(), and the seeds from the last packets.
    return this->ResetPrivateField(field, block, size, kFieldState, cFrobiskStateBytes,
                                   [this](void* state)
                                   {
                                       ResetFrobiskState(*static_cast<SFrobiskState*>(state),
                                                         this->CurrentSampleRate(), this->SampleRate(),
                                                         Seeds());
                                   });
}

template class CFrobisk_Parameters<Distortion::eDistortionModelType_Gorsewick>;
} // namespace Frobisk

namespace Distortion
{
// Routes the category's create procedure for Gorsewick to the fuzz's parameter class.
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Gorsewick>::Create()
{
    return Frobisk::CFrobisk_Parameters<eDistortionModelType_Gorsewick>::Create();
}
} // namespace Distortion
