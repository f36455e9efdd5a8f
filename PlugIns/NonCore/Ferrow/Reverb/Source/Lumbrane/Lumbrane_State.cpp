#include "Lumbrane_State.h"

#include "Ferrow_Smoothing.h"

#include <cstring>

namespace Reverb
{
int32_t LumbraneStemMode(int32_t inputStem, int32_t outputStem) noexcept
{
    const int32_t in = inputStem & 0xffff, out = outputStem & 0xffff;
    if (in == 1)
        return out == 1 ? eLumbraneMono : eLumbraneMonoToStereo;
    return eLumbraneStereo;
}

void ResetLumbraneState(SLumbraneState& s, const SLumbraneStateSeed& seed) noexcept
{
    s.mSelector = 0;
    s.mWritePosition = 0;
    s.mWet = {seed.mLastWet, seed.mLevelCoef};
    s.mDry = {seed.mLastDry, seed.mLevelCoef};
    s.mCoreWet = seed.mLastWet;
    s.mCoreDry = seed.mLastDry;
    std::memset(s.mGather, 0, sizeof s.mGather);
    std::memset(s.mScatter, 0, sizeof s.mScatter);
    std::memset(&s.mFilters, 0, sizeof s.mFilters);
    s.mStemMode = seed.mStemMode;

    const int32_t r = seed.mSampleRate;
    if (r >= 51001 && r <= 102000)
        s.m2x.Reset();
    else if (r >= 102001 && r <= 204000)
        s.m4x.Reset();

    // The smoother moves twice per block (input fade, then dry bypass): twice the step of a 40 ms smoother
    // at 3000 blocks a second.
    float c = 0.0f, oneMinusC = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, 3000.0f, 0.04f);
    s.mBypass = {0.0f, 2.0f * oneMinusC, 0.0f};
}
} // namespace Reverb
