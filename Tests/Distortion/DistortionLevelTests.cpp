// Absolute small-signal levels of the five distortions at 1 kHz, each computed from the typed numbers: the
// packets and fixed sections of the plain models, the resamplers' typed coefficients, and each shaper's slope
// where the small signal sits (the curves are data). A common gain cannot cancel out of these.
#include "FrobiskPlain.h"
#include "FrobiskRig.h"
#include "GrixPlain.h"
#include "GrixRig.h"
#include "Signals.h"
#include "ZeltorPlain.h"
#include "ZeltorRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace PlainDistortion;

// The one test frequency: every expected response below and both Goertzel measurements are
// evaluated at 1 kHz, so each test compares one complex gain.
constexpr double cF = 1000.0;

/** The measured gain at 1 kHz in dB, over the last half second of `seconds`. */
template <class Rig> double MeasuredDb(Rig& rig, float rate, double amplitude, double seconds)
{
    // The measurement window is the last half second: for 44100 Hz and 1.5 s, n = 66150 and tail =
    // 22050, so samples 44100 to 66149 are read, after the filters' start-up has had a second to
    // die away.
    const std::size_t n = static_cast<std::size_t>(rate * seconds), tail = static_cast<std::size_t>(rate / 2);
    const std::vector<float> x = TestSignals::Sine(n, cF, rate, amplitude);
    const std::vector<float> y = rig.Render(x);
    // Input and output are measured over the same window, so the sine's amplitude cancels in out /
    // in and only the rig's gain at cF remains.
    const double out = TestSignals::Goertzel(TestSignals::View(y).Part(n - tail, tail), cF, rate).magnitude;
    const double in = TestSignals::Goertzel(TestSignals::View(x).Part(n - tail, tail), cF, rate).magnitude;
    return TestSignals::ToDb(out / in);
}

// Only the magnitude of the predicted response is compared, so its phase is dropped here.
double Db(Complex h)
{
    return 20.0 * std::log10(std::abs(h));
}

