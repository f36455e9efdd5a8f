#pragma once
// A tape-loop echo parameter object in the stand-in host's instance: made through its create procedure,
// initialised with a host object whose rate, stems and tempo the test sets, coefficients generated as the
// host does. Helpers speak in the parameters' real values.
#include "Omdrel_AlgContext.h"
#include "Omdrel_Parameters.h"

#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CParameter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace OmdrelTest
{
class Instance
{
  public:
    explicit Instance(float sampleRate = 44100.0f, QVR_EStemFormat stems = QVR_eStemFormat_Stereo)
        : mInstance(reinterpret_cast<void*>(&Omdrel::Omdrel_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(stems, stems);
    }

    int32_t Open() { return mInstance.Open(); }

    QVRHost::EffectInstance& Host() { return mInstance; }
    QVRHost::HostController& Controller() { return mInstance.Host().Controller(); }
    QVRHost::HostTransport& Transport() { return mInstance.Host().Transport(); }
    Omdrel::Omdrel_Parameters& Object()
    {
        return *dynamic_cast<Omdrel::Omdrel_Parameters*>(mInstance.Parameters());
    }

    QVR_IParameter& Parameter(const char* id)
    {
        QVR_IParameter* parameter = nullptr;
        Object().GetParameter(id, &parameter);
        EXPECT_NE(parameter, nullptr) << id;
        return *parameter;
    }

    /** The host's update, as automation delivers it (source 0 unless given). */
    int32_t Update(const char* id, double normalized, QVR_EUpdateSource source = QVR_eUpdateSource_Host)
    {
        return Object().UpdateParameterNormalizedValue(id, normalized, source);
    }
    /** A real value of a float parameter, sent as the host would after a request. */
    int32_t UpdateReal(const char* id, float value, QVR_EUpdateSource source = QVR_eUpdateSource_Host)
    {
        double normalized = 0.0;
        Parameter(id).GetNormalizedValueFromFloat(value, &normalized);
        return Update(id, normalized, source);
    }
    int32_t SetSync(int32_t division, QVR_EUpdateSource source = QVR_eUpdateSource_Host)
    {
        return Update(Omdrel::ID::cSync, division / 13.0, source);
    }
    int32_t SetSwitch(const char* id, bool on) { return Update(id, on ? 1.0 : 0.0); }

    float Delay() { return Real<float>(Omdrel::ID::cDelay); }
    int32_t Sync() { return Real<int32_t>(Omdrel::ID::cSync); }

    template <class T> T Real(const char* id)
    {
        T value{};
        if constexpr (std::is_same_v<T, float>)
            EXPECT_TRUE(Parameter(id).GetValueAsFloat(&value)) << id;
        else if constexpr (std::is_same_v<T, bool>)
            EXPECT_TRUE(Parameter(id).GetValueAsBool(&value)) << id;
        else
            EXPECT_TRUE(Parameter(id).GetValueAsInt32(&value)) << id;
        return value;
    }

    /** The latest misc and head-tilt records the host received. */
    Omdrel::SOmdrelCoefsMisc Misc() { return Latest<Omdrel::SOmdrelCoefsMisc>(Omdrel::kFieldCoefsMisc); }
    Omdrel::SOmdrelCoefsHeadTilt HeadTilt()
    {
        return Latest<Omdrel::SOmdrelCoefsHeadTilt>(Omdrel::kFieldCoefsHeadTilt);
    }
    uint32_t Posts(int32_t port) { return Controller().Packets().PostCount(port); }

  private:
    template <class Record> Record Latest(int32_t port)
    {
        return QVRTest::LatestRecord<Record>(mInstance, port);
    }

    QVRHost::EffectInstance mInstance;
};

/** An opened instance at 44.1 kHz, stereo. */
class OpenInstance : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(mEcho.Open(), 0); }
    Instance mEcho;
};
} // namespace OmdrelTest
