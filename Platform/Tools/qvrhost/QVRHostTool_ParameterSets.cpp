/*
 * Parses --set NAME=VALUE texts and applies them in order to an effect instance's parameters. The
 * first failure comes back as a message, and notes about values taken differently from what was
 * typed go to the caller's warn callback.
 */
#include "QVRHostTool_ParameterSets.h"

#include "QVRHost_EffectInstance.h"
#include "QVRHost_HostString.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_Results.h"

namespace QVRHostTool
{
namespace
{
constexpr int32_t cValueTextLength = 31; // the longest value text a host display asks for
}

bool ParseParameterSet(const std::string& setting, ParameterSet* set)
{
    // Splits at the first '=', so "gain=a=b" gives name "gain" and value "a=b"; an empty value is
    // accepted, but an empty name or a missing '=' is not.
    const size_t equals = setting.find('=');
    if (equals == std::string::npos || equals == 0)
        return false;
    *set = {setting.substr(0, equals), setting.substr(equals + 1)};
    return true;
}

std::string ApplyParameterSets(QVRHost::EffectInstance& instance, const std::vector<ParameterSet>& sets,
                               const std::string& bundle, const std::function<void(const std::string&)>& warn)
{
    if (sets.empty())
        return {};
    std::string error;
    // The parameter list is read once and used to resolve every name.
    const auto parameters = QVRHost::ListParameters(*instance.Parameters(), error);
    if (!error.empty())
        return error;
    // Sets apply in order and stop at the first failure; the ones applied before it stay applied.
    for (const auto& [name, value] : sets)
    {
        const std::string id = QVRHost::FindParameter(parameters, name, error);
        if (id.empty())
            return "--set " + name + "=" + value + ": " + error + " (qvrhost params " + bundle +
                   " lists them)";
        if (QVRHost::SetParameterFromText(instance, id, value, error, name) != 0)
            return "--set " + name + "=" + value + ": " + error;
        QVRHost::HostString taken;
        double normalized = 0.0;
        QVR_IYCBEffectParameters_V1& object = *instance.Parameters();
        // The note check runs only when both the displayed text and the normalized value can be
        // read back; otherwise the value stays with no warning.
        if (object.GetParameterValueString(id.c_str(), &taken, cValueTextLength) == QVR_SUCCESS &&
            object.GetParameterNormalizedValue(id.c_str(), &normalized) == QVR_SUCCESS)
            if (const std::string note = QVRHost::TakenAsNote(value, taken.Text(), normalized); !note.empty())
                warn("--set " + name + "=" + value + ": " + note);
    }
    return {};
}
} // namespace QVRHostTool
