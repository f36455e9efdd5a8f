#pragma once
// A multi-type reverb parameter object in the stand-in host's instance: made through its create procedure,
// initialised with a host object whose rate and stems the test sets, coefficients generated as the host
// does. Helpers speak in the parameters' real values.
#include "Lumbrane_AlgContext.h"
#include "Lumbrane_Parameters.h"
#include "Reverb_RoomTypes.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_CParameter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace LumbraneTest
{
class Instance
{
  public:
    explicit Instance(float sampleRate = 48000.0f, QVR_EStemFormat input = QVR_eStemFormat_Stereo,
                      QVR_EStemFormat output = QVR_eStemFormat_Stereo)
        : mInstance(reinterpret_cast<void*>(&Reverb::Lumbrane_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(input, output);
    }

    int32_t Open() { return mInstance.Open(); }
    QVRHost::EffectInstance& Host() { return mInstance; }
    Reverb::Lumbrane_Parameters& Object()
    {
        return *dynamic_cast<Reverb::Lumbrane_Parameters*>(mInstance.Parameters());
    }
    QVR_IParameter& Parameter(const char* id)
    {
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        EXPECT_NE(parameter, nullptr) << id;
        return *parameter;
    }

    /** Sets a float parameter to a real value, as the host's automation delivers it, and generates. */
    void Set(const char* id, float value)
    {
        double normalized = 0.0;
        Parameter(id).GetNormalizedValueFromFloat(value, &normalized);
        Update(id, normalized);
    }
    void SetType(int type) { Update(Reverb::LumbraneID::cType, type / double(Reverb::cNumRevTypes - 1)); }
    void Update(const char* id, double normalized)
    {
        EXPECT_EQ(Object().UpdateParameterNormalizedValue(id, normalized, QVR_eUpdateSource_Host), 0);
        EXPECT_EQ(mInstance.GenerateCoefficients(), 0);
    }

    /** The latest coefficient packet the host received. */
    Reverb::SLumbraneCoefs Coefs()
    {
        Reverb::SLumbraneCoefs k{};
        const std::vector<uint8_t>& bytes = mInstance.LatestPacket(Reverb::cLumbranePortCoefs);
        EXPECT_EQ(bytes.size(), sizeof k);
        if (bytes.size() == sizeof k)
            std::memcpy(&k, bytes.data(), sizeof k);
        return k;
    }

  private:
    QVRHost::EffectInstance mInstance;
};

/** An opened instance at 48 kHz, stereo. */
class OpenInstance : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(mReverb.Open(), 0); }
    Instance mReverb;
};
} // namespace LumbraneTest
