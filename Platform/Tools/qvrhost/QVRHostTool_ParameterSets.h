#pragma once
/** `--set NAME=VALUE`, shared by the sub-commands that take it. */
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QVRHost
{
class EffectInstance;
}

namespace QVRHostTool
{
using ParameterSet = std::pair<std::string, std::string>;

/** Splits "NAME=VALUE" (the name not empty); false for any other text. */
bool ParseParameterSet(const std::string& setting, ParameterSet* set);

/**
 * Sets each named parameter (an identifier, a name, or a name ignoring case) from its value text, in order.
 * `warn` hears of a value that was clamped or whose unit was not understood. Returns the first failure's
 * message, or an empty string.
 */
std::string ApplyParameterSets(QVRHost::EffectInstance& instance, const std::vector<ParameterSet>& sets,
                               const std::string& bundle,
                               const std::function<void(const std::string&)>& warn);
} // namespace QVRHostTool
