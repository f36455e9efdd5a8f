#pragma once
// A tape-loop echo parameter object in the stand-in host's instance (DelayInstance.h), with its two records.
#include "DelayInstance.h"
#include "Omdrel_AlgContext.h"
#include "Omdrel_Parameters.h"

#include <gtest/gtest.h>

namespace OmdrelTest
{
class Instance : public DelayTest::Instance<Omdrel::Omdrel_Parameters>
{
  public:
    explicit Instance(float sampleRate = 44100.0f, QVR_EStemFormat stems = QVR_eStemFormat_Stereo)
        : DelayTest::Instance<Omdrel::Omdrel_Parameters>(Omdrel::ID::cDelay, sampleRate, stems)
    {
    }

    /** The latest misc and head-tilt records the host received. */
    Omdrel::SOmdrelCoefsMisc Misc() { return Latest<Omdrel::SOmdrelCoefsMisc>(Omdrel::kFieldCoefsMisc); }
    Omdrel::SOmdrelCoefsHeadTilt HeadTilt()
    {
        return Latest<Omdrel::SOmdrelCoefsHeadTilt>(Omdrel::kFieldCoefsHeadTilt);
    }
};

/** An opened instance at 44.1 kHz, stereo. */
class OpenInstance : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_EQ(mEcho.Open(), 0); }
    Instance mEcho;
};
} // namespace OmdrelTest
