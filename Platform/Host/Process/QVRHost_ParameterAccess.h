#pragma once
/** What the host shows of an instance's parameters and how it sets them from text. [main thread] */
#include "QVR_IYCBEffectParameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QVRHost
{
class EffectInstance;

struct ParameterInfo
{
    std::string id;
    std::string name;
    double defaultValue = 0.0; ///< normalized
    double value = 0.0;        ///< normalized
    std::string defaultText;   ///< the default in the parameter's own text
    std::string valueText;     ///< the current value in the parameter's own text
    int32_t steps = 0;
    bool automatable = false;
};

/** Every parameter in index order; `error` names the first query that failed (the list stops there). */
std::vector<ParameterInfo> ListParameters(QVR_IYCBEffectParameters_V1& parameters, std::string& error);

/**
 * The identifier of the parameter a user named: an identifier as it stands, else a name, else (ignoring case,
 * and blanks that pad identifiers) an identifier or a name. Empty with `error` when none matches.
 */
std::string FindParameter(const std::vector<ParameterInfo>& parameters, const std::string& nameOrID,
                          std::string& error);

/**
 * Sets a parameter from a value in its own text ("350 ms", "On", "Quarter Note"), read by the parameter
 * object's value-from-string, and delivered as host automation (UpdateParameterNormalizedValue, source 0)
 * followed by the host's main loop and coefficient generation. Returns 0, or the failing code with `error`
 * saying why; the messages call the parameter `shownName` (its identifier when empty).
 */
int32_t SetParameterFromText(EffectInstance& instance, const std::string& id, const std::string& text,
                             std::string& error, const std::string& shownName = {});

/**
 * What a user who typed `typed` should hear about the value the parameter took, shown by it as `taken` at the
 * normalized value `normalized`: empty when it took the number typed (to the precision it shows) in the unit
 * typed, else "taken as 70 ms, the lowest value" and, for a unit it does not show, that the unit was not
 * understood.
 */
std::string TakenAsNote(const std::string& typed, const std::string& taken, double normalized);
} // namespace QVRHost
