/*
 * Gives the icon-provider base its host lifecycle. Initialize makes the controller wrapper and
 * queries the V2 parameter object. Uninitialize, also run from the destructor, releases both.
 * Every icon query answers that there are no supported types, layers, controls or pictures.
 */
#include "QVR_CEffectGUI_Icon.h"

#include "QVR_Results.h"
#include "QVR_VController.h"
#include "YCBIdentifiers.h"

QVR_CEffectGUI_Icon::QVR_CEffectGUI_Icon() = default;

QVR_CEffectGUI_Icon::~QVR_CEffectGUI_Icon()
{
    Uninitialize();
}

int32_t QVR_CEffectGUI_Icon::Initialize(IYCBUnknown* host)
{
    try
    {
        // Made before the null-host check, so the wrapper exists even when Initialize returns the
        // not-initialized code.
        mController = std::make_unique<QVR_VController>(host);
        if (host == nullptr)
            return QVR_ERROR_NOT_INITIALIZED;
        mEffectParameters.QueryFrom(host, IID_IQVREffectParametersV2);
        return QVR_SUCCESS;
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

int32_t QVR_CEffectGUI_Icon::Uninitialize()
{
    mEffectParameters.Clear();
    mController.reset();
    return QVR_SUCCESS;
}

bool QVR_CEffectGUI_Icon::SupportsType(QVR_EIconGUIType)
{
    return false;
}

int32_t QVR_CEffectGUI_Icon::NumOfLayers(QVR_EIconGUIType)
{
    return 0;
}

bool QVR_CEffectGUI_Icon::IsLayerASelection(QVR_EIconGUIType, int32_t)
{
    return false;
}

int32_t QVR_CEffectGUI_Icon::NumDependentControls(QVR_EIconGUIType, int32_t)
{
    return 0;
}

const char* QVR_CEffectGUI_Icon::GetDependentControl(QVR_EIconGUIType, int32_t, int32_t)
{
    return nullptr;
}

QVR_Point QVR_CEffectGUI_Icon::PNGOffset(QVR_EIconGUIType, int32_t)
{
    return QVR_Point{0.0f, 0.0f};
}

const char* QVR_CEffectGUI_Icon::GetPNGName(QVR_EIconGUIType, int32_t)
{
    return nullptr;
}
