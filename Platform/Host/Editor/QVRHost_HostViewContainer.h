#pragma once
/** The stand-in host's view container: the native view it hands an editor, in a real X11 window. */
#include "IQVRViewContainer.h"
#include "QVRHost_XWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QVRHost
{

/**
 * Answers view-container versions 1 and 2 (either can be withheld). Made on an X window, it reports
 * type 1 and the window id as its native view, and a size request resizes the window; made without
 * one, it reports whatever type and pointer the test gives, to stand for containers an editor cannot
 * use. Parameter mouse events are recorded and left to the editor (the host takes none), and every
 * call is recorded by name. Owned by whoever made it; references are counted so a test can see every
 * holder let go. [main thread]
 */
class HostViewContainer final : public IQVRViewContainerV2
{
  public:
    /** Kind of native view: an X11 window id. */
    static constexpr int32_t csXWindowType = 1;

    /** A container on a new X window of the given size at (x, y) of the screen; null, with the reason in
     *error, without a display. */
    static std::unique_ptr<HostViewContainer> OpenWindow(int width, int height, std::string* error, int x = 0,
                                                         int y = 0);
    /** A container without a window that reports `type` and `nativeView`. */
    HostViewContainer(int32_t type, void* nativeView);
    ~HostViewContainer() = default;
    HostViewContainer(const HostViewContainer&) = delete;
    HostViewContainer& operator=(const HostViewContainer&) = delete;

    /** Answer no longer to view-container version 1 (and so 2), or only version 2. */
    void WithholdVersion(int version);
    /** From now on every size request is refused with QVR_ERROR_INVALID_VIEW_SIZE, as a host may. */
    void RefuseSizeRequests(bool refuse) { mRefusesSize = refuse; }
    /** Modifier bits GetModifiers answers, besides the keys held on the X server for a container with a
     * window. */
    void SetModifiers(uint32_t modifiers) { mModifiers = modifiers; }

    XWindow* Window() const noexcept { return mWindow.get(); }
    uint32_t ReferenceCount() const noexcept { return mCount; }
    /** Every call received, "Operation" or "Operation(id)", in order. */
    const std::vector<std::string>& Calls() const noexcept { return mCalls; }
    /** Size requests received, height first. */
    const std::vector<QVR_Point>& SizeRequests() const noexcept { return mSizeRequests; }

    int32_t QueryInterface(const _ycbUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    int32_t GetType() override;
    void* GetPtr() override;
    int32_t GetModifiers(uint32_t* modifiers) override;
    int32_t SetViewSize(QVR_Point& size) override;
    int32_t HandleParameterMouseDown(const char* id, uint32_t modifiers) override;
    int32_t HandleParameterMouseDrag(const char* id, uint32_t modifiers) override;
    int32_t HandleParameterMouseUp(const char* id, uint32_t modifiers) override;
    int32_t HandleMultipleParametersMouseDown(const char* const* ids, uint32_t count,
                                              uint32_t modifiers) override;
    int32_t HandleMultipleParametersMouseDrag(const char* const* ids, uint32_t count,
                                              uint32_t modifiers) override;
    int32_t HandleMultipleParametersMouseUp(const char* const* ids, uint32_t count,
                                            uint32_t modifiers) override;

  private:
    explicit HostViewContainer(std::unique_ptr<XWindow> window);
    void Record(const char* operation, const char* id = nullptr);

    std::unique_ptr<XWindow> mWindow;
    int32_t mType;
    void* mNativeView;
    uint32_t mCount = 0;
    bool mAnswersV1 = true;
    bool mAnswersV2 = true;
    uint32_t mModifiers = 0;
    bool mRefusesSize = false;
    std::vector<std::string> mCalls;
    std::vector<QVR_Point> mSizeRequests;
};

} // namespace QVRHost
