/*
 * Declares the host's page table as two interface versions, where V2 derives from V1 and appends
 * slots 12 to 19. V1 holds numbered pages whose slots map to parameter identifier strings. V2
 * adds, for each parameter identifier, a set of shortened names, each stored with a length. Unlike
 * the controller, results come back through reference parameters, and identifiers go out through a
 * caller-supplied QVR_IString.
 */
#pragma once
/** The host's page table (versions 1-2): pages of mapped parameter identifiers and, from version 2,
    the shortened name variations of parameters. */
#include "QVRRuntimeTypes.h"
#include "YCBUnknown.h"

class IQVRPageTableV1 : public IYCBUnknown
{
  public:
    virtual int32_t Clear() = 0;                                                           // 3
    virtual int32_t Empty(uint8_t& empty) = 0;                                             // 4
    virtual int32_t GetNumPages(int32_t& count) = 0;                                       // 5
    // Inserts a page at the given page number; RemovePage takes the same numbering.
    virtual int32_t InsertPage(int32_t page) = 0;                                          // 6
    virtual int32_t RemovePage(int32_t page) = 0;                                          // 7
    virtual int32_t GetNumMappedParameterIDs(int32_t page, int32_t& count) = 0;            // 8
    virtual int32_t ClearMappedParameter(int32_t page, int32_t slot) = 0;                  // 9
    virtual int32_t GetMappedParameterID(int32_t page, int32_t slot, QVR_IString& id) = 0; // 10
    // Places id at one page and slot pair. ClearMappedParameter empties that pair again.
    virtual int32_t MapParameterID(const char* id, int32_t page, int32_t slot) = 0;        // 11

  protected:
    ~IQVRPageTableV1() = default;
};

class IQVRPageTableV2 : public IQVRPageTableV1
{
  public:
    virtual int32_t GetNumParametersWithNameVariations(int32_t& count) = 0;                 // 12
    virtual int32_t GetNameVariationParameterIDAtIndex(int32_t index, QVR_IString& id) = 0; // 13
    virtual int32_t GetNumNameVariationsForParameter(const char* id, int32_t& count) = 0;   // 14
    // Reads the index-th variation of id, returning the name and its length through references.
    virtual int32_t GetParameterNameVariationAtIndex(const char* id, int32_t index, QVR_IString& name,
                                                     int32_t& length) = 0; // 15
    // Looks a variation up by its length instead of by index, which fits choosing a name that fits
    // a given width.
    virtual int32_t GetParameterNameVariationOfLength(const char* id, int32_t length,
                                                      QVR_IString& name) = 0; // 16
    virtual int32_t ClearParameterNameVariations() = 0;                       // 17
    virtual int32_t ClearNameVariationsForParameter(const char* id) = 0;      // 18
    virtual int32_t SetParameterNameVariation(const char* id, const QVR_IString& name,
                                              int32_t length) = 0; // 19

  protected:
    ~IQVRPageTableV2() = default;
};
