// Definitions of the QVR_UpDown templates; included by QVR_UpDown.h only.

template <int Factor, int Taps, bool Up>
void QVR_UpDownCoefs<Factor, Taps, Up>::Init(int32_t sampleRate) noexcept
{
    using namespace QVR::UpDownSets;
    int first = -1;
    if constexpr (Factor == 4 && Taps == 6)
    {
        if (sampleRate == 48000)
            first = Up ? cUp4x48 : cDown4x48;
        else
            first = Up ? cUp4x441 : cDown4x441;
    }
    else if constexpr (Factor == 2 && Taps == 6)
    {
        (void)sampleRate; // one set serves the 88.2/96 kHz family
        first = Up ? cUp2x : cDown2x;
    }
    else
    {
        (void)sampleRate;
    }
    for (int i = 0; i < cCount; ++i)
        mCoefs[i] = first >= 0 ? kUpDownCoeffs[first + i] : 0.0f;
}

template <int Factor, int Taps, bool Up>
void QVR_UpDownCoefs<Factor, Taps, Up>::Init(const float* source) noexcept
{
    for (int p = 0; p < Factor; ++p)
        for (int m = 0; m < Taps; ++m)
        {
            if constexpr (Up)
                mCoefs[Taps * p + m] = static_cast<float>(Factor) * source[Taps * (Factor - 1 - p) + m];
            else
                mCoefs[Taps * p + m] = source[Taps * p + m];
        }
}

template <int Block, int Factor, int Taps> void QVR_UpDown<Block, Factor, Taps, true>::State::Reset() noexcept
{
    for (float& v : mHistory)
        v = 0.0f;
    mWriteIndex = 0;
}

template <int Block, int Factor, int Taps>
void QVR_UpDown<Block, Factor, Taps, true>::State::ProcessUp(const float* in, float* out,
                                                             const Coefs* coefs) noexcept
{
    constexpr int cMask = cRingLength - 1;
    constexpr int cPast = Taps - 1;
    static_assert((cRingLength & cMask) == 0 && cRingLength >= Taps, "the history must hold every tap");

    // History and block as one linear run, oldest first: x[cPast + n] is input n.
    float x[cPast + Block];
    const int w = mWriteIndex & cMask;
    for (int j = 0; j < cPast; ++j)
        x[j] = mHistory[(w + cRingLength - cPast + j) & cMask];
    for (int n = 0; n < Block; ++n)
        x[cPast + n] = in[n];

    const float* c = coefs->mCoefs;
    for (int n = 0; n < Block; ++n)
        for (int p = 0; p < Factor; ++p)
        {
            float acc = 0.0f;
            for (int m = Taps - 1; m >= 0; --m)
                acc += c[Taps * p + m] * x[cPast + n - m];
            out[Factor * n + p] = acc;
        }

    constexpr int cKeep = Block < cRingLength ? Block : cRingLength;
    for (int j = Block - cKeep; j < Block; ++j)
        mHistory[(w + j) & cMask] = x[cPast + j];
    mWriteIndex = (w + Block) & cMask;
}

template <int Block, int Factor, int Taps>
void QVR_UpDown<Block, Factor, Taps, false>::State::Reset() noexcept
{
    for (auto& group : mHistory)
        for (float& v : group)
            v = 0.0f;
    mWriteIndex = 0;
}

template <int Block, int Factor, int Taps>
void QVR_UpDown<Block, Factor, Taps, false>::State::ProcessDown(const float* in, float* out,
                                                                const Coefs* coefs) noexcept
{
    constexpr int cMask = cRingLength - 1;
    constexpr int cPast = Taps - 1;
    static_assert((cRingLength & cMask) == 0 && cRingLength >= Taps, "the history must hold every tap");

    // Past groups and the block's groups as one linear run, oldest first: group cPast + n is group n.
    float x[(cPast + Block) * Factor];
    const int w = mWriteIndex & cMask;
    for (int j = 0; j < cPast; ++j)
        for (int q = 0; q < Factor; ++q)
            x[j * Factor + q] = mHistory[(w + cRingLength - cPast + j) & cMask][q];
    for (int k = 0; k < Block * Factor; ++k)
        x[cPast * Factor + k] = in[k];

    const float* c = coefs->mCoefs;
    for (int n = 0; n < Block; ++n)
    {
        float acc = 0.0f;
        for (int m = Taps - 1; m >= 0; --m)
        {
            const float* group = x + (cPast + n - m) * Factor;
            for (int q = 0; q < Factor; ++q)
                acc += c[Taps * q + m] * group[q];
        }
        out[n] = acc;
    }

    constexpr int cKeep = Block < cRingLength ? Block : cRingLength;
    for (int j = Block - cKeep; j < Block; ++j)
        for (int q = 0; q < Factor; ++q)
            mHistory[(w + j) & cMask][q] = x[(cPast + j) * Factor + q];
    mWriteIndex = (w + Block) & cMask;
}