TEST(DistortionLevels, OpAmpSmallSignalGainIsTheTypedArithmetic)
{
    // Both op-amp types are checked at a rate of each family, since the circuit sections run at a
    // rate that depends on the family.
    for (bool grindel : {true, false})
        for (float rate : {44100.0f, 96000.0f, 192000.0f})
        {
            // Type 1 at Distortion 0 reads column 9.99243, where both columns of row 0 hold the same gains;
            // type 0 at Distortion 2.5 reads near column 0, where columns 0 and 1 of rows 2 and 3 agree.
            GrixPlain::Knobs p;
            p.grindel = grindel;
            p.distortion = grindel ? 0.0f : 2.5f;
            p.volume = grindel ? 5.0f : 8.0f;
            p.line = false;
            const GrixPlain::Coefs c = GrixPlain::ComputeCoefs(p, rate);
            const auto gains = GrixPlain::ComputeGains(grindel, p.distortion);
            const double column = grindel ? 9.99243 : 0.0;
            // Linear interpolation across the first index of the gain table at the fractional
            // position column, with i held to 9 so i + 1 stays in range: column 9.99243 gives i =
            // 9, f = 0.99243, so 0.00757 of gains[9][k] plus 0.99243 of gains[10][k]; column 0
            // gives gains[0][k] alone.
            const auto at = [&](std::size_t k)
            {
                const auto i = static_cast<std::size_t>(std::min(column, 9.0));
                const double f = column - static_cast<double>(i);
                return gains[i][k] * (1.0 - f) + gains[i + 1][k] * f;
            };
            // E and D feed the loop's feedback path below, D scaled by the coefficient ratio; O
            // multiplies the circuit's output.
            const double E = at(0), D = at(1) * c.ratio, O = at(2);

            // fs is the host rate for the outer filters; R, fs times Factor(rate), is the rate
            // every circuit section is evaluated at.
            const double fs = rate, R = fs * Factor(rate);
            // Each shaper is built only to read its Slope at 0, the operating point of a tiny
            // signal, where the curve acts as a fixed gain.
            const Shaper opAmp(LUT::gGrixLM308Feedback, -6.0f, 6.0f, grindel ? -0.5f : 0.0f, true, 1.0f,
                               1.0f);
            const Shaper clipper =
                grindel ? Shaper(LUT::gSoftClipperTop2p0Bottom1p0, -4.0f, 4.0f, 0.6f, true, 4.0f, 0.25f)
                        : Shaper(LUT::gGrixDiode, -1.0f, 1.0f, 0.0f, true, 1.0f, 1.0f);
            // The fixed sections are rebuilt from their corner values: inner and hp85 at R, hp75
            // at fs.
            const Section inner = LowPass(2.5, R), hp75 = HighPass(7.5, fs), hp85 = HighPass(8.5, R);
            // z serves as the one-sample delay in each feedback term below.
            const Complex z = ZInv(cF, R);
            const Complex lp = FirstOrderResponse(inner.a1, inner.b0, inner.b1, cF, R);
            const Complex comp = (static_cast<double>(c.compB0) + static_cast<double>(c.compB1) * z) /
                                 (1.0 + static_cast<double>(c.compK) * z);
            const Complex shelf = FirstOrderResponse(c.shelf.k, c.shelf.b0, c.shelf.b1, cF, R);
            // Closed-loop form G / (1 + G z H), with the low-pass as G and the feedback H = D + E
            // times the shelf and the compensation filter.
            const Complex loop = lp / (1.0 + lp * z * (D + E * shelf * comp));
            const Complex circuit = loop * static_cast<double>(c.stability) * opAmp.Slope(0.0f) *
                                    clipper.Slope(0.0f) *
                                    FirstOrderResponse(c.tone.k, c.tone.b0, c.tone.b1, cF, R);
            // At small signals every stage is linear, so the whole response is the product of the
            // stages' responses: input high-pass and gain, resampler, circuit, O, the three outer
            // filters and the three scalar gains.
            const Complex h =
                FirstOrderResponse(c.inputHighPass.k, c.inputHighPass.b0, c.inputHighPass.b1, cF, fs) *
                static_cast<double>(c.inputGain) * ResamplerGain(cF, rate) * circuit * O *
                FirstOrderResponse(hp75.a1, hp75.b0, hp75.b1, cF, fs) *
                FirstOrderResponse(hp85.a1, hp85.b0, hp85.b1, cF, fs) *
                FirstOrderResponse(c.outputLowPass.k, c.outputLowPass.b0, c.outputLowPass.b1, cF, fs) *
                static_cast<double>(c.level) * static_cast<double>(c.inputTrim) *
                static_cast<double>(c.outputTrim);

            // The rig gets the same type and knob values as p, so measurement and arithmetic
            // describe the same setting.
            GrixTest::Knobs k = GrixTest::Defaults(grindel ? GrixTest::cGrindel : GrixTest::cMorvain);
            k.circuit.distortion = p.distortion;
            k.circuit.volume = p.volume;
            k.circuit.line = false;
            GrixTest::OpAmp amp(grindel ? GrixTest::cGrindel : GrixTest::cMorvain, rate, k);
            // An input of 1e-5 keeps every shaper near 0, where its slope holds; the predicted and
            // measured dB must agree within 0.05 dB.
            const double measured = MeasuredDb(amp, rate, 1e-5, 1.5);
            EXPECT_NEAR(measured, Db(h), 0.05) << (grindel ? "Grindelwick" : "Morvainster") << " at " << rate;
        }
}

