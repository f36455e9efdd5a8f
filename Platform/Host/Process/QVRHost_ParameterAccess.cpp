#include "QVRHost_ParameterAccess.h"

#include "QVRHost_EffectInstance.h"
#include "QVRHost_HostString.h"
#include "QVR_Results.h"

#include <algorithm>
#include <cctype>

namespace QVRHost
{
namespace
{
/** The longest value text a host display asks for. */
constexpr int32_t cTextLength = 31;

std::string Folded(const std::string& text)
{
    std::string folded = text;
    while (!folded.empty() && folded.back() == ' ')
        folded.pop_back();
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

std::string Failed(const char* operation, const std::string& id, int32_t result)
{
    return std::string(operation) + "(\"" + id + "\") answered " + std::to_string(result);
}
} // namespace

std::vector<ParameterInfo> ListParameters(QVR_IYCBEffectParameters_V1& parameters, std::string& error)
{
    std::vector<ParameterInfo> list;
    int32_t count = 0;
    if (const int32_t result = parameters.GetNumberOfParameters(&count); result != QVR_SUCCESS)
    {
        error = "GetNumberOfParameters answered " + std::to_string(result);
        return list;
    }
    for (int32_t index = 0; index < count; ++index)
    {
        HostString id, name, defaultText, valueText;
        if (const int32_t result = parameters.GetParameterIDFromIndex(index, &id); result != QVR_SUCCESS)
        {
            error = "GetParameterIDFromIndex(" + std::to_string(index) + ") answered " + std::to_string(result);
            return list;
        }
        ParameterInfo info;
        info.id = id.Text();
        const char* key = info.id.c_str();
        uint8_t automatable = 0;
        int32_t result = parameters.GetParameterName(key, &name);
        if (result == QVR_SUCCESS)
            result = parameters.GetParameterDefaultNormalizedValue(key, &info.defaultValue);
        if (result == QVR_SUCCESS)
            result = parameters.GetParameterNormalizedValue(key, &info.value);
        if (result == QVR_SUCCESS)
            result = parameters.GetParameterNumberOfSteps(key, &info.steps);
        if (result == QVR_SUCCESS)
            result = parameters.GetParameterIsAutomatable(key, &automatable);
        if (result == QVR_SUCCESS)
            result = parameters.GetParameterValueString(key, &valueText, cTextLength);
        if (result != QVR_SUCCESS)
        {
            error = Failed("reading parameter", info.id, result);
            return list;
        }
        // A default the display cannot show is listed without text rather than failing the whole list.
        if (parameters.GetParameterStringFromValue(key, info.defaultValue, &defaultText, cTextLength) != QVR_SUCCESS)
            defaultText.Set("?");
        info.name = name.Text();
        info.defaultText = defaultText.Text();
        info.valueText = valueText.Text();
        info.automatable = automatable != 0;
        list.push_back(std::move(info));
    }
    return list;
}

std::string FindParameter(const std::vector<ParameterInfo>& parameters, const std::string& nameOrID,
                          std::string& error)
{
    for (const ParameterInfo& p : parameters)
        if (p.id == nameOrID)
            return p.id;
    for (const ParameterInfo& p : parameters)
        if (p.name == nameOrID)
            return p.id;
    const std::string wanted = Folded(nameOrID);
    if (!wanted.empty())
        for (const ParameterInfo& p : parameters)
            if (Folded(p.id) == wanted || Folded(p.name) == wanted)
                return p.id;
    error = "no parameter is named or identified \"" + nameOrID + "\"";
    return {};
}

int32_t SetParameterFromText(EffectInstance& instance, const std::string& id, const std::string& text,
                             std::string& error)
{
    QVR_IYCBEffectParameters_V1* parameters = instance.Parameters();
    if (parameters == nullptr)
    {
        error = "the effect instance is not open";
        return QVR_ERROR_NOT_INITIALIZED;
    }
    double normalized = 0.0;
    const int32_t parsed = parameters->GetParameterValueFromString(id.c_str(), &normalized, HostString(text));
    if (parsed != QVR_SUCCESS)
    {
        error = "\"" + text + "\" is not a value of parameter \"" + id + "\"";
        return parsed;
    }
    if (!(normalized >= 0.0 && normalized <= 1.0))
    {
        error = "\"" + text + "\" lies outside the range of parameter \"" + id + "\"";
        return QVR_ERROR_INVALID_ARGUMENT;
    }
    const int32_t updated = parameters->UpdateParameterNormalizedValue(id.c_str(), normalized, QVR_eUpdateSource_Host);
    if (updated != QVR_SUCCESS)
    {
        error = Failed("UpdateParameterNormalizedValue", id, updated);
        return updated;
    }
    // Changes the object makes in turn (interlocks, rescaling) arrive through the host's loop.
    const int32_t generated = instance.RunMainLoop();
    if (generated != QVR_SUCCESS)
    {
        error = Failed("GenerateCoefficients after setting", id, generated);
        return generated;
    }
    return QVR_SUCCESS;
}
} // namespace QVRHost
