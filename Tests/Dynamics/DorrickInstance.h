#pragma once
// A compressor parameter object in the stand-in host's instance: made through its create procedure,
// initialised with a host object whose rate the test sets, coefficients generated as the host does.
#include "Dorrick_AlgContext.h"
#include "Dorrick_Parameters.h"

#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CParameter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace DorrickTest
{
class Instance
{
  public:
    explicit Instance(float sampleRate = 44100.0f)
        : mInstance(reinterpret_cast<void*>(&Dorrick::Dorrick_Parameters::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(sampleRate);
        mInstance.Host().Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
    }

    int32_t Open() { return mInstance.Open(); }
    QVRHost::EffectInstance& Host() { return mInstance; }
    Dorrick::Dorrick_Parameters& Object()
    {
        return *dynamic_cast<Dorrick::Dorrick_Parameters*>(mInstance.Parameters());
    }

    /** The host's update of a parameter to a normalized value, then the host's coefficient request. */
    int32_t Update(const char* id, double normalized)
    {
        const int32_t result =
            Object().UpdateParameterNormalizedValue(id, normalized, QVR_eUpdateSource_Host);
        mInstance.GenerateCoefficients();
        return result;
    }

    uint32_t Posts(int32_t port) { return mInstance.Host().Controller().Packets().PostCount(port); }

    template <class Record> Record Latest(int32_t port)
    {
        return QVRTest::LatestRecord<Record>(mInstance, port);
    }
    Dorrick::SDorrickSustain Sustain() { return Latest<Dorrick::SDorrickSustain>(Dorrick::kFieldSustain); }
    Dorrick::SDorrickGain Gain() { return Latest<Dorrick::SDorrickGain>(Dorrick::kFieldGain); }
    Dorrick::SDorrickFilters Filters() { return Latest<Dorrick::SDorrickFilters>(Dorrick::kFieldFilters); }

  private:
    QVRHost::EffectInstance mInstance;
};
} // namespace DorrickTest
