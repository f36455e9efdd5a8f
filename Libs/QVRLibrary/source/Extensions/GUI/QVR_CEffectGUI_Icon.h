#pragma once
/** QVR_CEffectGUI_Icon: the base of the icon providers that name an effect's console pictures. */
#include "QVR_IEffectGUI_Icon.h"
#include "QVR_IYCBEffectParameters.h"
#include "YCBPtr.h"

#include <memory>

class QVR_VController;

/**
 * Wraps the host's controller and holds the instance's parameter object between Initialize and
 * Uninitialize. Every query answers 0, false or null until a product overrides it.
 * Every operation runs on the host's main thread.
 */
class QVR_CEffectGUI_Icon : public QVR_IEffectGUI_Icon
{
  public:
    QVR_CEffectGUI_Icon();

    // [main thread] The host's icon interface.
    /** Makes the controller wrapper (also for a null host, which then answers -20011 and nothing more)
        and takes the parameter object. */
    int32_t Initialize(IYCBUnknown* host) override;
    /** Releases the parameter object and deletes the controller wrapper. */
    int32_t Uninitialize() override;
    bool SupportsType(QVR_EIconGUIType type) override;
    int32_t NumOfLayers(QVR_EIconGUIType type) override;
    bool IsLayerASelection(QVR_EIconGUIType type, int32_t layer) override;
    int32_t NumDependentControls(QVR_EIconGUIType type, int32_t layer) override;
    const char* GetDependentControl(QVR_EIconGUIType type, int32_t layer, int32_t index) override;
    QVR_Point PNGOffset(QVR_EIconGUIType type, int32_t layer) override;
    const char* GetPNGName(QVR_EIconGUIType type, int32_t layer) override;

    ~QVR_CEffectGUI_Icon() override;

    QVR_VController* GetController() const noexcept { return mController.get(); }
    /** The instance's parameter object, null when the host gave none. */
    QVR_IYCBEffectParameters_V2* GetEffectParameters() const noexcept { return mEffectParameters.Get(); }

  private:
    std::unique_ptr<QVR_VController> mController;
    YCBPtr<QVR_IYCBEffectParameters_V2> mEffectParameters;
};
