#pragma once
// The reverbs' rate converters written plainly from their two coefficient lists, written out here by hand:
// decimation and interpolation by 2 with h0..h23, by 4 with c0..c23, one channel each, on blocks of 16 core
// samples. The plain references of both reverbs run their 88.2/96 and 176.4/192 kHz families through these.
#include <deque>

namespace ReverbNumbers
{
/** The 2x filter, h0..h23. */
// clang-format off
inline constexpr float cH[24] = {
    0.1365593522787094f,    0.41191786527633667f,  -0.006033780984580517f, -0.10032246261835098f,
    0.10658103972673416f,   -0.08360735327005386f, 0.05563148111104965f,   -0.03186537325382233f,
    0.013494684360921383f,  -0.005996170919388533f, -0.007655567489564419f, 0.0032973475754261017f,
    0.02861999161541462f,   0.3120265305042267f,   0.2839231491088867f,    -0.1855473667383194f,
    0.08117757737636566f,   -0.017564401030540466f, -0.014671326614916325f, 0.026568466797471046f,
    -0.027416110038757324f, 0.02026413194835186f,  -0.018854986876249313f, 0.00347541063092649f};
// clang-format on
/** The 4x filter, c0..c23. */
// clang-format off
inline constexpr float cC[24] = {
    0.17147627472877502f,   0.12660269439220428f,  -0.07795566320419312f,  0.03895600885152817f,
    -0.016257435083389282f, 0.005439480766654015f, 0.1101745218038559f,    0.19910778105258942f,
    -0.08046432584524155f,  0.030874649062752724f, -0.010354646481573582f, 0.0010131250601261854f,
    0.055517323315143585f,  0.23197540640830994f,  -0.03981340676546097f,  -0.00027132208924740553f,
    0.006200491916388273f,  -0.004859785083681345f, 0.019985638558864594f, 0.2190735787153244f,
    0.0370488315820694f,    -0.043729256838560104f, 0.026804402470588684f, -0.012524241581559181f};
// clang-format on

/**
 * One channel's converters for a factor of 2 or 4. Each output sums its taps in single precision from the
 * oldest sample to the newest.
 */
class Resampler
{
  public:
    explicit Resampler(int factor)
        : mFactor(factor), mDepth(factor == 2 ? 12 : 6), mDownHistory(mDepth, Group{}),
          mUpHistory(mDepth, 0.0f)
    {
    }

    /** 16 x factor host samples down to 16 core samples. */
    void Down(const float* host, float* core)
    {
        const int m = mFactor;
        for (int n = 0; n < 16; ++n)
        {
            Group g{};
            for (int p = 0; p < m; ++p)
                g.v[p] = host[m * n + p];
            mDownHistory.push_front(g);
            mDownHistory.pop_back();
            float y = 0.0f;
            for (int a = mDepth - 1; a >= 0; --a)
                for (int p = 0; p < m; ++p)
                    y += (m == 2 ? cH[12 * p + a] : cC[6 * p + a]) * mDownHistory[a].v[p];
            core[n] = y;
        }
    }
    /** 16 core samples up to 16 x factor host samples. */
    void Up(const float* core, float* host)
    {
        const int m = mFactor;
        for (int n = 0; n < 16; ++n)
        {
            mUpHistory.push_front(core[n]);
            mUpHistory.pop_back();
            for (int j = 0; j < m; ++j)
            {
                float y = 0.0f;
                for (int a = mDepth - 1; a >= 0; --a)
                {
                    const float h =
                        m == 2 ? 2.0f * (j == 0 ? cH[12 + a] : cH[a]) : 4.0f * cC[6 * (3 - j) + a];
                    y += h * mUpHistory[a];
                }
                host[m * n + j] = y;
            }
        }
    }

  private:
    struct Group
    {
        float v[4];
    };
    int mFactor, mDepth;
    std::deque<Group> mDownHistory;
    std::deque<float> mUpHistory;
};
} // namespace ReverbNumbers
