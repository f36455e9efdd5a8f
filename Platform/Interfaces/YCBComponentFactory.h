#pragma once
/** The host component framework's factory and definition interfaces.

    The host object handed to the entry points answers IYCBComponentFactory; the frame asks it for the
    host-side components (host services, description collection, descriptors, property maps). */
#include "YCBUnknown.h"

/** Makes host components by component identifier. */
class IYCBComponentFactory : public IYCBUnknown
{
  public:
    /** Creates the component `componentID` and answers its interface `interfaceID` into *out
        (one reference for the caller). `outer` is the aggregating object, always null from the frame. */
    virtual int32_t CreateComponent(const _ycbUID& componentID, IYCBUnknown* outer,
                                    const _ycbUID& interfaceID,
                                    void** out) = 0; // 3

  protected:
    ~IYCBComponentFactory() = default;
};

/** A definition the host keeps. The frame calls none of its operations; it only passes it along. */
class IYCBDefinition : public IYCBUnknown
{
  protected:
    ~IYCBDefinition() = default;
};

/** The plug-in definition a bundle hands out from YCBRegisterPlugin (answered by the description collection).
 */
class IYCBPluginDefinition : public IYCBDefinition
{
  protected:
    ~IYCBPluginDefinition() = default;
};

/** A component definition (YCBRegisterComponent); bundles of this system register none. */
class IYCBComponentDefinition : public IYCBDefinition
{
  protected:
    ~IYCBComponentDefinition() = default;
};
