#pragma once
// A distortion parameter object opened in the stand-in host's instance (mono in, mono out), with the few
// host actions the parameter-object tests use.
#include "Distortion_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CEffectParameters.h"

#include <gtest/gtest.h>

#include <vector>

namespace DistortionTest
{
/** Create procedure 0 (the parameter object) of model type T. */
template <Distortion::EDistortionModelType T> void* CreateProcedure()
{
    return reinterpret_cast<void*>(&Distortion::Distortion_Parameters<T>::Create);
}

/** The create procedure of one of two model types A and B, chosen at run time. */
template <Distortion::EDistortionModelType A, Distortion::EDistortionModelType B>
void* CreateProcedureOf(Distortion::EDistortionModelType type)
{
    return type == A ? CreateProcedure<A>() : CreateProcedure<B>();
}

struct OpenInstance
{
    OpenInstance(void* createProcedure, float rate) : host(createProcedure, nullptr)
    {
        host.Host().Controller().SetSampleRate(rate);
        host.Host().Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
        EXPECT_EQ(host.Open(), 0);
    }
    QVR_CEffectParameters& Object() { return *dynamic_cast<QVR_CEffectParameters*>(host.Parameters()); }
    /** A real value of a float parameter (or 0/1 of a switch), then the host's coefficient request. */
    int32_t Set(const char* id, float value)
    {
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        double normalized = value;
        if (parameter != nullptr)
            parameter->GetNormalizedValueFromFloat(value, &normalized);
        return Object().UpdateParameterNormalizedValue(id, normalized, QVR_eUpdateSource_Host) |
               host.GenerateCoefficients();
    }
    const std::vector<uint8_t>& Latest(int32_t port) { return host.LatestPacket(port); }
    uint32_t Posts(int32_t port) { return host.Host().Controller().Packets().PostCount(port); }

    QVRHost::EffectInstance host;
};
} // namespace DistortionTest
