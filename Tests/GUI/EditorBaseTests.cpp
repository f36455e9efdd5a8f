// The host-facing editor object: its interface layout, initialisation, and the push of every parameter
// when a view container is set.
#include "GuiTestSupport.h"
#include "QVRHost_HostViewContainer.h"
#include "QVRHost_Unknown.h"
#include "QVR_IYCBEffectGUI_Icon.h"
#include "QVR_CString.h"
#include "QVR_VController.h"
#include "YCBIdentifiers.h"

using namespace QVRGuiTest;

// The editor interface's own operations start at slot 3, after QueryInterface at 0 and Release at
// 2. The icon interface also numbers its operations from 3.
TEST(EditorInterfaces, OperationsSitAtTheHostsSlotPositions)
{
    using QVRHost::SlotOf;
    using E = QVR_IYCBEffectGUI;
    EXPECT_EQ(SlotOf(&E::QueryInterface), 0);
    EXPECT_EQ(SlotOf(&E::Release), 2);
    EXPECT_EQ(SlotOf(&E::Initialize), 3);
    EXPECT_EQ(SlotOf(&E::Uninitialize), 4);
    EXPECT_EQ(SlotOf(&E::NotificationReceived), 5);
    EXPECT_EQ(SlotOf(&E::SetViewContainer), 6);
    EXPECT_EQ(SlotOf(&E::GetViewSize), 7);
    EXPECT_EQ(SlotOf(&E::Draw), 8);
    EXPECT_EQ(SlotOf(&E::TimerWakeup), 9);
    EXPECT_EQ(SlotOf(&E::ParameterUpdated), 10);
    EXPECT_EQ(SlotOf(&E::GetCustomLabel), 11);
    EXPECT_EQ(SlotOf(&E::SetControlHighlightInfo), 12);

    using I = QVR_IYCBEffectGUI_Icon;
    EXPECT_EQ(SlotOf(&I::Initialize), 3);
    EXPECT_EQ(SlotOf(&I::Uninitialize), 4);
    EXPECT_EQ(SlotOf(&I::SupportsType), 5);
    EXPECT_EQ(SlotOf(&I::NumOfLayers), 6);
    EXPECT_EQ(SlotOf(&I::IsLayerASelection), 7);
    EXPECT_EQ(SlotOf(&I::NumDependentControls), 8);
    EXPECT_EQ(SlotOf(&I::GetDependentControl), 9);
    EXPECT_EQ(SlotOf(&I::PNGOffset), 10);
    EXPECT_EQ(SlotOf(&I::GetPNGName), 11);
}

// After one AddRef and three successful queries the count is 4. Four releases then lower the live
// object count by one, which shows the last release destroys the editor.
TEST(EditorBase, AnswersItsInterfaceAndOneIdentityAndCountsReferences)
{
    auto* editor = new CRecordingEditor;
    IYCBUnknown* created = static_cast<QVR_IYCBEffectGUI*>(editor);
    created->AddRef();

    void* gui = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IQVREffectGUIV1, &gui), QVR_SUCCESS);
    EXPECT_EQ(gui, static_cast<QVR_IYCBEffectGUI*>(editor));
    void* identity = nullptr;
    void* identityAgain = nullptr;
    ASSERT_EQ(created->QueryInterface(IID_IYCBUnknown, &identity), QVR_SUCCESS);
    ASSERT_EQ(static_cast<QVR_IYCBEffectGUI*>(gui)->QueryInterface(IID_IYCBUnknown, &identityAgain),
              QVR_SUCCESS);
    // Asking for the identity through either interface yields the same pointer.
    EXPECT_EQ(identity, identityAgain);
    EXPECT_EQ(editor->GetReferenceCount(), 4u);

    // `none` starts out pointing at itself, so the null check proves that the failed query wrote
    // to it.
    void* none = &none;
    EXPECT_EQ(created->QueryInterface(IID_IQVREffectParametersV1, &none), YCB_E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);

    const uint32_t liveBefore = CYCBUnknown::GetActiveObjectCount();
    static_cast<IYCBUnknown*>(identity)->Release();
    static_cast<IYCBUnknown*>(identityAgain)->Release();
    static_cast<QVR_IYCBEffectGUI*>(gui)->Release();
    created->Release();
    EXPECT_EQ(CYCBUnknown::GetActiveObjectCount(), liveBefore - 1);
}

