#pragma once
// Controls of a room type with the knobs at 5 and a given PreDelay, as the parameter object makes them.
#include "Lumbrane_Controls.h"
#include "Reverb_RoomTypes.h"

namespace LumbraneTest
{
inline Reverb::SLumbraneControls ControlsFor(int type, float preDelayMs = 0.0f, int stemMode = 0)
{
    const Reverb::SRevType& row = Reverb::cRevTypes[type];
    Reverb::SLumbraneControls c;
    Reverb::ApplyRoomType(row, c);
    const float p = preDelayMs * 0.001f;
    c.mPreDelay = row.preDelay + p;
    c.mReflectionOffset = p + row.reflectionOffset;
    c.mDecayTime = row.decay;
    c.mOutputCutoff = row.outputCutoff;
    c.mTankCutoff = row.tankCutoff;
    c.mMix = 0.5f;
    c.mStemMode = stemMode;
    return c;
}

inline Reverb::SLumbraneCoefs CoefsFor(const Reverb::SLumbraneControls& c)
{
    Reverb::SLumbraneCoefs k{};
    Reverb::ComputeLumbraneCoefs(c, k);
    Reverb::SetGatherOffsets(k, Reverb::cLumbraneLineBases);
    Reverb::SetScatterOffsets(k, Reverb::cLumbraneLineBases);
    k.mTableSelector = 1;
    return k;
}
} // namespace LumbraneTest
