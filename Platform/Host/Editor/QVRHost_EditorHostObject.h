#pragma once
/** The host object the stand-in host hands an editor or icon provider. */
#include "YCBUnknown.h"

#include <cstdint>
#include <vector>

namespace QVRHost
{

/**
 * Answers the instance's parameter object (effect-parameters versions 1-4, from the parameter object
 * itself) and the instance's controller (versions 1-3) and transport (versions 1-2), from the host object
 * the parameter object was initialised with. Any identifier can be withheld. Owned by the editor's host
 * session; references are counted so a test can see every holder let go. [main thread]
 */
class EditorHostObject final : public IYCBUnknown
{
  public:
    /** Neither pointer is owned; either may be null, which withholds what it would answer. */
    EditorHostObject(IYCBUnknown* parameterObject, IYCBUnknown* instanceHost);
    ~EditorHostObject() = default;
    EditorHostObject(const EditorHostObject&) = delete;
    EditorHostObject& operator=(const EditorHostObject&) = delete;

    /** From now on QueryInterface refuses the identifier. */
    void Withhold(const _ycbUID& iid);
    uint32_t ReferenceCount() const noexcept { return mCount; }

    int32_t QueryInterface(const _ycbUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

  private:
    IYCBUnknown* mParameterObject;
    IYCBUnknown* mInstanceHost;
    std::vector<_ycbUID> mWithheld;
    uint32_t mCount = 0;
};

} // namespace QVRHost