TEST(DistortionLevels, OverdriveAndBoostSmallSignalGainIsTheTypedArithmetic)
{
    for (bool boost : {false, true})
        for (float rate : {44100.0f, 96000.0f, 192000.0f})
        {
            ZeltorPlain::Knobs p;
            p.boost = boost;
            p.drive = 3.0f;
            p.level = boost ? 4.0f : 10.0f;
            p.line = false;
            const ZeltorPlain::Coefs c = ZeltorPlain::ComputeCoefs(p, rate);
            // F is the circuit rate; dc and branch use it, while the in and out high-passes use
            // fs.
            const double fs = rate, F = fs * Factor(rate);
            const Shaper s1(LUT::gSoftClipper16p0, -2.0f, 2.0f, boost ? 0.1f : -0.7f, true, 1.0f, 1.0f);
            const Shaper s2 = boost ? Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.2f, true, 5.0f, 0.2f)
                                    : Shaper(LUT::gSoftClipper16p0, -2.0f, 2.0f, -0.1f, true, 2.5f, 0.4f);
            const Shaper s3 = boost ? Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.1f, true, 2.7777777f, 0.36f)
                                    : Shaper(LUT::gZeltorDiodes, -2.0f, 2.0f, -0.07f, true, 12.5f, 0.08f);
            const Section dc = HighPass(10.0, F), in = HighPass(boost ? 12.0 : 18.0, fs),
                          out = HighPass(8.0, fs);
            const Section branch = boost ? ZeltorPlain::LowShelf(8.0, F, 1.0)
                                         : ZeltorPlain::LowShelf(820.0, F, 0.5956621435290104);
            const Complex z = ZInv(cF, F);
            const Complex gainStage = FirstOrderResponse(c[5], c[6], c[7], cF, F);
            const double k3 = s3.Slope(0.0f), kJ = c[3], kG = c[4];
            // Closed loop around the third shaper: slope k3 forward with the feedback terms kG and
            // kJ through one delay, giving k3 (1 + kG z) / (1 + kG z + k3 kJ z).
            const Complex loop = k3 * (1.0 + kG * z) / (1.0 + kG * z + k3 * kJ * z);
            // After the DC high-pass and the first shaper's slope, two parallel paths add: the
            // gain stage into the loop, and the second shaper's slope through the low-shelf
            // branch.
            Complex circuit = FirstOrderResponse(dc.a1, dc.b0, dc.b1, cF, F) * s1.Slope(0.0f) *
                              (gainStage * loop +
                               s2.Slope(0.0f) * FirstOrderResponse(branch.a1, branch.b0, branch.b1, cF, F));
            // Boost takes two first-order sections from c[13..18], the other mode the biquad in
            // c[8..12]; the unused mode's entries of c do not enter h.
            if (boost)
                circuit *= FirstOrderResponse(c[13], c[14], c[15], cF, F) *
                           FirstOrderResponse(c[16], c[17], c[18], cF, F);
            else
                circuit *= BiquadResponse(c[8], c[9], c[10], c[11], c[12], cF, F);
            // c[0], c[1] and c[2] enter as plain scalar gains.
            const Complex h = FirstOrderResponse(in.a1, in.b0, in.b1, cF, fs) * ResamplerGain(cF, rate) *
                              circuit * FirstOrderResponse(out.a1, out.b0, out.b1, cF, fs) *
                              static_cast<double>(c[0]) * static_cast<double>(c[1]) *
                              static_cast<double>(c[2]);

            ZeltorTest::Knobs k =
                ZeltorTest::Defaults(boost ? ZeltorTest::cLumtane : ZeltorTest::cKestrowell);
            k.circuit.drive = p.drive;
            k.circuit.level = p.level;
            k.circuit.line = false;
            ZeltorTest::Overdrive od(boost ? ZeltorTest::cLumtane : ZeltorTest::cKestrowell, rate, k);
            const double measured = MeasuredDb(od, rate, 1e-4, 1.0);
            EXPECT_NEAR(measured, Db(h), 0.05) << (boost ? "Lumtane" : "Kestrowell") << " at " << rate;
        }
}

