// The JUCE editor base: JUCE's life across editors, the view size, and attaching the root view to real
// X11 windows through view containers.
#include "GuiTestSupport.h"
#include "QVRHost_HostViewContainer.h"
#include "QVR_VViewContainer.h"
#include "QVRHost_XWindow.h"

#include <algorithm>

using namespace QVRGuiTest;

namespace
{
/** Counts its deletion: JUCE deletes it when its GUI layer shuts down. */
struct ShutdownWitness : juce::DeletedAtShutdown
{
    // JUCE deletes DeletedAtShutdown objects as its GUI layer shuts down, so sDeleted rising from
    // 0 to exactly 1 proves one shutdown; the counter is static so it outlives the object.
    ~ShutdownWitness() override { ++sDeleted; }
    static inline int sDeleted = 0;
};

/** The X window id of the root view's JUCE window (0 when it has none). */
unsigned long JuceWindowOf(const QVR_CEffectGUI_Juce& editor)
{
    // An editor made without a view has no root view, and a root view not on the desktop has no
    // peer; both give 0.
    juce::ComponentPeer* peer = editor.GetRootView() ? editor.GetRootView()->getPeer() : nullptr;
    // On X11 the peer's native handle is read as the X window id, so it can be looked up among a
    // container window's children.
    return peer ? reinterpret_cast<unsigned long>(peer->getNativeHandle()) : 0;
}

bool IsChildOf(unsigned long window, const QVRHost::HostViewContainer& container)
{
    const std::vector<unsigned long> children = container.Window()->GetChildren();
    // A 0 id never counts as a child, so a view with no window fails the check instead of
    // matching.
    return window != 0 && std::find(children.begin(), children.end(), window) != children.end();
}
} // namespace

class JuceLife : public ::testing::TestWithParam<bool>
{
};

// Param: whether the editor opened first is also closed first.
TEST_P(JuceLife, IsStartedByTheFirstEditorAndShutDownOnceAfterTheLast)
{
    const bool firstClosesFirst = GetParam();
    // The count must start at zero so that the first editor below is the one that starts JUCE.
    ASSERT_EQ(QVR_CEffectGUI_Juce::sJuceUseCount, 0);
    ShutdownWitness::sDeleted = 0;

    auto* first = new CRecordingEditor;
    first->AddRef();
    // Creating the first editor alone brings up the message manager and the shared tooltip window;
    // later checks compare against these same pointers.
    juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    ASSERT_NE(messages, nullptr);
    juce::TooltipWindow* tooltip = QVR_CEffectGUI_Juce::sTooltipWindow;
    ASSERT_NE(tooltip, nullptr);
    // Created once JUCE is running and owned by JUCE from then on; the test never deletes it.
    new ShutdownWitness;

    auto* second = new CRecordingEditor;
    second->AddRef();
    // The count follows live editors: two after the second is created.
    EXPECT_EQ(QVR_CEffectGUI_Juce::sJuceUseCount, 2);
    EXPECT_EQ(QVR_CEffectGUI_Juce::sTooltipWindow, tooltip);

    (firstClosesFirst ? first : second)->Release();
    // Whichever editor goes first, one is still alive, so nothing is shut down and both pointers
    // are unchanged.
    EXPECT_EQ(ShutdownWitness::sDeleted, 0);
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), messages);
    EXPECT_EQ(QVR_CEffectGUI_Juce::sTooltipWindow, tooltip);

    (firstClosesFirst ? second : first)->Release();
    // The last release brings the count to zero: the witness is deleted once, the message manager
    // is gone and the tooltip pointer is cleared.
    EXPECT_EQ(ShutdownWitness::sDeleted, 1);
    EXPECT_EQ(juce::MessageManager::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ(QVR_CEffectGUI_Juce::sTooltipWindow, nullptr);
    EXPECT_EQ(QVR_CEffectGUI_Juce::sJuceUseCount, 0);
}

INSTANTIATE_TEST_SUITE_P(EditorJuce, JuceLife, ::testing::Bool(),
                         [](const auto& info)
                         { return info.param ? "FirstClosesFirst" : "LastClosesFirst"; });

