/*
 * Runs the rotary speaker on the real-time thread. For each context, CRotary wraps the context's
 * packet and state and gives the frame two hooks: a per-block step that smooths the balance and
 * latches the speed law, and a per-sample Render. Render copies every filter, rotor speed, phase
 * and line index from STornvelState into locals, runs the whole chain, then writes them all back.
 * A buffer can therefore stop anywhere and the next call carries on from the same point.
 */
#include "Tornvel_Algorithm.h"

#include "QVR_Flush.h"

#include <cstdint>

namespace Tornvel
{
namespace
{
constexpr float cResonanceFeedback = 3.1547868f;
constexpr float cTwoPow24 = 16777216.0f;
constexpr float cTwoPowMinus24 = 5.9604645e-08f;
// Wraps line indices. With 128 samples the mask is 127, and negative indices wrap as well: in
// two's complement, (2 - 5) & 127 = 125.
constexpr int32_t cLineMask = cLineLength - 1;
static_assert((cLineLength & cLineMask) == 0, "the lines wrap with a mask");

/** Speed of one rotor for one sample: the fast law only speeds up, the slow law only slows down; a speed
    on the other side of its target jumps to it at once. Flushed, so a braked rotor comes to rest at 0. */
inline double StepSpeed(double v, bool fastLaw, float fast, float accel, float slow, float decel) noexcept
{
    // Example: v = 1, fast = 6.5 and accel = 0.001 give 1 + 5.5 x 0.001 = 1.0055, while a v
    // already at or above 6.5 is set to 6.5. With slow = 0 (braking), the slow law decays v
    // geometrically towards 0.
    if (fastLaw)
        v = static_cast<double>(fast) > v ? v + (static_cast<double>(fast) - v) * static_cast<double>(accel)
                                          : static_cast<double>(fast);
    else
        v = v > static_cast<double>(slow) ? v + (static_cast<double>(slow) - v) * static_cast<double>(decel)
                                          : static_cast<double>(slow);
    return QVR::Flush(v);
}

/** A sine-table value at a phase, as a fixed-point number 0 .. 2^25 (trunc(2 V 2^24)). */
inline int32_t Modulation(const QVR_FastInterpolatedTableLookup<float, float>& lookup, const float* sine,
                          float phase) noexcept
{
    // The value is scaled so that 2^24 stands for 1.0 in Tap and in the amplitude-modulation term;
    // for example, a table value of 0.5 gives 2^24.
    return static_cast<int32_t>(2.0f * lookup.Lookup(sine, phase) * cTwoPow24);
}

/** The line read n + f samples behind the last write, n and f from the fixed-point value times the depth. */
inline float Tap(const float* line, int32_t write, int32_t value, int32_t depth) noexcept
{
    // The product is taken in 64 bits because a value up to 2^25 times a depth can leave the
    // 32-bit range. Example: a value of 1.5 x 2^24 and a depth of 3 give 4.5 x 2^24, so n = 4 and
    // f = 0.5, which is the midpoint of the samples 4 and 5 behind.
    const int64_t product = static_cast<int64_t>(value) * depth;
    const auto n = static_cast<int32_t>(product >> 24);
    const float f = static_cast<float>(product & 0xFFFFFF) * cTwoPowMinus24;
    // b is one sample older than a, so the result moves from a towards b as f grows; n = 0 reads
    // the sample written just before the taps.
    const float a = line[(write - n) & cLineMask];
    const float b = line[(write - n - 1) & cLineMask];
    return a + (b - a) * f;
}

/** The rotary speaker seen by the frame: per-block balance and speed law, per-sample rotors and mics. */
template <int Inputs, int Outputs> class CRotary
{
  public:
    static constexpr int32_t cBlock = cBlockLength;
    static constexpr bool cStereoRenderInMono = false;

    // Holds references only, so the context's packet and state must outlive this object, which
    // Tornvel_AlgorithmProcessFunction builds per context.
    explicit CRotary(STornvelAlg_Context& c) noexcept : mCoefs(*c.mCoefs), mState(*c.mState) {}

    int32_t Mode() const noexcept
    {
        if (Inputs == 2)
            return Modulation::kChannelModeStereo;
        // Two inputs are always stereo; one input with two outputs is mono to stereo.
        return Outputs == 2 ? Modulation::kChannelModeMonoToStereo : Modulation::kChannelModeMono;
    }
    Modulation::SFrameValues& Frame() noexcept { return mState.mFrame; }
    int16_t& BlockPosition() noexcept { return mState.mBlockPosition; }

    void BeginBlock() noexcept
    {
        STornvelState& s = mState;
        // The balance is smoothed once per block towards the packet value and then split between
        // the rotors: -100 gives horn 0 and drum 1, 0 gives 0.5 each, and 100 gives horn 1 and
        // drum 0.
        s.mBalance = QVR::Flush(s.mBalance + (mCoefs.mBalance - s.mBalance) * s.mBalanceCoef);
        s.mHornGain = (s.mBalance + 100.0f) * 0.005f;
        s.mDrumGain = 1.0f - s.mHornGain;
        // The speed law is latched here, so a Fast change that arrives mid-block waits for the
        // next block. The latch lives in the state because a block can span two host buffers.
        s.mBlockFast = mCoefs.mFast != 0 ? 1 : 0;
    }

    void EndBlock() noexcept {}

    void Render(const float* in0, const float* in1, float* out0, float* out1, int32_t /*from*/,
                int32_t count) noexcept
    {
        const STornvelCoefs& k = mCoefs;
        STornvelState& s = mState;
        const bool fastLaw = s.mBlockFast != 0;
        const float gain = k.mInputGain, ax = k.mCrossover, af = k.mHornFeedback, ah = k.mHornLowPass;
        const float offset2 = k.mSecondTap;
        const double period = k.mSamplePeriod;
        const int32_t hornDepth = k.mHornDepth, drumDepth = k.mDrumDepth;
        const float hornAM = k.mHornAM, drumAM = k.mDrumAM;
        const float hornGain = s.mHornGain, drumGain = s.mDrumGain;
        const float* sine = k.mSine;

        float p = s.mHornPhase, q = s.mDrumPhase;
        float l1 = s.mCross1, l2 = s.mCross2;
        float r = s.mResonance, s1 = s.mResonance1, s2 = s.mResonance2, h = s.mHornLow;
        double vh = s.mHornSpeed, vd = s.mDrumSpeed;
        int32_t w = s.mWriteIndex & cLineMask;

        for (int32_t i = 0; i < count; ++i)
        {
            // Each phase is wrapped by one turn at the top of every sample. The horn runs downward
            // and stays near -1 .. 0, and the drum runs upward near 0 .. 1, which are the ranges
            // of their lookups.
            if (p < -1.0f)
                p += 1.0f;
            if (q > 1.0f)
                q -= 1.0f;

            const float x = Inputs == 2 ? 0.5f * (in0[i] + in1[i]) * gain : in0[i] * gain;
            // Two one-poles in series form the crossover's low part, which feeds the drum. The
            // horn gets the remainder x - l2 plus the fed-back resonance.
            l1 = QVR::Flush(l1 + (x - l1) * ax);
            l2 = QVR::Flush(l2 + (l1 - l2) * ax);
            const float drumIn = l2;
            const float u = (x - l2) + cResonanceFeedback * r;
            // u enters the chain negated, which closes a negative feedback loop over the three
            // one-poles; h then low-passes u.
            s1 = QVR::Flush(s1 + (-u - s1) * af);
            s2 = QVR::Flush(s2 + (s1 - s2) * af);
            r = QVR::Flush(r + (s2 - r) * af);
            h = QVR::Flush(h + (u - h) * ah);

            // Speeds are updated before phases, so a speed change shows within the same sample.
            // Speed times period gives turns per sample: for example, 6.5 rev/s at 48 kHz is about
            // 0.000135 turn.
            vh = StepSpeed(vh, fastLaw, k.mHornFast, k.mHornAccel, k.mHornSlow, k.mHornDecel);
            vd = StepSpeed(vd, fastLaw, k.mDrumFast, k.mDrumAccel, k.mDrumSlow, k.mDrumDecel);
            p -= static_cast<float>(vh * period);
            q += static_cast<float>(vd * period);

            // Adding a tap or mic offset can push a phase out of its lookup range; these lambdas
            // bring it back by one turn.
            const auto hornPhase = [](float phase) { return phase > 0.0f ? phase - 1.0f : phase; };
            const auto drumPhase = [](float phase) { return phase > 1.0f ? phase - 1.0f : phase; };
            const int32_t l1x = Modulation(s.mHornLookup, sine, hornPhase(p));
            const int32_t l2x = Modulation(s.mHornLookup, sine, hornPhase(p + offset2));
            const int32_t l3x = Modulation(s.mHornLookup, sine, hornPhase(p + k.mHornMic2));
            const int32_t d1x = Modulation(s.mDrumLookup, sine, drumPhase(q));
            const int32_t d2x = Modulation(s.mDrumLookup, sine, drumPhase(q + offset2));
            const int32_t d3x = Modulation(s.mDrumLookup, sine, drumPhase(q + k.mDrumMic2));

            // The new sample is written before the taps read, so each tap's delay is counted from
            // it.
            w = (w + 1) & cLineMask;
            s.mHornLine[w] = h;
            s.mDrumLine[w] = drumIn;
            const float hA = Tap(s.mHornLine, w, l1x, hornDepth), hB = Tap(s.mHornLine, w, l2x, hornDepth);
            const float dA = Tap(s.mDrumLine, w, d1x, drumDepth), dB = Tap(s.mDrumLine, w, d2x, drumDepth);

            // Each rotor adds a quarter of its dry signal to its two doppler taps.
            const float horn = hornGain * (hA + hB + 0.25f * h);
            const float drum = drumGain * (0.25f * drumIn + dA + dB);
            // The modulation value times the depth (already scaled by 2^-24) sets each mic's gain:
            // a value of 2^24 with depth 0.4 gives a factor of 0.6. Mic 1 follows the first tap's
            // phase, and mic 2 follows the phase offset by the mic-2 angle.
            const float mic1 = (1.0f - static_cast<float>(l1x) * hornAM) * horn +
                               (1.0f - static_cast<float>(d1x) * drumAM) * drum;
            const float mic2 = (1.0f - static_cast<float>(l3x) * hornAM) * horn +
                               (1.0f - static_cast<float>(d3x) * drumAM) * drum;
            if (Outputs == 1)
                out0[i] = mic1 + 0.5f * mic2;
            else
            {
                out0[i] = mic1;
                out1[i] = mic2;
            }
        }

        s.mHornPhase = p;
        s.mDrumPhase = q;
        s.mCross1 = l1;
        s.mCross2 = l2;
        s.mResonance = r;
        s.mResonance1 = s1;
        s.mResonance2 = s2;
        s.mHornLow = h;
        s.mHornSpeed = vh;
        s.mDrumSpeed = vd;
        s.mWriteIndex = w;
    }

  private:
    const STornvelCoefs& mCoefs;
    STornvelState& mState;
};
} // namespace

template <int Inputs, int Outputs, int Block>
void Tornvel_AlgorithmProcessFunction(STornvelAlg_Context* const* begin, const void* end) noexcept
{
    static_assert(Block == cBlockLength, "the rotary speaker runs blocks of 16 samples at every rate");
    static_assert((Inputs == 1 && (Outputs == 1 || Outputs == 2)) || (Inputs == 2 && Outputs == 2),
                  "mono, stereo or mono to stereo");
    // The lambda builds one CRotary per context, and ProcessInstances runs the frame around it.
    Modulation::ProcessInstances(begin, end,
                                 [](STornvelAlg_Context& c) { return CRotary<Inputs, Outputs>(c); });
}

// Only these three shapes are compiled; they match the extern declarations and the three
// registered configurations.
template void Tornvel_AlgorithmProcessFunction<1, 1, 16>(STornvelAlg_Context* const*, const void*) noexcept;
template void Tornvel_AlgorithmProcessFunction<2, 2, 16>(STornvelAlg_Context* const*, const void*) noexcept;
template void Tornvel_AlgorithmProcessFunction<1, 2, 16>(STornvelAlg_Context* const*, const void*) noexcept;
} // namespace Tornvel
