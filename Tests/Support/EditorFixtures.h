#pragma once
/** Test fixture for a registered bundle's editor: opened in an X11 window by the stand-in host. */
#include "QVRHost_HostEditor.h"
#include "QVRHost_Description.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_XWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace QVRTest
{
/**
 * Makes a parameter object and an editor through the effect's create procedures 0 and 1, opens the editor in
 * a window, wakes it `wakeups` times and closes everything again. Skips the test without an X display.
 */
inline void ExpectEditorOpensAndCloses(const QVRHost::EffectRecord& effect, int wakeups = 1)
{
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    QVRHost::EffectInstance instance(effect.CreateProc(0), nullptr);
    ASSERT_EQ(instance.Open(), 0);
    {
        std::string error;
        auto editor = QVRHost::HostEditor::Create(effect.CreateProc(1), instance, &error);
        ASSERT_NE(editor, nullptr) << error;
        EXPECT_EQ(editor->InitializeResult(), 0);
        ASSERT_TRUE(editor->OpenWindow(&error)) << error;
        for (int wakeup = 0; wakeup < wakeups; ++wakeup)
            EXPECT_EQ(editor->Wakeup(), 0);
    }
    instance.Close();
}
} // namespace QVRTest
