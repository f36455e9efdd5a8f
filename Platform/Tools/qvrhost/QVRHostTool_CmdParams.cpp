// qvrhost params BUNDLE: every parameter of the bundle's effect with its identifier, name, default and
// current value, the values in the parameter's own text.
#include "QVRHostTool_Command.h"
#include "QVRHost_ComponentChoice.h"
#include "QVRHost_HostedEffect.h"
#include "QVRHost_ParameterAccess.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace QVRHostTool
{
namespace
{
// Host rates in ascending order, so the first one a component's mask accepts is its lowest.
constexpr double cRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0};

/** The first native component and the lowest host rate it runs at: the parameters do not depend on them. */
const QVRHost::ComponentRecord* AnyComponent(const QVRHost::EffectRecord& effect, double& rate)
{
    // Components are tried in their listed order, and ones without a native procedure are skipped;
    // nullptr means none runs at any rate in cRates.
    for (const QVRHost::ComponentRecord& component : effect.runnable)
    {
        const QVRHost::ProcessProcRecord* native = component.Native();
        if (native == nullptr)
            continue;
        // A procedure without a sample-rate mask serves every rate.
        const uint32_t mask =
            static_cast<uint32_t>(native->properties.Integer(QVR_eProperty_SampleRateMask).value_or(0x3F));
        for (double r : cRates)
            if (mask & QVRHost::SampleRateBit(r))
            {
                rate = r;
                return &component;
            }
    }
    return nullptr;
}

// Pads on the right to at least `width`; longer text is returned whole, never cut.
std::string Padded(std::string text, size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}
} // namespace

int RunParams(const CommandArgs& args)
{
    if (args.args.size() != 1)
    {
        std::cerr << "usage: qvrhost params BUNDLE\n";
        return cExitUsage;
    }
    const std::string& bundle = args.args.front();
    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(bundle, args.MakeHostConfig(), error);
    double rate = 0.0;
    // When Open fails, hosted is empty and component stays nullptr, so the check below prints the
    // error that Open gave.
    const QVRHost::ComponentRecord* component = hosted ? AnyComponent(hosted->Effect(), rate) : nullptr;
    if (hosted && component == nullptr)
        error = bundle + " describes no native component at a host rate";
    if (!component || !hosted->OpenInstance(*component, rate, 120.0, error))
    {
        std::cerr << "qvrhost params: " << error << "\n";
        return cExitFailure;
    }
    const auto parameters = QVRHost::ListParameters(*hosted->Instance()->Parameters(), error);
    if (!error.empty())
    {
        std::cerr << "qvrhost params: " << bundle << ": " << error << "\n";
        return cExitFailure;
    }

    // The starting widths are the header lengths; the identifier column adds 2 for its quotes, so
    // an id "gain" needs 6 and the width stays 10.
    size_t idWidth = 10, nameWidth = 4, defaultWidth = 7;
    for (const auto& p : parameters)
    {
        idWidth = std::max(idWidth, p.id.size() + 2);
        nameWidth = std::max(nameWidth, p.name.size());
        defaultWidth = std::max(defaultWidth, p.defaultText.size());
    }
    std::cout << Padded("identifier", idWidth) << "  " << Padded("name", nameWidth) << "  "
              << Padded("default", defaultWidth) << "  value\n";
    // The value column is last, so it is printed without padding.
    for (const auto& p : parameters)
        std::cout << Padded("\"" + p.id + "\"", idWidth) << "  " << Padded(p.name, nameWidth) << "  "
                  << Padded(p.defaultText, defaultWidth) << "  " << p.valueText << "\n";
    return cExitSuccess;
}
} // namespace QVRHostTool
