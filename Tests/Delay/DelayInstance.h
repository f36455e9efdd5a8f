#pragma once
// A delay model's parameter object in the stand-in host's instance: made through its create procedure,
// initialised with a host object whose rate, stems and tempo the test sets, coefficients generated as the
// host does. Helpers speak in the parameters' real values.
#include "Delay_Parameters.h"

#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace DelayTest
{
/** An instance of the model whose parameter object is Params, with `delayID` its delay-time parameter. */
template <class Params> class Instance
{
  public:
    Instance(const char* delayID, float sampleRate, QVR_EStemFormat stems)
        : mInstance(reinterpret_cast<void*>(&Params::Create), nullptr), mDelayID(delayID)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(stems, stems);
    }

    int32_t Open() { return mInstance.Open(); }

    QVRHost::EffectInstance& Host() { return mInstance; }
    QVRHost::HostController& Controller() { return mInstance.Host().Controller(); }
    QVRHost::HostTransport& Transport() { return mInstance.Host().Transport(); }
    Params& Object() { return *dynamic_cast<Params*>(mInstance.Parameters()); }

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
        return Update(Delay::Delay_Parameters::csSyncID, division / 13.0, source);
    }
    int32_t SetSwitch(const char* id, bool on) { return Update(id, on ? 1.0 : 0.0); }

    float Delay() { return Real<float>(mDelayID); }
    int32_t Sync() { return Real<int32_t>(Delay::Delay_Parameters::csSyncID); }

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

    /** The latest record the host received on a port. */
    template <class Record> Record Latest(int32_t port)
    {
        return QVRTest::LatestRecord<Record>(mInstance, port);
    }
    uint32_t Posts(int32_t port) { return Controller().Packets().PostCount(port); }

  private:
    QVRHost::EffectInstance mInstance;
    const char* mDelayID;
};
} // namespace DelayTest