TEST(EditorJuce, ReportsTheRootViewSizeHeightFirst)
{
    InstanceFixture instance;
    Held<CRecordingEditor> editor(new CRecordingEditor);
    QVR_Point size{-1.0f, -1.0f};
    // Before Initialize there is no root view, so the call fails and leaves the -1 sentinel
    // untouched.
    EXPECT_EQ(editor->GetViewSize(&size), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(size.v, -1.0f);

    ASSERT_EQ(editor->Initialize(instance.EditorHost()), QVR_SUCCESS);
    editor->GetRootView()->setSize(300, 200);
    // v holds the height and h the width: a view 300 wide and 200 high gives v = 200, h = 300.
    EXPECT_EQ(editor->GetViewSize(&size), QVR_SUCCESS);
    EXPECT_EQ(size.v, 200.0f);
    EXPECT_EQ(size.h, 300.0f);
}

TEST(EditorJuce, AnEditorWithoutRootViewAcceptsContainersAndStillPushesParameters)
{
    InstanceFixture instance(2);
    Held<CRecordingEditor> editor(new CRecordingEditor(false));
    ASSERT_EQ(editor->Initialize(instance.EditorHost()), QVR_SUCCESS);
    // The handle 0x42 is made up; with no root view, setting this container still succeeds.
    QVRHost::HostViewContainer container(QVRHost::HostViewContainer::csXWindowType,
                                         reinterpret_cast<void*>(0x42));
    EXPECT_EQ(editor->SetViewContainer(&container), QVR_SUCCESS);
    // Setting a container pushes each parameter to the editor once in index order: two parameters
    // give P0, P1.
    EXPECT_EQ(editor->mUpdated, (std::vector<std::string>{"P0", "P1"}));
    QVR_Point size{};
    EXPECT_EQ(editor->GetViewSize(&size), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(editor->SetViewContainer(nullptr), QVR_SUCCESS);
}

/** An initialised editor and two real windows to attach it to. */
class EditorInWindows : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        std::string error;
        mA = QVRHost::HostViewContainer::OpenWindow(320, 240, &error);
        mB = QVRHost::HostViewContainer::OpenWindow(320, 240, &error);
        // error holds the message of whichever open failed last.
        ASSERT_TRUE(mA && mB) << error;
        mEditor = std::make_unique<Held<CRecordingEditor>>(new CRecordingEditor);
        ASSERT_EQ((*mEditor)->Initialize(mInstance.EditorHost()), QVR_SUCCESS);
        (*mEditor)->GetRootView()->setSize(200, 100);
    }
    void TearDown() override
    {
        // Detaching here lets the view leave the windows while they still exist; mEditor, declared
        // last, is destroyed before mB, mA and the instance.
        if (mEditor)
            (*mEditor)->SetViewContainer(nullptr);
        mEditor.reset();
    }

    CRecordingEditor& Editor() { return *mEditor->Get(); }
    QVR_JuceContentView& View() { return *Editor().GetRootView(); }

    InstanceFixture mInstance;
    std::unique_ptr<QVRHost::HostViewContainer> mA;
    std::unique_ptr<QVRHost::HostViewContainer> mB;
    // Held can be neither copied nor reassigned, and the editor is made only after the display
    // check in SetUp, so it sits behind a unique_ptr.
    std::unique_ptr<Held<CRecordingEditor>> mEditor;
};

