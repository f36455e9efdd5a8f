#pragma once
/** QVRHost::DescribeIcon: what an effect's icon provider says about its console pictures. */
#include "QVR_IYCBEffectGUI_Icon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QVRHost
{

class EffectInstance;

struct IconLayer
{
    std::string pngName; ///< empty when the provider names none
    bool selection = false;
    QVR_Point offset{0.0f, 0.0f};
    std::vector<std::string> dependentControls;
};

struct IconDescription
{
    int32_t initializeResult = 0;
    bool supportsType = false;
    std::vector<IconLayer> layers;
};

/**
 * Makes an icon provider through `createProc` (the description's create procedure 2), initialises it
 * with a host object answering the instance's parameter object and controller, asks it
 * everything about icons of `type`, then uninitialises and releases it. False, with the reason in
 * *error, when the procedure makes no icon provider. [main thread]
 */
bool DescribeIcon(void* createProc, EffectInstance& instance, QVR_EIconGUIType type,
                  IconDescription* description, std::string* error);

} // namespace QVRHost
