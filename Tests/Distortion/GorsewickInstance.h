#pragma once
// A fuzz parameter object in the stand-in host's instance: made through its create procedure, initialised
// with a host object whose rate the test sets, coefficients generated as the host does.
#include "Frobisk_AlgContext.h"
#include "Frobisk_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CParameter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace FrobiskTest
{
using Parameters = Frobisk::CFrobisk_Parameters<Distortion::eDistortionModelType_Gorsewick>;

class Instance
{
  public:
    explicit Instance(float sampleRate = 44100.0f)
        : mInstance(
              reinterpret_cast<void*>(
                  &Distortion::Distortion_Parameters<Distortion::eDistortionModelType_Gorsewick>::Create),
              nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
    }

    int32_t Open() { return mInstance.Open(); }
    QVRHost::EffectInstance& Host() { return mInstance; }
    QVRHost::HostController& Controller() { return mInstance.Host().Controller(); }
    Parameters& Object() { return *dynamic_cast<Parameters*>(mInstance.Parameters()); }

    QVR_IParameter& Parameter(const char* id)
    {
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        EXPECT_NE(parameter, nullptr) << id;
        return *parameter;
    }
    /** A real value of a float parameter, sent as automation would, then the host's coefficient request. */
    int32_t Set(const char* id, float value)
    {
        double normalized = 0.0;
        Parameter(id).GetNormalizedValueFromFloat(value, &normalized);
        const int32_t result =
            Object().UpdateParameterNormalizedValue(id, normalized, QVR_eUpdateSource_Host);
        return result | mInstance.GenerateCoefficients();
    }
    int32_t Switch(const char* id, bool on)
    {
        const int32_t result =
            Object().UpdateParameterNormalizedValue(id, on ? 1.0 : 0.0, QVR_eUpdateSource_Host);
        return result | mInstance.GenerateCoefficients();
    }

    template <class Record> Record Latest(int32_t port)
    {
        Record record{};
        const std::vector<uint8_t>& bytes = mInstance.LatestPacket(port);
        EXPECT_EQ(bytes.size(), sizeof(Record)) << "port " << port;
        if (bytes.size() == sizeof(Record))
            std::memcpy(&record, bytes.data(), sizeof(Record));
        return record;
    }
    uint32_t Posts(int32_t port) { return Controller().Packets().PostCount(port); }

  private:
    QVRHost::EffectInstance mInstance;
};
} // namespace FrobiskTest
