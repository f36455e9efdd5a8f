/*
 * Implements the op-amp distortion's parameter object for both model types. EffectInit adds the
 * knobs and routes each knob's changes to the coefficient handler, and Distortion's changes also
 * to the gain-table handler. Each handler reads the current knobs, using defaults for any that are
 * missing, computes its record with the Grix_CoefsCompute functions and copies it into the packet.
 * The coefficient handler keeps its last result. ResetFieldData seeds a new state block from that
 * result and the last bypass and dry weight, so a fresh state starts where the packets left off.
 */
#include "Grix_Parameters.h"

#include "Grix_AlgContext.h"
#include "Grix_Tapers.h"

#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_Results.h"

#include <cstring>

namespace Grix
{
namespace
{
// Sets the packet size to the record's size and copies the record's bytes into the buffer obtained
// for that size; memcpy requires Record to be trivially copyable.
template <class Record> void Post(QVR_CPacket& packet, const Record& record)
{
    packet.mSize = sizeof(Record);
    std::memcpy(packet.mData.Get(sizeof(Record)), &record, sizeof(Record));
}

/** The parameter's value, or `fallback` when there is no parameter. */
float ValueOr(const QVR_CParameter<float>* parameter, float fallback)
{
    // Starts at the fallback, so a null parameter returns it unchanged.
    float value = fallback;
    if (parameter != nullptr)
        parameter->GetValueAsFloat(&value);
    return value;
}

// constexpr so that EffectInit can branch on it with if constexpr.
constexpr bool IsGrindel(Distortion::EDistortionModelType type)
{
    return type == Distortion::eDistortionModelType_Grindelwick;
}
} // namespace

template <Distortion::EDistortionModelType T> IYCBUnknown* CGrix_Parameters<T>::Create()
{
    return static_cast<QVR_IYCBEffectParameters_V4*>(new CGrix_Parameters<T>);
}

template <Distortion::EDistortionModelType T> CGrix_Parameters<T>::CGrix_Parameters()
{
    // The tapers must be filled before ComputeGrixCoefs runs, so this happens at construction,
    // ahead of any packet.
    FillGrixTapers(T);
}

template <Distortion::EDistortionModelType T> void CGrix_Parameters<T>::ForgetParameters()
{
    Distortion::Distortion_ParametersBase::ForgetParameters();
    // Cleared after the base drops its parameters, so Knobs() falls back to defaults instead of
    // following dangling pointers.
    mBass = mDistortion = mVolume = mTreble = mCut = nullptr;
}

template <Distortion::EDistortionModelType T> int32_t CGrix_Parameters<T>::EffectInit()
{
    const int32_t result = Distortion::Distortion_ParametersBase::EffectInit();
    // On a base failure, no knob is added and no handler is registered.
    if (result != QVR_SUCCESS)
        return result;
    this->RegisterBypassPacket();

    QVR_CPacketDispatcher& dispatcher = this->PacketDispatcher();
    const QVR_CPacketHandler<CGrix_Parameters> coefs(this, &CGrix_Parameters::Coefs_ProcessFunction);
    const QVR_CPacketHandler<CGrix_Parameters> gains(this, &CGrix_Parameters::CoefsGain_ProcessFunction);

    // Registered on both ports, because the coefficients and the gain-table columns both depend on
    // Distortion. The default is 0 for Grindelwick and 2.5 for Morvainster.
    mDistortion = this->AddKnob(ID::cDistortion, "Distortion", IsGrindel(T) ? 0.0f : 2.5f);
    dispatcher.RegisterPacket(ID::cDistortion, kFieldCoefs, &coefs);
    dispatcher.RegisterPacket(ID::cDistortion, kFieldGainTable, &gains);
    this->AddMix();
    // Grindelwick gets Treble and Bass, Morvainster gets Cut; the unused pointers stay null and
    // read their SGrixKnobs defaults.
    if constexpr (IsGrindel(T))
    {
        mTreble = this->AddKnob(ID::cTreble, "Treble", 5.0f);
        dispatcher.RegisterPacket(ID::cTreble, kFieldCoefs, &coefs);
        // The knob's default is 5, while Knobs() reads a missing Bass as 0.
        mBass = this->AddKnob(ID::cBass, "Bass", 5.0f);
        dispatcher.RegisterPacket(ID::cBass, kFieldCoefs, &coefs);
    }
    else
    {
        mCut = this->AddKnob(ID::cCut, "Cut", 6.0f);
        dispatcher.RegisterPacket(ID::cCut, kFieldCoefs, &coefs);
    }
    mVolume = this->AddKnob(ID::cVolume, "Volume", IsGrindel(T) ? 5.0f : 8.0f);
    dispatcher.RegisterPacket(ID::cVolume, kFieldCoefs, &coefs);
    // Passing the coefficient handler means trim and Line/Instrument changes also recompute port
    // 5.
    this->AddLineAndTrims(coefs);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T> SGrixKnobs CGrix_Parameters<T>::Knobs() const
{
    SGrixKnobs knobs;
    knobs.distortion = ValueOr(mDistortion, 0.0f);
    knobs.treble = ValueOr(mTreble, 5.0f);
    knobs.bass = ValueOr(mBass, 0.0f);
    knobs.cut = ValueOr(mCut, 6.0f);
    // Set before the value is read, so ComputeGrixCoefs can tell a missing Volume (level 1) from a
    // Volume at 0.
    knobs.hasVolume = mVolume != nullptr;
    knobs.volume = ValueOr(mVolume, 0.0f);
    // When the combined read fails, each trim and the switch is read on its own, and whatever is
    // missing keeps its default: 1, 1 and Line.
    if (this->ReadTrims(knobs.inputTrim, knobs.outputTrim, knobs.line) != QVR_SUCCESS)
    {
        // A missing trim or switch reads as its default.
        knobs.inputTrim = ValueOr(this->mInputTrim, 1.0f);
        knobs.outputTrim = ValueOr(this->mOutputTrim, 1.0f);
        knobs.line = true;
        if (this->mLineInstrument != nullptr)
            this->mLineInstrument->GetValueAsBool(&knobs.line);
    }
    return knobs;
}

template <Distortion::EDistortionModelType T>
int32_t CGrix_Parameters<T>::Coefs_ProcessFunction(QVR_CPacket& packet)
{
    // Kept in mLastCoefs so that a later ResetFieldData can seed a state block with exactly what
    // the algorithm last received.
    mLastCoefs = ComputeGrixCoefs(T, Knobs(), this->CurrentSampleRate());
    Post(packet, mLastCoefs);
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CGrix_Parameters<T>::CoefsGain_ProcessFunction(QVR_CPacket& packet)
{
    // Not stored; the gain table depends only on the model type and Distortion.
    Post(packet, ComputeGainTable(T, ValueOr(mDistortion, 0.0f)));
    return QVR_SUCCESS;
}

template <Distortion::EDistortionModelType T>
int32_t CGrix_Parameters<T>::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // The lambda runs only for the state field, with the block checked against cGrixStateBytes;
    // other fields follow the base's rules.
    return this->ResetPrivateField(field, block, size, kFieldState, cGrixStateBytes,
                                   [this](void* state)
                                   {
                                       SGrixSeeds seeds;
                                       seeds.mBypass = this->LastBypass();
                                       seeds.mDryWeight = this->LastDryWeight();
                                       seeds.mCoefs = mLastCoefs;
                                       // The host rate is read now for the filters, while the
                                       // category rate only picks the block length for smoothing.
                                       ResetGrixState(T, *static_cast<SGrixState*>(state),
                                                      this->CurrentSampleRate(), this->SampleRate(), seeds);
                                   });
}

// Matches the extern template declarations in the header, so both model types are compiled only
// here.
template class CGrix_Parameters<Distortion::eDistortionModelType_Morvainster>;
template class CGrix_Parameters<Distortion::eDistortionModelType_Grindelwick>;
} // namespace Grix

namespace Distortion
{
// Routes the category's generic create procedure, referenced from the identity records, to the
// Grix class.
template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Morvainster>::Create()
{
    return Grix::CGrix_Parameters<eDistortionModelType_Morvainster>::Create();
}

template <> IYCBUnknown* Distortion_Parameters<eDistortionModelType_Grindelwick>::Create()
{
    return Grix::CGrix_Parameters<eDistortionModelType_Grindelwick>::Create();
}
} // namespace Distortion