TEST(DistortionLevels, FuzzSmallSignalGainIsTheTypedArithmetic)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        FrobiskPlain::Knobs p;
        p.line = false;
        const FrobiskPlain::Drive d = FrobiskPlain::ComputeDrive(p.sustain, rate);
        const FrobiskPlain::Tone t = FrobiskPlain::ComputeTone(p.tone, rate);
        const FrobiskPlain::Volume v = FrobiskPlain::ComputeVolume(p);
        const double fs = rate, F = fs * Factor(rate);
        // P3 is the pole of a 1400 Hz one-pole at rate F: for an F of 176400, exp(-2π·1400/176400)
        // ≈ 0.9514; G3 is (1 - P3) times cQ3Gain and K3 = -P3 / G3.
        const double P3 = std::exp(-2.0 * cPi * 1400.0 / F);
        const float G3 = static_cast<float>(static_cast<float>(1.0 - P3) * FrobiskPlain::cQ3Gain);
        const float K3 = -static_cast<float>(P3) / G3;
        const Shaper s1(LUT::gSoftClipper16p0, -2.0f, 2.0f, 0.0f, true, 1.0f, 1.0f);
        const Shaper s2(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.02f, true,
                        static_cast<float>(FrobiskPlain::cQ2Gain / 0.16), 0.16f);
        // The third shaper's scaling argument G3 / 0.16 ties its slope to the same G3 that sets
        // K3.
        const Shaper s3(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.1f, true, static_cast<float>(G3 / 0.16), 0.16f);
        const Section inHP = HighPass(5.0, fs), outHP = HighPass(4.0, fs), firstOut = HighPass(10.0, F),
                      thirdIn = HighPass(28.0, F);
        const FrobiskPlain::OnePole third =
            FrobiskPlain::DesignOnePole(35.0, F, FrobiskPlain::cQ3DiodeCapGain);
        const Complex z = ZInv(cF, F);
        // The first shaper's slope is read at the drive's bias, not at 0, since its small signal
        // rides on that bias.
        const double k1 = s1.Slope(static_cast<float>(d.bias1)), k2 = s2.Slope(0.0f), k3 = s3.Slope(0.0f);
        const Complex u = k1 / (1.0 + k1 * static_cast<double>(d.loop1) * z);
        const Complex a = u * FirstOrderResponse(firstOut.a1, firstOut.b0, firstOut.b1, cF, F) *
                          static_cast<double>(d.sustainGain);
        // The second stage's loop has 1 - k2 loop2 z in the denominator, a subtraction where the
        // other loops add.
        const Complex g =
            a * static_cast<double>(d.inputGain2) * k2 / (1.0 - k2 * static_cast<double>(d.loop2) * z);
        const Complex e = g * FirstOrderResponse(thirdIn.a1, thirdIn.b0, thirdIn.b1, cF, F);
        // The third stage adds a one-pole path, third.k / (1 + third.p z), to the third shaper's
        // closed loop with feedback K3.
        const Complex y3 = e * (static_cast<double>(third.k) / (1.0 + static_cast<double>(third.p) * z) +
                                k3 / (1.0 + k3 * static_cast<double>(K3) * z));
        const Complex circuit = y3 * BiquadResponse(t.a1, t.a2, t.b0, t.b1, t.b2, cF, F);
        const Complex h = FirstOrderResponse(inHP.a1, inHP.b0, inHP.b1, cF, fs) *
                          static_cast<double>(d.inputGain1) * ResamplerGain(cF, rate) * circuit *
                          FirstOrderResponse(outHP.a1, outHP.b0, outHP.b1, cF, fs) *
                          static_cast<double>(v.level) * static_cast<double>(v.inputGain) *
                          static_cast<double>(v.outputGain);

        FrobiskTest::Knobs k;
        k.line = false;
        FrobiskTest::Fuzz fuzz(rate, k);
        const double measured = MeasuredDb(fuzz, rate, 1e-4, 1.0);
        EXPECT_NEAR(measured, Db(h), 0.05) << rate;
    }
}
} // namespace
