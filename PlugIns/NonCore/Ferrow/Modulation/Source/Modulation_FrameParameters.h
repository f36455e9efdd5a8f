#pragma once
/** The two parameters every modulation model has, master bypass and Mix, with their packets. */
#include "QVRRuntimeTypes.h"
#include "QVR_CParameter.h"

#include <cstdint>

class Ferrow_CEffectParametersMIDI;
class QVR_CPacket;
class QVR_VController;

namespace Modulation
{
/**
 * The checks with which every model's ResetFieldData takes its state block: QVR_ERROR_NULL_ARGUMENT for a
 * null block; a size other than `expected` is reported as the failed assertion `condition` of `source` and
 * `line` and answers QVR_ERROR_INVALID_ARGUMENT; else 0.
 */
int32_t CheckStateBlock(const void* block, uint32_t size, uint32_t expected, const char* source, int32_t line,
                        const char* condition);

/** The instance's input and output stem formats from its controller; mono for both without one. */
void GetStemFormats(const QVR_VController* controller, QVR_EStemFormat& input, QVR_EStemFormat& output);

/** Host ports of the frame's two packets. */
inline constexpr int32_t cPortMasterBypass = 3;
inline constexpr int32_t cPortMix = 4;
/** Identifier of the Mix parameter (the master bypass has the frame's cDefaultMasterBypassID). */
inline constexpr const char* cMixID = "Mix";

/**
 * Makes a model's master bypass ("Master Bypass", Off/On, port 3: int32 0 or 1) and Mix ("Mix", 0 to 100 %,
 * default 100 %, port 4: the float 1 - Mix), registers their packet handlers, and remembers the last values
 * it wrote, from which a new state block starts its crossfades. A member of each model's parameters
 * object; the parameters belong to the object's parameter manager. Before the first packets the remembered
 * values are those of the defaults (bypass off, Mix 100 %). [main thread]
 */
class Modulation_FrameParameters
{
  public:
    /** Creates the master bypass on `owner` and registers its handler (the model's first parameter). */
    void CreateMasterBypass(Ferrow_CEffectParametersMIDI& owner);
    /** Creates Mix and registers its handler. */
    void CreateMix(Ferrow_CEffectParametersMIDI& owner);
    /** Drops the references into the parameter manager (which deletes the parameters). */
    void Forget() noexcept;

    /** Port 3: the bypass as int32 0 or 1. -20004, packet untouched, without the parameter. */
    int32_t Bypass_ProcessFunction(QVR_CPacket& packet);
    /** Port 4: 1 - Mix as float. -20004, packet untouched, without the parameter. */
    int32_t Mix_ProcessFunction(QVR_CPacket& packet);

    int32_t LastBypass() const noexcept { return mLastBypass; }
    float LastMix() const noexcept { return mLastMix; }

  private:
    QVR_CParameter<bool>* mMasterBypass = nullptr;
    QVR_CParameter<float>* mMix = nullptr;
    int32_t mLastBypass = 0;
    float mLastMix = 0.0f;
};

} // namespace Modulation