// A null host makes Initialize report NOT_INITIALIZED, yet a controller still exists. It answers
// GetSampleRate with NULL_OBJECT because it has nothing to ask.
TEST(EditorBase, WithoutAHostObjectInitializeFailsYetTheControllerAnswersItsDefaults)
{
    Held<CRecordingEditor> editor(new CRecordingEditor);
    EXPECT_EQ(editor->Initialize(nullptr), QVR_ERROR_NOT_INITIALIZED);
    ASSERT_NE(editor->GetController(), nullptr);
    float rate = 0.0f;
    EXPECT_EQ(editor->GetController()->GetSampleRate(&rate), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(editor->GetEffectParameters(), nullptr);
    EXPECT_EQ(editor->GetRootView(), nullptr);
}

// Initialize adds exactly one reference to the parameter object, and Uninitialize gives it back.
// The controller is cleared along with the parameters.
TEST(EditorBase, HoldsTheParameterObjectFromInitializeUntilUninitialize)
{
    InstanceFixture instance;
    const uint32_t references = instance.Parameters().GetReferenceCount();
    Held<CRecordingEditor> editor(new CRecordingEditor);

    ASSERT_EQ(editor->Initialize(instance.EditorHost()), QVR_SUCCESS);
    EXPECT_EQ(editor->GetEffectParameters(),
              static_cast<QVR_IYCBEffectParameters_V1*>(&instance.Parameters()));
    EXPECT_EQ(instance.Parameters().GetReferenceCount(), references + 1);
    ASSERT_NE(editor->GetRootView(), nullptr);
    EXPECT_EQ(editor->GetRootView()->GetParameters(), editor->GetEffectParameters());
    EXPECT_EQ(editor->GetRootView()->GetController(), editor->GetController());

    EXPECT_EQ(editor->Uninitialize(), QVR_SUCCESS);
    EXPECT_EQ(instance.Parameters().GetReferenceCount(), references);
    EXPECT_EQ(editor->GetController(), nullptr);
    EXPECT_EQ(editor->GetEffectParameters(), nullptr);
}

TEST(EditorBase, OperationsWithoutContentsAnswerSuccessAndThereIsNoCustomLabel)
{
    Held<CRecordingEditor> editor(new CRecordingEditor);
    QVR_CString label("unchanged");
    // The NULL_OBJECT answer leaves the caller's string untouched, which the next line checks.
    EXPECT_EQ(editor->GetCustomLabel(QVR_ePlugInStrings_None, &label), QVR_ERROR_NULL_OBJECT);
    EXPECT_STREQ(label.CString(), "unchanged");
    QVR_Rect rect{0, 0, 10, 10};
    EXPECT_EQ(editor->Draw(&rect), QVR_SUCCESS);
    EXPECT_EQ(editor->NotificationReceived(1, nullptr, 0), QVR_SUCCESS);
    EXPECT_EQ(editor->SetControlHighlightInfo("P0", 1, QVR_eHighlightColor_Green), QVR_SUCCESS);
}

// `count` is how many parameters the fixture creates. `refuseCount` makes the parameter object
// refuse to give its count, and `refusedIndex` is the one index whose identifier is refused (-1
// means none). `asked` and `updated` are the expected queried indices and updated names.
struct ParameterPushCase
{
    const char* name;
    int count;
    bool refuseCount;
    int32_t refusedIndex;
    std::vector<int32_t> asked;
    std::vector<std::string> updated;

    // Prints only the name, so gtest output shows which case failed.
    friend void PrintTo(const ParameterPushCase& c, std::ostream* out) { *out << c.name; }
};

class ParameterPush : public ::testing::TestWithParam<ParameterPushCase>
{
};

// A container of a kind the editor cannot embed into still gets every parameter pushed.
TEST_P(ParameterPush, SettingAContainerPushesEveryParameterTheObjectNames)
{
    const ParameterPushCase& c = GetParam();
    InstanceFixture instance(c.count);
    instance.Parameters().mRefuseCount = c.refuseCount;
    instance.Parameters().mRefusedIndex = c.refusedIndex;
    Held<CRecordingEditor> editor(new CRecordingEditor);
    ASSERT_EQ(editor->Initialize(instance.EditorHost()), QVR_SUCCESS);

    // Type 0 with a made-up handle: the root view never reaches the desktop, yet the parameter
    // push still happens.
    QVRHost::HostViewContainer container(0, reinterpret_cast<void*>(0x1234));
    EXPECT_EQ(editor->SetViewContainer(&container), QVR_SUCCESS);
    EXPECT_EQ(instance.Parameters().mAsked, c.asked);
    EXPECT_EQ(editor->mUpdated, c.updated);
    EXPECT_FALSE(editor->GetRootView()->isOnDesktop());
    EXPECT_EQ(editor->GetViewContainerType(), 0);

    EXPECT_EQ(editor->SetViewContainer(nullptr), QVR_SUCCESS);
    EXPECT_EQ(editor->GetViewContainer(), nullptr);
    // Once the container is set to null, the editor holds no reference to the old one.
    EXPECT_EQ(container.ReferenceCount(), 0u);
}

// With OneIdentifierRefused, all three indices are asked but only P0 and P2 are updated. With
// CountRefused, nothing is asked at all.
INSTANTIATE_TEST_SUITE_P(
    EditorBase, ParameterPush,
    ::testing::Values(ParameterPushCase{"ThreeParameters", 3, false, -1, {0, 1, 2}, {"P0", "P1", "P2"}},
                      ParameterPushCase{"NoParameters", 0, false, -1, {}, {}},
                      ParameterPushCase{"CountRefused", 3, true, -1, {}, {}},
                      ParameterPushCase{"OneIdentifierRefused", 3, false, 1, {0, 1, 2}, {"P0", "P2"}}),
    [](const auto& info) { return std::string(info.param.name); });
