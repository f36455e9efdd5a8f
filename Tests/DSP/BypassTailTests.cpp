#include "Ferrow_BypassSmoothing.h"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>

namespace
{
using Block = std::array<float, 16>;

// Dry inputs 1 (left) and 2 (right); the processed outputs start at 0, so each output sample shows the
// dry gain it received.
class BypassTail : public ::testing::Test
{
  protected:
    void Run(int32_t bypass, int32_t mode)
    {
        mOut0.fill(0.0f);
        mOut1.fill(0.0f);
        const float* inputs[2] = {mIn0.data(), mIn1.data()};
        float* outputs[2] = {mOut0.data(), mOut1.data()};
        Ferrow::ProcessBypassSmoothingPreserveTailEnd<16>(inputs, outputs, mState, bypass, mode);
    }

    Block mIn0 = Filled(1.0f), mIn1 = Filled(2.0f), mOut0{}, mOut1{};
    Ferrow::SSmoothBypassState mState{0.0f, 0.5f, 0.0f};

    static Block Filled(float v)
    {
        Block b;
        b.fill(v);
        return b;
    }
};

TEST_F(BypassTail, RampsFromTheNewSmoothedValueAlongTheSlopeFromTheLastRampEnd)
{
    Run(1, 2);
    EXPECT_EQ(mState.mSmoothed, 0.5f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mOut0[i], 0.5f + 0.03125f * static_cast<float>(i)) << i;
    EXPECT_EQ(mState.mRampEnd, 1.0f);

    // Next block: smoothed 0.75, slope (0.75 - 1) / 16: the ramp falls back from its overshoot.
    Run(1, 2);
    EXPECT_EQ(mState.mSmoothed, 0.75f);
    EXPECT_EQ(mOut0[0], 0.75f);
    EXPECT_EQ(mOut0[15], 0.75f - 15.0f * 0.015625f);
    EXPECT_EQ(mState.mRampEnd, 0.5f);
}

struct ModeCase
{
    int32_t mode;
    float left;  ///< dry gain of out0 at full bypass, per unit of the left input
    float right; ///< what out1 receives at full bypass
};

std::ostream& operator<<(std::ostream& os, const ModeCase& c)
{
    return os << "mode " << c.mode;
}

class BypassTailMode : public BypassTail, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(BypassTailMode, RoutesTheDryInputByChannelMode)
{
    mState = {1.0f, 0.5f, 1.0f}; // settled at full bypass
    Run(1, GetParam().mode);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(mOut0[i], GetParam().left);
        EXPECT_EQ(mOut1[i], GetParam().right);
    }
    EXPECT_EQ(mState.mRampEnd, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Modes, BypassTailMode,
                         ::testing::Values(ModeCase{0, 1.0f, 2.0f}, ModeCase{1, 1.0f, 1.0f},
                                           ModeCase{2, 1.0f, 0.0f}, ModeCase{3, 0.0f, 0.0f},
                                           ModeCase{-1, 0.0f, 0.0f}));

TEST_F(BypassTail, AnUnknownModeAddsNothingAndEndsTheRampAtTheSmoothedValue)
{
    mState = {0.0f, 0.25f, 0.9f};
    Run(1, 7);
    EXPECT_EQ(mState.mSmoothed, 0.25f);
    EXPECT_EQ(mState.mRampEnd, 0.25f);
}

struct FlushCase
{
    float smoothed; ///< the value the smoothing step lands on
    float stored;   ///< what the state keeps
};

std::ostream& operator<<(std::ostream& os, const FlushCase& c)
{
    return os << "smoothed " << c.smoothed;
}

class BypassTailFlush : public BypassTail, public ::testing::WithParamInterface<FlushCase>
{
};

TEST_P(BypassTailFlush, FlushesEveryMagnitudeBelowThreeTimesTenToTheMinusTwenty)
{
    // Coefficient 0 holds the smoothed value where it is, so the flush alone decides what is stored.
    mState = {GetParam().smoothed, 0.0f, 0.0f};
    Run(0, 7);
    EXPECT_EQ(mState.mSmoothed, GetParam().stored);
}

// The float nearest 3e-20 lies just below it, so it is flushed; the next float up is not.
const float cJustAbove = std::nextafter(3.0e-20f, 1.0f);
INSTANTIATE_TEST_SUITE_P(Edges, BypassTailFlush,
                         ::testing::Values(FlushCase{3.0e-20f, 0.0f}, FlushCase{-3.0e-20f, 0.0f},
                                           FlushCase{1.0e-40f, 0.0f}, FlushCase{cJustAbove, cJustAbove},
                                           FlushCase{-cJustAbove, -cJustAbove}));

TEST_F(BypassTail, ADecayingBypassReachesExactZero)
{
    // As the reverb drives it: each block first hands over the ramp end at the current value.
    mState = {1.0f, 0.5f, 1.0f};
    for (int block = 0; block < 80; ++block)
    {
        mState.mRampEnd = mState.mSmoothed;
        Run(0, 0);
    }
    EXPECT_EQ(mState.mSmoothed, 0.0f); // flushed, not a denormal tail
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mOut0[i], 0.0f);
}
} // namespace