TEST_F(EditorInWindows, TheRootViewMovesFromWindowToWindowAndLetsEachContainerGo)
{
    ASSERT_EQ(Editor().SetViewContainer(mA.get()), QVR_SUCCESS);
    EXPECT_TRUE(View().isOnDesktop());
    EXPECT_TRUE(View().isVisible());
    EXPECT_TRUE(IsChildOf(JuceWindowOf(Editor()), *mA));
    // The view and the editor report the same container.
    EXPECT_EQ(View().GetViewContainer(), static_cast<QVR_IViewContainer*>(Editor().GetViewContainer()));

    ASSERT_EQ(Editor().SetViewContainer(mB.get()), QVR_SUCCESS);
    EXPECT_TRUE(IsChildOf(JuceWindowOf(Editor()), *mB));
    EXPECT_TRUE(mA->Window()->GetChildren().empty());
    // Moving to mB takes the JUCE window out of mA and drops every reference to mA.
    EXPECT_EQ(mA->ReferenceCount(), 0u);
    EXPECT_EQ(View().GetViewContainer(), static_cast<QVR_IViewContainer*>(Editor().GetViewContainer()));

    ASSERT_EQ(Editor().SetViewContainer(nullptr), QVR_SUCCESS);
    EXPECT_FALSE(View().isOnDesktop());
    EXPECT_EQ(View().GetViewContainer(), nullptr);
    EXPECT_TRUE(mB->Window()->GetChildren().empty());
    EXPECT_EQ(mB->ReferenceCount(), 0u);
    // Only the two non-null containers pushed parameters, each all three of the fixture's: 2 × 3 =
    // 6; detaching pushed none.
    EXPECT_EQ(Editor().mUpdated.size(), 2u * 3u);
}

// Each case spoils one thing a container needs: a view type of 0, a null view handle, or version 1
// of the container interface withheld.
struct UnattachableCase
{
    const char* name;
    int32_t type;
    bool nullView;
    bool withholdInterface;

    // Lets gtest print the case's name in failure messages.
    friend void PrintTo(const UnattachableCase& c, std::ostream* out) { *out << c.name; }
};

class EditorInWindowsThenUnattachable : public EditorInWindows,
                                        public ::testing::WithParamInterface<UnattachableCase>
{
};

// The view must not stay on the first window holding the first container's wrapper, which is deleted as
// the second container is set.
TEST_P(EditorInWindowsThenUnattachable, DetachesTheViewInsteadOfKeepingTheOldContainer)
{
    const UnattachableCase& c = GetParam();
    // When a handle is given it is mB's real window id, so only the spoiled field stands in the
    // way of attaching.
    QVRHost::HostViewContainer unattachable(
        c.type, c.nullView ? nullptr : reinterpret_cast<void*>(mB->Window()->GetId()));
    if (c.withholdInterface)
        unattachable.WithholdVersion(1);

    ASSERT_EQ(Editor().SetViewContainer(mA.get()), QVR_SUCCESS);
    ASSERT_TRUE(View().isOnDesktop());

    // Setting the container reports success even though the view cannot be attached to it.
    EXPECT_EQ(Editor().SetViewContainer(&unattachable), QVR_SUCCESS);
    EXPECT_FALSE(View().isOnDesktop());
    EXPECT_EQ(View().GetViewContainer(), nullptr);
    EXPECT_EQ(mA->ReferenceCount(), 0u);
    mA->Window()->Sync();
    EXPECT_TRUE(mA->Window()->GetChildren().empty());
    // The unattachable container still had the three parameters pushed, after the three for mA: 2
    // × 3.
    EXPECT_EQ(Editor().mUpdated.size(), 2u * 3u);

    EXPECT_EQ(Editor().SetViewContainer(nullptr), QVR_SUCCESS);
    // After detaching, no reference to the local container is left when it goes out of scope.
    EXPECT_EQ(unattachable.ReferenceCount(), 0u);

    // Attaching again afterwards still works.
    ASSERT_EQ(Editor().SetViewContainer(mA.get()), QVR_SUCCESS);
    EXPECT_TRUE(IsChildOf(JuceWindowOf(Editor()), *mA));
}

// Each instance is named after its case, so a failure names the field that was spoiled.
INSTANTIATE_TEST_SUITE_P(EditorJuce, EditorInWindowsThenUnattachable,
                         ::testing::Values(UnattachableCase{"OtherKindOfView", 0, false, false},
                                           UnattachableCase{"NoNativeView", 1, true, false},
                                           UnattachableCase{"NoContainerInterface", 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });
