#pragma once
/** The stand-in host's page-table controller (versions 1-2) and the component factory that makes the
    empty page tables it fills. */
#include <string>
#include <vector>

#include "QVRHost_HostCallLog.h"
#include "QVRHost_HostFacet.h"
#include "IQVRController.h"
#include "YCBComponentFactory.h"

namespace QVRHost
{

/** Fills the table the plug-in passes with a copy of the host's table: pages of parameter identifiers. */
class HostPageTableController final : public HostFacet<IQVRPageTableControllerV2>
{
  public:
    HostPageTableController(IYCBUnknown& identity, HostCallLog& log);

    /** The host's table that every copy reproduces: one list of slot identifiers per page. */
    void SetTableContent(std::vector<std::vector<std::string>> pages) { mPages = std::move(pages); }

    int32_t CreateTableCopyForEffect(int32_t manufacturerID, int32_t productID, int32_t effectID,
                                     uint32_t tableType, int32_t tablePage, IYCBUnknown* table) override;
    int32_t CreateTableCopyForLayout(const char* effectLayout, const char* pageLayout, uint32_t tableType,
                                     int32_t tablePage, IYCBUnknown* table) override;
    int32_t CreateTableCopyForEffectFromFile(const char* path, QVR_ETextEncoding encoding,
                                             int32_t manufacturerID, int32_t productID, int32_t effectID,
                                             uint32_t tableType, int32_t tablePage,
                                             IYCBUnknown* table) override;
    int32_t CreateTableCopyForLayoutFromFile(const char* path, QVR_ETextEncoding encoding,
                                             const char* pageLayout, uint32_t tableType, int32_t tablePage,
                                             IYCBUnknown* table) override;

  private:
    int32_t FillCopy(const char* operation, IYCBUnknown* table);

    HostCallLog& mLog;
    std::vector<std::vector<std::string>> mPages;
};

/** Makes the host components an instance asks for at run time: page tables. */
class HostComponentFactory final : public HostFacet<IYCBComponentFactory>
{
  public:
    HostComponentFactory(IYCBUnknown& identity, HostCallLog& log);

    int32_t CreateComponent(const _ycbUID& componentID, IYCBUnknown* outer, const _ycbUID& interfaceID,
                            void** out) override;

  private:
    HostCallLog& mLog;
};

} // namespace QVRHost
