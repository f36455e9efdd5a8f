#pragma once
/** QVRHost::HostEditor: one editor of an instance, opened and driven as the host does. */
#include "QVRHost_EditorHostObject.h"
#include "QVRHost_HostUpdateSinks.h"
#include "QVRHost_HostViewContainer.h"
#include "QVR_IYCBEffectGUI.h"
#include "QVRHost_XWindow.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace QVRHost
{

class EffectInstance;

/**
 * Creates the editor through the description's editor create procedure and initialises it with an
 * EditorHostObject; attaches it to a view container (its own X window, or one the caller gives);
 * delivers the host's wake-ups, about every 30 ms: the instance's (the parameter object's TimerWakeup, then
 * queued automation: the editor hears ParameterUpdated after every value change), then the editor's
 * TimerWakeup; passes highlight calls; and takes screenshots of its window. The destructor detaches the
 * editor, uninitialises and releases it. The instance (its parameter object and host object) must outlive
 * the editor. [main thread]
 */
class HostEditor final : public EditorUpdateSink
{
  public:
    /** The host's wake-up period. */
    static constexpr std::chrono::milliseconds csWakeupPeriod{30};
    /** Window size used when the editor cannot tell its own. */
    static constexpr int csDefaultWidth = 400;
    static constexpr int csDefaultHeight = 300;

    /**
     * `createProc` is the description's create procedure 1; `instance` the effect instance whose
     * parameter object (null while it is closed) and host object the editor is given. Null, with the
     * reason in *error, when the procedure makes nothing or the object is not an editor. An editor whose
     * Initialize fails is kept: InitializeResult() tells.
     */
    static std::unique_ptr<HostEditor> Create(void* createProc, EffectInstance& instance, std::string* error);
    ~HostEditor() override;
    HostEditor(const HostEditor&) = delete;
    HostEditor& operator=(const HostEditor&) = delete;

    QVR_IYCBEffectGUI* Editor() const noexcept { return mEditor; }
    EditorHostObject& HostObject() noexcept { return mHostObject; }
    int32_t InitializeResult() const noexcept { return mInitializeResult; }

    /** The editor's size, width and height; the defaults when it cannot tell. */
    void GetViewSize(int* width, int* height) const;

    /** Opens an X window of the editor's size at (x, y) of the screen and attaches the editor to it. */
    bool OpenWindow(std::string* error, int x = 0, int y = 0);
    /** The container of OpenWindow, null before. */
    HostViewContainer* Container() const noexcept { return mContainer.get(); }
    /** Attaches the editor to `container` (not owned), or detaches it with null. */
    int32_t SetViewContainer(IYCBUnknown* container);

    /** One wake-up of the host: the instance's (EffectInstance::Idle: the parameter object's timer, queued
        automation, coefficients), then the editor's TimerWakeup. Returns the editor's result. */
    int32_t Wakeup();
    /** `wakeups` turns, one every `period`. */
    void Run(int wakeups, std::chrono::milliseconds period = csWakeupPeriod);

    int32_t SetControlHighlightInfo(const char* id, bool highlighted, QVR_EHighlightColor colour);

    /** Reads back the editor's window (after OpenWindow): what the editor had drawn by the end of its last
        wake-up, which returns once the window server has carried out the editor's drawing (the editor draws
        through a display connection of its own). */
    bool Capture(RgbImage* image, std::string* error);
    /** Whether the whole editor fits the display, so that its window can show all of it; false, with the
        reason naming both sizes, when not. */
    bool FitsScreen(std::string* error) const;
    /** Capture written as a PNG file; refused when the editor is larger than the display (the window, held to
        the screen, would show only a part of it). */
    bool Screenshot(const std::string& path, std::string* error);

    /** EditorUpdateSink: the host tells the editor of a value change. */
    int32_t ParameterUpdated(const char* id) override;

  private:
    HostEditor(QVR_IYCBEffectGUI* editor, EffectInstance& instance);

    QVR_IYCBEffectGUI* mEditor;
    EffectInstance& mInstance;
    EditorHostObject mHostObject;
    int32_t mInitializeResult = 0;
    std::unique_ptr<HostViewContainer> mContainer;
    bool mAttached = false;
};

} // namespace QVRHost
