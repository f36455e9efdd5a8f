// The op-amp circuit against a plain step-by-step rendering of it.
#include "GrixRig.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** The circuit exactly as written down: steps 1 to 5 over the samples, then the clipper and the tone
 * low-pass. */
void ReferenceCircuit(Grix::SGrixState& s, const float* x, float* y, int offset, int count)
{
    // flush and read are the test's plain helpers, used in place of the fast path's own.
    const auto flush = &DistortionTest::PlainFlush;
    const auto read = &DistortionTest::PlainRead;
    // Holds the op-amp output of one block, so count must not exceed 64.
    float scratch[64];
    Grix::SSmoothedSection& c = s.mCompensator;
    Grix::SSmoothedSection& sh = s.mShelf;
    Grix::SFixedSection& lp = s.mInnerLowPass;
    for (int n = 0; n < count; ++n)
    {
        // Gain entries change every four samples of the 64-sample block; the offset keeps a split
        // block on the same entries, e.g. offset 40 and n 3 give entry 10.
        const int g = (offset + n) / 4;
        const float e = s.mFeedToGround[g], d = s.mCompensation[g];
        // The inner low-pass's previous output feeds both the compensator and the input sum before
        // the low-pass itself is updated.
        const float lPrev = lp.mY1;
        const float f = flush(c.mActiveB0 * lPrev + c.mActiveB1 * c.mX1 - c.mActiveK * c.mY1);
        const float sv = flush(sh.mActiveB0 * f + sh.mActiveB1 * c.mY1 - sh.mActiveK * sh.mY1);
        // The op-amp input: the sample less the compensation path and the feed-to-ground path.
        const float u = x[n] - d * lPrev - e * sv;
        const float l = flush(lp.mB0 * u + lp.mB1 * lp.mX1 - lp.mK * lPrev);
        scratch[n] = read(s.mOpAmpLookup, s.mOpAmpTable, s.mStabilityCopy * l);
        c.mX1 = lPrev; // L[n - 1] becomes the section's older input
        c.mY1 = f;
        sh.mX1 = f;
        sh.mY1 = sv;
        lp.mX1 = u;
        lp.mY1 = l;
    }
    // The clipper and tone low-pass run as a second pass, once all op-amp outputs of the block are
    // known.
    Grix::SSmoothedSection& t = s.mTone;
    for (int n = 0; n < count; ++n)
    {
        const float v = read(s.mClipperLookup, s.mClipperTable, scratch[n]);
        t.mY1 = flush(t.mActiveB0 * v + t.mActiveB1 * t.mX1 - t.mActiveK * t.mY1);
        t.mX1 = v;
        y[n] = t.mY1;
    }
}

TEST(GrixCircuit, MatchesThePlainStepByStepCircuit)
{
    for (auto type : {GrixTest::cGrindel, GrixTest::cMorvain})
        for (float distortion : {0.0f, 2.75f, 6.0f, 10.0f})
        {
            GrixTest::Knobs k = GrixTest::Defaults(type);
            k.circuit.distortion = distortion;
            GrixTest::OpAmp amp(type, 48000.0f, k);
            amp.Render(TestSignals::Sine(4800, 220.0, 48000.0, 0.5)); // gains and smoothers in motion
            // The reference copy is taken after the warm-up so both paths start from the same
            // state.
            Grix::SGrixState reference = amp.State();
            // Forty blocks of 64 samples.
            const std::vector<float> x = TestSignals::Sine(64 * 40, 330.0, 192000.0, 0.3);
            std::vector<float> fast(64), plain(64);
            double worst = 0.0;
            for (std::size_t b = 0; b < x.size(); b += 64)
            {
                // A whole block, then the same block in two parts, as an open block runs it.
                Grix::DoGrix(amp.State(), x.data() + b, fast.data(), 0, 40);
                // The second part starts at offset 40, so its gain entries continue from where the
                // first part stopped.
                Grix::DoGrix(amp.State(), x.data() + b + 40, fast.data() + 40, 40, 24);
                ReferenceCircuit(reference, x.data() + b, plain.data(), 0, 64);
                for (int i = 0; i < 64; ++i)
                {
                    const double a = fast[static_cast<std::size_t>(i)],
                                 r = plain[static_cast<std::size_t>(i)];
                    // The error is relative for outputs above 1 in magnitude and absolute below
                    // that.
                    worst = std::fmax(worst, std::fabs(a - r) / std::fmax(1.0, std::fabs(r)));
                }
            }
            EXPECT_LT(worst, 1e-6) << (type == GrixTest::cGrindel ? "Grindelwick" : "Morvainster")
                                   << ", Distortion " << distortion;
        }
}
} // namespace
