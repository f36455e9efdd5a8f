#pragma once

#include <cstdint>

/**
 * Polyphase FIR resamplers by an integer factor F with Taps coefficients per phase, between blocks of
 * Block base-rate samples and Block * F oversampled samples.
 *
 * Up:   out[F*n + p] = sum_{m = Taps-1 .. 0} c[Taps*p + m] * x[n - m]          (p = 0 .. F-1)
 * Down: out[n]       = sum_{m = Taps-1 .. 0} sum_{q = 0 .. F-1} c[Taps*q + m] * x[F*(n - m) + q]
 *
 * Each sum starts at 0 and adds its products one by one in single precision, oldest sample first, so
 * results are bit-exact whatever the block split. The coefficient and state records are embedded in the
 * models' private state blocks; their sizes are fixed (see the static_asserts in this file). All-zero
 * state is a cleared state.
 */

/** The built-in coefficient sets, 120 floats in five groups (see QVR_UpDownCoefs::Init). */
extern const float kUpDownCoeffs[120];

/** Offsets of the sets inside kUpDownCoeffs. */
namespace QVR::UpDownSets
{
inline constexpr int cDown4x441 = 0;
inline constexpr int cUp4x441 = 24;
inline constexpr int cDown4x48 = 48;
inline constexpr int cUp4x48 = 72;
inline constexpr int cDown2x = 96;
inline constexpr int cUp2x = 108;
} // namespace QVR::UpDownSets

/** Factor * Taps coefficients: coefficient Taps*p + m belongs to phase p and delay m (0 the newest). */
template <int Factor, int Taps, bool Up> struct QVR_UpDownCoefs
{
    static_assert(Factor >= 1 && Taps >= 1, "a resampler needs a factor and taps");
    static constexpr int cCount = Factor * Taps;

    float mCoefs[cCount];

    /**
     * Loads the built-in set for the sample rate: 4x (6 taps) 48000 Hz its own set, every other rate the
     * 44.1 kHz set; 2x (6 taps) the 88.2/96 kHz set at any rate. Forms without a built-in set are cleared.
     */
    void Init(int32_t sampleRate) noexcept;

    /**
     * Loads from a down-sampling set of Factor * Taps values. An up-sampler takes it as
     * up[Taps*p + m] = Factor * source[Taps*(Factor-1-p) + m] (the phases reversed, the gain restored);
     * a down-sampler copies it as it stands.
     */
    void Init(const float* source) noexcept;
};

template <int Block, int Factor, int Taps, bool Up> struct QVR_UpDown;

/** History length of a resampler state: the last 8 inputs (or input groups) for up to 8 taps. */
template <int Taps> inline constexpr int cUpDownRingLength = Taps <= 8 ? 8 : 16;

/** Up-sampler: Block inputs give Block * Factor outputs. */
template <int Block, int Factor, int Taps> struct QVR_UpDown<Block, Factor, Taps, true>
{
    static constexpr int cInputLength = Block;
    static constexpr int cOutputLength = Block * Factor;
    static constexpr int cRingLength = cUpDownRingLength<Taps>;

    using Coefs = QVR_UpDownCoefs<Factor, Taps, true>;

    struct State
    {
        float mHistory[cRingLength]; ///< the last inputs, written at mWriteIndex
        int32_t mWriteIndex;         ///< next slot, 0 .. cRingLength - 1

        void Reset() noexcept;
        /** Block inputs from in, Block * Factor outputs to out (distinct buffers). */
        void ProcessUp(const float* in, float* out, const Coefs* coefs) noexcept;
    };
};

/** Down-sampler: Block * Factor inputs give Block outputs. */
template <int Block, int Factor, int Taps> struct QVR_UpDown<Block, Factor, Taps, false>
{
    static constexpr int cInputLength = Block * Factor;
    static constexpr int cOutputLength = Block;
    static constexpr int cRingLength = cUpDownRingLength<Taps>;

    using Coefs = QVR_UpDownCoefs<Factor, Taps, false>;

    struct State
    {
        float mHistory[cRingLength][Factor]; ///< the last input groups, written at mWriteIndex
        int32_t mWriteIndex;                 ///< next group slot, 0 .. cRingLength - 1

        void Reset() noexcept;
        /** Block * Factor inputs from in, Block outputs to out (distinct buffers). */
        void ProcessDown(const float* in, float* out, const Coefs* coefs) noexcept;
    };
};

#include "QVR_UpDown.inl"

// The forms the deliverables use are compiled once, in QVR_UpDown.cpp.
extern template struct QVR_UpDownCoefs<4, 6, true>;
extern template struct QVR_UpDownCoefs<4, 6, false>;
extern template struct QVR_UpDownCoefs<2, 6, true>;
extern template struct QVR_UpDownCoefs<2, 6, false>;
extern template struct QVR_UpDownCoefs<2, 12, true>;
extern template struct QVR_UpDown<16, 4, 6, true>::State;
extern template struct QVR_UpDown<16, 4, 6, false>::State;
extern template struct QVR_UpDown<32, 2, 6, true>::State;
extern template struct QVR_UpDown<32, 2, 6, false>::State;
extern template struct QVR_UpDown<16, 2, 6, true>::State;
extern template struct QVR_UpDown<16, 2, 6, false>::State;
extern template struct QVR_UpDown<16, 2, 12, true>::State;

// Record sizes the models' private blocks are laid out with.
static_assert(sizeof(QVR_UpDown<16, 4, 6, true>::Coefs) == 96);
static_assert(sizeof(QVR_UpDown<16, 4, 6, true>::State) == 36);
static_assert(sizeof(QVR_UpDown<16, 4, 6, false>::Coefs) == 96);
static_assert(sizeof(QVR_UpDown<16, 4, 6, false>::State) == 132);
static_assert(sizeof(QVR_UpDown<32, 2, 6, true>::Coefs) == 48);
static_assert(sizeof(QVR_UpDown<32, 2, 6, true>::State) == 36);
static_assert(sizeof(QVR_UpDown<32, 2, 6, false>::Coefs) == 48);
static_assert(sizeof(QVR_UpDown<32, 2, 6, false>::State) == 68);
static_assert(sizeof(QVR_UpDown<16, 2, 6, true>::State) == 36);
static_assert(sizeof(QVR_UpDown<16, 2, 6, false>::State) == 68);
static_assert(sizeof(QVR_UpDown<16, 2, 12, true>::Coefs) == 96);
