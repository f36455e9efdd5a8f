#pragma once
/** The bundles with skinned editors that these tests check, how each chooses its layout, and the stand-in
   host opening them. A bundle the build did not make is skipped. */
#include "Delay_ViewComponent.h"
#include "GUI/Distortion_ViewComponent.h"
#include "Dorrick_ViewComponent.h"
#include "GUI/Modulation_GUI_Juce.h"
#include "GUI/Modulation_ViewComponent.h"
#include "GUI/Reverb_ViewComponents.h"
#include "GUI/Wah_ViewComponent.h"
#include "QVRHost_HostedEffect.h"
#include "QVRRuntimeTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace SkinTest
{
/** One row per skinned deliverable; a category's skins add their bundles here (the layout check and the
   window tests then run for them). */
struct SkinnedBundle
{
    const char* name;
    /** The layout file for the host's stem codes (output, input); empty for a configuration without one. */
    std::function<const char*(uint32_t output, uint32_t input)> layoutFile;
    /** The controls its view looks up by name, and its model type's bit. */
    const std::vector<Ferrow::SNamedControl>* controls;
    uint32_t modelBit;
    /** The view type of the popup named "Sync" when the effect has a "Sync" parameter. */
    const char* syncPopupType;
};

/** Tests name their cases by the bundle. */
inline void PrintTo(const SkinnedBundle& bundle, std::ostream* out)
{
    *out << bundle.name;
}

/** The wah's and the multi-type reverb's views look up no controls by name: their layouts use framework
   controls only. */
inline const std::vector<Ferrow::SNamedControl>& NoNamedControls()
{
    static const std::vector<Ferrow::SNamedControl> none;
    return none;
}

inline std::vector<SkinnedBundle> SkinnedBundles()
{
    const auto delay = [](int32_t model)
    {
        return [model](uint32_t output, uint32_t input)
        { return Delay::Delay_ViewComponent::LayoutFile(model, output, input); };
    };
    const auto distortion = [](int32_t model) {
        return [model](uint32_t, uint32_t)
        { return Distortion::Distortion_ViewComponent::LayoutFile(model); };
    };
    const auto one = [](const char* file) { return [file](uint32_t, uint32_t) { return file; }; };
    const auto modulation = [](int32_t model)
    {
        return [model](uint32_t output, uint32_t input)
        { return Modulation::Modulation_ViewComponent::LayoutFile(model, input, output); };
    };
    const auto lumbrane = [](uint32_t output, uint32_t input)
    { return Reverb::Lumbrane_ViewComponent::LayoutFile(input, output); };
    const auto brettle = [](uint32_t, uint32_t input)
    { return Reverb::Brettle_ViewComponent::LayoutFile(input); };
    // clang-format off
    return {
        {"Marrowbay", delay(Delay::eDelayModelType_Marrowbay), &Delay::Delay_ViewComponent::csControls, 1u << Delay::eDelayModelType_Marrowbay, "Delay_Popup"},
        {"Quintlevy", delay(Delay::eDelayModelType_Quintlevy), &Delay::Delay_ViewComponent::csControls, 1u << Delay::eDelayModelType_Quintlevy, "Delay_Popup"},
        {"Morvainster", distortion(Distortion::eDistortionModelType_Morvainster), &Distortion::Distortion_ViewComponent::csControls, 1u << Distortion::eDistortionModelType_Morvainster, nullptr},
        {"Grindelwick", distortion(Distortion::eDistortionModelType_Grindelwick), &Distortion::Distortion_ViewComponent::csControls, 1u << Distortion::eDistortionModelType_Grindelwick, nullptr},
        {"Kestrowell", distortion(Distortion::eDistortionModelType_Kestrowell), &Distortion::Distortion_ViewComponent::csControls, 1u << Distortion::eDistortionModelType_Kestrowell, nullptr},
        {"Lumtane", distortion(Distortion::eDistortionModelType_Lumtane), &Distortion::Distortion_ViewComponent::csControls, 1u << Distortion::eDistortionModelType_Lumtane, nullptr},
        {"Gorsewick", distortion(Distortion::eDistortionModelType_Gorsewick), &Distortion::Distortion_ViewComponent::csControls, 1u << Distortion::eDistortionModelType_Gorsewick, nullptr},
        {"Plumbrin", one(Dorrick::Dorrick_ViewComponent::csXmlGUIFile), &Dorrick::Dorrick_ViewComponent::csControls, 1u, nullptr},
        {"Yowlen", one(Wah_ViewComponent::csXmlGUIFile), &NoNamedControls(), 1u, nullptr},
        {"Wendalor", modulation(Modulation::eModulationModelType_Tornvel), &Modulation::Modulation_ViewComponent::csControls, 1u << Modulation::eModulationModelType_Tornvel, "Modulation_Popup"},
        {"Ostrelle", modulation(Modulation::eModulationModelType_Undalis), &Modulation::Modulation_ViewComponent::csControls, 1u << Modulation::eModulationModelType_Undalis, "Modulation_Popup"},
        {"Tressly", modulation(Modulation::eModulationModelType_Vantor), &Modulation::Modulation_ViewComponent::csControls, 1u << Modulation::eModulationModelType_Vantor, "Modulation_Popup"},
        {"Pellory", modulation(Modulation::eModulationModelType_Morvex), &Modulation::Modulation_ViewComponent::csControls, 1u << Modulation::eModulationModelType_Morvex, "Modulation_Popup"},
        {"Halvering", lumbrane, &NoNamedControls(), 1u, nullptr},
        {"Tindral", brettle, &Reverb::Brettle_ViewComponent::csControls, 1u, nullptr},
    };
    // clang-format on
}

inline std::string BundlePath(const char* name)
{
    return std::string(FERROW_BUNDLE_DIR) + "/" + name + ".qvrplugin";
}

/** The channel configurations (input, output) the effect registers, in description order. */
inline std::vector<std::pair<uint32_t, uint32_t>> Configurations(const QVRHost::EffectRecord& effect)
{
    std::vector<std::pair<uint32_t, uint32_t>> configurations;
    for (const QVRHost::ComponentRecord& component : effect.runnable)
        if (const QVRHost::ProcessProcRecord* native = component.Native())
        {
            const auto input = native->properties.Integer(QVR_eProperty_InputStemFormat);
            const auto output = native->properties.Integer(QVR_eProperty_OutputStemFormat);
            if (!input || !output)
                continue;
            const std::pair<uint32_t, uint32_t> pair{static_cast<uint32_t>(*input),
                                                     static_cast<uint32_t>(*output)};
            if (std::find(configurations.begin(), configurations.end(), pair) == configurations.end())
                configurations.push_back(pair);
        }
    return configurations;
}

/** The first runnable component of a configuration. */
inline const QVRHost::ComponentRecord* ComponentOf(const QVRHost::EffectRecord& effect,
                                                   std::pair<uint32_t, uint32_t> configuration)
{
    for (const QVRHost::ComponentRecord& component : effect.runnable)
        if (const QVRHost::ProcessProcRecord* native = component.Native())
            if (native->properties.Integer(QVR_eProperty_InputStemFormat) ==
                    static_cast<int32_t>(configuration.first) &&
                native->properties.Integer(QVR_eProperty_OutputStemFormat) ==
                    static_cast<int32_t>(configuration.second))
                return &component;
    return nullptr;
}

inline std::string ConfigurationName(std::pair<uint32_t, uint32_t> configuration)
{
    const auto name = [](uint32_t code)
    {
        return code == QVR_eStemFormat_Mono     ? std::string("mono")
               : code == QVR_eStemFormat_Stereo ? std::string("stereo")
                                                : std::to_string(code);
    };
    return name(configuration.first) + " in, " + name(configuration.second) + " out";
}
} // namespace SkinTest
