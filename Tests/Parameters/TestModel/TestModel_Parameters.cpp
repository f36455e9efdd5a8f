/*
 * Builds the test model's parameter set and its packet wiring. EffectInit runs the base
 * initialisation, adds six parameters in the index order of EParameterIndex, and then registers
 * the packets. The bypass gets a single-value packet from the dispatcher, while Gain and Fdbk
 * share one record packet that ComputeRecord fills. ComputeRecord stores each record in
 * mLastRecord, and ResetFieldData seeds the state block from it. The state block therefore
 * reflects the last record computed, or a zero record before any.
 */
#include "TestModel_Parameters.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CParameter.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "QVR_Results.h"

#include <cstring>

namespace TestModel
{
namespace
{
const char* cModeNames[] = {"Off", "Soft", "Medium", "Hard", "Max", nullptr};
}

IYCBUnknown* TestModel_Parameters::Create()
{
    // The cast goes through the QVR_IYCBEffectParameters_V4 base before the result converts to
    // IYCBUnknown.
    return static_cast<QVR_IYCBEffectParameters_V4*>(new TestModel_Parameters);
}

int32_t TestModel_Parameters::EffectInit()
{
    Ferrow_CEffectParametersMIDI::EffectInit();

    auto* bypass = new QVR_CParameter<bool>(cDefaultMasterBypassID, QVR_CString("Master Bypass"), false,
                                            QVR_CBinaryTaperDelegate<bool>(),
                                            QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true);
    bypass->SetNumberOfSteps(2);
    bypass->SetType(QVR_eParameterType_Discrete);
    // The bypass is added first, so it takes index 0 (eIndexBypass). The following AddParameter
    // calls run in EParameterIndex order, ending with the preview switch.
    mParameterManager.AddParameter(bypass);

    mParameterManager.AddParameter(new QVR_CParameter<float>(
        cGainID, QVR_CString("Gain"), 5.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 10.0f),
        QVR_CNumberDisplayDelegate<float, 1, 0>(), true));

    auto* mode =
        new QVR_CParameter<int32_t>(cModeID, QVR_CString("Mode"), 1, QVR_CStateTaperDelegate<int32_t>(0, 4),
                                    QVR_CStateDisplayDelegate<int32_t>(cModeNames, 0), true);
    // Five steps match the taper's states 0 to 4 and the five names before the nullptr that ends
    // cModeNames.
    mode->SetNumberOfSteps(5);
    mode->SetType(QVR_eParameterType_Discrete);
    mParameterManager.AddParameter(mode);

    auto* boost =
        new QVR_CParameter<bool>(cBoostID, QVR_CString("Boost"), false, QVR_CBinaryTaperDelegate<bool>(),
                                 QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true);
    boost->SetNumberOfSteps(2);
    boost->SetType(QVR_eParameterType_Discrete);
    mParameterManager.AddParameter(boost);

    auto* feedback = new QVR_CParameter<double>(cFeedbackID, QVR_CString("Feedback"), 0.25,
                                                QVR_CLinearTaperDelegate<double, 0>(0.0, 1.0),
                                                QVR_CNumberDisplayDelegate<double, 1, 0>(), true);
    feedback->AddShortenedName(QVR_CString("Feedback\nFdbk"));
    mParameterManager.AddParameter(feedback);

    auto* preview =
        new QVR_CParameter<bool>(cPreviewID, QVR_CString("Preview"), false, QVR_CBinaryTaperDelegate<bool>(),
                                 QVR_CBinaryDisplayDelegate<bool>("Off", "On"), false);
    preview->SetNumberOfSteps(2);
    preview->SetType(QVR_eParameterType_Discrete);
    mParameterManager.AddParameter(preview);

    const QVR_CPacketHandler<QVR_CPacketDispatcher> singleValue(
        &mPacketDispatcher, &QVR_CPacketDispatcher::GenerateSingleValuePacket);
    mPacketDispatcher.RegisterPacket(cDefaultMasterBypassID, eFieldBypass, &singleValue);
    const QVR_CPacketHandler<TestModel_Parameters> record(this, &TestModel_Parameters::ComputeRecord);
    // Gain and Fdbk register the same record handler for eFieldRecord, so a change to either
    // recomputes the whole record from both current values.
    mPacketDispatcher.RegisterPacket(cGainID, eFieldRecord, &record);
    mPacketDispatcher.RegisterPacket(cFeedbackID, eFieldRecord, &record);
    return QVR_SUCCESS;
}

int32_t TestModel_Parameters::ComputeRecord(QVR_CPacket& packet)
{
    SRecord record{};
    const QVR_IParameter* gain = mParameterManager.GetParameterByID(cGainID);
    const QVR_IParameter* feedback = mParameterManager.GetParameterByID(cFeedbackID);
    // If either parameter is missing or its value cannot be read, the call returns before
    // mLastRecord or the packet is touched, so the serial does not advance.
    if (!gain || !feedback || !gain->GetValueAsFloat(&record.mGain) ||
        !feedback->GetValueAsDouble(&record.mFeedback))
        return QVR_ERROR_NULL_OBJECT;
    // mLastRecord starts zeroed, so the first record gets serial 1 and each later computation adds
    // one.
    record.mSerial = mLastRecord.mSerial + 1;
    mLastRecord = record;
    packet.mSize = sizeof record;
    // Exactly the 16 bytes of SRecord are copied, the size the header's static_assert pins.
    std::memcpy(packet.mData.Get(sizeof record), &record, sizeof record);
    return QVR_SUCCESS;
}

int32_t TestModel_Parameters::ResetFieldData(int32_t field, void* block, uint32_t size) const
{
    // Only eFieldState with a non-null block of exactly sizeof(SState), 24 bytes, is filled here.
    // Every other field, size or null block goes to the base.
    if (field != eFieldState || size != sizeof(SState) || block == nullptr)
        return Ferrow_CEffectParametersMIDI::ResetFieldData(field, block, size);
    SState state{};
    state.mStart = mLastRecord;
    // Smoothing starts from the last computed gain rather than from zero.
    state.mSmoothedGain = mLastRecord.mGain;
    std::memcpy(block, &state, sizeof state);
    return QVR_SUCCESS;
}
} // namespace TestModel
