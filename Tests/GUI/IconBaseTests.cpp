// The icon-provider base: its interface, its host objects and the answers kept for queries a product
// does not override.
#include "GuiTestSupport.h"
#include "QVR_CEffectGUI_Icon.h"
#include "QVR_VController.h"

using namespace QVRGuiTest;

namespace
{
// Overrides nothing, so every query below gets the base's kept answer; it is made with new and
// kept alive only by the reference Held takes, which Held releases at the end of the scope.
class CBareIcon final : public QVR_CEffectGUI_Icon
{
};
} // namespace

TEST(IconBase, HoldsTheVersionTwoParameterObjectBetweenInitializeAndUninitialize)
{
    InstanceFixture instance;
    // Read before the icon exists, so the checks after Initialize and Uninitialize show exactly
    // one reference taken on the parameter object and exactly that one given back.
    const uint32_t references = instance.Parameters().GetReferenceCount();
    Held<CBareIcon> icon(new CBareIcon);

    void* answer = nullptr;
    ASSERT_EQ(icon->QueryInterface(IID_IQVREffectGUI_IconV1, &answer), QVR_SUCCESS);
    EXPECT_EQ(answer, static_cast<QVR_IYCBEffectGUI_Icon*>(icon.Get()));
    // QueryInterface added a reference to the answer; releasing it leaves Held's reference as the
    // only one.
    static_cast<IYCBUnknown*>(answer)->Release();

    ASSERT_EQ(icon->Initialize(instance.EditorHost()), QVR_SUCCESS);
    // The pointer is compared through the version-two interface of the very parameter object that
    // the fixture's host object carries.
    EXPECT_EQ(icon->GetEffectParameters(), static_cast<QVR_IYCBEffectParameters_V2*>(&instance.Parameters()));
    EXPECT_EQ(instance.Parameters().GetReferenceCount(), references + 1);
    EXPECT_NE(icon->GetController(), nullptr);

    EXPECT_EQ(icon->Uninitialize(), QVR_SUCCESS);
    EXPECT_EQ(instance.Parameters().GetReferenceCount(), references);
    EXPECT_EQ(icon->GetController(), nullptr);
}

TEST(IconBase, WithoutAHostObjectInitializeFailsYetTheControllerExists)
{
    Held<CBareIcon> icon(new CBareIcon);
    // Without a host object Initialize fails, yet a controller still exists; it answers
    // QVR_ERROR_NULL_OBJECT for the sample rate, and there is no parameter object.
    EXPECT_EQ(icon->Initialize(nullptr), QVR_ERROR_NOT_INITIALIZED);
    ASSERT_NE(icon->GetController(), nullptr);
    float rate = 0.0f;
    EXPECT_EQ(icon->GetController()->GetSampleRate(&rate), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(icon->GetEffectParameters(), nullptr);
}

class IconDefaults : public ::testing::TestWithParam<std::pair<int32_t, int32_t>>
{
};

TEST_P(IconDefaults, AnswerNothingForEveryKindAndLayer)
{
    // The pair is (icon kind, layer); each is cast or passed as it stands, so any value reaches
    // the base's defaults.
    const auto type = static_cast<QVR_EIconGUIType>(GetParam().first);
    const int32_t layer = GetParam().second;
    Held<CBareIcon> icon(new CBareIcon);
    EXPECT_FALSE(icon->SupportsType(type));
    EXPECT_EQ(icon->NumOfLayers(type), 0);
    EXPECT_FALSE(icon->IsLayerASelection(type, layer));
    EXPECT_EQ(icon->NumDependentControls(type, layer), 0);
    EXPECT_EQ(icon->GetDependentControl(type, layer, 0), nullptr);
    EXPECT_EQ(icon->GetPNGName(type, layer), nullptr);
    const QVR_Point offset = icon->PNGOffset(type, layer);
    EXPECT_EQ(offset.v, 0.0f);
    EXPECT_EQ(offset.h, 0.0f);
}

// Values such as kind -1 and layers -1 or 7, which no icon could define, must get the same empty
// answers as kind 0, layer 0.
INSTANTIATE_TEST_SUITE_P(IconBase, IconDefaults,
                         ::testing::Values(std::make_pair(0, 0), std::make_pair(0, 1), std::make_pair(1, 0),
                                           std::make_pair(2, -1), std::make_pair(-1, 7)));
