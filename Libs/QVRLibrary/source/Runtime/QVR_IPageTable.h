/*
 * Declares the abstract page-table operations the frame uses; each returns an int32 result code
 * and hands its answers out through reference parameters rather than return values.
 */
#pragma once
/** The frame's view of a host page table: pages of mapped parameters and parameter name variations. */
#include <cstdint>

class QVR_IString;

/** Implemented by QVR_VPageTable; an operation of a version the host did not give answers -20009. */
class QVR_IPageTable
{
  public:
    virtual ~QVR_IPageTable() = default;

    virtual int32_t Clear() = 0;
    virtual int32_t Empty(uint8_t& empty) const = 0;
    virtual int32_t GetNumPages(int32_t& count) const = 0;
    virtual int32_t InsertPage(int32_t page) = 0;
    virtual int32_t RemovePage(int32_t page) = 0;
    /* Mapped identifiers are addressed by a page and by a slot within that page. */
    virtual int32_t GetNumMappedParameterIDs(int32_t page, int32_t& count) const = 0;
    virtual int32_t ClearMappedParameter(int32_t page, int32_t slot) = 0;
    virtual int32_t GetMappedParameterID(int32_t page, int32_t slot, QVR_IString& id) const = 0;
    virtual int32_t MapParameterID(const char* id, int32_t page, int32_t slot) = 0;
    virtual int32_t GetNumParametersWithNameVariations(int32_t& count) const = 0;
    /* Parameters with name variations are reached by an index within the count that
       GetNumParametersWithNameVariations gives. */
    virtual int32_t GetNameVariationParameterIDAtIndex(int32_t index, QVR_IString& id) const = 0;
    virtual int32_t GetNumNameVariationsForParameter(const char* id, int32_t& count) const = 0;
    /* Each name variation is paired with a length: reading by index gives back both,
       GetParameterNameVariationOfLength looks one up by its length, and SetParameterNameVariation
       stores one with its length. */
    virtual int32_t GetParameterNameVariationAtIndex(const char* id, int32_t index, QVR_IString& name,
                                                     int32_t& length) const = 0;
    virtual int32_t GetParameterNameVariationOfLength(const char* id, int32_t length,
                                                      QVR_IString& name) const = 0;
    virtual int32_t ClearParameterNameVariations() = 0;
    virtual int32_t ClearNameVariationsForParameter(const char* id) = 0;
    virtual int32_t SetParameterNameVariation(const char* id, const QVR_IString& name, int32_t length) = 0;
};
