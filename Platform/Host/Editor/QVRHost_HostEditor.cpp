/*
 * Drives one effect editor as a host does. Create gets the editor from the create procedure,
 * initialises it with a host object built from the instance, and registers it with the instance
 * host's automation so value changes reach ParameterUpdated. OpenWindow sizes an X window from
 * GetViewSize and attaches the editor to it. Wakeup runs the instance's idle work, then the
 * editor's timer, then syncs the window, so Capture sees what the editor drew. The destructor
 * unregisters the editor, detaches it, uninitialises it and releases it, in that order.
 */
#include "QVRHost_HostEditor.h"

#include "QVRHost_CreatedObject.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_PngFile.h"
#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <cmath>
#include <thread>

namespace QVRHost
{

std::unique_ptr<HostEditor> HostEditor::Create(void* createProc, EffectInstance& instance, std::string* error)
{
    void* answer =
        QueryCreatedObject(createProc, IID_IQVREffectGUIV1,
                           {"the effect registers no editor", "the editor create procedure made nothing",
                            "the editor create procedure made no editor object"},
                           error);
    if (answer == nullptr)
        return nullptr;
    // The editor keeps the reference the query added; the destructor gives it back with Release.
    std::unique_ptr<HostEditor> editor(new HostEditor(static_cast<QVR_IYCBEffectGUI*>(answer), instance));
    // The Initialize result is stored, not checked, so an editor whose Initialize fails is still
    // returned and still registered.
    editor->mInitializeResult = editor->mEditor->Initialize(&editor->mHostObject);
    // Registration comes after Initialize, and the destructor removes it first, so the automation
    // reaches the editor only while it is initialised.
    instance.Host().Automation().AddEditor(editor.get());
    return editor;
}

HostEditor::HostEditor(QVR_IYCBEffectGUI* editor, EffectInstance& instance)
    : mEditor(editor), mInstance(instance), mHostObject(instance.Parameters(), &instance.Host())
{
}

HostEditor::~HostEditor()
{
    mInstance.Host().Automation().RemoveEditor(this);
    if (mAttached)
        mEditor->SetViewContainer(nullptr);
    mEditor->Uninitialize();
    mEditor->Release();
    // The last editor of a bundle closes the bundle's own display connection: let the server finish
    // with it before anything in the process connects again.
    SyncXDisplay();
}

void HostEditor::GetViewSize(int* width, int* height) const
{
    QVR_Point size{0.0f, 0.0f};
    // A failed call, or a size under 1 on either axis, gives the 400 x 300 default. A size of
    // 640.5 x 0.4 falls back because the height is under 1. A size of 640.5 x 480 becomes 641 x
    // 480 through lround.
    const bool known = mEditor->GetViewSize(&size) == QVR_SUCCESS && size.h >= 1.0f && size.v >= 1.0f;
    *width = known ? static_cast<int>(std::lround(size.h)) : csDefaultWidth;
    *height = known ? static_cast<int>(std::lround(size.v)) : csDefaultHeight;
}

bool HostEditor::OpenWindow(std::string* error, int x, int y)
{
    int width = 0;
    int height = 0;
    GetViewSize(&width, &height);
    std::unique_ptr<HostViewContainer> container = HostViewContainer::OpenWindow(width, height, error, x, y);
    if (!container)
        return false;
    // The editor is detached before the new container is attached, so it never holds two
    // containers at once.
    if (mAttached)
        mEditor->SetViewContainer(nullptr);
    // The editor lets go of the previous container before it is deleted.
    const int32_t result = mEditor->SetViewContainer(container.get());
    // The container is kept, and counted as attached, even when the editor refuses it, so the
    // destructor and the next OpenWindow still detach it. The move destroys the previous container
    // only after the editor was told to let go of it.
    mContainer = std::move(container);
    mAttached = true;
    if (result != QVR_SUCCESS)
    {
        if (error)
            *error = "the editor refused the view container (" + std::to_string(result) + ")";
        return false;
    }
    return true;
}

int32_t HostEditor::SetViewContainer(IYCBUnknown* container)
{
    // Only the attached flag follows a container given here. mContainer still holds whatever
    // OpenWindow made, and Capture keeps using that window.
    mAttached = container != nullptr;
    return mEditor->SetViewContainer(container);
}

int32_t HostEditor::Wakeup()
{
    mInstance.Idle();
    const int32_t result = mEditor->TimerWakeup();
    if (mContainer && mContainer->Window())
        mContainer->Window()->Sync();
    return result;
}

void HostEditor::Run(int wakeups, std::chrono::milliseconds period)
{
    // The deadlines are absolute and step from the start time, so the time spent in Wakeup does
    // not add drift. Three turns at 30 ms end about 90 ms after the start. A turn slower than the
    // period returns from sleep_until at once.
    auto next = std::chrono::steady_clock::now();
    for (int turn = 0; turn < wakeups; ++turn)
    {
        Wakeup();
        next += period;
        std::this_thread::sleep_until(next);
    }
}

int32_t HostEditor::SetControlHighlightInfo(const char* id, bool highlighted, QVR_EHighlightColor colour)
{
    return mEditor->SetControlHighlightInfo(id, highlighted ? 1 : 0, colour);
}

bool HostEditor::Capture(RgbImage* image, std::string* error)
{
    if (!mContainer || !mContainer->Window())
    {
        if (error)
            *error = "the editor has no window";
        return false;
    }
    return mContainer->Window()->Capture(image, error);
}

bool HostEditor::FitsScreen(std::string* error) const
{
    int width = 0;
    int height = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    GetViewSize(&width, &height);
    if (!XWindow::GetScreenSize(&screenWidth, &screenHeight))
    {
        if (error)
            *error = "there is no display to show the editor on";
        return false;
    }
    if (width <= screenWidth && height <= screenHeight)
        return true;
    if (error)
        *error = "the editor (" + std::to_string(width) + " x " + std::to_string(height) +
                 ") is larger than the display (" + std::to_string(screenWidth) + " x " +
                 std::to_string(screenHeight) + "): a screenshot would show only a part of it";
    return false;
}

bool HostEditor::Screenshot(const std::string& path, std::string* error)
{
    // FitsScreen fills *error itself, so nothing is captured when the display is missing or too
    // small.
    if (!FitsScreen(error))
        return false;
    RgbImage image;
    // The steps short-circuit: no file is written unless the capture succeeded.
    return Capture(&image, error) && WritePng(path, image, error);
}

int32_t HostEditor::ParameterUpdated(const char* id)
{
    return mEditor->ParameterUpdated(id);
}

} // namespace QVRHost
