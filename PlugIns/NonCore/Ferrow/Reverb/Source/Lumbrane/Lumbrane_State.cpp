#include "Lumbrane_State.h"

#include "Ferrow_Smoothing.h"

#include <cstring>

namespace Reverb
{
const float c48kTo96kCoefs[24] = {
    0.1365593522787094f,    0.41191786527633667f,   -0.006033780984580517f, -0.10032246261835098f,
    0.10658103972673416f,   -0.08360735327005386f,  0.05563148111104965f,   -0.03186537325382233f,
    0.013494684360921383f,  -0.005996170919388533f, -0.007655567489564419f, 0.0032973475754261017f,
    0.02861999161541462f,   0.3120265305042267f,    0.2839231491088867f,    -0.1855473667383194f,
    0.08117757737636566f,   -0.017564401030540466f, -0.014671326614916325f, 0.026568466797471046f,
    -0.027416110038757324f, 0.02026413194835186f,   -0.018854986876249313f, 0.00347541063092649f};

const float c48kTo192kCoefs[24] = {
    0.17147627472877502f,   0.12660269439220428f,    -0.07795566320419312f,  0.03895600885152817f,
    -0.016257435083389282f, 0.005439480766654015f,   0.1101745218038559f,    0.19910778105258942f,
    -0.08046432584524155f,  0.030874649062752724f,   -0.010354646481573582f, 0.0010131250601261854f,
    0.055517323315143585f,  0.23197540640830994f,    -0.03981340676546097f,  -0.00027132208924740553f,
    0.006200491916388273f,  -0.004859785083681345f,  0.019985638558864594f,  0.2190735787153244f,
    0.0370488315820694f,    -0.043729256838560104f,  0.026804402470588684f,  -0.012524241581559181f};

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
    {
        for (int c = 0; c < 2; ++c)
        {
            s.m2x.mDecimationCoefs[c].Init(c48kTo96kCoefs);
            s.m2x.mInterpolationCoefs[c].Init(c48kTo96kCoefs); // 2 h12..h23, then 2 h0..h11
            s.m2x.mInterpolation[c].Reset();
            s.m2x.mDecimation[c].Reset();
        }
    }
    else if (r >= 102001 && r <= 204000)
    {
        for (int c = 0; c < 2; ++c)
        {
            s.m4x.mDecimationCoefs[c].Init(c48kTo192kCoefs);
            s.m4x.mInterpolationCoefs[c].Init(c48kTo192kCoefs); // entry 6j + a is 4 c(6(3 - j) + a)
            s.m4x.mInterpolation[c].Reset();
            s.m4x.mDecimation[c].Reset();
        }
    }

    // The smoother moves twice per block (input fade, then dry bypass): twice the step of a 40 ms smoother
    // at 3000 blocks a second.
    float c = 0.0f, oneMinusC = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, 3000.0f, 0.04f);
    s.mBypass = {0.0f, 2.0f * oneMinusC, 0.0f};
}
} // namespace Reverb
