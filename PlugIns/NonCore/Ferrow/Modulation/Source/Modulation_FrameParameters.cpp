/*
 * Gives each modulation model its master bypass and Mix parameters, plus the packet handlers that
 * send them to host ports 3 and 4. Each handler reads its parameter, writes the packet and
 * remembers the value. A model reads those values back through LastBypass and LastMix when
 * starting a state block's crossfades. Forget must be called once the parameter manager deletes
 * the parameters, so the handlers stop using them.
 */
#include "Modulation_FrameParameters.h"

#include "Ferrow_CEffectParametersMIDI.h"

#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CHostServices.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacket.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CPercentDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

#include <cstring>

namespace Modulation
{
// The null check comes first and does not assert; only a size mismatch is reported as an
// assertion.
int32_t CheckStateBlock(const void* block, uint32_t size, uint32_t expected, const char* source, int32_t line,
                        const char* condition)
{
    if (block == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    if (size != expected)
    {
        QVR_CHostServices::HandleAssertFailure(source, line, condition, QVR_CHostServices::cAssertFlags);
        return QVR_ERROR_INVALID_ARGUMENT;
    }
    return QVR_SUCCESS;
}

void GetStemFormats(const QVR_VController* controller, QVR_EStemFormat& input, QVR_EStemFormat& output)
{
    // Both formats start as mono, so a missing controller leaves mono for each.
    input = output = QVR_eStemFormat_Mono;
    if (controller == nullptr)
        return;
    controller->GetInputStemFormat(&input);
    controller->GetOutputStemFormat(&output);
}

void Modulation_FrameParameters::CreateMasterBypass(Ferrow_CEffectParametersMIDI& owner)
{
    // Two steps make this parameter discrete, Off or On, with default Off.
    mMasterBypass =
        owner.AddNewParameter(new QVR_CParameter<bool>(cDefaultMasterBypassID, QVR_CString("Master Bypass"),
                                                       false, QVR_CBinaryTaperDelegate<bool>(),
                                                       QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true),
                              2, QVR_eParameterType_Discrete);
    const QVR_CPacketHandler<Modulation_FrameParameters> handler(
        this, &Modulation_FrameParameters::Bypass_ProcessFunction);
    // The bypass packet goes to port 3, the frame's master-bypass field.
    owner.PacketDispatcher().RegisterPacket(cDefaultMasterBypassID, cPortMasterBypass, &handler);
}

void Modulation_FrameParameters::CreateMix(Ferrow_CEffectParametersMIDI& owner)
{
    // Mix keeps the continuous kind it is made with.
    mMix = owner.AddNewParameter(
        new QVR_CParameter<float>(
            cMixID, QVR_CString("Mix"), 1.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
            QVR_CPercentDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 0, 0>()), true),
        101, QVR_eParameterType_Continuous);
    const QVR_CPacketHandler<Modulation_FrameParameters> handler(
        this, &Modulation_FrameParameters::Mix_ProcessFunction);
    // The Mix packet goes to port 4, the frame's mix field.
    owner.PacketDispatcher().RegisterPacket(cMixID, cPortMix, &handler);
}

void Modulation_FrameParameters::Forget() noexcept
{
    // After this, both handlers return QVR_ERROR_NULL_OBJECT and leave the packet untouched.
    mMasterBypass = nullptr;
    mMix = nullptr;
}

int32_t Modulation_FrameParameters::Bypass_ProcessFunction(QVR_CPacket& packet)
{
    if (mMasterBypass == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // Stays false if the parameter does not write a value.
    bool on = false;
    mMasterBypass->GetValueAsBool(&on);
    const int32_t value = on ? 1 : 0;
    packet.mSize = sizeof(value);
    std::memcpy(packet.mData.Get(sizeof(value)), &value, sizeof(value));
    // Remembered so that a new state block starts its bypass crossfade settled on this value.
    mLastBypass = value;
    return QVR_SUCCESS;
}

int32_t Modulation_FrameParameters::Mix_ProcessFunction(QVR_CPacket& packet)
{
    if (mMix == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // The default of 1.0 gives a packet value of 0, which is full wet.
    float mix = 1.0f;
    mMix->GetValueAsFloat(&mix);
    // The frame fades towards the dry input by this value. Example: Mix 0.25 sends 0.75, and Mix 0
    // sends 1, which is fully dry.
    const float value = 1.0f - mix;
    packet.mSize = sizeof(value);
    std::memcpy(packet.mData.Get(sizeof(value)), &value, sizeof(value));
    // Initially 0.0, which matches the default Mix of 100 % before any packet has been sent.
    mLastMix = value;
    return QVR_SUCCESS;
}
} // namespace Modulation
