/*
 * Decides whether a saved settings chunk matches an effect's current parameter values.
 * CompareActiveChunk loads the chunk into the object's own parser, walks the parameter manager and
 * asks MatchesChunk about each parameter that is not filtered, stopping at the first mismatch.
 * StoredStep turns a stored float's normalized value into a step, so floats are compared by step
 * and not bit for bit.
 */
#include "Delay_CompareActiveChunk.h"

#include "QVR_CEffectParameters.h"
#include "QVR_CHostServices.h"
#include "QVR_IParameter.h"
#include "QVR_RequirePointer.h"
#include "QVR_SPlugInChunk.h"

namespace Delay
{
// Rounds to the nearest step by adding 0.5 and truncating. With 5 steps, last is 4, and 0.6 gives
// 0.6 / 0.25 + 0.5 = 2.9, which is step 2. NaN fails x >= 0 and becomes step 0, and values past
// either end are clamped.
int64_t StoredStep(double normalized, uint32_t steps) noexcept
{
    const double last = static_cast<double>(steps) - 1.0;
    double x = normalized / (1.0 / last) + 0.5;
    if (!(x >= 0.0))
        x = 0.0;
    else if (x > last)
        x = last;
    return static_cast<int64_t>(x);
}

namespace
{
/** Whether the chunk, loaded into `parser`, holds the parameter's current value. */
bool MatchesChunk(const QVR_IParameter& parameter, QVR_CChunkDataParser& parser)
{
    const char* id = parameter.Identifier();
    float f = 0.0f;
    int32_t l = 0;
    bool b = false;
    double d = 0.0;
    QVR_CString s;
    // The type is taken from the first getter that succeeds, tried in the order float, int32,
    // bool, double, string; an entry missing from the chunk counts as a mismatch.
    if (parameter.GetValueAsFloat(&f))
    {
        double stored = 0.0;
        double normalized = 0.0;
        if (!parser.FindDouble(id, &stored) ||
            !parameter.GetNormalizedValueFromFloat(static_cast<float>(stored), &normalized))
            return false;
        // The stored double is narrowed to float and normalized before its step is compared with
        // the parameter's current step.
        return StoredStep(normalized, parameter.GetNumberOfSteps()) ==
               static_cast<int64_t>(parameter.GetStepValue());
    }
    if (parameter.GetValueAsInt32(&l))
    {
        int32_t stored = 0;
        return parser.FindInt32(id, &stored) && stored == l;
    }
    if (parameter.GetValueAsBool(&b))
    {
        int32_t stored = 0;
        return parser.FindInt32(id, &stored) && (stored != 0) == b;
    }
    if (parameter.GetValueAsDouble(&d))
    {
        double stored = 0.0;
        return parser.FindDouble(id, &stored) && static_cast<float>(stored) == static_cast<float>(d);
    }
    if (parameter.GetValueAsString(&s))
    {
        QVR_CString stored;
        return parser.FindString(id, &stored) && stored == s;
    }
    return true; // a parameter of no known type has nothing to compare
}
} // namespace

int32_t CompareActiveChunk(const QVR_CEffectParameters& parameters, const QVR_SPlugInChunk* chunk,
                           uint8_t* isEqual)
{
    QVR_REQUIRE_POINTER(isEqual);
    QVR_REQUIRE_POINTER(chunk);
    if (chunk->fChunkID != QVR_CEffectParameters::csChunkID)
    {
        *isEqual = 1;
        return QVR_SUCCESS;
    }
    *isEqual = 0;
    // isEqual was already set to 0 before parsing, so every early return on a mismatch reports
    // "different".
    QVR_CChunkDataParser& parser = parameters.ChunkParser();
    parser.LoadChunk(chunk);

    const QVR_CParameterManager& manager = parameters.ParameterManager();
    const int32_t count = manager.NumParameters();
    if (count <= 0)
    {
        *isEqual = 1;
        return QVR_SUCCESS;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const QVR_IParameter* parameter = manager.GetParameter(i);
        QVR_ASSERT(NULL != parameter);
        // Null parameters and those filtered on save are skipped and so never cause a mismatch.
        if (parameter == nullptr || parameters.IsParameterIDFilteredOnSave(parameter->Identifier()))
            continue;
        if (!MatchesChunk(*parameter, parser))
            return QVR_SUCCESS;
    }
    *isEqual = 1;
    return QVR_SUCCESS;
}
} // namespace Delay
