#pragma once
/**
 * The tape-loop echo's algorithm context record and the sizes of the blocks it points to, per sample-rate
 * family (N = 1, 2, 4: 44.1/48, 88.2/96 and 176.4/192 kHz). The field order is the contract with the
 * host: field i is port i of the component.
 */
#include "Omdrel_Coefs.h"
#include "Omdrel_State.h"

#include "Ferrow_UpDownBlock.h"

#include <cstdint>
#include <type_traits>

namespace Omdrel
{
/** Sizes that differ between the rate families. */
template <int N> struct SOmdrelFamily
{
    static_assert(N == 1 || N == 2 || N == 4, "the families are 44.1/48, 88.2/96 and 176.4/192 kHz");
    static constexpr int32_t cBlockLength = 16 * N;
    static constexpr int32_t cOversampleFactor = 4 / N;
    static constexpr int32_t cDelayLineLength = 131072 * N; ///< samples
    static constexpr uint32_t cDelayLineBytes = static_cast<uint32_t>(cDelayLineLength * sizeof(float));
    static constexpr uint32_t cUpDownBytes = N == 1 ? 360u : N == 2 ? 200u : 120u;
};

/**
 * The up/down-sampler block (field 8): the up-sampler's coefficients and history, then the down-sampler's.
 * At 176.4/192 kHz the saturation is not oversampled and the block is unused.
 */
template <int N> struct SOmdrelUpDown : Ferrow::SUpDownBlock<16 * N, 4 / N>
{
};

template <> struct SOmdrelUpDown<4>
{
    uint8_t mUnused[SOmdrelFamily<4>::cUpDownBytes];
};

static_assert(sizeof(SOmdrelUpDown<1>) == SOmdrelFamily<1>::cUpDownBytes);
static_assert(sizeof(SOmdrelUpDown<2>) == SOmdrelFamily<2>::cUpDownBytes);
static_assert(sizeof(SOmdrelUpDown<4>) == SOmdrelFamily<4>::cUpDownBytes);

/** Meter slots of field 9, in registration order. */
enum EOmdrelMeter : int32_t
{
    kMeterOutputLeft = 0, ///< 'mtLO'
    kMeterInputLeft,      ///< 'mtLI'
    kMeterOutputRight,    ///< 'mtRO'
    kMeterInputRight,     ///< 'mtRI'
    kNumMeters
};

/** The context record: ten pointer fields, filled by the host before every process call. */
template <int N> struct SOmdrel_Alg_Context
{
    static constexpr int cMultiple = N;

    float** mInputs;                            ///< 0: one buffer per input channel
    float** mOutputs;                           ///< 1: one buffer per output channel
    int32_t* mBufferLength;                     ///< 2: samples in this call
    int32_t* mMasterBypass;                     ///< 3: 0 or 1
    const SOmdrelCoefsMisc* mCoefsMisc;         ///< 4
    const SOmdrelCoefsHeadTilt* mCoefsHeadTilt; ///< 5
    float* mDelayLine;         ///< 6: SOmdrelFamily<N>::cDelayLineLength samples, zero-filled
    SOmdrelState* mState;      ///< 7: cOmdrelStateBytes, filled by ResetOmdrelState
    SOmdrelUpDown<N>* mUpDown; ///< 8: SOmdrelFamily<N>::cUpDownBytes
    float** mMeters;           ///< 9: kNumMeters slots
};

template <int N> using SOmdrelAlgContext = SOmdrel_Alg_Context<N>;

/** Field numbers of the context record. */
enum EOmdrelField : int32_t
{
    kFieldInputs = 0,
    kFieldOutputs,
    kFieldBufferLength,
    kFieldMasterBypass,
    kFieldCoefsMisc,
    kFieldCoefsHeadTilt,
    kFieldDelayLine,
    kFieldState,
    kFieldUpDown,
    kFieldMeters,
    kNumFields
};

static_assert(std::is_standard_layout_v<SOmdrel_Alg_Context<1>> &&
                  sizeof(SOmdrel_Alg_Context<1>) == kNumFields * sizeof(void*) &&
                  sizeof(SOmdrel_Alg_Context<4>) == kNumFields * sizeof(void*),
              "the host sees the record as an array of pointer-sized fields");
} // namespace Omdrel
