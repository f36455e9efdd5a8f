/*
 * Builds an icon description. It creates an icon provider and initialises it with an
 * EditorHostObject that lives only for this call. It then asks about each layer and its dependent
 * controls, and finally uninitialises and releases the provider. At most 64 layers, and 256
 * dependent controls per layer, are read; the rest are ignored. The Initialize result is recorded,
 * but the questions are asked even when it fails.
 */
#include "QVRHost_HostIcon.h"

#include "QVRHost_CreatedObject.h"
#include "QVRHost_EditorHostObject.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_Results.h"

namespace QVRHost
{
namespace
{
// Bounds on what a provider may claim, so a wrong answer cannot make the host loop for ever.
constexpr int32_t cMaxLayers = 64;
constexpr int32_t cMaxDependentControls = 256;
} // namespace

bool DescribeIcon(void* createProc, EffectInstance& instance, QVR_EIconGUIType type,
                  IconDescription* description, std::string* error)
{
    void* answer =
        QueryCreatedObject(createProc, IID_IQVREffectGUI_IconV1,
                           {"the effect registers no icon provider", "the icon create procedure made nothing",
                            "the icon create procedure made no icon provider"},
                           error);
    if (answer == nullptr)
        return false;

    auto* icon = static_cast<QVR_IYCBEffectGUI_Icon*>(answer);
    // This host object lives on the stack, so the provider is uninitialised and released before
    // the function returns and the host object goes away.
    EditorHostObject host(instance.Parameters(), &instance.Host());
    *description = IconDescription{};
    description->initializeResult = icon->Initialize(&host);
    description->supportsType = icon->SupportsType(type);
    // A count of zero or below gives no layers. A claim of 100 layers gives 64 records.
    const int32_t layers = icon->NumOfLayers(type);
    for (int32_t layer = 0; layer < layers && layer < cMaxLayers; ++layer)
    {
        IconLayer record;
        // A null name leaves pngName empty.
        if (const char* name = icon->GetPNGName(type, layer))
            record.pngName = name;
        record.selection = icon->IsLayerASelection(type, layer);
        record.offset = icon->PNGOffset(type, layer);
        const int32_t dependents = icon->NumDependentControls(type, layer);
        // Null identifiers are skipped, so dependentControls can hold fewer entries than the
        // provider claimed.
        for (int32_t index = 0; index < dependents && index < cMaxDependentControls; ++index)
            if (const char* id = icon->GetDependentControl(type, layer, index))
                record.dependentControls.emplace_back(id);
        description->layers.push_back(std::move(record));
    }
    icon->Uninitialize();
    icon->Release();
    return true;
}

} // namespace QVRHost
