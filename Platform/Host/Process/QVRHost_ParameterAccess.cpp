/*
 * Reads an effect's parameters through its QVR_IYCBEffectParameters_V1 interface into
 * ParameterInfo records and resolves a name the user typed to an identifier in such a list. It
 * also sets a parameter from value text, checking the parsed normalized value before delivering it
 * and running the instance's main loop. TakenAsNote compares the typed text with the text the
 * parameter shows for the value it took, splitting both into a number, its shown decimals and a
 * unit. Folding (trailing blanks dropped, lower case) is the comparison rule shared by name lookup
 * and unit checks.
 */
#include "QVRHost_ParameterAccess.h"

#include "QVRHost_EffectInstance.h"
#include "QVRHost_HostString.h"
#include "QVR_Results.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace QVRHost
{
namespace
{
/** The longest value text a host display asks for. */
constexpr int32_t cTextLength = 31;

// Only trailing blanks are dropped: "Gain  " folds to "gain", while " Gain" keeps its leading
// blank.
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
    // For example, result 5 for identifier "Mix" gives: reading parameter("Mix") answered 5.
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
            error =
                "GetParameterIDFromIndex(" + std::to_string(index) + ") answered " + std::to_string(result);
            // Entries read before the failure stay in the returned list.
            return list;
        }
        ParameterInfo info;
        info.id = id.Text();
        // key points into info.id, which stays unchanged until it is moved into the list after its
        // last use.
        const char* key = info.id.c_str();
        uint8_t automatable = 0;
        // The queries form a chain in which each one runs only while all before it succeeded, so
        // result holds the first failure.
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
        if (parameters.GetParameterStringFromValue(key, info.defaultValue, &defaultText, cTextLength) !=
            QVR_SUCCESS)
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
    // Folding runs only after both exact passes, so an exact identifier wins over an exact name,
    // and both win over a case-blind match; "MIX " still finds a parameter named "Mix". Input that
    // folds to nothing, such as blanks only, skips this pass.
    const std::string wanted = Folded(nameOrID);
    if (!wanted.empty())
        for (const ParameterInfo& p : parameters)
            if (Folded(p.id) == wanted || Folded(p.name) == wanted)
                return p.id;
    error = "no parameter is named or identified \"" + nameOrID + "\"";
    return {};
}

int32_t SetParameterFromText(EffectInstance& instance, const std::string& id, const std::string& text,
                             std::string& error, const std::string& shownName)
{
    const std::string name = "\"" + (shownName.empty() ? id : shownName) + "\"";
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
        error = "\"" + text + "\" is not a value of parameter " + name;
        return parsed;
    }
    // Written as a negated range test so that a NaN from the parser is rejected too.
    if (!(normalized >= 0.0 && normalized <= 1.0))
    {
        error = "\"" + text + "\" lies outside the range of parameter " + name;
        return QVR_ERROR_INVALID_ARGUMENT;
    }
    const int32_t updated =
        parameters->UpdateParameterNormalizedValue(id.c_str(), normalized, QVR_eUpdateSource_Host);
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

namespace
{
/** A value text split into its leading number (when it has one), the decimals it shows and the rest. */
struct SValueText
{
    bool hasNumber = false;
    double number = 0.0;
    // Digits after the decimal point of the number as written: 2 for "350.25 ms".
    int decimals = 0;
    std::string unit; ///< as written, trimmed
};

SValueText SplitValueText(const std::string& text)
{
    SValueText split;
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    char* end = nullptr;
    // "350.25 ms" gives 350.25 with 2 decimals and unit "ms". "On" has no number, so its unit is
    // "On". Text that strtod reads as infinity or NaN is likewise kept whole as the unit.
    const double number = std::strtod(begin, &end);
    if (end != begin && std::isfinite(number))
    {
        split.hasNumber = true;
        split.number = number;
        if (const char* point = std::strchr(begin, '.'); point != nullptr && point < end)
            split.decimals = static_cast<int>(end - point - 1);
        begin = end;
    }
    std::string rest = begin;
    rest.erase(0, rest.find_first_not_of(' '));
    // A rest of blanks only was emptied by the line above; find_last_not_of then gives npos, and
    // npos + 1 wraps to 0, so nothing is erased.
    rest.erase(rest.find_last_not_of(' ') + 1);
    split.unit = rest;
    return split;
}
} // namespace

std::string TakenAsNote(const std::string& typed, const std::string& taken, double normalized)
{
    const SValueText user = SplitValueText(typed), shown = SplitValueText(taken);
    if (!user.hasNumber || !shown.hasNumber)
        return {}; // a value named by its text: the object either knows it or refused it
    const std::string shownText = taken.substr(0, taken.find_last_not_of(' ') + 1);
    // Half a step of the last figure shown, and a little more for the text's own rounding.
    const double tolerance = 0.5 * std::pow(10.0, -shown.decimals) * (1.0 + 1e-6) + 1e-12;
    const bool moved = std::fabs(user.number - shown.number) > tolerance;
    // An empty typed unit is never reported, and "MS" matches "ms" after folding.
    const bool unitUnknown = !user.unit.empty() && Folded(user.unit) != Folded(shown.unit);
    if (!moved && !unitUnknown)
        return {};
    std::string note = "taken as " + shownText;
    // Typed "65 ms", shown as "70 ms" at normalized 0, gives "taken as 70 ms, the lowest value".
    if (moved && normalized <= 0.0)
        note += ", the lowest value";
    else if (moved && normalized >= 1.0)
        note += ", the highest value";
    // Typed "2 s", shown as "2000 ms" at a value between the ends, gives "taken as 2000 ms ("s"
    // was not understood: the value is in ms)".
    if (unitUnknown)
        note +=
            " (\"" + user.unit + "\" was not understood: " +
            (shown.unit.empty() ? std::string("the value has no unit") : "the value is in " + shown.unit) +
            ")";
    return note;
}
} // namespace QVRHost
